// The rules' side of the finale: its slow motion before the last goal zid, the sigh when the
// ball misses, the start of the finale (buckets up, bucket away, music, banner), the spark trail
// behind the balls and the score display after the shot that counts the shot up and turns every
// ball left into bonus points.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/sound/SoundInstance.h"
#include "framework/util/MTRand.h"
#include "framework/util/StringUtil.h"
#include "game/board/Ball.h"
#include "game/board/Mover.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Copies element by element with no encoding step. That is enough for the formatted scores from
// CommaSeperate passed in below, but a character that doesn't fit in a char would not survive it.
std::string Narrow(const VezeString& text)
{
    return std::string(text.begin(), text.end());
}

// Goes up in thousandths and stays below 1: a remainder of 250 gives 0.25 and 999 gives 0.999, so
// casting 10 * RandUnit() to int stops at 9.
float RandUnit()
{
    return static_cast<float>(Rand() % 1000) / 1000.0f;
}

} // namespace

// Sets the hold to 100 rather than adding to it, so repeated calls don't pile up a longer slow
// motion.
void LogicMgr::DoFeverSlow()
{
    Board& board = *mBoard;
    board.SetSlowMo(true, 100);
    board.mSlowMoHoldTicks = 100;
    board.mFeverZoom = true;
    board.mZoomSlow = true;
    board.mSoundMgr->FadeMusic(75);
    // The sigh goes to the fade list and the pointer is dropped. DoFeverMissed does nothing while
    // the pointer is set, so clearing it here lets a later miss sigh again.
    if (mSighSound != nullptr)
    {
        board.mSoundMgr->AddFadeSound(mSighSound);
        mSighSound = nullptr;
    }
    board.mSoundMgr->AddSound(SOUND_SLOWMO, 30);
    // Needs exactly one ball in play and compares squared speed, which saves the root: (1, 0.5)
    // gives 1.25 and sets the flag, (0.5, 0.5) gives 0.5 and doesn't.
    if (board.mBalls.size() == 1 && !mFeverSlowMo)
    {
        const Ball& ball = *board.mBalls.front().get();
        if (ball.mVelX * ball.mVelX + ball.mVelY * ball.mVelY >= 1)
            mFeverSlowMo = true;
    }
}

// mSighSound doubles as the guard against a second sigh. It stays set until DoFeverSlow or DoFever
// hands the sound over to be faded.
void LogicMgr::DoFeverMissed()
{
    if (mSighSound != nullptr)
        return;
    mSighSound = mBoard->GetSoundInstance(SOUND_SIGH);
    // With no instance to be had the member stays null, so the next call simply tries again.
    if (mSighSound != nullptr)
        mSighSound->Play(false, false);
}

// mFever is the latch: it is set further down, and while it stays set later calls return at once,
// so the duel count, the music and the bucket changes are not repeated.
void LogicMgr::DoFever()
{
    if (mFever)
        return;
    Board& board = *mBoard;
    if (mSighSound != nullptr)
    {
        board.mSoundMgr->AddFadeSound(mSighSound);
        mSighSound = nullptr;
    }
    // A replay runs through this code too; counting there would credit the same finale to the
    // player twice.
    if (mDuel && !mReplayRunning)
        ++board.mPosition.mTwoPlayerFevers[mCurPlayer];
    board.mEffectMgr->EraseAllOfType(EffectType::Pyramid);
    // Starting values for UpdateFeverScoreText: the total counts up from 0 with no pause pending.
    mBonusDisplayed = 0;
    mBonusTextTicks = 0;
    mFeverStartTick = mStateTicks;
    board.mInterfaceMgr->DoFever();
    mFever = true;
    AddExtremeFeverEffect(10);
    // A press during slow motion clears mFeverCheckArmed in MouseDown, so a player who has cut the
    // slow motion short doesn't get this far longer hold.
    if (mFeverCheckArmed)
    {
        board.SetSlowMo(true, 100);
        board.mFeverZoom = true;
        board.mSlowMoTargetSpeed = 500;
        board.mSlowMoSpeedStep = 1;
        board.mSlowMoHoldTicks = 10000;
        board.mZoomSlow = true;
    }
    // Withdraws the music fade asked for by DoFeverSlow before the finale's own music starts.
    board.mSoundMgr->CancelFade();
    board.mMusic.PlayMusic(0, false);

    // The fever buckets rise; the bucket, its lid and the pyramid slide away or vanish.
    for (const SmartPtr<PhysObj>& obj : board.mObjects)
    {
        const std::string& id = obj->mId;
        if (id == "fever")
        {
            obj->SetActive(true);
            obj->SetMovingPercent(0.5f, false);
        }
        else if (id == "freeball" || id == "bumperhole" || id == "freeballcover")
        {
            // Collision goes off before the branch, so neither an object hidden at once nor one
            // still sliding away can stop a ball.
            obj->mCollidable = false;
            // Without a mover nothing could carry the object off, so it is hidden on the spot.
            if (obj->mMover == nullptr || obj->mForeground2)
            {
                obj->SetActive(false);
                continue;
            }
            Mover& mover = *obj->mMover.get();
            // The existing mover is rewritten in place. Phase and update count are reset with it,
            // or the new path would be entered at whatever point the old motion had reached.
            mover.mType = -11;
            mover.mRadius = 100;
            mover.mTime = 20;
            mover.mPhase = 0;
            obj->mMoveUpdateCnt = 1;
            obj->SetMovingPercent(0.5f, false);
        }
    }
}

