// The results dialog: construction, filling it for a mode (labels, messages, buttons, tip),
// visibility and the per-tick update.
#include "game/dialogs/EndLevelDialog.h"

#include "framework/data/DataSync.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/LocalizedFormat.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <iterator>

namespace Veze
{

namespace
{

bool IsAdventure(int gameMode)
{
    return gameMode == GAMEMODE_ADVENTURE || gameMode == GAMEMODE_ADVENTURE_VOVOZE;
}

// The reasons a lost challenge names when its level was cleared but the style shots it asks for
// were not all made; texts of our own, numbered past the game's.
constexpr int kTextStyleShotsMissing = 1120;
constexpr int kTextUniqueStyleShotsMissing = 1121;

// Every mode shows the NO button's blink with the button kit's defaults.
constexpr int kBlinkCount = 1000;

} // namespace

// Returns the step for a counter that runs up to its target, cut so that it can't overshoot: 950
// with step 100 and target 1000 gives 50, and a counter already at its target gives 0.
int GetScoreInc(int shown, int target, int step)
{
    return std::min(shown + step, target) - shown;
}

// The scrolled content has no drawing of its own; it hands the call back to the dialog, so what
// DrawContents paints belongs to the scroll widget's client.
void EndLevelWidget::Draw(Graphics* g)
{
    mDialog->DrawContents(g);
}

// The texts start empty because Init fills them for each mode; it has to run before the dialog can
// show results.
EndLevelDialog::EndLevelDialog(Board* board, VezeApp& app, const GamePosition& position,
                               GameManagers& managers, ScreenFlow& flow, PlayerQuestions& questions,
                               GameMusic& music)
    : OverBoardResults(&app, kDialogId, false, VezeString(), VezeString(), VezeString(), 2), mBoard(board),
      mApp(app), mPosition(position), mManagers(managers), mFlow(flow), mQuestions(questions), mMusic(music)
{
    mContentInsets = Insets(0, 0, 0, END_LEVEL_CONTENT_INSET_H);
    mEndLevelWidget = new EndLevelWidget(this);
    mScrollWidget = new ZozuvaScrollWidget();
    mScrollWidget->mDrawTopShadow = false;
    mScrollWidget->AddWidget(mEndLevelWidget);
    AddWidget(mScrollWidget);
    mNewLevelButton = MakeButton(&mApp, kNewLevelId, this, VezeString(), nullptr);
    AddWidget(mNewLevelButton);
    mNewLevelButton->SetVisible(false);
    if (mNoButton)
    {
        // Remembers the ordinary look, which RestoreOrdinaryNoButton puts back after
        // ApplyPlayButtonLook has replaced it.
        mNoButtonImage = mNoButton->mButtonImage;
        mNoButtonWidth = mNoButton->mWidth;
        mNoButtonHeight = mNoButton->mHeight;
    }
}

EndLevelDialog::~EndLevelDialog()
{
    RemoveWidget(mNewLevelButton);
    delete mNewLevelButton;
    RemoveWidget(mScrollWidget);
    delete mScrollWidget; // deletes its client, the content widget, too
}

// Can run again for a later result, so it resets what the last mode left. The order matters:
// InitTip reads mMode and the show flags, and ApplyModeTable needs mTrophyPending and the plain NO
// button, so those are set first.
void EndLevelDialog::Init(EndLevelMode mode, std::list<HighScoreEntry>* scores)
{
    mHighScores = scores;
    mWidth = END_LEVEL_W; // the board lays the dialog out right after
    mCounterPitch = 0;
    mTallyPause = 15;
    mUpdateCount = 0;
    const int gameMode = mBoard->mGameMode;
    PlayerInfo* player = mPosition.mCurPlayer;
    mShowMasterStage = mode == END_MODE_ADVENTURE_WON && IsAdventure(gameMode);
    mJustBeatAdventure = false;
    mMessage.clear();
    if (mShowMasterStage && player != nullptr)
    {
        mJustBeatAdventure = player->JustBeatAdventure();
        // Leaves out the win just made: a count of 1 right after the first win gives 0 and
        // mShowMasterStage stays set, while the same count on a later replay gives 1 and clears
        // it.
        const int wins = player->GetmAdventureWinCount() - (mJustBeatAdventure ? 1 : 0);
        if (wins > 0)
            mShowMasterStage = false;
    }
    mAdventureCompleteTicks = 0;
    const LogicMgr* logic = mBoard->mLogicMgr;
    const TrophyInfo* challenge = mBoard->mTrophy;
    mShowTwoPlayer = logic->mDuel && (challenge == nullptr || challenge->mScoreReset);
    mTwoPlayerCountUp = mShowTwoPlayer && challenge == nullptr;
    mShowStats = IsAdventure(gameMode) || gameMode == GAMEMODE_QUICKPLAY;
    mShowHighScores = gameMode == GAMEMODE_QUICKPLAY && scores != nullptr;
    mMode = mode; // the tip reads the new mode
    InitTip();

    mStage = mPosition.mCurStage;
    mLevel = mPosition.mCurLevel;
    const int appMode = mPosition.mGameMode;
    // Steps back to the level just played: stage 3 level 0 becomes stage 2 level 4, and level 3
    // becomes level 2. In quick play and duels the position is taken as it is.
    if (appMode != GAMEMODE_QUICKPLAY && appMode != GAMEMODE_DUEL)
    {
        // The board has already moved the adventure on to the next level.
        if (mLevel > 0)
            --mLevel;
        else
        {
            --mStage;
            mLevel = 4;
        }
    }

    mShowNewLevelButton = false;
    // Both buttons start out shown; ApplyModeTable hides what the mode lacks, and the flags are
    // read back after it.
    mYesButtonShown = mNoButtonShown = true;
    auto* no = static_cast<ZozuvaButton*>(mNoButton.get());
    mNoButton->SetVisible(true);
    mYesButton->SetVisible(true);
    no->StopBlink();
    no->mSmoothBlink = true;
    no->mBlinkPeriod = 120;
    RestoreOrdinaryNoButton();
    if (IsAdventure(gameMode))
        no->Blink(kBlinkCount, true);
    mYesButton->mLabel = Localized(&mApp, 96, L"Main Menu");

    ComputeStats();
    mNewTrophies = player != nullptr && player->RefreshTrophyWins() > 0;
    // mNewTrophies tells only of this refresh, while nothing in Init clears mTrophyPending once it
    // is set, so a later result can still offer a trophy that is waiting.
    mTrophyPending = mTrophyPending || mNewTrophies;
    ApplyModeTable();
    // Kept because SetVisible hides both buttons and later has to bring back only those this mode
    // uses.
    mNoButtonShown = mNoButton->mVisible;
    mYesButtonShown = mYesButton->mVisible;
    mNewLevelButton->SetVisible(mShowNewLevelButton);
    mContentHeight = GetContentHeight();
    mScrollWidget->ScrollToMin(false);
}

void EndLevelDialog::RestoreMode(int mode, std::list<HighScoreEntry>* scores)
{
    // A number outside the range of modes falls back to the plain results. The check counts on
    // these two being the first and last values of the enumeration.
    if (mode < END_MODE_ADVENTURE_WON || mode > END_MODE_CHALLENGE_WON)
        mode = END_MODE_RESULTS;
    Init(static_cast<EndLevelMode>(mode), scores);
}

// Only the mode is stored. When reading, Init rebuilds the rest from it, without a high score
// list, so the table stays hidden and a tip may take its place.
void EndLevelDialog::SyncState(DataSync& sync)
{
    int mode = mMode;
    sync.SyncLong(mode);
    if (sync.GetReader() != nullptr)
        RestoreMode(mode, nullptr);
}

void EndLevelDialog::RestoreOrdinaryNoButton()
{
    // A play-button look left from an earlier level goes before the new mode's rules apply.
    if (!mPlayButtonStyle)
        return;
    mPlayButtonStyle = false;
    mNoButton->mButtonImage = mNoButtonImage;
    if (mNoButtonImage != nullptr)
    {
        // Three states are stacked in the picture: with a height of 90 they start at 0, 30 and 60.
        const int h = mNoButtonImage->GetHeight() / 3;
        const int w = mNoButtonImage->GetWidth();
        mNoButton->mNormalRect = TRect<int>(0, 0, w, h);
        mNoButton->mOverRect = TRect<int>(0, h, w, h);
        mNoButton->mDownRect = TRect<int>(0, 2 * h, w, h);
    }
    mNoButton->Resize(mNoButton->mX, mNoButton->mY, mNoButtonWidth, mNoButtonHeight);
}

void EndLevelDialog::ApplyPlayButtonLook()
{
    Image* image = IMAGE_DLG_PLAYBUTTON3;
    if (image != nullptr)
    {
        const int w = image->GetWidth();
        const int h = image->GetHeight() / 2;
        mNoButton->mButtonImage = image;
        mNoButton->mNormalRect = TRect<int>(0, 0, w, h);
        mNoButton->mOverRect = TRect<int>(0, 0, w, h);
        mNoButton->mDownRect = TRect<int>(0, h, w, h);
        mNoButton->Resize(mNoButton->mX, mNoButton->mY, w, h);
    }
    // Set even without a picture, which makes the next Init restore the ordinary look in either
    // case.
    mPlayButtonStyle = true;
}

void EndLevelDialog::ApplyNoButtonAdventureRule()
{
    // A waiting trophy goes before the level labels and keeps the button's ordinary look.
    if (gGameLevelPack == 1 && mTrophyPending)
    {
        mNoButton->mLabel = Localized(&mApp, 600, L"Grab Trophy!");
        return;
    }
    // The position already names the next level, so level 0 means that a stage was just completed.
    // mLevel won't do here, since Init has moved it back.
    if (mPosition.mCurLevel == 0)
        mNoButton->mLabel =
            mJustBeatAdventure ? Localized(&mApp, 117, L"Continue") : Localized(&mApp, 601, L"Next Stage");
    else
        mNoButton->mLabel = Localized(&mApp, 119, L"Next Level");
    ApplyPlayButtonLook();
}

// The modes that use this rule offer NO for a waiting trophy only; with none, the button
// disappears.
void EndLevelDialog::ApplyTrophyRule()
{
    if (gGameLevelPack == 1 && mTrophyPending)
        mNoButton->mLabel = Localized(&mApp, 599, L"Grab Trophy!");
    else
        mNoButton->SetVisible(false);
}

// Goes through the possible reasons in a fixed order and returns the first that applies, or an
// empty text when none does. The caller makes sure that mTrophy is set. Each reason ends in a
// blank line because the retry question follows it.
VezeString EndLevelDialog::ChallengeVerdict() const
{
    const TrophyInfo* t = mBoard->mTrophy;
    const LogicMgr* logic = mBoard->mLogicMgr;
    const int score = logic->mScore[0];
    // A challenge is won only above its score and below its ceiling, so a score equal to either
    // bound loses and is named as such.
    if (t->mScoreReq > 0 && score <= t->mScoreReq)
        return Localized(&mApp, 121, L"You didn't get ") + CommaSeperate(t->mScoreReq) +
               Localized(&mApp, 122, L" points.\n\n");
    if (t->mScoreCeil > 0 && score >= t->mScoreCeil)
        return Localized(&mApp, 603, L"You didn't stay under ") + CommaSeperate(t->mScoreCeil) +
               Localized(&mApp, 604, L" points.\n\n");
    // Past the two score bounds a duel has no further reason to name.
    if (logic->mDuel)
        return VezeString();
    if (t->mClearLevel)
        return Localized(&mApp, 123, L"You didn't clear all of the pegs on the level.\n\n");
    // With two or more lives the loss is put down to the lives, so the reasons below are reached
    // only by challenges with fewer.
    if (t->mLives >= 2)
        return Localized(&mApp, 124, L"You ran out of lives.\n\n");
    if (t->mStyleScoreReq > 0 && logic->mLevelStyleScore < t->mStyleScoreReq)
        return Localized(&mApp, 605, L"You didn't get ") + CommaSeperate(t->mStyleScoreReq) +
               Localized(&mApp, 606, L" style points.\n\n");
    if (!t->mNoForceWin && !logic->mFever)
        return Localized(&mApp, 607, L"You didn't clear all of the orange pegs on the level.\n\n");
    // The style shots the challenge asks for, the last that can lose a cleared level.
    if (std::any_of(std::begin(logic->mStyleShotsRequired), std::end(logic->mStyleShotsRequired),
                    [](int open) { return open > 0; }))
        return Localized(&mApp, kTextStyleShotsMissing,
                         L"You didn't make every style shot the challenge asks for.\n\n");
    if (logic->GetUniqueStyleShots() < t->mUniqueStyleShotsReq)
        return FormatLocalized(&mApp, kTextUniqueStyleShotsMissing,
                               L"You didn't make %d different style shots.\n\n", {t->mUniqueStyleShotsReq});
    return VezeString();
}

VezeString EndLevelDialog::LivesNote() const
{
    const TrophyInfo* t = mBoard->mTrophy;
    if (t == nullptr || t->mLives <= 1)
        return VezeString();
    const int left = mBoard->mChallengeTriesLeft;
    if (left == 1)
        return Localized(&mApp, 110, L"\n\nThis is your last life.");
    return FormatLocalized(&mApp, 111, L"\n\nYou have %d lives left.", {left});
}

VezeString EndLevelDialog::LevelsLeftNote() const
{
    const TrophyInfo* t = mBoard->mTrophy;
    // mChallengeLevel counts from 0 and still names the level just played: with 5 levels and index
    // 3, 5 - 3 - 1 leaves 1.
    const int n = t != nullptr ? static_cast<int>(t->mLevels.size()) - mBoard->mChallengeLevel - 1 : 0;
    if (n == 1)
        return Localized(&mApp, 105, L"There is 1 level left in this challenge.");
    return FormatLocalized(&mApp, 104, L"There are %d levels left in this challenge.", {n});
}

// Changes only what differs from the state Init prepared. The labels must agree with
// ButtonDepress, which decides by the same mode what YES and NO do.
void EndLevelDialog::ApplyModeTable()
{
    switch (mMode)
    {
    case END_MODE_ADVENTURE_WON:
        mYesButton->SetVisible(false);
        ApplyNoButtonAdventureRule();
        break;
    case END_MODE_RESULTS:
        mNoButton->mLabel = Localized(&mApp, 131, L"Replay Level");
        mShowNewLevelButton = true;
        mNewLevelButton->mLabel = Localized(&mApp, 129, L"Play New Level");
        break;
    case END_MODE_TRY_AGAIN:
        if (mBoard->mGameMode == GAMEMODE_CHALLENGE && mBoard->mTrophy != nullptr)
        {
            mMessage = ChallengeVerdict() + Localized(&mApp, 125, L"Would you like to retry the challenge?");
            mNoButton->mLabel = Localized(&mApp, 126, L"Retry Challenge");
        }
        else
        {
            mYesButton->SetVisible(false);
            mNoButton->mLabel = Localized(&mApp, 128, L"Retry Level");
        }
        break;
    case END_MODE_CONTINUE_CHALLENGE:
        mMessage = Localized(&mApp, 109, L"Don't let this level stop you.  You can do it!") + LivesNote();
        mYesButton->mLabel = Localized(&mApp, 112, L"Restart");
        mNoButton->mLabel = Localized(&mApp, 113, L"Continue");
        break;
    case END_MODE_LEVEL_DONE:
        mMessage = LevelsLeftNote();
        mYesButton->mLabel = Localized(&mApp, 106, L"Restart");
        mNoButton->mLabel = Localized(&mApp, 107, L"Continue");
        break;
    case END_MODE_LEVEL_PASSED:
        mMessage =
            Localized(&mApp, 101, L"You're doing great.  Keep up the excellent work on the next level!");
        // Here YES is the way on to the next level, unlike the modes where NO continues.
        mYesButton->mLabel = Localized(&mApp, 102, L"Continue");
        ApplyTrophyRule();
        break;
    case END_MODE_CHALLENGE_WON:
        mMessage = Localized(&mApp, 98, L"Yay!  You beat the challenge!");
        mYesButton->mLabel = Localized(&mApp, 99, L"Trophy Menu");
        ApplyTrophyRule();
        break;
    }
}

void EndLevelDialog::InitTip()
{
    mTip.clear();
    mTipCharacter = -1;
    const int gameMode = mBoard->mGameMode;
    PlayerInfo* player = mPosition.mCurPlayer;
    if (!IsAdventure(gameMode) && gameMode != GAMEMODE_QUICKPLAY)
        return;
    if (mShowHighScores || player == nullptr)
        return;
    if (mMode == END_MODE_ADVENTURE_WON && (mShowMasterStage || mJustBeatAdventure))
        return;
    const unsigned total = player->mTipCount;
    // Every fifth count brings a character's tip, so 5, 10 and 15 do but 0 does not, and only once
    // the player's highest level is above 1.
    if (total != 0 && total % 5 == 0 && player->GetMaxLevel() > 1 && mBoard->mCharacterMgr != nullptr)
    {
        // The saved player keeps ten tip counts, so the character's count (and the one the shown
        // tip advances) is that of its id modulo 10; the tip itself is the character's own.
        const int character = mBoard->mLogicMgr->mCharacter[0];
        const int c = character % 10;
        mTipCharacter = c;
        mTip = mBoard->mCharacterMgr->GetCharacterTip(character, player->mCharacterTipCount[c]);
    }
    // Reached when no character tip was due and also when the character had none to give; -1 marks
    // a general tip.
    if (mTip.empty())
    {
        mTipCharacter = -1;
        mTip = mManagers.Stages().GetTip(player->mGeneralTipCount);
    }
}

void EndLevelDialog::FinishHighScoreEntryDialog(const std::string& name)
{
    if (mHighScores == nullptr)
        return;
    // The flag marks the entries of this result. ButtonDepress clears it, so the name has to
    // arrive before a button is pressed.
    for (HighScoreEntry& entry : *mHighScores)
        if (entry.mJustSubmitted)
            entry.mName = name;
    mManagers.HighScores().Save();
}

void EndLevelDialog::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    Widget::SetVisible(visible);
    // Hiding takes both buttons away, while showing brings back just those the mode left visible:
    // after a won adventure level YES stays hidden.
    if (mYesButton)
        mYesButton->SetVisible(!visible || mYesButtonShown ? visible : false);
    if (mNoButton)
        mNoButton->SetVisible(!visible || mNoButtonShown ? visible : false);
}

void EndLevelDialog::Update()
{
    // The slide goes on while an instant replay hides the results, so that they stand at rest
    // when it ends; only their tally waits for them to show, at rest.
    ZozuvaDialog::Update();
    if (mVisible && !IsScrolling() && mWidgetManager != nullptr)
    {
        UpdateStats();
        // Counts only the ticks the results spent visible and at rest, in step with the tally.
        ++mUpdateCount;
    }
    if (mHighScores != nullptr)
        MarkDirty();
}

int EndLevelDialog::GetPreferredHeight(int)
{
    return SCREEN_HEIGHT;
}

} // namespace Veze
