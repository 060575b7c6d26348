// The effects of the shot itself: the launcher's blast of streaks, smoke and flecks, the fire and
// embers of a fireball, the time bomb's red disc, streaks, rising bubbles and sparkles.
//
// The builders draw from the framework's generator (Rand) one draw per statement, in the order
// below: a replay repeats the same draws, so the effect lists come out the same. Drawing uses
// only the visual random numbers, which leave the game's sequence alone.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/util/MTRand.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/PhysObj.h"
#include "game/effects/EffectDrawUtil.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/EllipseDraw.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaCommon.h"

#include <cmath>
#include <cstdlib>

namespace Veze
{

namespace
{

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

constexpr int kBlastStreaks = 20;
constexpr int kBlastSmokes = 17;
constexpr int kBlastFlecks = 17;
constexpr int kBlastStreakColor = 0x994411;
constexpr int kBlastSmokeColor = 0xAAAAAA;
constexpr int kFleckColors[] = {0x404040, 0x808080, 0xF0F0F0};
constexpr int kStreakColor = 0xFF9944;

// Rising speeds of bubbles, picked at random.
constexpr float kBubbleSpeeds[] = {0.67f, 0.83f, 1.0f, 1.07f, 0.76f, 0.93f};
// A bubble above this board y has left the board.
constexpr float kBubbleTop = -20.0f;

// A random spread in [-1, 1) in steps of 1/500: one draw.
float RandSpread()
{
    const int r = Rand() % 1000;
    return 1.0f - static_cast<float>(r) / 500.0f;
}

// The remainder of A by B (B > 0) in 0 .. B - 1, also for a negative A.
int PositiveMod(int a, int b)
{
    const int m = a % b;
    return m < 0 ? m + b : m;
}

// Places a blast particle D units along THETA from (x, y) plus a jitter of -5 .. 4 on each axis:
// two draws, x first.
void PlaceParticle(Effect* effect, float x, float y, float d, float theta)
{
    const int jitterX = Rand() % 10 - 5;
    effect->mX = x + d * std::sin(theta) + static_cast<float>(jitterX);
    const int jitterY = Rand() % 10 - 5;
    effect->mY = y + d * std::cos(theta) + static_cast<float>(jitterY);
}

} // namespace

void EffectMgr::AddCannonBlast(float x, float y, float angle)
{
    if (GetBoard() == nullptr)
        return;
    const float mouthY = y + 4;
    const float a = angle + kHalfPi;
    const float gravity = 0.1f * PhysObj::mGravity;

    for (int i = 0; i < kBlastStreaks; ++i)
    {
        const float s = static_cast<float>(Rand() % 1000) * 1.5f / 1000.0f + 0.3f;
        const float theta = a + (1.0f - 0.2f * s) * 0.5f * RandSpread();
        const float d = static_cast<float>(Rand() % 10);
        Effect* streak = AddEffect(EffectType::Streak, 0, 0, 2, false);
        PlaceParticle(streak, x, mouthY, d, theta);
        streak->mColor = kBlastStreakColor;
        streak->mVariant = 3;
        streak->mVelX = s * std::sin(theta);
        streak->mVelY = s * std::cos(theta);
        streak->mDuration = Rand() % 30 + 5;
        streak->mGravity = gravity;
    }

    for (int i = 0; i < kBlastSmokes; ++i)
    {
        const float theta = a + RandSpread() * 0.7f;
        const float d = static_cast<float>(Rand() % 20 - 10);
        const float s = static_cast<float>(Rand() % 1000) / 1000.0f * 1.5f + 0.3f;
        Effect* smoke = AddEffect(EffectType::Smoke, 0, 0, 2, false);
        PlaceParticle(smoke, x, mouthY, d, theta);
        smoke->mVariant = 1;
        smoke->mColor = kBlastSmokeColor;
        smoke->mVelX = s * std::sin(theta);
        smoke->mVelY = s * std::cos(theta) - 0.2f;
        const int spread = Rand() % 10;
        smoke->mDuration = static_cast<int>(30.0f + static_cast<float>(spread) - 8.0f * s);
        smoke->mGravity = gravity;
    }

    for (int i = 0; i < kBlastFlecks; ++i)
    {
        const float theta = a + RandSpread() * 0.4f;
        const float d = static_cast<float>(Rand() % 20 - 10);
        const float s = 2.0f * static_cast<float>(Rand() % 1000) / 1000.0f + 0.1f;
        Effect* fleck = AddEffect(EffectType::Fleck, 0, 0, 3, false);
        PlaceParticle(fleck, x, mouthY, d, theta);
        fleck->mVariant = Rand() % 2;
        fleck->mParam = Rand() % 16;
        fleck->mColor = kFleckColors[Rand() % 3];
        fleck->mVelX = s * std::sin(theta);
        fleck->mVelY = s * std::cos(theta) - 0.2f;
        const int spread = Rand() % 10;
        fleck->mDuration = static_cast<int>(30.0f + static_cast<float>(spread) - 4.0f * s);
        fleck->mGravity = gravity;
    }
}

Effect* EffectMgr::AddBubble(float x, float y)
{
    Effect* bubble = AddEffect(EffectType::Bubble, x, y, 0, false);
    bubble->mVelY = -kBubbleSpeeds[Rand() % 6];
    bubble->mSize = Rand() % 4;
    // The largest bubble needs two draws of 3 in a row, so it is rarer.
    if (bubble->mSize == 3)
        bubble->mSize = Rand() % 4;
    bubble->mDuration = 0;
    return bubble;
}

void Effect::UpdateBubble()
{
    if (mY < kBubbleTop)
        mDuration = mUpdateCnt;
}

void Effect::DrawExplosion(Graphics* g)
{
    if (IMAGE_CIRCLE == nullptr)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0xFF0000, ClampAlpha(150 - mUpdateCnt * 150 / 100)));
    DrawCircle(g, BoardToScreen(mX), BoardToScreen(mY), BoardToScreen(static_cast<float>(mSize)),
               IMAGE_CIRCLE, nullptr, 0);
    EndEffectDraw(g);
}

