// The chain lightning's effects: the builder of one jump (crackles, the bolt, a fireball's embers)
// and the drawing of bolts, crackles and embers. None of them has a kind update; they move by the
// common motion only.
//
// The builder draws from the game's generator (Rand, GetRandFloat) one draw per statement, in the
// order below: a replay repeats the same draws.
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/util/MTRand.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/PhysObj.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/LightningOrb.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <cmath>

namespace Veze
{

namespace
{

// Builds and draws one jump of the chain lightning. AddLightningBolt scatters crackles along the
// line between two objects, adds the bolt, and for a fire jump adds embers around the far end. The
// bolt stores its objects rather than fixed end points, so DrawLightningBolt reads their positions
// again at each draw. Where there is no target object, both take the far end from the lightning
// rod through CurrentOrb. Positions are in board units, 600 to the display height, and are scaled
// when drawn.
constexpr int kBoltColor = static_cast<int>(0xFF6666FFu);
constexpr int kFireColor = 0xFF6622;
constexpr int kCrackleColor = 0x8888FF;
constexpr int kCracklesPerJump = 10;
constexpr int kEmbersPerJump = 20;

// The rules' lightning rod, or null without a board or rod.
LightningOrb* CurrentOrb()
{
    BoardObjectHost* board = GetBoard();
    return board != nullptr ? board->GetLightningOrb() : nullptr;
}

} // namespace

Effect* EffectMgr::AddLightningBolt(PhysObj* ball, PhysObj* from, PhysObj* to, int delay, bool fire,
                                    bool crackles)
{
    // Leaves before any random draw, so a call without a source object does not advance the game's
    // sequence.
    if (from == nullptr)
        return nullptr;
    const float px = from->GetXPos();
    const float py = from->GetYPos();
    // The far end starts out equal to the source, so with neither target nor rod the crackles
    // gather around the source.
    float ex = px;
    float ey = py;
    if (to != nullptr)
    {
        ex = to->GetXPos();
        ey = to->GetYPos();
    }
    else if (const LightningOrb* orb = CurrentOrb())
    {
        ex = static_cast<float>(orb->mX);
        ey = orb->mY;
    }

    if (crackles)
    {
        for (int i = 0; i < kCracklesPerJump; ++i)
        {
            // t weighs the two ends: with px 100, ex 300 and t 0.25 the point lies at 25 + 225 =
            // 250. The angle then moves it 20 units off the line and also sets the direction of
            // flight.
            const float t = std::fabs(GetRandFloat());
            const float a = DegToRad(static_cast<float>(Rand() % 360));
            const float v = static_cast<float>(Rand() % 1000) / 1000.0f * 1.5f + 0.4f;
            Effect* crackle =
                AddEffect(EffectType::LightningCrackle, t * px + (1 - t) * ex + 20 * std::cos(a),
                          t * py + (1 - t) * ey + 20 * std::sin(a), 0, false);
            // A negative count makes the crackle wait out the delay before its count reaches 0.
            // The delay applies only to crackles that are not fire; the bolt starts at 0 either
            // way.
            crackle->mUpdateCnt = fire ? 0 : -delay;
            crackle->mColor = fire ? kFireColor : kCrackleColor;
            crackle->mVelX = v * std::cos(a);
            crackle->mVelY = v * std::sin(a) - 0.1f;
            crackle->mDuration = 130;
            crackle->mGravity = 0.001f;
        }
    }

    Effect* bolt = AddEffect(EffectType::LightningBolt, px, py, 0, false);
    bolt->mUpdateCnt = 0;
    bolt->mColor = fire ? kFireColor : kBoltColor;
    bolt->mDuration = fire ? 30 : 45;
    bolt->mGravity = 0;
    bolt->mVariant = 1;
    // Marks a bolt that ends at the rod. DrawLightningBolt needs it, because a null mObj2 without
    // this mark means there is nothing to draw to.
    bolt->mParam = to == nullptr ? 1 : 0;
    bolt->mObj1 = from;
    bolt->mObj2 = to;
    bolt->mObj3 = ball;

    if (fire)
    {
        for (int i = 0; i < kEmbersPerJump; ++i)
        {
            const float a = DegToRad(static_cast<float>(Rand() % 360));
            const float r = static_cast<float>(Rand() % 10000) * 0.001f;
            Effect* ember =
                AddEffect(EffectType::Ember, ex + r * std::cos(a), ey + r * std::sin(a), 0, false);
            ember->mVelY = -static_cast<float>(Rand() % 1000) / 1000.0f;
            ember->mDuration = 35;
            // Start counts from -34 to 0 stagger the embers, so that they do not all run through
            // their animation together.
            ember->mUpdateCnt = -(Rand() % 35);
        }
    }
    return bolt;
}

void Effect::DrawLightningBolt(Graphics* g)
{
    if (GetBoard() == nullptr || mObj1 == nullptr || (mObj2 == nullptr && mParam == 0))
        return;
    const float h = static_cast<float>(gPhysicalDisplayHeight);
    // From here on the positions are screen pixels, already scaled by display height / 600, so the
    // drawing below must not scale them again.
    mX = mObj1->GetXPos() * h / 600;
    mY = mObj1->GetYPos() * h / 600;
    float fx = 0;
    float fy = 0;
    if (mObj2 != nullptr)
    {
        fx = mObj2->GetXPos() * h / 600;
        fy = mObj2->GetYPos() * h / 600;
    }
    else
    {
        const LightningOrb* orb = CurrentOrb();
        if (orb == nullptr)
            return;
        fx = static_cast<float>(orb->mX * gPhysicalDisplayHeight) / 600;
        fy = orb->mY * h / 600;
    }
    Image* back = IMAGE_LIGHTNING_BACK;
    Image* small = IMAGE_LIGHTNING_FRONT_SMALL;
    Image* large = IMAGE_LIGHTNING_FRONT;
    if (back == nullptr || small == nullptr || large == nullptr)
        return;

    const float dx = mX - fx;
    const float dy = mY - fy;
    const float length = std::sqrt(dx * dx + dy * dy);
    Image* front = length > static_cast<float>(small->GetHeight()) ? large : small;
    const float frontHeight = static_cast<float>(front->GetHeight());
    // Rounding up means a piece is never longer than the image: a length of 250 with a 100 pixel
    // image gives 3 pieces of about 83. Coinciding ends give 0 and leave below, before the
    // divisions by n.
    const int n = static_cast<int>(std::ceil(length / frontHeight));
    if (n <= 0 || front->mNumCols < 1)
        return;
    const TRect<int> cel = front->GetCelRect((mUpdateCnt / 4) % front->mNumCols);
    const float stepX = dx / static_cast<float>(n);
    const float stepY = dy / static_cast<float>(n);
    const float segment = length / static_cast<float>(n);
    // Along the segment: x and y swapped on purpose, as the images stand upright.
    const float angle = std::atan2(stepX, stepY) + 3.141592f;

    g->SetDrawMode(1);
    for (int k = 0; k < n; ++k)
    {
        // The steps point from the far end back to the source, hence the subtraction. With the
        // source at 100, the far end at 0 and n = 2, the step is 50 and the centres are 75 and 25.
        const float mx = mX + (-0.5f - static_cast<float>(k)) * stepX;
        const float my = mY + (-0.5f - static_cast<float>(k)) * stepY;
        g->SetColorizeImages(true);
        Transform glow;
        glow.Scale(0.5f, segment / static_cast<float>(back->GetHeight()));
        glow.RotateRad(angle);
        // Only the glow takes the bolt's colour; the core is drawn with colorizing off and keeps
        // the colours of its image.
        g->SetColor(Color(mColor));
        g->DrawImageTransform(back, glow, mx, my);
        g->SetColor(Color(0xFFFFFFFF));

        Transform core;
        // The height shrinks fully with the piece but the width only by half as much: a piece at
        // half the image height is drawn 0.75 wide.
        core.Scale(0.5f + 0.5f * segment / frontHeight, segment / frontHeight);
        core.RotateRad(angle);
        g->SetColorizeImages(false);
        g->DrawImageTransform(front, core, cel, mx, my);
    }
    g->SetColor(Color(0xFFFFFFFF));
    g->SetColorizeImages(false);
    g->SetDrawMode(0);
}

void Effect::DrawLightningCrackle(Graphics* g)
{
    Image* image = IMAGE_SPACESTAR;
    if (image == nullptr)
        return;
    const float h = static_cast<float>(gPhysicalDisplayHeight);
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    g->SetColor(Color(mColor));
    // Shrinks with the remaining life: 12 units across at 130 ticks, 2 units less every 20.
    const int s = static_cast<int>((mDuration - mUpdateCnt) * 0.05);
    // s is half the side, so the image stays centred on the crackle. With fewer than 20 ticks left
    // s is 0 and the square has no size.
    const int side = static_cast<int>(h * static_cast<float>(2 * s) / 600);
    g->DrawImage(image, static_cast<int>((mX - static_cast<float>(s)) * h / 600),
                 static_cast<int>((mY - static_cast<float>(s)) * h / 600), side, side);
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

void Effect::DrawEmber(Graphics* g)
{
    Image* image = IMAGE_EMBER;
    if (image == nullptr)
        return;
    // The image's animation plays once.
    if (image->mAnimInfo != nullptr && mUpdateCnt >= image->mAnimInfo->mTotalAnimTime)
        return;
    const int cel = image->GetAnimCel(mUpdateCnt);
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    // The alpha stays at 128 throughout; only the animation's frames change the ember's look.
    g->SetColor(Color(0x806060, 128));
    g->DrawImageTransformF(image, Transform(), image->GetCelRect(cel), BoardToScreen(mX), BoardToScreen(mY));
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

} // namespace Veze
