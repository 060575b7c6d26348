// The trophy room's reveal effects, drawn afresh each frame from the effect tick alone: over a
// trophy a flat spinning halo, a fan of light rays and a ring of stars rising with the reveal line,
// then bursting and fading; over a badge a ring of stars that closes in and bursts outwards.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/screens/TrophyRoom.h"

#include <algorithm>
#include <cmath>

namespace Veze
{
namespace
{

constexpr double kTwoPi = 6.2831855;
constexpr int kRays = 15;
constexpr int kTrophyStars = 150;
constexpr int kBadgeStars = 300;
// The badge tick at which the stars meet their ring.
constexpr int kBadgeRingTick = 175;
constexpr int kDrawAdditive = 1;
constexpr int kDrawNormal = 0;

// A star's alpha K ticks into its fade; each star fades at its own speed.
int StarAlpha(int k, int i)
{
    return k > 0 ? 255 - k * 255 / ((13 * i % 98) + 2) : 255;
}

// The burst direction of star I.
int BurstSignX(int i)
{
    return i % 2 == 1 ? -1 : 1;
}

int BurstSignY(int i)
{
    return (i % 4) / 2 == 1 ? -1 : 1;
}

void DrawStar(Graphics* g, int x, int y)
{
    if (IMAGE_SPACESTAR != nullptr)
        g->DrawImage(IMAGE_SPACESTAR, x, y, TROPHY_ROOM_SPACE_STAR_W, TROPHY_ROOM_SPACE_STAR_W);
}

} // namespace

void TrophyRoom::DrawTrophyEffect(Graphics* g)
{
    const Award award = GetAward(mRevealIndex);
    if (award.mImage == nullptr)
        return;
    const int t = mTrophyEffectTick;
    const int w = award.mImage->GetWidth();
    const int h = award.mImage->GetHeight();
    const int line = static_cast<int>((award.mY + h - TROPHY_ROOM_HALO_OFFSET_Y) -
                                      0.75 * VezeAppBase::mLayoutScaleFactor * t);
    const int span = w + TROPHY_ROOM_TROPHY_OFFSET_W;
    const int cx = span / 2 + award.mX - TROPHY_ROOM_TROPHY_OFFSET_W;
    const double radius = span / 2;

    g->SetDrawMode(kDrawAdditive);
    g->SetColorizeImages(true);
    const int fade = t > TROPHY_TOP_COUNT ? 255 - 15 * (t - TROPHY_TOP_COUNT) : 255;
    if (fade > 0)
    {
        if (IMAGE_STORY_TROPHYREVEAL != nullptr)
        {
            g->SetColor(Color(255, 255, 255, fade));
            Transform halo;
            halo.RotateRad(static_cast<float>(t / -12.0));
            halo.Scale(1.0f, 0.12f);
            g->DrawImageTransform(IMAGE_STORY_TROPHYREVEAL, halo, static_cast<float>(cx),
                                  static_cast<float>(line + TROPHY_ROOM_TROPHYREVEAL_OFFSET_Y));
        }
        if (Image* ray = IMAGE_FEVERRAY)
        {
            g->SetColor(Color(0x101010, fade));
            for (int i = 0; i < kRays; ++i)
            {
                const int rx = static_cast<int>(cx + radius * std::sin(t / 120.0 + kTwoPi * i / kRays));
                g->DrawImageRotated(ray, TROPHY_ROOM_FEVERRAY_X + rx - ray->GetWidth() / 2,
                                    line - ray->GetHeight() + TROPHY_ROOM_FEVERRAY_Y, 0.005 * (cx - rx));
            }
        }
    }
    const int stars = award.mImage == IMAGE_TR_BADGE10_TROPHY_STAGES ? 0x404080 : 0x808040;
    const int k = t - TROPHY_TOP_COUNT;
    for (int i = 0; i < kTrophyStars; ++i)
    {
        const int alpha = StarAlpha(k, i);
        if (alpha <= 0)
            continue;
        g->SetColor(Color(stars, alpha));
        const double theta = t / 12.0 + kTwoPi * i / kTrophyStars;
        int sx = static_cast<int>(cx + radius * std::sin(theta));
        int sy = static_cast<int>(line - 8 * std::cos(theta));
        sy = static_cast<int>(sy + ((1371 * i % 63) + (313 * i % 37)) / 3.0 - 5);
        if (k > 0)
        {
            sx = static_cast<int>(sx + k * 0.1 * (37 * i % 51) * BurstSignX(i));
            sy = static_cast<int>(sy + k * 0.1 * (51 * i % 37) * BurstSignY(i));
        }
        DrawStar(g, sx, sy);
    }
    g->SetColorizeImages(false);
    g->SetDrawMode(kDrawNormal);
}

void TrophyRoom::DrawBadgeEffect(Graphics* g)
{
    const Award award = GetAward(mAcedReveal ? kAcedAward : mRevealIndex);
    if (award.mImage == nullptr)
        return;
    const int b = mBadgeEffectTick;
    const int w = award.mImage->GetWidth();
    const int h = award.mImage->GetHeight();
    const double radius = std::max(w, h) / 5;
    const int k = b - kBadgeRingTick;
    g->SetDrawMode(kDrawAdditive);
    g->SetColorizeImages(true);
    for (int left : {award.mX, award.mXFlip})
    {
        if (left < 0)
            continue;
        const int cx = w / 2 + left;
        const int cy = h / 2 + award.mY;
        for (int i = 0; i < kBadgeStars; ++i)
        {
            const int alpha = StarAlpha(k, i);
            if (alpha <= 0)
                continue;
            g->SetColor(Color(0x404080, alpha));
            const double theta = b / 12.0 + kTwoPi * i / kBadgeStars;
            const int px = static_cast<int>(radius * std::cos(theta));
            const int py = static_cast<int>(radius * std::sin(theta));
            // Before the ring tick the offset runs the other way, so the stars close in.
            const int x = cx + static_cast<int>(px + k * 0.1 * (37 * i % 51) * BurstSignX(i)) - 5;
            const int y = cy + static_cast<int>(py + k * 0.1 * (51 * i % 37) * BurstSignY(i)) - 5;
            DrawStar(g, x, y);
        }
    }
    g->SetColorizeImages(false);
    g->SetDrawMode(kDrawNormal);
}

} // namespace Veze
