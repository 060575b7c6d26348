// The lightning rod: its states, its position on the bucket, the zap's crackles and its drawing.
#include "game/effects/LightningOrb.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/MTRand.h"
#include "framework/util/MathUtil.h"
#include "game/board/Hole.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Veze
{

namespace
{

// Runs the lightning rod as a state machine stepped once per Update. While a lightning ball is
// active the rod rises with the bucket and bobs at the top; if the ball ends, it pauses and lowers
// again. StartZap makes it shake and throw crackles, after which it waits for the bucket to move
// away and falls, or fades out once the fever has started. mBaseX and mBaseY hold the anchor that
// the bobbing, the shaking and the crackles are measured from. Update ages the rings and sparks
// before it steps the state, and Draw only reads the result.
constexpr int kRingLife = 90;
constexpr int kPulsePeriod = 50;
constexpr int kRingInterval = 25;
constexpr int kZapTicks = 50;
constexpr int kPauseTicks = 60;
constexpr int kSpentTicks = 100;

} // namespace

// The owner is used without a null check and is not owned here, so it must be valid and outlive
// the rod.
LightningOrb::LightningOrb(LightningOrbOwner* owner) : mOwner(owner)
{
    Reset();
}

void LightningOrb::Reset()
{
    mState = STATE_REST;
    mBaseX = 0;
    mBaseY = 0;
    mX = 0;
    mVelY = 0;
    mStateTicks = 0;
    mRingTicks = 0;
    mRestY = 586;
    mTopY = 512;
    // Must follow the assignment of mRestY. From rest at 586 to the top at 512 the rod travels 74
    // units.
    mY = mRestY;
}

void LightningOrb::StartZap(int x)
{
    // Holds only until the next zap step, which places the rod around mBaseX.
    mX = x;
    mStateTicks = 0;
    mState = STATE_ZAP;
}

// A null HOLE stands for the owner's bucket; without a bucket either the answer is 0.
float LightningOrb::GetPosX(int, int extra, Hole* hole) const
{
    if (hole == nullptr)
        hole = mOwner->GetBucket();
    if (hole == nullptr)
        return 0;
    // A bucket without a path (or with an empty period) comes from a level file: it does not
    // sweep, so the rod stays on it.
    float k = 0;
    const Mover* mover = hole->mMover.get();
    if (mover != nullptr && mover->mTime > 0)
    {
        const float p =
            static_cast<float>(hole->mMoveUpdateCnt % mover->mTime) / static_cast<float>(mover->mTime);
        // Makes a triangle wave from the phase p: k is 0 at p = 0, -1 at 0.25, 0 at 0.5 and 1 at
        // 0.75. With extra 0 and p = 0.125, k is -0.5 and the rod stands 16 units left of the
        // bucket's position.
        const float d1 = 0.25f - p;
        const float d2 = 0.75f - p;
        if (std::fabs(d1) <= 0.25f)
            k = -(1 - std::fabs(d1) / 0.25f);
        else if (std::fabs(d2) <= 0.25f)
            k = 1 - std::fabs(d2) / 0.25f;
    }
    return hole->GetXPos() + k * static_cast<float>(extra + 32);
}

void LightningOrb::syncPosWithBucket()
{
    mX = static_cast<int>(GetPosX(0, 0, nullptr));
}

void LightningOrb::Update()
{
    if (!mOwner->HasBoard() || mOwner->IsSlowMoSkipTick())
        return;
    Hole* bucket = mOwner->GetBucket();
    if (bucket == nullptr)
        return;
    // Set ahead of the steps below, which divide by the interval and pass the period to PulseVal.
    mPulsePeriod = kPulsePeriod;
    mRingInterval = kRingInterval;
    mRingLife = kRingLife;

    // Rings age before a new one is added, so a new ring is first drawn with its full life. With a
    // life of 90 and one ring every 25 ticks, up to four are alive while the rod is raised.
    for (int& ring : mRings)
        --ring;
    mRings.erase(std::remove_if(mRings.begin(), mRings.end(), [](int life) { return life < 1; }),
                 mRings.end());
    // Taken before StepState, so a change of state reaches the rings and sparks one tick later.
    const bool raised = mState == STATE_RISING || mState == STATE_UP;
    if (raised)
    {
        if (mRingTicks % mRingInterval == 0)
            mRings.push_back(mRingLife);
        ++mRingTicks;
    }
    mSparks.SetScale(0.8f);
    mSparks.Update(raised);

    StepState(bucket);
    // Counts after the step, so a state that was entered with 0 during a step sees 1 at its first
    // own step.
    ++mStateTicks;
}

void LightningOrb::StepState(Hole* bucket)
{
    switch (mState)
    {
    case STATE_REST:
        if (mOwner->IsLightningBallActive())
        {
            // Restarts the ring rhythm, so the first ring appears on the next tick.
            mRingTicks = 0;
            mState = STATE_RISING;
        }
        break;
    case STATE_RISING:
        StepRising();
        break;
    case STATE_UP:
        StepUp();
        break;
    case STATE_ZAP:
        StepZap();
        break;
    case STATE_WAIT_BUCKET:
        StepWaitBucket(bucket);
        break;
    case STATE_FALLING:
        StepFalling();
        break;
    case STATE_PAUSE:
        // A new lightning ball is not looked at here; StepLowering notices it and turns the rod
        // back up.
        if (mStateTicks > kPauseTicks)
        {
            mStateTicks = 0;
            mState = STATE_LOWERING;
        }
        syncPosWithBucket();
        break;
    case STATE_LOWERING:
        StepLowering();
        break;
    case STATE_SPENT:
        // An exact match works because the ways into this state set the counter to 0. By then the
        // rod has faded to alpha 0, so the jump to the rest height is not seen.
        if (mStateTicks == kSpentTicks)
        {
            mY = mRestY;
            mState = STATE_REST;
        }
        break;
    default:
        break;
    }
}

void LightningOrb::StepRising()
{
    if (!mOwner->HasBoard() || !mOwner->IsLightningBallActive())
    {
        mVelY = 0;
        mState = STATE_PAUSE;
        mStateTicks = 0;
    }
    else
    {
        mVelY = -1;
        // Board y grows downward, so rising is -1 per tick and the clamp is a maximum; the full
        // way takes 74 ticks.
        mY = std::max(mTopY, mY + mVelY);
        if (mY <= mTopY)
        {
            mStateTicks = 0;
            mPulseTicks = 0;
            mVelY = 0;
            mState = STATE_UP;
        }
    }
    syncPosWithBucket();
    mBaseX = mX;
    mBaseY = mY;
}

void LightningOrb::StepUp()
{
    if (!mOwner->HasBoard() || !mOwner->IsLightningBallActive())
    {
        mVelY = 0;
        mState = STATE_PAUSE;
        mStateTicks = 0;
    }
    else
    {
        // Measured from mBaseY, which this state leaves alone; adding the pulse to mY itself would
        // make the rod drift.
        mY = mBaseY + PulseVal(mPulseTicks, mPulsePeriod) * 5;
        syncPosWithBucket();
        ++mPulseTicks;
    }
    mBaseX = mX;
}

void LightningOrb::StepZap()
{
    // Two jitter draws, then three crackles of three draws each: part of the game's sequence.
    mX = mBaseX + Rand() % 5 - 2;
    mY = mBaseY + static_cast<float>(Rand() % 5) - 2;
    if (mOwner->HasBoard())
        for (int i = 0; i < 3; ++i)
            AddCrackle();
    if (mStateTicks > kZapTicks)
    {
        mStateTicks = 0;
        mState = mOwner->IsFeverStarted() ? STATE_SPENT : STATE_WAIT_BUCKET;
    }
}

void LightningOrb::AddCrackle()
{
    (void)GetRandFloat();
    const float a = DegToRad(static_cast<float>(Rand() % 360));
    const float v = static_cast<float>(Rand() % 1000) / 1000.0f * 1.5f + 0.4f;
    // Looked up only after the draws, so the game's random sequence advances equally with or
    // without an effect manager.
    EffectMgr* effects = mOwner->GetEffectMgr();
    if (effects == nullptr)
        return;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Effect* e = effects->AddEffect(EffectType::LightningCrackle, static_cast<float>(mBaseX) + 20 * 0.7f * c,
                                   mBaseY + 0 + 20 * 0.7f * s, 0, false);
    e->mUpdateCnt = 0;
    // The colour is only for show and uses the visual generator, which leaves the count of game
    // draws as it is.
    e->mColor = VisualRandom() % 2 == 0 ? 0x8888FF : 0xFF88FF;
    e->mVelX = 0.7f * c * v;
    e->mVelY = 0.7f * s * v - 0.1f;
    e->mDuration = 130;
    e->mGravity = 0.001f;
}

void LightningOrb::StepWaitBucket(Hole* bucket)
{
    if (mOwner->IsFeverStarted())
    {
        mStateTicks = 0;
        mState = STATE_SPENT;
        return;
    }
    if (!mOwner->HasBoard() || mStateTicks <= 15)
        return;
    // The bucket must be more than 100 units away both now and at its predicted position, so that
    // it is not under the rod during the fall.
    const int now = std::abs(static_cast<int>(bucket->GetXPos() - static_cast<float>(mX)));
    const int ahead = std::abs(static_cast<int>(bucket->GetFutureX(50) - static_cast<float>(mX)));
    if (now > 100 && ahead > 100)
    {
        mStateTicks = 0;
        mState = STATE_FALLING;
    }
}

void LightningOrb::StepFalling()
{
    if (mOwner->IsFeverStarted())
    {
        mStateTicks = 0;
        mState = STATE_SPENT;
        return;
    }
    if (mY < mRestY)
    {
        // The speed grows by 0.04 per tick, so from rest at the top the 74 units take about 61
        // ticks.
        mVelY += 0.04f;
        mY = std::min(mRestY, mY + mVelY);
    }
    // Tested apart from the move above, so the rod comes to rest in the same tick it lands.
    if (!(mY < mRestY))
    {
        mVelY = 0;
        mState = STATE_REST;
    }
}

void LightningOrb::StepLowering()
{
    // Rises again from the height it has reached, without going down to rest first.
    if (mOwner->IsLightningBallActive())
    {
        mVelY = 0;
        mState = STATE_RISING;
        mStateTicks = 0;
    }
    else
    {
        mVelY = 1;
        mY = std::min(mRestY, mY + mVelY);
        if (mY >= mRestY)
        {
            mStateTicks = 0;
            mVelY = 0;
            mPulseTicks = 0;
            mBaseY = mY;
            mState = STATE_REST;
        }
    }
    syncPosWithBucket();
}

void LightningOrb::Draw(Graphics* g)
{
    if (!(mY < 600) || mOwner->GetBucket() == nullptr)
        return;
    Image* image = IMAGE_LIGHTNING_ROD_ON;
    // The range test below relies on the order of the state values, so a state added between its
    // two ends gets the same image.
    if (mState == STATE_RISING || mState == STATE_UP || mState == STATE_ZAP)
        image = IMAGE_LIGHTNING_ROD_ZAP;
    else if (mState >= STATE_WAIT_BUCKET && mState <= STATE_SPENT)
        image = IMAGE_LIGHTNING_ROD;

    // The back halves go under the rod and the front halves over it, so the rings appear to circle
    // it; keep this order.
    drawRings(g, IMAGE_LIGHTNING_ROD_RING_BACK, 40);
    const bool fading = mState == STATE_SPENT;
    if (fading)
    {
        g->SetColorizeImages(true);
        // Fades over the length of the spent state: at tick 50 the alpha is 255 - 127 = 128.
        g->SetColor(Color(255, 255, 255, ClampRange(255 - mStateTicks * 255 / kSpentTicks, 0, 255)));
    }
    const double h = gPhysicalDisplayHeight;
    if (image != nullptr)
        g->DrawImage(image, static_cast<int>(mX * h / 600 - image->GetWidth() / 2),
                     static_cast<int>(mY * h / 600 - image->GetHeight() / 2));
    mSparks.Draw(g, mX, static_cast<int>(mY - 2));
    if (fading)
    {
        g->SetColor(Color(0xFFFFFFFF));
        g->SetColorizeImages(false);
    }
    drawRings(g, IMAGE_LIGHTNING_ROD_RING_FRONT, 40);
}

void LightningOrb::drawRings(Graphics* g, Image* image, int yOffset)
{
    if (image == nullptr || mRings.empty())
        return;
    const double h = gPhysicalDisplayHeight;
    g->SetColorizeImages(true);
    g->SetDrawMode(1);
    for (const int life : mRings)
    {
        // f runs from 0 for a new ring towards 1. It divides by kRingLife, so rings must start
        // with that same life. A life of 72 gives f = 0.2 and an alpha of about 102, half of the
        // 205 held between 0.4 and 0.6.
        const float f = 1 - static_cast<float>(life) / kRingLife;
        float alpha = 205;
        if (f < 0.4f)
            alpha *= f / 0.4f;
        if (f > 0.6f)
            alpha *= 1 - (f - 0.6f) / (1 - 0.6f);
        const float s = f * 0.4f + 0.45f;
        const int w = static_cast<int>(static_cast<float>(image->GetWidth()) * s);
        const int ht = static_cast<int>(static_cast<float>(image->GetHeight()) * s);
        g->SetColor(Color(255, 255, 255, ClampRange(static_cast<int>(alpha), 0, 255)));
        // The ring starts 40 units below the rod's centre and climbs 44 as it ages, while its
        // scale grows from 0.45 to 0.85.
        const double top = (mY - static_cast<float>(ht / 2)) + static_cast<float>(yOffset) - f * 44;
        g->DrawImage(image, static_cast<int>((mBaseX - w / 2) * h / 600), static_cast<int>(top * h / 600),
                     static_cast<int>(w * h / 600), static_cast<int>(ht * h / 600));
    }
    g->SetDrawMode(0);
    g->SetColor(Color(0xFFFFFFFF));
    g->SetColorizeImages(false);
}

} // namespace Veze
