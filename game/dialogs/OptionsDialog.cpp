// The options dialog's controls by game mode, its layout, the volume sliders and its buttons.
#include "game/dialogs/OptionsDialog.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/AppBoard.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaSlider.h"

#include <initializer_list>
#include <string>

namespace Veze
{

namespace
{

// Widget::Layout placement below another by a gap (its left edge, width and height).
constexpr int kBelowFlags = 0x1 | 0x2 | 0x200 | 0x1000;
// The gap between the two controls of a row.
constexpr int kRightOfGap = 5;
// Outside a game: Help's distance below the music slider, Demo's below Help.
constexpr int kMenuHelpGap = 15;
// Outside a game this gap also separates the left-handed box from the colorblind box above it.
constexpr int kDemoGap = 5;
// The music slider's dead point: exactly this volume neither starts nor stops the music.
constexpr double kMusicOnThreshold = 0.01;
// The last stages of the editions and the stages after which the demo is open.
constexpr int kLastFirstEditionStage = kFirstEditionStages - 1;
constexpr int kDemoFirstEditionStage = 1;
constexpr int kDemoSecondEditionStage = 12;

// The modes whose in-game column is Help above the level button. A challenge is not among them,
// since Resize gives it a column of its own.
bool IsPlayingMode(int mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_QUICKPLAY || mode == GAMEMODE_DUEL ||
           mode == GAMEMODE_ADVENTURE_VOVOZE;
}

// Modes in which nobody is playing: the level and Help buttons are hidden and Resize centres the
// boxes instead.
bool IsWatchingMode(int mode)
{
    return mode == GAMEMODE_REPLAY || mode == GAMEMODE_SCREENSAVER;
}

} // namespace

// Creates every control whatever the mode, then hides those that do not apply. Visibility is
// mostly settled here and positions in Resize, so a change to the mode rules has to be made in
// both.
OptionsDialog::OptionsDialog(VezeApp& app, GamePosition& position, GameMusic& music, ScreenFlow& screens,
                             PlayerQuestions& questions, bool inGame)
    : ZozuvaDialog(&app, kDialogId, true,
                   inGame ? Localized(&app, 327, L"MENU") : Localized(&app, 328, L"OPTIONS"), VezeString(),
                   Localized(&app, 329, L""), 0),
      mInGame(inGame), mApp(app), mPosition(position), mMusic(music), mScreens(screens), mQuestions(questions)
{
    mMusicText = Localized(&mApp, 567, L"Music Volume");
    mMusicOffText = Localized(&mApp, 568, L"Music Volume (off)");
    mSfxText = Localized(&mApp, 330, L"Sound Effects");
    mSfxOffText = Localized(&mApp, 722, L"Sound Effects (off)");
    mMusicOn = app.mMusicEnabled;

    mMusicSlider = new ZozuvaSlider(mMusicOn ? mMusicText : mMusicOffText, kMusicId, this);
    // With the music off the thumb stands at zero whatever volume the application holds; SliderVal
    // and Update keep to the same rule through mMusicOn.
    mMusicSlider->SetValue(mMusicOn ? app.GetMusicVolume() : 0.0);
    mSfxSlider = new ZozuvaSlider(app.GetSfxVolume() > 0 ? mSfxText : mSfxOffText, kSfxId, this);
    mSfxSlider->SetValue(app.GetSfxVolume());

    PlayerInfo* player = position.mCurPlayer;
    mColorblindCheckbox =
        MakeCheckbox2(&mApp, kColorblindId, this, Localized(&mApp, 331, L"Colorblind Mode"), 0);
    mHelpButton = MakeButton(&mApp, kHelpId, this, Localized(&mApp, 332, L"Help"), nullptr);
    mDemoButton = MakeButton(&mApp, kDemoId, this, Localized(&mApp, 333, L"Demo"), nullptr);
    mLeftHandedCheckbox = MakeCheckbox2(&mApp, kLeftHandedId, this, Localized(&mApp, 334, L"Left Handed"), 0);
    // Without a current player both boxes start unticked.
    mLeftHandedCheckbox->SetChecked(player != nullptr && player->mLeftHanded, false);
    mMainMenuButton = MakeHalfButton(&mApp, IMAGE_BUTTON_ORANGE, nullptr, kMainMenuId, this,
                                     Localized(&mApp, 1005, L"MAIN MENU"));
    mRestartButton = MakeButton(&mApp, kLevelId, this, Localized(&mApp, 335, L"New Level"), nullptr);
    mNewChallengeButton =
        MakeButton(&mApp, kNewChallengeId, this, Localized(&mApp, 336, L"New Challenge"), nullptr);
    mDoneButton = MakeHalfButton(&mApp, IMAGE_MM_BUTTON_BLUE, IMAGE_BUTTON_ORANGE, ID_YES, this,
                                 Localized(&mApp, 1006, L"DONE"));

    const int mode = position.mGameMode;
    // Quick play and duel keep the "New Level" label given above. The label is chosen once, while
    // PressLevelButton asks the board again when the button is pressed.
    if (inGame && mode == GAMEMODE_CHALLENGE)
        mRestartButton->mLabel = Localized(&mApp, 337, L"Restart Challenge");
    else if (mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE)
    {
        OptionsDialogBoard* board = Board();
        mRestartButton->mLabel = board != nullptr && board->IsLevelWon()
                                     ? Localized(&mApp, 338, L"Next Level")
                                     : Localized(&mApp, 339, L"Restart Level");
    }
    mColorblindCheckbox->SetChecked(player != nullptr && player->mColorblind, false);

    // The demo is offered only from the menu and only with a current player; whether it is
    // unlocked is decided on the press, in PressDemo.
    mDemoButton->SetVisible(!inGame && player != nullptr);
    mMainMenuButton->SetVisible(inGame);
    mRestartButton->SetVisible(inGame);
    mNewChallengeButton->SetVisible(inGame && mode == GAMEMODE_CHALLENGE);
    mHelpButton->SetVisible(true);
    // This has to follow the general visibility lines above, which have just shown both buttons.
    if (inGame && IsWatchingMode(mode))
    {
        mRestartButton->SetVisible(false);
        mHelpButton->SetVisible(false);
    }

    mCreditsLink = new HyperlinkWidget(kCreditsId, this);
    if (FONT_OVERLOAD12OUTLINE != nullptr)
        mCreditsLink->SetFont(FONT_OVERLOAD12OUTLINE);
    mCreditsLink->mColor = Color(0xFFFF88);
    mCreditsLink->mOverColor = Color(0x0000FF);
    mCreditsLink->mLabel = Localized(&mApp, 340, L"Credits");
    mCreditsLink->mUnderlineSize = 1;
    mCreditsLink->mUnderlineOffset = 1;
    mCreditsLink->SetVisible(!inGame);

    // The list's type is spelled out because the controls are pointers to different classes, from
    // which the loop could not deduce a common one. The left-handed box is not in the list: it is
    // still placed and read, but the destructor has to delete it by itself.
    for (Widget* child : std::initializer_list<Widget*>{
             mCreditsLink, mMusicSlider, mSfxSlider, mColorblindCheckbox, mMainMenuButton, mRestartButton,
             mNewChallengeButton, mHelpButton, mDemoButton, mDoneButton})
        AddWidget(child);

    // Short version "1.2" with bundle number 34 reads "1.2(34)".
    mVersionText = GetBundleShortVersionString() + L"(" + std::to_wstring(GetBundleVersionInteger()) + L")";
}

OptionsDialog::~OptionsDialog()
{
    RemoveAllWidgets(true, false);
    // Never added as a child, so RemoveAllWidgets does not reach it.
    delete mLeftHandedCheckbox;
}

// Null both when there is no board and when the current one does not implement OptionsDialogBoard,
// so callers test the result before using it.
OptionsDialogBoard* OptionsDialog::Board() const
{
    return dynamic_cast<OptionsDialogBoard*>(mScreens.CurrentBoard());
}

void OptionsDialog::AddedToManager(WidgetManager* manager)
{
    ZozuvaDialog::AddedToManager(manager);
}

void OptionsDialog::RemovedFromManager(WidgetManager* manager)
{
    ZozuvaDialog::RemovedFromManager(manager);
}

// The dialog takes the full height of the screen, whatever the width.
int OptionsDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

// Places the controls from the top down: the sound slider at a fixed spot, the music slider below
// it, and the columns from the music slider's bottom edge. Each Layout or besideOf call reads the
// position of a control placed before it, so the order of the calls matters.
void OptionsDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const int left = GetLeft() + OPTIONS_CHECKBOX_LEFT_OFFSET;
    const int columnW = OPTIONS_CHECKBOX_W;
    // The slider is as wide as its highlight art plus a fixed part; without the art only the fixed
    // part is left.
    const int sliderW = OPTIONS_SFX_SLIDER_OFFSET_W +
                        (IMAGE_DLG_SLIDERHILIGHT != nullptr ? IMAGE_DLG_SLIDERHILIGHT->GetWidth() : 0);
    mSfxSlider->Resize(OPTIONS_SFX_SLIDER_X, mInGame ? OPTIONS_TOP_INGAME : OPTIONS_TOP, sliderW,
                       OPTIONS_SFX_SLIDER_H);
    mMusicSlider->Layout(kBelowFlags, mSfxSlider, 0, OPTIONS_MUSIC_SLIDER_PAD_H, 0, 0);
    const int musicBottom = mMusicSlider->mY + mMusicSlider->mHeight;
    auto column = [&](Widget* widget, int gap)
    { widget->Resize(left, musicBottom + gap, columnW, widget->mHeight); };
    // Right of a button: its right edge and a gap, its top and width, the box's own height.
    auto besideOf = [&](Widget* button)
    {
        // A button at x 20 and 150 wide puts the box at x 175, also 150 wide. The button must
        // already have been placed.
        mColorblindCheckbox->Resize(button->mX + button->mWidth + kRightOfGap, button->mY, button->mWidth,
                                    mColorblindCheckbox->mHeight);
    };
    // From the menu the left column holds Help and Demo and the right one the boxes. DONE and the
    // credits link have fixed places, and nothing of the in-game layout below applies.
    if (!mInGame)
    {
        column(mHelpButton, kMenuHelpGap);
        mDemoButton->Layout(kBelowFlags, mHelpButton, 0, kDemoGap, 0, 0);
        besideOf(mHelpButton);
        mLeftHandedCheckbox->Layout(kBelowFlags, mColorblindCheckbox, 0, kDemoGap, 0, 0);
        mDoneButton->Move(OPTIONS_DONE_BT_X, OPTIONS_DONE_BT_Y);
        const int linkH = (mCreditsLink->mFont != nullptr ? mCreditsLink->mFont->GetHeight() : 0) +
                          OPTIONS_CREDITS_BT_PAD_H;
        mCreditsLink->Resize(OPTIONS_CREDITS_BT_X, OPTIONS_CREDITS_BT_Y, OPTIONS_CREDITS_BT_W, linkH);
        return;
    }
    mMainMenuButton->Move(OPTIONS_MAINMENU_BT_X, OPTIONS_NAV_BUTTONS_Y);
    mDoneButton->Move(OPTIONS_INGAME_DONE_BT_X, OPTIONS_NAV_BUTTONS_Y);
    const int mode = mPosition.mGameMode;
    if (IsPlayingMode(mode))
    {
        // Help heads the column and the level button goes under it, with the colorblind box beside
        // Help.
        column(mHelpButton, OPTIONS_HELP_BT_PAD_TOP);
        mRestartButton->Layout(kBelowFlags, mHelpButton, 0, OPTIONS_RESTART_BT_PAD_TOP, 0, 0);
        besideOf(mHelpButton);
        mLeftHandedCheckbox->Layout(kBelowFlags, mColorblindCheckbox, 0, OPTIONS_LEFTHAND_BT_PAD_TOP, 0, 0);
    }
    else if (IsWatchingMode(mode))
    {
        // No button is shown to stand beside here, so the box is centred: in a dialog 640 wide a
        // column of 200 starts at 220.
        mColorblindCheckbox->Resize(mWidth / 2 - columnW / 2,
                                    musicBottom + OPTIONS_REPLAY_COLORBLIND_BT_PAD_TOP, columnW,
                                    mColorblindCheckbox->mHeight);
        mLeftHandedCheckbox->Layout(kBelowFlags, mColorblindCheckbox, 0, OPTIONS_REPLAY_LEFTHAND_BT_PAD_TOP,
                                    0, 0);
    }
    else if (mode == GAMEMODE_CHALLENGE)
    {
        // The restart button heads the column in a challenge. The constructor leaves Help visible
        // in this mode, so it is hidden here, where its place is given away.
        column(mRestartButton, OPTIONS_TROPHY_RESTART_BT_PAD_TOP);
        mNewChallengeButton->Layout(kBelowFlags, mRestartButton, 0, OPTIONS_TROPHY_NEWCHALLENGE_BT_PAD_TOP, 0,
                                    0);
        mHelpButton->SetVisible(false);
        besideOf(mRestartButton);
        mLeftHandedCheckbox->Layout(kBelowFlags, mColorblindCheckbox, 0, OPTIONS_TROPHY_COLORBLIND_BT_PAD_TOP,
                                    0, 0);
    }
}

