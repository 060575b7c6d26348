// The lucky spin: the wheel opened by the LuckySpin power, the power it offers, and the prize it
// books and pays. The outcome is stored per shot so that a replayed shot pays it without a wheel.
#include "game/board/Ball.h"
#include "game/board/ZidInfo.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <vector>

namespace Veze
{

namespace
{

// Characters a second-edition player can have met at most.
constexpr int kCharCount = 11;

} // namespace

// The shot's first power uses slot 1 and any other value of mShotPowerHits uses slot 2, so a third
// spin in one shot overwrites the second. GetSlotMachineResult must keep the same test, or a
// replay reads the wrong slot.
void LogicMgr::SetSlotMachineResult(int result)
{
    (mShotPowerHits == 1 ? mSlotResult1 : mSlotResult2) = result;
}

int LogicMgr::GetSlotMachineResult() const
{
    return mShotPowerHits == 1 ? mSlotResult1 : mSlotResult2;
}

void LogicMgr::DoSlotMachine(Ball* ball, PhysObj* zid)
{
    Board& board = *mBoard;
    if (!mReplayRunning)
        zid->mZidInfo->mFlashCount = 0;
    if (ball->mPassMode)
    {
        // The prize goes to the ball wearing this one as its hat; with no wearer the ball stays as
        // passed. The break matters because ball, which the loop compares against, has just
        // changed.
        for (const SmartPtr<Ball>& wearer : board.mBalls)
            if (wearer->mHatBall.get() == ball)
            {
                ball = wearer.get();
                break;
            }
    }
    if (mReplayRunning)
    {
        const int result = GetSlotMachineResult();
        // -1 marks a spin with no stored outcome, which pays nothing in a replay.
        if (result != -1)
        {
            DoSlotMachineResult(result, ball);
            FinishSlotMachine(ball, zid);
        }
        return;
    }
    board.mSoundMgr->AddSound(SOUND_POWERUP_07_LUCKYSPIN, 1);
    board.DoSlotMachineDialog(ball, zid);
}

void LogicMgr::DoSlotMachineResult(int result, Ball*)
{
    SoundMgr& sounds = *mBoard->mSoundMgr;
    result = BookedSlotMachineResult(result);
    const int p = mCurPlayer;
    if (result == 0)
    {
        if (!mReplayRunning)
            sounds.AddSound(SOUND_TING, 1);
    }
    else if (result == 1)
    {
        // Tested before the flag is set: a first hat this turn adds 1 charge and a second adds 2,
        // so 0 goes to 1 and then 3.
        mHatCharges[p] += mHatThisTurn ? 2 : 1;
        mHatThisTurn = true;
        CalcCornerDisplay();
        sounds.AddSound(SOUND_FREEBALL, 1);
    }
    else if (result == 2)
    {
        mTriplerCharges[p] += mTriplerPending ? 2 : 1;
        mTriplerPending = true;
        CalcCornerDisplay();
        sounds.AddSound(SOUND_AAH, 1);
    }
    // Must precede FinishSlotMachine, which reads the result back from the slot instead of taking
    // it as an argument.
    SetSlotMachineResult(result);
}

void LogicMgr::FinishSlotMachine(Ball* ball, PhysObj* zid)
{
    const int r = GetSlotMachineResult();
    const int p = mCurPlayer;
    if (r == 0)
    {
        DoPowerup(ball, zid, GetSlotMachinePowerup(), true);
        return;
    }
    if (r != 1 && r != 2)
        return;
    if (r == 1 && ball != nullptr && !ball->mWearsHat)
        ball->SetHat(true, true);
    const std::string name = r == 1 ? LocText(GetAppServices(), 707, "Magic Hat!")
                                    : LocText(GetAppServices(), 708, "Score Tripler");
    // The text shows one more than the charges, so 1 charge reads as 2.
    const int turns = r == 1 ? mHatCharges[p] : mTriplerCharges[p];
    AddStandardText(MakeNextTurnString(GetAppServices(), name, turns + 1, false), zid->GetXPos(),
                    zid->GetYPos(), -1);
}

PowerupType LogicMgr::GetSlotMachinePowerup() const
{
    const PlayerInfo* player = mBoard->mPosition.mCurPlayer;
    if (player == nullptr)
        return POWERUP_GUIDE;
    const int a = std::min(player->mMaxStage[0], 10);
    // Stage 19 gives 8, which is raised to 9; stage 25 gives 14, capped to 11. Below stage 11 this
    // is negative and the first edition's count wins.
    int b = std::min(player->mMaxStage[1] - 11, kCharCount);
    if (b == 8)
        b = 9;
    const int n = std::max(a, b);
    std::vector<PowerupType> candidates;
    CharacterMgr* characters = mBoard->mCharacterMgr;
    for (int i = 0; i < n && characters != nullptr; ++i)
    {
        const CharacterInfo* info = characters->GetCharacterInfo(i);
        // Leaving out the lucky spin keeps a spin from awarding another spin.
        if (info == nullptr || info->mPowerupType == POWERUP_LUCKYSPIN ||
            info->mPowerupType <= POWERUP_NONE || info->mPowerupType >= NUM_POWERUPS)
            continue;
        candidates.push_back(info->mPowerupType);
    }
    if (candidates.empty())
        return POWERUP_GUIDE;
    const int r = mShotPowerHits == 1 ? mShotRand2 : mShotRand1;
    const int size = static_cast<int>(candidates.size());
    // C++ remainders keep the sign of r: with r = -7 and 5 candidates, -2 + 5 gives index 3.
    return candidates[static_cast<size_t>(((r % size) + size) % size)];
}

} // namespace Veze
