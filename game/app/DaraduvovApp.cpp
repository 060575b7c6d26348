// The game's application object: construction, the choice of the screen layout from the
// display, destruction and the small framework overrides.
#include "game/app/DaraduvovApp.h"

#include "framework/platform/host/NativeServices.h"
#include "framework/util/FileWriter.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/Resolution.h"
#include "game/board/Ball.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/FloatingTextPatMgr.h"
#include "game/kit/AppBoard.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/WallClock.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/DudezaMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/OverBoardDialogs.h"

#include <algorithm>
#include <cstdlib>

namespace Veze
{

namespace
{

// Launches from this hour of the day on use the second edition's look.
constexpr int kVovozeSkinHour = 19;

// The catalogues find their files in the application's bundle.
class AppCatalogueBundle : public CatalogueBundle
{
public:
    std::string GetResourcePath(const std::string& relativePath) const override
    {
        return GetResourceDir(relativePath);
    }
};

} // namespace

DaraduvovApp::DaraduvovApp() : mBundle(std::make_unique<AppCatalogueBundle>())
{
    // What an earlier game in this process left in the rules' program-long state (the last duel's
    // starter, the last style shot) is forgotten: a game started again plays as the first did,
    // and so are the random numbers it draws: a coin flip or a wheel's spin comes out as in a
    // fresh process. Each board forgets what the board before it left (see the board).
    LogicMgr::ForgetEarlierGames();
    gCommonMTRand.SRand(MTRand::kDefaultSeed);
    gPhysicalDisplayHeight = 768;
    mProductName = "Gorvel";
    ChooseResolution();
    mLoadResourcesOnDemand = true;
    mLaunchTime = GetLocalWallTime();
    // The early read records the first launch; what it reads into the other fields is replaced
    // by the defaults below and read again by the framework's initialisation.
    ReadFromRegistry();
    mVovozeSkin = mLaunchTime.tm_hour >= kVovozeSkinHour;
    mFirstLaunchDayPassed = false;
    mCurPlayer = nullptr;
    mGameMode = GAMEMODE_NONE;

    mCharacterMgr = std::make_unique<CharacterMgr>(this);
    mHighScoreMgr = std::make_unique<HighScoreMgr>();
    mProfileMgr = std::make_unique<ProfileMgr>(this);
    mStageMgr = std::make_unique<StageMgr>();
    mStatsMgr = std::make_unique<StatsMgr>();
    mCheatStatsMgr = std::make_unique<StatsMgr>();
    mTrophyMgr = std::make_unique<TrophyMgr>(this);
    mWidgetMover = std::make_unique<WidgetMover>(this);
    mImageMgr = std::make_unique<ImageMgr>(this);
    SetImageMgr(mImageMgr.get());
    mFloatingTextPatMgr = std::make_unique<FloatingTextPatMgr>();
    SetFloatingTextPatMgr(mFloatingTextPatMgr.get());
    DudezaMgr::EnableTracking(true);

    mCurStage = 0;
    mCurLevel = 0;
    mMaxStage = 1;
    mMaxLevel = 5;
    mFeverVolume = 0.85;
    mPendingScrollDir = SCROLL_NONE;
    mShowAllAcedStory = false;
    mShowedGameCenterLogin = false;
    mNextReplayId = 1000;
    for (Image*& star : mFeverStars)
        star = nullptr;
    mCurMusicTrack = -1;
    mMenuMusicOn = false;
    SOUND_PEGHIT = -1;
    InitPropertiesHook();
    // The seed comes from the wall clock, which tests fix.
    srandom(static_cast<unsigned>(GetWallClock()));
}

DaraduvovApp::~DaraduvovApp()
{
    // The files asked for reach the disk before the application goes; later ones are written at
    // once.
    FileWriter::Shared().SetBackground(false);
    SetPlayerFileWriteFailedHandler(nullptr);
    // The loading thread reads the managers: it must have ended before they go. Screens queued
    // for deletion go now, while the managers they may use still exist.
    WaitForLoadingThread();
    // Dialogs still sliding off to their deletion go with the application: their slide would
    // have handed them to the safe-delete list on arrival.
    if (mWidgetManager != nullptr)
    {
        std::vector<ZozuvaDialog*> sliding;
        for (Widget* widget : mWidgetManager->mWidgets)
        {
            auto* dialog = dynamic_cast<ZozuvaDialog*>(widget);
            if (dialog != nullptr && dialog->mScrollingOff && dialog->mDeleteWhenOff && GetDialog(dialog->mId) != dialog)
                sliding.push_back(dialog);
        }
        for (ZozuvaDialog* dialog : sliding)
        {
            mWidgetManager->RemoveWidget(dialog);
            SafeDeleteWidget(dialog);
        }
    }
    ProcessSafeDeleteList();
    // The resource handles are global: none may outlive the images this object's resources own.
    DeleteAtlasSubImages();
    for (const ResourceGroupInfo& group : gResourceGroups)
        UnbindResourcesByName(group.mName);
    if (GetCatalogueBundle() == mBundle.get())
        SetCatalogueBundle(nullptr);
    mCharacterMgr.reset();
    mHighScoreMgr.reset();
    if (GetImageMgr() == mImageMgr.get())
        SetImageMgr(nullptr);
    mImageMgr.reset();
    SetFloatingTextPatMgr(nullptr);
    mProfileMgr.reset();
    mStageMgr.reset();
    mStatsMgr.reset();
    mCheatStatsMgr.reset();
    mTrophyMgr.reset();
    mWidgetMover.reset();
}

StageMgr& DaraduvovApp::Stages() const { return *mStageMgr; }
StatsMgr& DaraduvovApp::Stats() const { return *mStatsMgr; }
ProfileMgr& DaraduvovApp::Profiles() const { return *mProfileMgr; }
TrophyMgr& DaraduvovApp::Trophies() const { return *mTrophyMgr; }
HighScoreMgr& DaraduvovApp::HighScores() const { return *mHighScoreMgr; }
CharacterMgr& DaraduvovApp::Characters() const { return *mCharacterMgr; }
ImageMgr& DaraduvovApp::Images() const { return *mImageMgr; }
WidgetMover& DaraduvovApp::Mover() const { return *mWidgetMover; }

void DaraduvovApp::ChooseResolution()
{
    // The display is portrait-based: its height is the long side, the landscape width.
    const ResolutionChoice choice =
        Veze::ChooseResolution(GetPhysicalDisplayHeight(), GetPhysicalDisplayWidth());
    mScreenWidth = mWidth = choice.mScreenWidth;
    mScreenHeight = mHeight = choice.mScreenHeight;
    mResoultionType = choice.mType;
    mLayoutScaleFactor = choice.mLayoutScaleFactor;
    if (mLayoutScaleFactor != 1)
        scaleLayoutConstants(mLayoutScaleFactor);
    mResPathPrefix = choice.mResPathPrefix;
}

bool DaraduvovApp::ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation)
{
    return VezeAppBase::ShouldAutorotateToInterfaceOrientation(orientation) &&
           (orientation == UI_ORIENTATION_LANDSCAPE_LEFT || orientation == UI_ORIENTATION_LANDSCAPE_RIGHT);
}

DDImage* DaraduvovApp::GetImage(const std::string& path, bool flag)
{
    return VezeAppBase::GetImage(path, flag);
}

int DaraduvovApp::GetMaxLevel() const
{
    return mCurPlayer != nullptr ? mCurPlayer->GetMaxLevel() : 0;
}

bool DaraduvovApp::OnMaxLevel() const
{
    return mCurPlayer != nullptr && mCurStage * 5 + mCurLevel == GetMaxLevel();
}

} // namespace Veze