void OptionsDialog::Update()
{
    ZozuvaDialog::Update();
    // Follows music switched off from outside this dialog by dropping the thumb to zero. Clearing
    // mMusicOn makes this happen once, so the thumb is not pulled back on every update. The
    // opposite change, music switched on elsewhere, is not followed.
    if (mMusicOn && !mApp.mMusicEnabled)
    {
        mMusicOn = false;
        mMusicSlider->SetValue(0);
    }
}

void OptionsDialog::Draw(Graphics* g)
{
    ZozuvaDialog::Draw(g);
    Font* font = FONT_SMALL;
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(0x30307F));
    g->DrawString(mVersionText, mWidth / 2 - font->StringWidth(mVersionText) / 2, OPTIONS_VERSION_Y);
}

void OptionsDialog::SliderVal(int id, double value)
{
    // The sliders wait for the dialog to rest: a thumb moved meanwhile goes back to the volume.
    if (IsScrolling())
    {
        // The music thumb goes back to zero, not to the stored volume, while the music is off.
        if (id == kSfxId)
            mSfxSlider->SetValue(mApp.GetSfxVolume());
        else if (id == kMusicId)
            mMusicSlider->SetValue(mMusicOn ? mApp.GetMusicVolume() : 0.0);
        return;
    }
    if (id == kSfxId)
    {
        mApp.SetSfxVolume(value);
        // The label follows the volume the application reports after the change, not the value
        // passed in.
        mSfxSlider->mLabel = mApp.GetSfxVolume() > 0 ? mSfxText : mSfxOffText;
        // Heard once the finger is off the slider, at the new volume.
        if (!mSfxSlider->mDragging)
            mApp.PlaySample(SOUND_BUTTON1);
        return;
    }
    if (id != kMusicId)
        return;
    // With the music off, a value of 0.3 switches it on and resumes the sound; with it on, 0.005
    // switches it off. Values that do not cross the threshold change only the volume.
    if (value > kMusicOnThreshold && !mApp.mMusicEnabled)
    {
        mApp.EnableMusic(true);
        mMusic.ResumeAudioSFX();
    }
    else if (value < kMusicOnThreshold && mApp.mMusicEnabled)
        mApp.EnableMusic(false);
    // Read back from the application, so the label and Update's check go by the real state of the
    // music and not by the slider's value.
    mMusicOn = mApp.mMusicEnabled;
    mMusicSlider->mLabel = mMusicOn ? mMusicText : mMusicOffText;
    mApp.SetMusicVolume(value);
}

