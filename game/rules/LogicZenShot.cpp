// The Zen shot (the search fires the best shot near the player's aim, announced) and the hidden
// helper (a small unseen search nudges a struggling player's shot).
#include "framework/util/StringUtil.h"
#include "game/board/Gun.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <cmath>

namespace Veze
{

namespace
{

// The Zen search runs from this state tick on, after the announcement.
constexpr int kZenSearchTick = 130;
// The found shot is fired this many ticks after the search ended.
constexpr int kZenFireDelay = 30;

// Places the announcement 110 board units below the gun, since y grows downward. With lifetime set
// it stays 120 ticks, otherwise the 100 ticks from AddStandardText stand.
void ShowZenText(LogicMgr& rules, const std::string& text, bool lifetime)
{
    const Gun& gun = *rules.mBoard->mGun.get();
    FloatingText* t = rules.AddStandardText(text, gun.GetXPos(), gun.GetYPos() + 110, 8);
    t->mFadeInTicks = 10;
    t->mFadeOutTicks = 10;
    if (lifetime)
        t->mDuration = 120;
    t->mLayer = 3;
}

} // namespace

// Without an unchanged ball there is nothing to compare with, so the shot counts as improved.
// Otherwise best must beat its score or hit the last goal peg while clearAllPegs is off. If the
// player's own aim already leaves no goal pegs, nothing can improve on it.
std::string LogicMgr::ZenResultText(const AppServices* app, const AIBall* unchanged, const AIBall* best,
                                    bool clearAllPegs)
{
    bool improved = true;
    if (unchanged != nullptr)
    {
        if (best == nullptr || unchanged->mGoalPegsLeft == 0)
            improved = false;
        else
            improved = best->mScore > unchanged->mScore || (best->mGoalPegsLeft == 0 && !clearAllPegs);
    }
    if (!improved)
        return LocText(app, 564, "No Improvement!");
    if (unchanged != nullptr && best != nullptr && unchanged->mZidPoints > 0 &&
        unchanged->mZidPoints < best->mZidPoints)
    {
        // The gain is rounded up to the next ten: 3000 against 4000 points gives 33, shown as 40%.
        // A gain of 491 already rounds to 500 and so takes the maximum text. The mZidPoints > 0
        // test above keeps the division valid.
        int p = best->mZidPoints * 100 / unchanged->mZidPoints - 100;
        if (p % 10 != 0)
            p += 10 - p % 10;
        if (p < 500)
            return StrFormat(LocFormat(app, 566, "%d%% More Zen!").c_str(), p);
        return LocText(app, 565, "MAXIMUM ZEN ACHIEVED!!");
    }
    return LocText(app, 563, "Zen Achieved!");
}

bool LogicMgr::DoHelperShot(bool stealth)
{
    Gun& gun = *mBoard->mGun.get();
    if (stealth && gun.mDoBouncyGuide)
        return false;
    // Keeps the player's aim while the search calls work on mAimAngle. The swap at the end puts
    // the aim back and leaves the angle found in mZenAngle.
    mZenAngle = mAimAngle;
    AIMgr& ai = *mBoard->mAIMgr;
    // The Zen search is begun once; on later ticks mThinking is set and only the Update below
    // moves it on.
    if (stealth || (mZenSearching && !ai.mThinking))
    {
        AIMgr::mSkillLevel = 10;
        ai.mTurnDelay = 0;
        if (stealth)
        {
            // The quicker the cannon is cocked, the more frames each update covers: 20 cock ticks
            // give 30, and 0 falls back to 8, giving 75, which also avoids a division by zero.
            ai.mFramesPerUpdate = 600 / (mCockTicks > 0 ? mCockTicks : 8);
            ai.BeginThinking(false, mAimAngle, AIMgr::kHiddenHelper, mCockTicks);
        }
        else
        {
            ai.mFramesPerUpdate = 1;
            ai.BeginThinking(false, mAimAngle, AIMgr::kZen, -1);
        }
    }
    if (!stealth)
        ai.Update();
    std::swap(mAimAngle, mZenAngle);
    return true;
}

void LogicMgr::UpdateZenShot()
{
    const int t = mStateTicks;
    Gun& gun = *mBoard->mGun.get();
    if (t == 1)
    {
        mBoard->mSoundMgr->AddSoundPitch(SOUND_GONG, 5, 5);
        ShowZenText(*this, LocText(GetAppServices(), 562, "Divining Best Shot..."), true);
    }
    // The search starts at its tick and then continues on every call while mZenSearching holds.
    // The flag is set again before each step, so finding it cleared after DoHelperShot means the
    // search ended in that step.
    if (t == kZenSearchTick || mZenSearching)
    {
        std::string result = LocText(GetAppServices(), 563, "Zen Achieved!");
        // A replay runs no search here: it uses the mZenAngle already held and the plain result
        // text.
        if (!mReplayRunning)
        {
            mZenSearching = true;
            DoHelperShot(false);
            if (!mZenSearching)
            {
                mZenResultTick = t;
                const AIMgr& ai = *mBoard->mAIMgr;
                result =
                    ZenResultText(GetAppServices(), ai.mUnchangedBall.get(), ai.mBest.get(), mClearAllPegs);
            }
        }
        if (!mZenSearching)
        {
            ShowZenText(*this, result, false);
            mBoard->mSoundMgr->AddSound(SOUND_GONG, 1);
            gun.SetAngle(mZenAngle, true);
            gun.UpdateBouncyGuide();
            if (gun.mBall != nullptr)
                mBoard->mEffectMgr->AddZenPowerup(gun.mBall->mX + 24 * std::cos(mZenAngle),
                                                  gun.mBall->mY - 24 * std::sin(mZenAngle));
        }
        return;
    }
    if (mZenResultTick > 0 && t >= mZenResultTick + kZenFireDelay)
    {
        if (mBoard->mCharacterMgr != nullptr)
            mBoard->mCharacterMgr->SetYinYangEye(false);
        // Cleared before firing, so one search leads to one attempt even if Fire returns no ball.
        // A search ending at tick 140 fires at tick 170.
        mZenResultTick = -1;
        const SmartPtr<Ball> ball = gun.Fire(true);
        if (ball == nullptr)
            return;
        mBoard->mSoundMgr->AddSound(SOUND_CANNONSHOT, 1);
        mBoard->mEffectMgr->AddCannonBlast(ball->mX, ball->mY, gun.mAngle);
        mBoard->AddObj(ball.get());
        mFiring = false;
        mFireRequest = false;
        BeginShot(true);
    }
}

bool LogicMgr::CheckDoStealthHelperShot()
{
    const GameMode mode = mBoard->mGameMode;
    if (mode != GAMEMODE_ADVENTURE && mode != GAMEMODE_ADVENTURE_VOVOZE)
        return false;
    const GamePosition& position = mBoard->mPosition;
    if (position.mCurPlayer == nullptr || position.mCurPlayer->GetmAdventureWinCount() > 0)
        return false;
    // Outside the first stage one play is taken off, so help starts a play later there. Three
    // plays in stage 0 allow help at 2 balls or fewer, but in stage 1 only at 1. The very first
    // level allows it from 6 balls down, and the max calls never lower that.
    const int attempts = position.mCurStage == 0 ? mAdventurePlays : mAdventurePlays - 1;
    int allowance = position.mCurStage == 0 && position.mCurLevel == 0 ? 6 : 0;
    if (attempts >= 4)
        allowance = std::max(allowance, 3);
    else if (attempts >= 3)
        allowance = std::max(allowance, 2);
    else if (attempts >= 2)
        allowance = std::max(allowance, 1);
    if (mBallsLeft[mCurPlayer] > allowance)
        return false;
    return DoHelperShot(true);
}

} // namespace Veze
