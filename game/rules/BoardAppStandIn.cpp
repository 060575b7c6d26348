// Stand-in for the application's level position operations (see the header).
#include "game/rules/BoardAppStandIn.h"

#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"

namespace Veze
{

namespace
{

constexpr int kLevelsPerStage = 5;

} // namespace

LevelInfo* GetCurLevelInfo(DaraduvovApp* app)
{
    if (app == nullptr || app->mStageMgr == nullptr)
        return nullptr;
    StageInfo* stage = app->mStageMgr->GetStageInfo(app->mCurStage);
    return stage != nullptr ? stage->GetLevelInfo(app->mCurLevel) : nullptr;
}

void IncLevel(DaraduvovApp* app, int n)
{
    if (app == nullptr)
        return;
    app->mCurLevel += n;
    while (app->mCurLevel >= kLevelsPerStage)
    {
        app->mCurLevel -= kLevelsPerStage;
        ++app->mCurStage;
    }
    PlayerInfo* player = app->mCurPlayer;
    if (player == nullptr)
        return;
    const int reached = player->GetmMaxStage() * kLevelsPerStage + player->GetmMaxLevel();
    if (app->mCurStage * kLevelsPerStage + app->mCurLevel > reached)
    {
        player->SetmMaxStage(app->mCurStage);
        player->SetmMaxLevel(app->mCurLevel);
    }
    player->SetmLastStageStage(app->mCurStage);
    player->SetmLastStageLevel(app->mCurLevel);
    player->mDirty = true;
}

int GetMaxUnlockedCharacter(const DaraduvovApp*)
{
    return 20;
}

} // namespace Veze
