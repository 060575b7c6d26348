// Balls and round zids: construction and placement, the per-tick update (gravity, speed limit,
// swept box, still check, hole transfer, hat), the contact filter, the fireball, lightning and
// hat states with their loop sounds, the named radius, the record and the drawing. The
// collision step itself is in BallCollision.cpp.
#include "game/board/Ball.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/sound/SoundInstance.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/LightningSparkEffect.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Serves both as "no count" for the roll and aux ticks and as the upper limit of the tick counts
// read from a record.
constexpr int kNoTicks = 1000000;
// Marks a ball without a last hit; SyncState leaves the tick out of the record while it has this
// value.
constexpr int kNoHitTick = -1000;
// Ball ids are sort ids: they count the board's objects.
constexpr int kMaxBallId = 1 << 24;
constexpr float kMaxSpeed = 15.0f;
constexpr float kFireballRadius = 10.0f;
constexpr float kHatBallRadius = 20.0f;
constexpr float kMinRadius = 2.0f;
constexpr float kMaxRadius = 200.0f;

// The hat ball ignores everything until its eleventh update.
constexpr int kHatBallWarmup = 11;

} // namespace

float Ball::mDefRadius = 6.0f;

// A zid starts held and a ball starts free. The radius must be set before SetPos, which builds the
// bounds from it.
Ball::Ball(bool zid)
{
    mKind = zid ? KIND_ZID : KIND_BALL;
    mHeld = zid;
    mBallId = mSortId;
    mRadius = mDefRadius;
    SetPos(0, 0);
    SetVelocity(0, 0);
}

void Ball::DropHeldObjects(HeldObjects& held)
{
    held.Take(mHatBall);
    held.Take(mHoleOutObj);
    PhysObj::DropHeldObjects(held);
}

Ball::~Ball()
{
    // With a board, these two calls hand the loops over and clear the pointers, so the releases
    // below cannot release a sound a second time.
    StopFireballSound();
    StopLightningSound();
    // Without a board nobody took the loops over to fade them: they are given up here.
    if (mFireballSound != nullptr)
        mFireballSound->Release();
    if (mLightningSound != nullptr)
        mLightningSound->Release();
    delete mSparks;
}

int Ball::GetClass() const
{
    return mKind == KIND_BALL ? CLASS_BALL : CLASS_ZID;
}

void Ball::SetPos(float x, float y)
{
    mX = x;
    mY = y;
    SyncBounds();
}

void Ball::Translate(float dx, float dy)
{
    // The box is shifted rather than rebuilt, so a box widened by SetSweptBox keeps its extent.
    mX += dx;
    mY += dy;
    mMinX += dx;
    mMaxX += dx;
    mMinY += dy;
    mMaxY += dy;
}

void Ball::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

void Ball::SetAbsPos(float x, float y)
{
    SetPos(x, y);
    // The last, drawn and hat positions jump along with the ball. If they kept the old place,
    // UpdateSlowMo would draw the ball somewhere between the two.
    mLastX = mDrawX = mHatX = mX;
    mLastY = mDrawY = mHatY = mY;
}

void Ball::SetRadius(float r)
{
    mRadius = r;
    SyncBounds();
}

// Builds the box of the ball at rest, dropping any widening SetSweptBox gave it for a move.
void Ball::SyncBounds()
{
    mMinX = mX - mRadius;
    mMaxX = mX + mRadius;
    mMinY = mY - mRadius;
    mMaxY = mY + mRadius;
}

void Ball::AddedToGame()
{
    PhysObj::AddedToGame();
    // SetPos leaves the last and drawn positions alone, so a ball placed before it joined the
    // board gets them here.
    mLastX = mDrawX = mX;
    mLastY = mDrawY = mY;
}

void Ball::SetFireball(bool on)
{
    mFireball = on;
    if (on)
    {
        SetFireballRadius();
        StartFireballSound();
    }
    else
    {
        StopFireballSound();
        // Turning the fireball off goes back to the shared default, not to a radius the ball had
        // before. Draw compares with that same default to pick the plain picture.
        mRadius = mDefRadius;
    }
}

void Ball::SetFireballRadius()
{
    mRadius = kFireballRadius;
}

void Ball::SetElectrified(bool on, int soundDelay)
{
    mElectrified = on;
    if (!on)
    {
        StopLightningSound();
        return;
    }
    // A delay of 0 starts the loop at once. A positive one is counted down by
    // UpdateLightningSound, so 30 starts it on the 30th update from here.
    mLightningSoundDelay = soundDelay;
    if (soundDelay == 0)
        StartLightningSound();
}