void LogicMgr::AddExtremeFeverEffect(int n)
{
    EffectMgr& effects = *mBoard->mEffectMgr;
    // Erasing the earlier banner and embers first makes a second call replace them instead of
    // stacking them.
    effects.EraseAllOfType(EffectType::ExtremeFever);
    effects.EraseAllOfType(EffectType::Ember);
    // Both sets must be empty: goal pegs alone being gone is not enough while other pegs remain.
    const bool allClear = mGoalPegs.empty() && mOtherPegs.empty();
    effects.AddExtremeFever(325, mBoard->mZoomEnabled ? 50.0f : 100.0f, allClear, n);
}

// Lays a trail piece every 10 units of travel. The distance not yet covered stays in mTrailDist
// for the next call, which keeps the spacing even at any speed. With 4 left over and a speed of 18
// the sum is 22: pieces go 22 and 12 units behind the ball, and 2 are carried on.
void LogicMgr::AddFeverSparks(Ball* ball, bool zen)
{
    const float vx = ball->mVelX;
    const float vy = ball->mVelY;
    const float len = std::sqrt(vx * vx + vy * vy);
    // A ball at rest has no direction, and dividing by its length of 0 would spoil the positions.
    if (len == 0)
        return;
    const float ux = vx / len;
    const float uy = vy / len;
    ball->mTrailDist += len;
    float px = ball->mX - ux * ball->mTrailDist;
    float py = ball->mY - uy * ball->mTrailDist;
    // Half a turn from the direction of flight, the middle of the cone in which loose sparks are
    // thrown.
    const float back = std::atan2(vy, vx) + 3.1415927f;
    EffectMgr& effects = *mBoard->mEffectMgr;
    while (ball->mTrailDist >= 10)
    {
        ball->mTrailDist -= 10;
        Effect* trail = effects.AddEffect(EffectType::FeverTrail, px, py, py < 150 ? 2 : 0, false);
        // Made a tick in the past, so that it shows at age 0 in the next tick.
        trail->mUpdateCnt = -1;
        trail->mDuration = 150;
        trail->mVariant = 2;
        // Outside zen the variant becomes 3 and the hue follows the state's ticks, starting over
        // after 255 steps: tick 300 gives hue 45.
        if (!zen)
        {
            trail->mVariant |= 1;
            trail->mColor = static_cast<int>(VezeAppBase::HSLToRGB(mStateTicks % 255, 255, 128));
        }
        const int trailLife = trail->mDuration;
        const float tx = trail->mX;
        const float ty = trail->mY;
        // Outside zen n1 is 1 or 2 and n2 is 0 to 9. In zen n1 is 0 and the integer division
        // leaves 1 only for 8 and 9, so about one piece in five gets a single spark.
        const int n1 = zen ? 0 : static_cast<int>(1 + 2 * RandUnit());
        int n2 = static_cast<int>(10 * RandUnit());
        if (zen)
            n2 /= 8;
        for (int i = 0; i < n1 + n2; ++i)
        {
            Effect* spark = effects.AddEffect(EffectType::FeverSpark, tx, ty, 3, false);
            spark->mUpdateCnt = -1;
            spark->mSize = 1;
            spark->mGravity = 0;
            spark->mDuration = trailLife + 25;
            spark->mX += static_cast<float>(Rand() % 9) - 4;
            spark->mY += static_cast<float>(Rand() % 9) - 4;
            spark->mAngle = static_cast<float>(Rand() % 360) * 3.1415927f / 180.0f;
            spark->mSpin = 0;
            if (!zen)
            {
                spark->mColor = static_cast<int>(Rand() % 16777215);
            }
            else
            {
                spark->mColor = 0xFFFF88;
                spark->mParam = 1 + static_cast<int>(Rand() % 2);
            }
            // The first n1 sparks get no velocity here and last 175 ticks. The others are thrown
            // backwards, 0.3 radians (about 17 degrees) to either side, and last 80 to 159.
            if (i >= n1)
            {
                const float speed = RandUnit();
                const float a = back + (Rand() % 2 == 0 ? 0.3f : -0.3f);
                spark->mVelX = speed * std::cos(a);
                spark->mVelY = speed * std::sin(a);
                spark->mDuration = 80 + static_cast<int>(Rand() % 80);
            }
        }
        px += 10 * ux;
        py += 10 * uy;
    }
}

