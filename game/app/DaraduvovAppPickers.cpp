// Opening the level and challenge pickers, their resource group, the edition in play and the way
// back to the main menu.
#include "game/app/DaraduvovApp.h"

#include "framework/resources/ResourceManager.h"
#include "framework/util/Log.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/AppBoard.h"
#include "game/app/LayoutConstants.h"
#include "game/app/ResourceBinding.h"
#include "game/data/PlayerInfo.h" // layers: the application object owns the game's managers, boards and screens
#include "game/data/StageMgr.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/LevelScreen.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/TrophyScreen.h" // layers: the application object owns the game's managers, boards and screens

namespace Veze
{
namespace
{

constexpr const char* kLevelSelectGroup = "LevelSelect";
constexpr int kCharacterDialogId = 13;

} // namespace

void DaraduvovApp::ShowLevelScreen(bool noSlide, bool fromMainMenu, bool pickForChallenge)
{
    PlayMenuMusic();
    if (!noSlide)
    {
        CheckScrollOff(mBoard, SCROLL_LEFT, true);
        CheckScrollOff(mStoryScreen, SCROLL_LEFT, true);
        CheckScrollOff(mProgressScreen, SCROLL_LEFT, true);
    }
    CleanupScreens(true, true);
    auto* screen = new LevelScreen(this, fromMainMenu, pickForChallenge);
    mLevelScreen = screen;
    screen->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
    if (!noSlide)
        ScrollOn(screen);
}

void DaraduvovApp::ShowTrophyScreen(bool fromMainMenu)
{
    PlayMenuMusic();
    mStageMgr->ResetLastUseTimes();
    CheckScrollOff(mBoard, SCROLL_LEFT, true);
    CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
    CleanupScreens(true, true);
    auto* screen = new TrophyScreen(this, fromMainMenu);
    mTrophyScreen = screen;
    screen->Resize(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    mWidgetManager->AddWidget(screen);
    mWidgetManager->SetFocus(screen);
    ScrollOn(screen);
}

void DaraduvovApp::LoadQuickplayResources()
{
    if (!mResourceManager || mResourceManager->IsGroupLoaded(kLevelSelectGroup))
        return;
    if (!mResourceManager->LoadResources(kLevelSelectGroup) ||
        !ExtractResourcesByName(mResourceManager.get(), kLevelSelectGroup, false))
    {
        OutputDebugStringA("The level-select pictures could not be loaded");
        // Not retried on every frame: the pickers draw without their thumbnails.
        mResourceManager->SetGroupAsLoaded(kLevelSelectGroup);
    }
}

void DaraduvovApp::SetLevelPack(int pack)
{
    mGameLevelPack = pack;
    if (mCurPlayer == nullptr)
        return;
    const int(&stages)[2] = pack == 1 ? StageMgr::kSecondPackStages : StageMgr::kFirstPackStages;
    mCurPlayer->mFirstStage = stages[0];
    mCurPlayer->mLastStage = stages[1];
}

void DaraduvovApp::DoToMenu()
{
    KillDialog(kCharacterDialogId);
    ShowMainMenu();
}

} // namespace Veze