void Ball::SetHat(bool wear, bool magic)
{
    mWearsHat = wear;
    BoardObjectHost* board = GetBoard();
    if (wear && magic && mHatBall == nullptr)
    {
        // The hat ball is a fireball in pass mode: its own Update only counts ticks, and the
        // wearer's HatMotion moves it. The null test above keeps a second magic hat from adding
        // another one.
        mHatBall = new Ball(false);
        mHatBall->mPassMode = true;
        mHatBall->mFireball = true;
        mHatBall->mCollidable = false;
        mHatBall->mRadius = kHatBallRadius;
        if (board != nullptr)
            board->AddObj(mHatBall.get());
    }
    if (!wear && mHatBall != nullptr && board != nullptr)
    {
        // The board needs the pointer for the removal, so it is cleared only afterwards. Without a
        // board the hat ball stays held.
        board->RemoveObj(mHatBall.get());
        mHatBall = nullptr;
    }
    if (wear)
    {
        // The hat starts 200 units above and 200 to one side, and HatMotion then draws it in. A
        // ball at x 400 has its hat start at 200, one at x 100 at 300.
        mHatX = mX > 325 ? mX - 200 : mX + 200;
        mHatY = mY - 200;
    }
}

void Ball::SetHoleOut(PhysObj* exitObj, int delay)
{
    if (delay < 1)
    {
        // Without an exit object the ball stays where it is.
        if (exitObj != nullptr)
            SetAbsPos(exitObj->GetXPos(), exitObj->GetYPos());
        return;
    }
    // The ball stays inactive while Update counts the delay down; Update then reactivates it and
    // places it at the exit object.
    SetActive(false);
    mHoleOutTicks = delay;
    mHoleOutObj = exitObj;
}

void Ball::StartFireballSound()
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr || board->IsReplaying())
        return;
    // An instance is fetched only for a real ball and is kept until the stop call. The playing
    // test below lets this be called repeatedly without restarting the loop.
    if (mFireballSound == nullptr && mRealBall)
        mFireballSound = board->GetSoundInstance(SOUND_FIREBALLLOOP);
    if (mFireballSound != nullptr && !mFireballSound->IsPlaying())
        mFireballSound->Play(true);
}

void Ball::StartLightningSound()
{
    BoardObjectHost* board = GetBoard();
    if (board == nullptr || board->IsReplaying())
        return;
    if (mLightningSound == nullptr && mRealBall)
        mLightningSound = board->GetSoundInstance(SOUND_LIGHTNING_LOOP);
    if (mLightningSound != nullptr && !mLightningSound->IsPlaying())
        mLightningSound->Play(true, true);
}

void Ball::StopFireballSound()
{
    BoardObjectHost* board = GetBoard();
    if (mFireballSound != nullptr && board != nullptr)
    {
        // The board takes over the instance and its release, so the pointer is only cleared here.
        board->AddFadeSound(mFireballSound);
        mFireballSound = nullptr;
    }
}

void Ball::StopLightningSound()
{
    BoardObjectHost* board = GetBoard();
    if (mLightningSound != nullptr && board != nullptr)
    {
        board->AddFadeSound(mLightningSound);
        mLightningSound = nullptr;
    }
    // Also cancels a start still being counted down, so a ball that loses its charge during the
    // delay stays silent.
    mLightningSoundDelay = 0;
}

void Ball::UpdateLightningSound()
{
    // The first test stops the count at 0, so one delay starts the sound only once.
    if (mLightningSoundDelay > 0 && --mLightningSoundDelay == 0)
        StartLightningSound();
}

void Ball::UpdateEffects()
{
    UpdateLightningSound();
    if (mElectrified)
    {
        if (mSparks == nullptr)
            mSparks = new LightningSparkEffect();
        mSparks->Update(true);
    }
    else if (mSparks != nullptr)
    {
        // After the charge is gone the effect gets Update(false) until no spark is left, then it
        // is deleted. Clearing the pointer matters because Draw and the destructor both use it.
        if (mSparks->GetSparkCount() < 1)
        {
            delete mSparks;
            mSparks = nullptr;
        }
        else
        {
            mSparks->Update(false);
        }
    }
}