void OptionsDialog::CheckboxChecked(int id, bool checked)
{
    // The boxes are read when the dialog closes; one ticked while it slides keeps its state.
    if (IsScrolling() && id == kColorblindId)
        mColorblindCheckbox->SetChecked(!checked, false);
}

bool OptionsDialog::IsColorblindChecked()
{
    return mColorblindCheckbox->IsChecked();
}

bool OptionsDialog::IsLeftHandedChecked()
{
    return mLeftHandedCheckbox->IsChecked();
}

void OptionsDialog::ButtonPress(int id)
{
    // Presses are ignored while the dialog slides, as ButtonDepress ignores releases.
    if (!IsScrolling())
        ZozuvaDialog::ButtonPress(id);
}

void OptionsDialog::ButtonDepress(int id)
{
    // A button released while the dialog slides in or out does nothing, so a second tap cannot
    // answer a dialog that is already leaving.
    if (IsScrolling())
        return;
    // DONE commits the choices and closes the dialog.
    if (id == ID_YES || id == ID_NO)
    {
        mResult = id;
        mQuestions.FinishOptionsDialog(id == ID_YES, true);
    }
    OptionsDialogBoard* board = Board();
    switch (id)
    {
    case kHelpId:
        // The second argument is true only when the dialog was opened over a board in a duel.
        mScreens.ShowHelpScreen(false,
                                mInGame && board != nullptr && board->GetBoardGameMode() == GAMEMODE_DUEL);
        // With no board behind it the dialog is finished once the help screen has been asked for;
        // over a game it is left open. Credits below works the same way.
        if (mScreens.CurrentBoard() == nullptr)
            mQuestions.FinishOptionsDialog(true, true);
        break;
    case kMainMenuId:
        mQuestions.DoConfirmMainMenuDialog();
        break;
    case kLevelId:
        PressLevelButton();
        break;
    case kNewChallengeId:
        mQuestions.DoConfirmNewChallengeDialog();
        // The confirmation is answered yes at once when there is no board or its end-of-level
        // dialog is already up, so the player has to confirm only during a running challenge.
        if (board == nullptr || board->IsEndLevelDialogShown())
            mQuestions.FinishConfirmNewChallengeDialog(true);
        break;
    case kDemoId:
        PressDemo();
        break;
    case kCreditsId:
        mScreens.ShowCreditsScreen();
        if (mScreens.CurrentBoard() == nullptr)
            mQuestions.FinishOptionsDialog(true, true);
        break;
    default:
        break;
    }
}