void Effect::DrawSparkle(Graphics* g)
{
    Image* image = IMAGE_SPARKLE;
    if (mType == EffectType::SparkleFever || image == nullptr)
        return;
    const int celW = image->GetCelWidth();
    const int celH = image->GetCelHeight();
    const float left = mX - static_cast<float>(celW / 2);
    const float top = mY - static_cast<float>(celH / 2);

    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    int rgb = 0xFFFFFF;
    if (mSize == 1)
        rgb = static_cast<int>(VezeAppBase::HSLToRGB(static_cast<int>(mUpdateCnt * 5.0) % 255, 255, 128));
    int alpha = 255;
    // A sparkle without a base alpha is invisible in its last ten ticks.
    if (mUpdateCnt + 10 > mDuration || mParam != 0)
        alpha = mParam * ClampRange(mDuration - mUpdateCnt, 0, 10) / 10;
    g->SetColor(Color(rgb, ClampAlpha(alpha)));

    const int columns = image->mNumCols;
    int cel = PositiveMod(mUpdateCnt / 2 + mVariant, columns);
    // Moving right, it turns the other way.
    if (mVelX > 0)
        cel = columns - 1 - cel;
    g->DrawImageF(image, BoardToScreen(left), BoardToScreen(top), image->GetCelRect(cel));
    EndEffectDraw(g);
}

void Effect::DrawFireballFire(Graphics* g)
{
    Image* image = IMAGE_FIREBALLFIRE;
    if (image == nullptr)
        return;
    const int cel = mUpdateCnt / 2;
    if (cel >= image->mNumRows * image->mNumCols)
        return;
    const TRect<int> src = image->GetCelRect(cel);
    const float x = BoardToScreen(mX) - static_cast<float>(image->GetCelWidth() / 2);
    const float y = BoardToScreen(mY) - static_cast<float>(image->GetCelHeight() / 2);
    g->DrawImageRotatedF(image, x, y, DegToRad(static_cast<float>(mSize + mUpdateCnt)), &src);
}