void Ball::Update()
{
    UpdateEffects();

    // A hat ball gets no gravity or motion of its own. The count it keeps is the warm-up that
    // IsCollidableWith tests.
    if (mPassMode)
    {
        ++mMoveUpdateCnt;
        return;
    }

    // A held object skips gravity, the speed limit and the hole countdown. Its last position is
    // taken before the base update, so a move made there shows as the difference between the two.
    if (mHeld)
    {
        mLastX = mX;
        mLastY = mY;
        PhysObj::Update();
        mMovedThisTick = true;
        return;
    }

    PhysObj::Update();
    ++mTicksSinceRoll;
    // The streak count lasts only while its ticks run. Testing for 0 first keeps the countdown
    // from going negative.
    if (mStreakTicks != 0 && --mStreakTicks == 0)
        mStreakCount = 0;
    if (++mStillTicks % 10 == 0)
        StillCheck();
    mLastX = mX;
    mLastY = mY;

    if (mHoleOutTicks > 0)
    {
        // Waiting in a hole does not count as lying still, so the still count is held at 0.
        mStillTicks = 0;
        // With a delay of 3, two updates return here; the third reactivates the ball, places it at
        // the exit and goes on to prepare a move in the same tick.
        if (--mHoleOutTicks > 0)
        {
            mMovedThisTick = true;
            return;
        }
        SetActive(true);
        if (mHoleOutObj != nullptr)
        {
            SetAbsPos(mHoleOutObj->GetXPos(), mHoleOutObj->GetYPos());
            mHoleOutObj = nullptr;
        }
    }

    // Gravity and the hat come before the speed limit, so the limit applies to the velocity the
    // move will really use.
    mVelY += mGravity;
    if (mWearsHat)
        HatMotion();

    // Every move starts from a speed of at most 15 units per tick.
    if (mVelX * mVelX + mVelY * mVelY > kMaxSpeed * kMaxSpeed)
    {
        // The direction is kept and only the length is cut: (12, 16) has speed 20 and becomes (9,
        // 12) with speed 15.
        const VezeVector2 v = VezeVector2(mVelX, mVelY).Normalize() * kMaxSpeed;
        mVelX = v.x;
        mVelY = v.y;
    }

    // The swept box needs the limited velocity, so it comes after the cut. The position itself is
    // not advanced here; the flags below are cleared for the coming move.
    SetSweptBox();
    mDrawX = mX;
    mDrawY = mY;
    mMovedThisTick = false;
    mCollidedThisTick = false;
}

// The box of the coming move, which the collision manager sorts on: every object the ball may
// reach this tick overlaps it.
void Ball::SetSweptBox()
{
    // Only the side the ball moves towards is widened: at x 100 with radius 6 and velocity -10,
    // the box runs from 84 to 106.
    mMinX = mX - mRadius + (mVelX < 0 ? mVelX : 0);
    mMaxX = mX + mRadius + (mVelX > 0 ? mVelX : 0);
    mMinY = mY - mRadius + (mVelY < 0 ? mVelY : 0);
    mMaxY = mY + mRadius + (mVelY > 0 ? mVelY : 0);
}

// Runs at every tenth still tick and compares the position with earlier samples. Ticks 10 to 50
// fill slots 0 to 4; from tick 60 on nothing more is stored and all five samples are compared.
void Ball::StillCheck()
{
    const int n = mStillTicks / 10;
    const int k = std::min(n, 6) - 1;
    // A negative count (from a damaged record) samples nothing.
    if (k >= 0 && k <= 4)
        mStillPos[k] = VezeVector2(mX, mY);
    bool nudged = mStillNudged;
    mStillNudged = false;
    const VezeVector2 centre(mX, mY);
    for (int j = 0; j < k && j < 5; ++j)
    {
        const float d2 = (centre - mStillPos[j]).MagnitudeSquared();
        // A ball 2 or more units away from any earlier sample has really moved, so its still count
        // starts again.
        if (d2 >= 4.0f)
        {
            mStillTicks = 0;
            return;
        }
        // A drift of at least 0.2 units takes back 5 ticks, but not in two checks running, since
        // the flag from the last check blocks it. A ball that keeps drifting this way therefore
        // needs 15 ticks for every 10 counted.
        if (d2 >= 0.04f && !nudged)
        {
            nudged = true;
            mStillNudged = true;
            mStillTicks -= 5;
        }
    }
}

void Ball::HatMotion()
{
    // The hat may lag above the ball but is held to at most 2 units below it. It then closes a
    // quarter of the remaining distance each tick: 200 units become 150, then 112.5.
    if (mHatY > mY + 2)
        mHatY = mY + 2;
    mHatX += (mX - mHatX) / 4;
    mHatY += (mY - mHatY) / 4;
    if (mHatBall != nullptr)
        mHatBall->SetPos(mHatX, mHatY - 21);
}