// Either asks before restarting a level in progress or, when there is none to lose, moves on and
// closes the dialog.
void OptionsDialog::PressLevelButton()
{
    OptionsDialogBoard* board = Board();
    // Any one of these is enough to go on without asking: no board, the end-of-level dialog on
    // show, the level won, or the level done and beaten.
    const bool goOn = board == nullptr || board->IsEndLevelDialogShown() || board->IsLevelWon() ||
                      board->IsLevelDoneAndBeaten();
    if (!goOn)
    {
        mQuestions.DoConfirmRestartLevelDialog(-1);
        return;
    }
    // A challenge restarts its board first and then still goes through the check below, which
    // returns true for this mode, so the level is reset as well.
    if (mPosition.mGameMode == GAMEMODE_CHALLENGE && board != nullptr)
        board->RestartChallenge();
    // False means the check has opened a story, trophy or progress screen in place of the next
    // level, so the board must not be reset. The dialog closes in both cases.
    if (NextLevelSafteyCheck(mPosition, mMusic, mScreens) && board != nullptr)
        board->ResetLevel();
    mQuestions.FinishOptionsDialog(true, true);
}

void OptionsDialog::PressDemo()
{
    const PlayerInfo* player = mPosition.mCurPlayer;
    // Progress in either edition is enough: 2 or more in the first entry or 13 or more in the
    // second, while exactly 1 and 12 leave the demo locked. Having no player counts as unlocked.
    const bool unlocked = player == nullptr || player->mMaxStage[0] > kDemoFirstEditionStage ||
                          player->mMaxStage[1] > kDemoSecondEditionStage;
    if (unlocked)
    {
        // The mode changes before the dialog is finished, so both the closing and ShowDemo run
        // with the screensaver mode set.
        mPosition.mGameMode = GAMEMODE_SCREENSAVER;
        mQuestions.FinishOptionsDialog(true, true);
        mScreens.ShowDemo();
        return;
    }
    Dialog* dialog =
        mApp.DoDialog(kLockedDialogId, true, Localized(&mApp, 345, L"Locked"),
                      Localized(&mApp, 344,
                                L"^FFFF00^DEMO MODE LOCKED!^oldclr^\nThis mode shows how the "
                                L"Masters play.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 2 of "
                                L"Adventure Mode!"),
                      Localized(&mApp, 346, L"Ok"), 3);
    // DoDialog hands back a plain Dialog, and the centring flag belongs to ZozuvaDialog. The
    // dialog is given its own bounds again so that its layout is done with the flag set, and only
    // then scrolled.
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
    {
        game->mCenterYesButton = true;
        game->Resize(game->mX, game->mY, game->mWidth, game->mHeight);
        game->DoScroll(1);
    }
}

