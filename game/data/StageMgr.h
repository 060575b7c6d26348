// The stage catalogue: the stages of both content packs in catalogue order, each with its
// levels, and the level records that the board, the dialogs and the player record read.
#pragma once

#include "framework/data/RefCount.h"

#include <list>
#include <string>

namespace Veze
{

class DaraduvovApp;

class LevelInfo : public RefCount
{
public:
    int mLastUseTime = -1000;
    int mLevelNum = 0;
    int mStageNum = 0;
    int mAceScore = 300000;
    std::string mLevelName;
    std::wstring mDisplayName;
    std::wstring mDialogText;
    std::wstring mDialogHeader;
    bool mExcludeRand = false;
};

class StageInfo : public RefCount
{
public:
    // The level at the index inside the stage; null when out of range.
    LevelInfo* GetLevelInfo(int index);

    std::list<SmartPtr<LevelInfo>> mLevels;
};

class StageMgr
{
public:
    explicit StageMgr(DaraduvovApp* app) : mApp(app) {}
    virtual ~StageMgr() = default;

    // The stage at the index; null when out of range.
    StageInfo* GetStageInfo(int index);

    DaraduvovApp* mApp;
    std::list<SmartPtr<StageInfo>> mStages;
};

} // namespace Veze