// Returns true while the display still has something to do and false once it is finished. The
// stages follow the state's ticks: wait for pegs and star, bring up the texts, count the shot up,
// then pay the balls left one at a time.
bool LogicMgr::UpdateFeverScoreText()
{
    // A reference, not a copy: writing 0 holds the state's clock in the waiting stage, and writing
    // 2 lets it run on.
    int& t = mStateTicks;
    EffectMgr& effects = *mBoard->mEffectMgr;
    if (t < 2)
    {
        if (!mHitPegs.empty())
        {
            t = 0;
            return true;
        }
        // Goes on when there is no star or it has 30 ticks or fewer to live; a star lasting 200
        // ticks releases the wait at 170.
        const Effect* star = effects.GetEffectByType(EffectType::FeverStar);
        if (star == nullptr || star->mUpdateCnt >= star->mDuration - 30)
        {
            t = 2;
            effects.AddFeverRainbow(100000);
            mBoard->mSoundMgr->AddSound(SOUND_RAINBOW, 1);
        }
        else
        {
            t = 0;
        }
        return true;
    }
    if (t <= 120)
    {
        // Tested for equality, so the clock must pass through 70 itself. The counting after tick
        // 120 relies on the total's text created here.
        if (t == 70)
            AddFeverScoreText();
        return true;
    }
    if (mBonusTextTicks > 0)
    {
        --mBonusTextTicks;
        return true;
    }
    if (mBonusDisplayed < mShotScore)
    {
        const int gap = mShotScore - mBonusDisplayed;
        // The step shrinks as the gap closes: 12,340 falls by 1000 a call to 9,340, then by 200.
        // The min catches the end, where a gap of 5 would otherwise be overshot by a step of 10.
        const int step = gap > 100000 ? 5000 : gap > 10000 ? 1000 : gap > 1000 ? 200 : gap > 100 ? 100 : 10;
        mBonusDisplayed = std::min(mBonusDisplayed + step, mShotScore);
        mBoard->mSoundMgr->AddSound(SOUND_SCORECOUNTER, 10);
        FloatingText* total =
            mShotTotalTextId != 0 ? mBoard->mFloatingTextMgr->GetTextById(mShotTotalTextId) : nullptr;
        // With no text to show the count in, the display ends early; mShotScore is not touched by
        // this.
        if (total == nullptr)
            return false;
        total->mFontId = 0;
        total->SetText(Narrow(CommaSeperate(mBonusDisplayed)));
        // Passing true only asks whether balls will be paid. The pause of 20 ticks separates the
        // finished count from the first ball, and is left out if none follows.
        if (mBonusDisplayed >= mShotScore && UpdateBallBonus(true))
            mBonusTextTicks = 20;
        return true;
    }
    return UpdateBallBonus(false);
}