void Effect::DrawStreak(Graphics* g)
{
    if (IMAGE_STREAK == nullptr)
        return;
    const bool ownColor = (mVariant & 1) != 0;
    const bool longFade = (mVariant & 2) != 0;
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    const int fade = longFade ? 20 : 10;
    const int left = mDuration - mUpdateCnt;
    const int alpha = left < fade ? left * 255 / fade : 255;
    g->SetColor(Color(ownColor ? mColor : kStreakColor, ClampAlpha(alpha)));

    const float speed = std::sqrt(mVelX * mVelX + mVelY * mVelY);
    Transform t;
    if (longFade)
        t.Scale(0.65f, 0.3f * speed + 0.15f);
    else
        t.Scale(0.65f, 0.5f * speed + 0.3f);
    // Along the direction of motion: x and y swapped on purpose.
    t.RotateRad(std::atan2(mVelX, mVelY) + kPi);
    g->DrawImageTransform(IMAGE_STREAK, t, BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

void Effect::DrawBubble(Graphics* g)
{
    Image* image = IMAGE_BUBBLES;
    if (image == nullptr)
        return;
    g->SetDrawMode(1);
    // A one-pixel wobble now and then: a visual choice, so not from the game's generator.
    const int wobble = mUpdateCnt % 3 == 0 ? static_cast<int>(VisualRandom() % 2) : 0;
    const float x =
        BoardToScreen(mX) - static_cast<float>(image->GetCelWidth() / 2) + static_cast<float>(wobble);
    const float y = BoardToScreen(mY) - static_cast<float>(image->GetCelHeight() / 2);
    g->DrawImage(image, static_cast<int>(x), static_cast<int>(y), image->GetCelRect(mSize));
    EndEffectDraw(g);
}

void Effect::DrawSmoke(Graphics* g)
{
    Image* image = IMAGE_SMOKE;
    if (image == nullptr)
        return;
    const int cel = mUpdateCnt / 3;
    if (cel >= image->mNumCols)
        return;
    Transform t;
    int rgb = 0x303030;
    int alpha = 48;
    if (mVariant != 0)
    {
        t.Scale(0.45f, 0.45f);
        rgb = mColor;
        alpha = mDuration != 0 ? (mDuration - mUpdateCnt) * 64 / mDuration : 64;
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(rgb, ClampAlpha(alpha)));
    g->DrawImageTransformF(image, t, image->GetCelRect(cel), BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

void Effect::DrawFleck(Graphics* g)
{
    Image* image = IMAGE_FLECK;
    if (image == nullptr)
        return;
    int cel = PositiveMod((mUpdateCnt + mParam) / 12, 4);
    if (mVariant != 0)
        cel = 3 - cel;
    Transform t;
    t.Scale(0.33f, 0.33f);
    const int left = mDuration - mUpdateCnt;
    const int alpha = left < 10 ? left * 64 / 10 : 64;
    g->SetColorizeImages(true);
    g->SetColor(Color(mColor, ClampAlpha(alpha)));
    g->DrawImageTransformF(image, t, image->GetCelRect(cel), BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

void Effect::DrawFlameTrail(Graphics*) {}

void Effect::DrawFireballEmber(Graphics* g)
{
    Image* image = IMAGE_EMBER;
    if (image == nullptr)
        return;
    const int cel = static_cast<int>(static_cast<float>(mUpdateCnt) * 0.15f);
    if (cel >= image->mNumCols)
        return;
    Transform t;
    if (mAngle != 0)
        t.RotateRad(mAngle);
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    g->SetColor(Color(0xA08080, 255));
    g->DrawImageTransform(image, t, image->GetCelRect(cel), BoardToScreen(mX), BoardToScreen(mY));
    EndEffectDraw(g);
}

} // namespace Veze