bool Ball::IsCollidableWith(PhysObj* other)
{
    // This case must come first: a hat ball is created with mCollidable off, so the general test
    // at the end would refuse everything.
    if (mPassMode)
    {
        if (mMoveUpdateCnt < kHatBallWarmup)
            return false;
        return other->mZidInfo != nullptr && !other->mZidInfo->mHit && other->mCollidable;
    }
    // A round zid or a loaded ball meets only balls in play.
    if (mHeld && other->mKind != KIND_BALL)
        return false;
    return mCollidable && other->IsCollidable();
}

void Ball::UpdateSlowMo(float f)
{
    PhysObj::UpdateSlowMo(f);
    // Draw uses the true position of a held object, so only free balls need a position in between.
    // With f 0.25, a move from 100 to 108 is drawn at 102.
    if (mHeld)
        return;
    mDrawX = mLastX * (1 - f) + mX * f;
    mDrawY = mLastY * (1 - f) + mY * f;
}

bool Ball::EditGetSetValHook(const std::string& key, bool set)
{
    // Refused before the base class sees the key, so a ball in play cannot get mover properties
    // this way.
    if (mKind == KIND_BALL && EditKeyPrefix(key, "mover_"))
        return false;
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "ball_radius")
    {
        EditValSyncNum(mRadius, kMinRadius, kMaxRadius);
        // A changed radius makes the box stale, so it is rebuilt, but only after a write that had
        // a value.
        if (set && mEditVal != nullptr)
            SyncBounds();
        return true;
    }
    return false;
}