// Returns true when the board may go straight on to its level. Returns false after opening the
// screen that comes first, in which case the caller must leave the board alone. The cases are
// tried in order and the first match wins.
bool OptionsDialog::NextLevelSafteyCheck(const GamePosition& position, GameMusic& music, ScreenFlow& screens)
{
    auto* board = dynamic_cast<OptionsDialogBoard*>(screens.CurrentBoard());
    const PlayerInfo* player = position.mCurPlayer;
    const int stage = position.mCurStage;
    const int level = position.mCurLevel;
    if (position.mGameMode == GAMEMODE_ADVENTURE)
    {
        // The position has already moved on after a win: stages count from 0, so level 0 of a
        // stage past the last one means the adventure is complete. This comes before the trophy
        // test so that the end of the adventure takes precedence.
        if (board != nullptr && board->IsLevelWon() && level == 0 && stage > kLastFirstEditionStage)
        {
            music.StopMusic();
            screens.ShowStoryScreen(StoryOpening::Story);
            return false;
        }
        // Without a player no stage can have been finished.
        if (board != nullptr && player != nullptr && level == 0 && stage <= player->mLastStage &&
            player->GetmMaxStage() == stage && board->GetEndLevelMode() == 0)
        {
            screens.ShowTrophyRoom(kTrophyRoomAfterStage);
            return false;
        }
        // A stage finished again in a replayed adventure: its story, as the results' NO shows it.
        if (board != nullptr && player != nullptr && board->IsLevelWon() && player->GetmNeedShowStory() &&
            board->GetEndLevelMode() == 0)
        {
            music.StopMusic();
            screens.ShowStoryScreen(StoryOpening::Story);
            return false;
        }
        return true;
    }
    // In the second edition a win is needed for either screen; without a board or a win the
    // function goes on to return true.
    if (position.mGameMode == GAMEMODE_ADVENTURE_VOVOZE && board != nullptr && board->IsLevelWon())
    {
        if (level == 0 && stage > kLastSecondEditionStage)
        {
            screens.ShowStoryScreen(StoryOpening::Ending);
            return false;
        }
        // A finished stage leads to the progress screen here, where the first edition shows its
        // story.
        if (player != nullptr && player->GetmNeedShowStory() && board->GetEndLevelMode() == 0)
        {
            screens.ShowProgressScreen(kProgressAfterStage);
            return false;
        }
    }
    // Quick play, duel, challenge and the watching modes have no screen between levels.
    return true;
}

// Pauses the board, then builds, places, scrolls and registers the dialog. Whether a board exists
// at this moment decides between the in-game and the menu form for the dialog's whole life, as
// mInGame is not set again.
OptionsDialog* DoOptionsDialog(VezeApp& app, GamePosition& position, GameMusic& music, ScreenFlow& screens,
                               PlayerQuestions& questions)
{
    music.PauseBoard(true);
    auto* dialog =
        new OptionsDialog(app, position, music, screens, questions, screens.CurrentBoard() != nullptr);
    // The dialog is placed before the scroll starts, so its controls have their positions when it
    // begins to move.
    PositionDialog(&app, dialog, SCREEN_WIDTH, false, -1);
    dialog->DoScroll(1);
    app.AddDialog(OptionsDialog::kDialogId, dialog);
    return dialog;
}

} // namespace Veze
