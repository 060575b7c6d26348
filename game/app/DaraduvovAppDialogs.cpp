// The glue around the game's dialogs: the standard dialog sliding in from above and the slide-off
// of a dialog by id, the closing of the options dialog, the score-service sign-in, the check
// that offers the rating prompt and the check that shows the story of a new rank.
#include "game/app/DaraduvovApp.h"

#include "framework/platform/DeviceServices.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/OptionsChoices.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/MainMenu.h"


namespace Veze
{
namespace
{

// Opens and closes dialogs by id and judges from the player record when to offer a rating or tell
// the story of a new rank. Both checks do nothing without a player. The rating check only raises a
// flag on the main menu. The rank check opens the story page itself but leaves mStoryRank and
// mAcedAwardShown as they are, so until those change a second call opens the story again.
constexpr int kRateLaunchCount = 5;

} // namespace

Dialog* DaraduvovApp::DoDialogScroll(int id, bool modal, const VezeString& header, const VezeString& lines,
                                     const VezeString& footer, int buttonMode)
{
    Dialog* dialog = DoDialog(id, modal, header, lines, footer, buttonMode);
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
        game->DoScroll(1);
    return dialog;
}

void DaraduvovApp::DoScrollOff(int id)
{
    if (auto* dialog = dynamic_cast<ZozuvaDialog*>(GetDialog(id)))
        dialog->DoScrollOff(true);
}

void DaraduvovApp::FinishOptionsDialog(bool commit, bool slide)
{
    Dialog* options = GetDialog(DialogId::kOptions);
    // The restart and new-challenge answers call this whether or not the options are open; with
    // none open, neither the settings nor the pause is touched.
    if (options == nullptr)
        return;
    if (commit)
        CommitSettings();
    if (auto* game = dynamic_cast<ZozuvaDialog*>(options); slide && game != nullptr)
        game->DoScrollOff(true);
    else
        KillDialog(DialogId::kOptions);
    // The help opened from it has loaded its pictures; otherwise what was read of them goes.
    DropHelpAhead();
    PauseBoard(false);
}

void DaraduvovApp::BringDialogsToFront()
{
    auto& children = mWidgetManager->mWidgets;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        if (dynamic_cast<OptionsChoices*>(*child) != nullptr)
        {
            // Return at once: the move may reorder the list being walked.
            mWidgetManager->BringToFront(*child);
            return;
        }
    }
}

bool DaraduvovApp::IsGameCenterAvailable() const
{
    return GameCenter_IsGameCenterAvailable();
}

void DaraduvovApp::ShowGameCenterLogin(bool force)
{
    if (!IsGameCenterAvailable())
        return;
    // The marker test stands first because it also writes the marker. When no marker exists yet it
    // answers false, so not even a forced call signs in; the flag below is set all the same, and
    // later unforced calls skip the sign-in.
    if (IsGameCenterUserNotifed() && (force || !mShowedGameCenterLogin))
        GameCenter_AuthenticateLocalPlayer();
    mShowedGameCenterLogin = true;
}

void DaraduvovApp::CheckConditionsToRate()
{
    if (mCurPlayer == nullptr)
        return;
    int shownCount = 0;
    RegistryReadInteger("ShowedAppRaterCount", &shownCount);
    const bool progressed = mCurPlayer->GetmAdventureWinCount() >= 1 ||
                            mCurPlayer->mLastStageStage[1] >= 12 || mCurPlayer->mLastStageStage[0] >= 2;
    // Five launches are enough whatever the count, while progress helps only if the prompt was
    // never shown: 2 launches, one adventure win and a count of 1 make no offer.
    const bool candidate = GetAppLaunchCount() >= kRateLaunchCount || (progressed && shownCount == 0);
    if (!candidate || !IsConnectedToNetwork() || !IsAppReadyToRate() || GetDialogCount() > 0 ||
        !mFirstLaunchDayPassed)
        return;
    if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
        menu->mShowRateBubble = true;
}

bool DaraduvovApp::TryShowNewTrophy()
{
    if (mCurPlayer == nullptr || mGameLevelPack == 1)
        return false;
    const int old = mCurPlayer->mStoryRank;
    int level = 0;
    if (mCurPlayer->GetmAdventureWinCount() > 0)
    {
        level = 1;
        // Each rank needs the one before: all trophies without a win stay at 0, and a win with all
        // trophies but a level uncleared gives 2.
        if (static_cast<int>(mCurPlayer->GetmTrophySet().size()) >= mTrophyMgr->GetNumTrophiesCurGame())
        {
            level = 2;
            if (static_cast<int>(mCurPlayer->GetmClearedLevelSet().size()) >=
                mStageMgr->GetNumLevelsCurGame())
                level = 3;
        }
    }
    bool allAced = false;
    if (static_cast<int>(mCurPlayer->GetmAcedLevelSet().size()) >= mStageMgr->GetNumLevelsCurGame() &&
        !mCurPlayer->mAcedAwardShown)
    {
        allAced = true;
        // The story of a new rank goes before the all-aced one: old 2 with level 3 gives false,
        // old 3 with level 3 gives true.
        mShowAllAcedStory = old >= level;
    }
    if (level <= old && !allAced)
        return false;
    ShowStoryScreen(StoryOpening::Ending);
    return true;
}

} // namespace Veze