void Ball::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // The record leaves out values whose flag bit is off, so reading starts from the defaults;
        // otherwise values from the state before the load would survive.
        mTicksSinceRoll = kNoTicks;
        mAuxTicks = kNoTicks;
        mSpooky = false;
        mHoleOutTicks = 0;
        mStreakTicks = 0;
        mLastHitTick = kNoHitTick;
        mStreakCount = 0;
        mHoleOutObj = nullptr;
        mCollidedThisTick = false;
        mReplaySynced = false;
        mLastImpact = 0;
    }
    const int version = sync.GetVersion();

    // When writing, these flags describe the present state; when reading, the bits of the record
    // replace them. The order of the bits is the record's layout and must stay the same for both.
    bool noPath = mMover == nullptr;
    bool hasRollTicks = mTicksSinceRoll < kNoTicks;
    bool hasHoleTicks = mHoleOutTicks != 0;
    bool hasHoleObj = mHoleOutObj != nullptr;
    sync.SyncBoolBit(mHeld);
    sync.SyncBoolBit(noPath);
    sync.SyncBoolBit(hasRollTicks);
    sync.SyncBoolBit(mSpooky);
    sync.SyncBoolBit(mRealBall);
    sync.SyncBoolBit(hasHoleTicks);
    sync.SyncBoolBit(hasHoleObj);
    sync.SyncBoolBit(mFireball);
    sync.EndBit();

    // The same condition guards the bit here and its value further down. If the two differed,
    // everything read after them would be out of step.
    const bool conditionA = (reading && mSyncType == 1 && version >= 82) || version >= 85;
    bool hasAuxTicks = mAuxTicks < kNoTicks;
    if (conditionA)
    {
        sync.SyncBoolBit(hasAuxTicks);
        sync.EndBit();
    }

    // Only a ball without a path stores its position; one on a path takes it from its mover when
    // read.
    if (noPath)
    {
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
    }
    else if (mMover == nullptr)
    {
        // The record places the ball on a path it does not have.
        throw DataReaderException(L"a ball on a path it does not have");
    }
    else if (reading)
    {
        mX = mMover->mPos.x;
        mY = mMover->mPos.y;
    }
    sync.SyncFloat(mRadius);
    // Every contact test and the drawing take the radius as a size: a read radius is kept in
    // the range the named property allows.
    if (reading)
        mRadius = std::isnan(mRadius) ? kMinRadius : ClampRange(mRadius, kMinRadius, kMaxRadius);

    if (mKind == KIND_BALL)
    {
        sync.SyncFloat(mLastX);
        sync.SyncFloat(mLastY);
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
        sync.SyncFloat(mDrawX);
        sync.SyncFloat(mDrawY);
        // The tick counts step by one a tick (the streak's down to 0); a record's stay far from
        // the ends of an int.
        sync.SyncLongIn(mStillTicks, -kNoTicks, kNoTicks);
        sync.SyncFloat(mStillPos[0].x);
        sync.SyncFloat(mStillPos[0].y);
        if (version >= 12)
        {
            for (int i = 1; i < 5; ++i)
            {
                sync.SyncFloat(mStillPos[i].x);
                sync.SyncFloat(mStillPos[i].y);
            }
        }

        // These are worked out after the reset above, so in a record older than version 13, which
        // lacks the bits, they stay false and no value is read for them.
        bool hasStreakTicks = mStreakTicks != 0;
        bool hasLastHit = mLastHitTick != kNoHitTick;
        bool hasStreakCount = mStreakCount != 0;
        if (version >= 13)
        {
            sync.SyncBoolBit(mStillNudged);
            sync.SyncBoolBit(mHasCollided);
            sync.SyncBoolBit(hasStreakTicks);
            sync.SyncBoolBit(hasLastHit);
            sync.SyncBoolBit(hasStreakCount);
            sync.SyncBoolBit(mCollidedThisTick);
            sync.SyncBoolBit(mHitFlipper);
            sync.SyncBoolBit(mHitFreeBallCover);
            sync.EndBit();
        }
        // The board's next sort id follows the highest ball id.
        if (version >= 24)
            sync.SyncLongIn(mBallId, 0, kMaxBallId);

        bool hasBucket = mBucketTick != 0;
        if (version >= 30)
        {
            sync.SyncBoolBit(mWrapped);
            sync.SyncBoolBit(mWearsHat);
            sync.SyncBoolBit(mPassMode);
            sync.SyncBoolBit(hasBucket);
            sync.SyncBoolBit(mHitBumperHole);
            if (version >= 85)
                sync.SyncBoolBit(mElectrified);
            sync.EndBit();
        }

        // The optional values follow in a fixed order, each only if its flag was set. Moving one
        // would shift all that come after it.
        if (hasRollTicks)
            sync.SyncLongIn(mTicksSinceRoll, 0, kNoTicks);
        if (conditionA && hasAuxTicks)
            sync.SyncLongIn(mAuxTicks, 0, kNoTicks);
        if (hasHoleTicks)
            sync.SyncLong(mHoleOutTicks);
        if (hasHoleObj)
            DataSync_SyncSmartPtrFactory(sync, mHoleOutObj);
        if (hasStreakTicks)
            sync.SyncLongIn(mStreakTicks, 0, kNoTicks);
        // A state's tick, which the rules subtract it from, or none.
        if (hasLastHit)
            sync.SyncLongIn(mLastHitTick, kNoHitTick, kNoTicks);
        if (hasStreakCount)
            sync.SyncLongIn(mStreakCount, 0, kNoTicks);
        if (hasBucket)
        {
            sync.SyncLong(mBucketTick);
            sync.SyncLong(mBucketCount);
            if (version >= 63)
                sync.SyncLong(mBucketMinY);
        }
        if (mWearsHat)
            DataSync_SyncSmartPtr(sync, mHatBall);
        if (version >= 75)
        {
            sync.SyncLong(mWallTick);
            sync.SyncLong(mWallCount);
        }
    }

    if (reading)
    {
        // Neither the box nor the hat position is in the record. The box is rebuilt from the
        // values read, and the hat is set on the ball, from where HatMotion carries on.
        SyncBounds();
        mHatX = mX;
        mHatY = mY;
        if (mFireball)
            StartFireballSound();
        if (mElectrified)
            StartLightningSound();
    }
}

void Ball::DrawShadow(Graphics*) {}

