// The adventure position: the level number across stages, the catalogue entry of the current
// level, and the step after a won level (or back), which also moves the player's furthest
// position, last adventure position, story and win count on.
#include "game/app/DaraduvovApp.h"

#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/AppBoard.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{
namespace
{

// The adventure win count stops here.
constexpr int kMaxAdventureWins = 1000000;

int LevelCount(const StageInfo& stage)
{
    return static_cast<int>(stage.mLevels.size());
}

} // namespace

int DaraduvovApp::GetCurLevel() const
{
    return mCurStage * kLevelsPerStage + mCurLevel;
}

LevelInfo* DaraduvovApp::GetCurLevelInfo() const
{
    StageInfo* stage = mStageMgr->GetStageInfo(mCurStage);
    return stage != nullptr ? stage->GetLevelInfo(mCurLevel) : nullptr;
}

void DaraduvovApp::IncLevel(int n)
{
    const StageInfo* stage = mStageMgr != nullptr ? mStageMgr->GetStageInfo(mCurStage) : nullptr;
    if (stage == nullptr)
        return;
    if (mBoard != nullptr)
        mBoard->ClearLevelPlays();
    mCurLevel += n;
    PlayerInfo* player = mCurPlayer;
    if (player != nullptr)
        player->SetmNeedShowStory(false);

    if (mCurLevel < 0)
    {
        const StageInfo* previous = mCurStage > 0 ? mStageMgr->GetStageInfo(mCurStage - 1) : nullptr;
        // Never below stage 0, and never onto a stage the catalogue lacks.
        if (previous == nullptr || previous->mLevels.empty())
        {
            mCurLevel -= n;
        }
        else
        {
            --mCurStage;
            mCurLevel = LevelCount(*previous) - 1;
        }
    }
    else if (mCurLevel >= LevelCount(*stage))
    {
        if (player == nullptr || mCurStage > player->mLastStage)
        {
            mCurLevel -= n;
        }
        else
        {
            mCurLevel = 0;
            ++mCurStage;
            player->SetmNeedShowStory(true);
        }
    }
    if (player == nullptr)
        return;

    player->SetmAdventureLevelReplay(0);
    if (mCurStage > player->GetmMaxStage())
    {
        player->SetmMaxStage(mCurStage);
        player->SetmMaxLevel(0);
        if (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_VOVOZE)
            player->SetSelCharacter(GetCharacterForStage(mCurStage - player->mFirstStage, mGameLevelPack));
    }
    // One past the pack's last stage: the adventure was won.
    if (mCurStage > player->mLastStage && player->GetmAdventureWinCount() < kMaxAdventureWins)
        player->SetmAdventureWinCount(player->GetmAdventureWinCount() + 1);
    if (mCurStage == player->GetmMaxStage() && mCurLevel > player->GetmMaxLevel())
        player->SetmMaxLevel(mCurLevel);
    player->SetmLastStageLevel(mCurLevel);
    player->SetmLastStageStage(mCurStage);
    player->mDirty = true;
    CheckMaxStage();
    player->SaveDetails();
}

} // namespace Veze
