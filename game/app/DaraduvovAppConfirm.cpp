// The questions asked before a game in progress is thrown away: leaving for the main menu,
// restarting the level or challenge (or picking a new quick-play level), choosing a new
// challenge, and starting a completed adventure again. Each opens a game dialog under its own id
// and its Finish carries out the answer, true for the first button. The options dialog and the
// end-of-level dialog reach them through the player questions role; the demo the options open
// and the replay browser's playing of a file are here too.
#include "game/app/DaraduvovApp.h"

#include "framework/widgets/DialogButton.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/AppBoard.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/MainMenu.h"

namespace Veze
{
namespace
{

// An OK button (1000) and a cancel button (1001), whose labels the questions replace.
constexpr int kOkCancelButtonMode = 2;
// From this many confirmed leaves on, the player is no longer asked.
constexpr int kLeaveQuestionsAsked = 3;
// The count is saved as one byte.
constexpr int kMaxLeaveCount = 255;

void SetLabels(Dialog* dialog, const VezeString& first, const VezeString* second)
{
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = first;
    if (second != nullptr && dialog->mNoButton)
        dialog->mNoButton->mLabel = *second;
}

// Sized and centred on APP's screen at WIDTH, then sliding in from above.
void CentreAndSlideIn(const AppServices* app, Dialog* dialog, int width)
{
    PositionDialog(app, dialog, width, false, -1);
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
        game->DoScroll(1);
}

} // namespace

void DaraduvovApp::ShowDemo()
{
    ShowBoard({.mReset = true});
}

void DaraduvovApp::DoConfirmMainMenuDialog()
{
    // Asked only when leaving keeps a game worth keeping, and until the player has said yes
    // three times; the tests stop at the first that fails.
    const bool ask = mBoard != nullptr && mBoard->NeedSaveGame() && mCurPlayer != nullptr &&
                     mCurPlayer->mLeaveConfirmCount < kLeaveQuestionsAsked && mBoard->HasShot();
    if (!ask)
    {
        DoToMenu();
        return;
    }
    Dialog* dialog = DoDialogScroll(
        kConfirmMainMenuDialogId, true, Localized(this, 422, L"Leave Game?"),
        Localized(this, 423, L"Your game session will be saved upon leaving.  Do you want to continue?"), L"",
        kOkCancelButtonMode);
    const VezeString cancel = Localized(this, 757, L"Cancel");
    SetLabels(dialog, Localized(this, 424, L"Leave"), &cancel);
}

void DaraduvovApp::FinishConfirmMainMenuDialog(bool yes)
{
    DoScrollOff(kConfirmMainMenuDialogId);
    if (!yes)
        return;
    if (mCurPlayer != nullptr && mCurPlayer->mLeaveConfirmCount < kMaxLeaveCount)
    {
        ++mCurPlayer->mLeaveConfirmCount;
        mCurPlayer->mDirty = true;
    }
    // The switch to the menu saves the board's game, as the question said.
    DoToMenu();
}

void DaraduvovApp::DoConfirmRestartLevelDialog(int restY)
{
    VezeString first = Localized(this, 425, L"Restart");
    VezeString title;
    VezeString text;
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        title = Localized(this, 426, L"Restart Challenge?");
        text = Localized(this, 427, L"Are you sure that you want to restart the challenge?");
    }
    else if (mGameMode == GAMEMODE_ADVENTURE || mGameMode == GAMEMODE_ADVENTURE_VOVOZE)
    {
        title = Localized(this, 428, L"Restart Level?");
        text = Localized(this, 429, L"Are you sure that you want to restart the level?");
    }
    else
    {
        // Nothing to lose: no question.
        if (mBoard != nullptr && !mBoard->NeedSaveGame())
        {
            FinishConfirmRestartLevelDialog(true);
            return;
        }
        title = Localized(this, 430, L"New Level?");
        text = Localized(this, 431, L"Are you sure that you want to pick a new level?");
        first = Localized(this, 432, L"New Level");
    }
    Dialog* dialog = DoDialogScroll(kConfirmRestartLevelDialogId, true, title, text, L"", kOkCancelButtonMode);
    const VezeString cancel = Localized(this, 758, L"Cancel");
    SetLabels(dialog, first, &cancel);
    if (restY >= 1)
    {
        dialog->Resize(dialog->mX, restY, dialog->mWidth, dialog->mHeight);
        // The slide starts again, to come to rest at the new place.
        if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
            game->DoScroll(1);
    }
}

void DaraduvovApp::FinishConfirmRestartLevelDialog(bool yes)
{
    Dialog* question = GetDialog(kConfirmRestartLevelDialogId);
    if (question != nullptr)
        DoScrollOff(kConfirmRestartLevelDialogId);
    if (!yes || mBoard == nullptr)
        return;
    FinishOptionsDialog(true, true);
    if (mGameMode == GAMEMODE_QUICKPLAY || mGameMode == GAMEMODE_DUEL)
    {
        mBoard->DropSavedGame();
        mBoard->SubmitTotalStats();
        ShowLevelScreen(false, false, false);
        return;
    }
    if (mGameMode == GAMEMODE_CHALLENGE)
        mBoard->RestartChallenge();
    if (question != nullptr)
    {
        // It slides away: no second press.
        for (DialogButton* button : {question->mYesButton.get(), question->mNoButton.get()})
            if (button != nullptr)
                button->SetDisabled(true);
    }
    mBoard->ResetLevel();
}

void DaraduvovApp::DoConfirmNewChallengeDialog()
{
    Dialog* dialog = DoDialog(kConfirmNewChallengeDialogId, true, Localized(this, 433, L"New Challenge?"),
                              Localized(this, 434,
                                        L"Are you sure that you want to choose a new challenge? Your "
                                        L"progress on this challenge will be lost."),
                              L"", kOkCancelButtonMode);
    SetLabels(dialog, Localized(this, 435, L"New Challenge"), nullptr);
    CentreAndSlideIn(this, dialog, DIALOG_NEW_CHALLENGE_W);
}

void DaraduvovApp::FinishConfirmNewChallengeDialog(bool yes)
{
    DoScrollOff(kConfirmNewChallengeDialogId);
    if (!yes)
        return;
    FinishOptionsDialog(true, true);
    ShowTrophyScreen(false);
    // Only the saved challenge of the edition in play goes.
    if (mCurPlayer != nullptr)
        mCurPlayer->DeleteSavedGame(GAMEMODE_CHALLENGE, mGameLevelPack);
}

void DaraduvovApp::DoConfirmRestartAdventureDialog()
{
    Dialog* dialog =
        DoDialog(kConfirmRestartAdventureDialogId, true, Localized(this, 802, L"Adventure Complete"),
                 Localized(this, 801,
                           L"You've already completed the last level in Adventure. Do you "
                           L"want to start a ^00FF00^NEW GAME?^oldclr^"),
                 L"", kOkCancelButtonMode);
    SetLabels(dialog, Localized(this, 803, L"New Game"), nullptr);
    CentreAndSlideIn(this, dialog, DIALOG_RESTART_ADVENTURE_W);
}

void DaraduvovApp::FinishConfirmRestartAdventureDialog(bool yes)
{
    DoScrollOff(kConfirmRestartAdventureDialogId);
    if (!yes || mCurPlayer == nullptr)
        return;
    // The edition's adventure starts afresh: no level of the run just finished (the results of
    // one kept at a kill among them) is a game to take up in the new one.
    mCurPlayer->DeleteSavedGame(mGameMode, mGameLevelPack);
    mCurPlayer->RestartAdventure();
    if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
        menu->StartGame();
}

} // namespace Veze