void Ball::Draw(Graphics* g)
{
    if (mKind == KIND_ZID)
    {
        // A peg draws with its zid type's image, as a brick zid does; a plain held ball with
        // its own image.
        if (mZidInfo != nullptr)
            mZidInfo->DrawBall(this, g, false);
        else if (mImage != nullptr)
            PhysObj::DrawImage(g, mX, mY, 0, g->Is3D(), false);
        return;
    }
    // The hat ball has no picture of its own; its wearer shows the magic hat through DrawHat.
    if (mPassMode)
        return;

    BoardObjectHost* board = GetBoard();
    const int t = board != nullptr ? board->GetUpdateCnt() : 0;
    // A held ball is drawn where it is; a free one at the drawn position, which UpdateSlowMo may
    // have set between two ticks.
    const float bx = mHeld ? mX : mDrawX;
    const float by = mHeld ? mY : mDrawY;

    // The exact comparison holds because the constructor and SetFireball assign this very value.
    // With any other radius, only a fireball gets a ball picture.
    if (mRadius == mDefRadius)
    {
        if (mWearsHat)
            DrawHat(g);
        if (IMAGE_BALL != nullptr)
        {
            const float px = static_cast<float>(BoardToScreen(bx) - IMAGE_BALL->GetWidth() / 2);
            const float py = static_cast<float>(BoardToScreen(by) - IMAGE_BALL->GetHeight() / 2);
            if (IMAGE_BALLSHADOW != nullptr)
            {
                g->SetColorizeImages(true);
                g->SetColor(Color(0x60000000));
                g->DrawImageF(IMAGE_BALLSHADOW, px - 2, py + 2);
                // Tinting must be off again before the ball is drawn, or it would take the
                // shadow's colour.
                g->SetColorizeImages(false);
            }
            g->DrawImageF(IMAGE_BALL, px, py);
        }
        if (mElectrified && board != nullptr && IMAGE_LIGHTNING_SPARK != nullptr)
        {
            g->SetColorizeImages(true);
            for (int i = 0; i < 6; ++i)
            {
                const float angle = static_cast<float>(t + 1371 * i) * -0.00125f;
                // The cel runs through 0 to 23 but only 0 to 3 are drawn, so each spark shows
                // about a sixth of the time. The factor differs for each spark, from 7 to 22, so
                // they do not flicker together: at t 10 spark 0 shows cel 1, while spark 5 is at
                // cel 4 and is skipped.
                const int cel = ((3 * i + 7) * t / 50) % 24;
                if (cel >= 4)
                    continue;
                const TRect<int> source = IMAGE_LIGHTNING_SPARK->GetCelRect(cel);
                const float x = static_cast<float>(BoardToScreen(bx) - source.mWidth / 2 + BoardToScreen(7) +
                                                   9 * std::sin(angle));
                const float y = static_cast<float>(BoardToScreen(by) - source.mHeight / 2 + BoardToScreen(7) +
                                                   9 * std::cos(angle));
                g->SetDrawMode(1);
                g->SetColor(Color(255, 255, 255, 200));
                g->DrawImageRotatedF(IMAGE_LIGHTNING_SPARK, x, y, angle, source.mWidth / 2.0f,
                                     source.mHeight / 2.0f, &source);
                g->SetDrawMode(0);
            }
            g->SetColorizeImages(false);
        }
    }
    else if (mFireball)
    {
        if (mWearsHat)
            DrawHat(g);
        if (IMAGE_FIREBALL != nullptr)
        {
            const double angle = board != nullptr ? t * 0.05 : 0.0;
            // The picture's corner lies the radius plus 5 units from the centre, so a fireball of
            // radius 10 is drawn from 15 units left of and above it.
            const float x = BoardToScreen(bx - (mRadius + 5));
            const float y = BoardToScreen(by - (mRadius + 5));
            g->DrawImageRotatedF(IMAGE_FIREBALL, x, y, angle, IMAGE_FIREBALL->GetWidth() / 2.0f,
                                 IMAGE_FIREBALL->GetHeight() / 2.0f, nullptr);
        }
    }

    // The crackle round an electrified ball, and its last sparks dying out after it lost the
    // charge; the size set here is the next frame's.
    if (mSparks != nullptr)
    {
        mSparks->Draw(g, static_cast<int>(mDrawX), static_cast<int>(mDrawY));
        mSparks->SetScale(mFireball ? 0.65f : 0.4f);
    }
}

void Ball::DrawHat(Graphics* g)
{
    Image* image = mHatBall != nullptr ? IMAGE_MAGICHAT : IMAGE_HAT;
    if (image == nullptr)
        return;
    // The hat tilts with the sideways speed, up to an eighth of a turn: a velocity of 1.5 gives
    // half the tilt, and 3 or more gives all of it.
    const float angle = ClampRange(mVelX / 3, -1.0f, 1.0f) * 0.7853982f;
    // The hat's offset from the true position is added to the drawn one, so the hat stays with the
    // ball in slow motion.
    const float x = static_cast<float>(BoardToScreen(mDrawX + mHatX - mX) - image->GetWidth() / 2);
    const float y = static_cast<float>(BoardToScreen(mDrawY + mHatY - mY) - image->GetHeight() / 2 - 20);
    g->DrawImageRotatedF(image, x, y, angle, image->GetWidth() / 2.0f, image->GetHeight() / 2.0f, nullptr);
}

} // namespace Veze