// Both texts start empty and get a duration long enough to outlast the counting. Their ids are
// kept so that UpdateFeverScoreText and UpdateBallBonus can fill in the total and SpeedTransition
// can erase both.
void LogicMgr::AddFeverScoreText()
{
    mBoard->mEffectMgr->AddFeverScoreText();
    const float scale = 600.0f / static_cast<float>(gPhysicalDisplayHeight);
    FloatingText* zid = AddStandardText("", 325, 175, 12);
    zid->mVelY = 0;
    zid->mVAlign = -1;
    zid->mDuration = 100000;
    zid->AddScale(5.0f, 0);
    zid->AddScale(1.0f, 30);
    mZidTextId = zid->mId;
    // 30000 / height is 50 display pixels in board units: at a height of 1200 that is 25, which
    // puts the total at y 230.
    FloatingText* total =
        AddStandardText("", 325, 205 + 30000.0f / static_cast<float>(gPhysicalDisplayHeight), 12);
    total->mUpdateCnt = 0;
    total->mVAlign = -1;
    total->mVelY = 0;
    total->mDuration = 100000;
    mShotTotalTextId = total->mId;
    AddStyleScoreText(
        325, static_cast<int>(205 + static_cast<float>(LOGICMGR_STYLESHOT_FEVER_SCORE_OFFSET_Y) * scale));
}

// With start true it only reports whether a ball could be paid; with start false it pays one ball
// and returns true, so the caller comes back until the interface shows none.
bool LogicMgr::UpdateBallBonus(bool start)
{
    InterfaceMgr& ui = *mBoard->mInterfaceMgr;
    const int n = ui.GetNumBalls();
    if (n < 1)
        return false;
    const TrophyInfo* trophy = mBoard->mTrophy;
    if (trophy != nullptr && trophy->mLevels.size() >= 2 && trophy->mBalls != 0)
        return false;
    FloatingText* total = mBoard->mFloatingTextMgr->GetTextById(mShotTotalTextId);
    if (mShotTotalTextId == 0 || total == nullptr)
        return false;
    // Placed after every check and before any change, so the question and the payment follow the
    // same conditions.
    if (start)
        return true;

    const int bonus = mDuel ? kDuelLeftoverBallBonus : kLeftoverBallBonus;
    const float scale = 600.0f / static_cast<float>(gPhysicalDisplayHeight);
    const TRect<int>& play = mBoard->mPlayRect;
    float x = static_cast<float>(ui.GetBallX() - play.mX);
    if (IMAGE_INT_BALL != nullptr)
        x += static_cast<float>(IMAGE_INT_BALL->GetWidth()) / 2 * scale;
    if (mReplayRunning)
        x += static_cast<float>(EXTREMEFEVER_BALLSCORE_OFFSET_X);
    const float y = static_cast<float>(ui.GetTopBallY() - play.mY);
    // Only the floating text depends on the position: a ball above the play area is paid without
    // one.
    if (y >= 0)
    {
        FloatingText* text = AddStandardText("+" + Narrow(CommaSeperate(bonus)), x, y, -1);
        text->mDuration = 100;
        text->mFadeOutTicks = 10;
        text->mVelY = -1;
    }
    ui.SetNumBalls(n - 1);
    // Score and displayed count rise together. If the count lagged, UpdateFeverScoreText would go
    // back to counting up instead of paying the next ball.
    mShotScore += bonus;
    mBonusDisplayed = mShotScore;
    total->SetText(Narrow(CommaSeperate(mBonusDisplayed)));
    mBonusTextTicks = 10;
    // mBallsLeft isn't changed here while the interface's number falls, so the tone climbs:
    // starting from 3 balls in both, the pitches are 1, 2 and 3.
    const float pitch = static_cast<float>(mBallsLeft[mCurPlayer] - (n - 1));
    mBoard->mSoundMgr->AddSoundPitch(SOUND_SCORECOUNTER, pitch, 1);
    return true;
}

} // namespace Veze
