// The results that slide over the play field when a level ends. The board picks the mode and
// fills the dialog (Init); once it has settled, the dialog counts the level's points into the
// level score and the adventure total with a rising counter sound while the interface's score
// pods count along, and draws its sections (adventure summary, duel result, statistics, the
// challenge verdict, a tip, the level's high scores) one below the other inside a scroll area.
// Its buttons lead to the next or the same level, the menus, the trophies or the story.
//
// Init rebuilds everything from the mode and the game's state, so a saved game taken with the
// dialog up only needs the mode (GetSavedMode / RestoreMode) to show the same dialog again.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/OverBoardDialogs.h"

#include <list>
#include <string>

namespace Veze
{

class Board;
class DataSync;
class GameManagers;
class GameMusic;
class PlayerQuestions;
class ScreenFlow;
class VezeApp;
struct GamePosition;
class EndLevelDialog;
class HighScoreEntry;
class ZozuvaButton;
class ZozuvaScrollWidget;

// min(shown + step, target) - shown: the next counting step, never past the target.
int GetScoreInc(int shown, int target, int step);

// A label at (xl, y) and its value right-aligned to end at xr; the big rows can underline
// themselves, the aced row adds the ace mark after its label.
void DrawBigStat(Graphics* g, int xl, int xr, int y, const VezeString& label, int value, bool line);
void DrawBigStatAced(Graphics* g, int xl, int xr, int y, const VezeString& label, int value, bool line);
void DrawSmallStat(Graphics* g, int xl, int xr, int y, const VezeString& label, int value);

// The content of the results' scroll area: draws the dialog's sections.
class EndLevelWidget : public Widget
{
public:
    explicit EndLevelWidget(EndLevelDialog* dialog) : mDialog(dialog) {}
    ~EndLevelWidget() override = default;
    void Draw(Graphics* g) override;

    EndLevelDialog* mDialog; // not owned
};

class EndLevelDialog : public OverBoardResults
{
public:
    static constexpr int kDialogId = DialogId::kEndLevel;
    static constexpr int kNewLevelId = 0;
    static constexpr int kYesId = 1000;
    static constexpr int kNoId = 1001;

    // The screens the buttons lead to; the dialog asks for them through ShowScreen.
    enum Screen
    {
        SCREEN_MAIN_MENU,
        SCREEN_LEVEL_PICKER,
        SCREEN_CHALLENGES,
        SCREEN_TROPHY_ROOM,     // arg: where the room returns to
        SCREEN_STORY,           // arg: 1 for the story of a new trophy
        SCREEN_PROGRESS,        // arg: 1 back to the game, 2 to the main menu
        SCREEN_CONFIRM_RESTART, // arg: the dialog's y
    };

    EndLevelDialog(Board* board, VezeApp& app, const GamePosition& position, GameManagers& managers,
                   ScreenFlow& flow, PlayerQuestions& questions, GameMusic& music);
    ~EndLevelDialog() override;

    void Init(EndLevelMode mode, std::list<HighScoreEntry>* scores) override;
    void InitTip();
    // What a saved game keeps of the dialog, and the rebuild from it.
    int GetSavedMode() const { return mMode; }
    void RestoreMode(int mode, std::list<HighScoreEntry>* scores);
    // The mode in a saved game's record; reading it rebuilds the dialog (without a high-score
    // list: a saved game keeps none).
    void SyncState(DataSync& sync);
    void FinishHighScoreEntryDialog(const std::string& name) override;
    bool StoryFollows() const override { return mNewTrophies; }

    // Widget.
    void Update() override;
    void Draw(Graphics* g) override;
    void SetVisible(bool visible) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void MouseLeave() override {}
    using ZozuvaDialog::MouseMove;
    void MouseMove(int x, int y) override {}
    using ZozuvaDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override {}
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;

    // Values and tallies.
    void ComputeStats();
    void UpdateStats();

    // The content pass and its sections.
    int GetContentHeight();
    void DrawContents(Graphics* g);
    void DrawChallengeResult(Graphics* g);
    void DrawTip(Graphics* g);
    void DrawAdventureWin(Graphics* g);
    void DrawAdventureComplete(Graphics* g);
    void DrawTwoPlayerResult(Graphics* g);
    void DrawStats(Graphics* g);
    void DrawHighScores(Graphics* g);

    DialogButton* YesButton() const { return mYesButton.get(); }
    DialogButton* NoButton() const { return mNoButton.get(); }

    Board* mBoard; // not owned
    VezeApp& mApp;
    const GamePosition& mPosition;
    GameManagers& mManagers;
    ScreenFlow& mFlow;
    PlayerQuestions& mQuestions;
    GameMusic& mMusic;
    EndLevelWidget* mEndLevelWidget = nullptr;
    ZozuvaScrollWidget* mScrollWidget = nullptr;
    ZozuvaButton* mNewLevelButton = nullptr;
    EndLevelMode mMode = END_MODE_RESULTS;
    std::list<HighScoreEntry>* mHighScores = nullptr; // not owned
    bool mShowNewLevelButton = false;
    bool mYesButtonShown = true;
    bool mNoButtonShown = true;
    int mStage = 0;
    int mLevel = 0;
    bool mShowMasterStage = false;
    bool mJustBeatAdventure = false;
    int mAdventureCompleteTicks = 0;
    int mChimeTicks = 0;
    VezeString mMessage;
    bool mTrophyPending = false;
    bool mNewTrophies = false;
    bool mShowTwoPlayer = false;
    bool mTwoPlayerCountUp = false;
    bool mShowStats = false;
    bool mShowHighScores = false;
    bool mPlayButtonStyle = false;
    int mUpdateCount = 0;
    int mContentY = 0;
    int mContentHeight = -1;

    // Result values: targets and what is on screen while they count.
    int mTotalScore = 0;
    int mShownTotalScore = 0;
    int mLevelScore = 0;
    int mShownLevelScore = 0;
    int mShotPoints = 0;
    int mShownShotPoints = 0;
    int mFeverPoints = 0;
    int mShownFeverPoints = 0;
    int mStylePoints = 0;
    int mShownStylePoints = 0;
    int mTryBonus = 0;
    int mShownTryBonus = 0;
    int mEfficiencyBonus = 0;
    int mShownEfficiencyBonus = 0;
    int mAceScore = 0;
    int mRetries = 0;
    int mShots = 0;
    int mFreeBalls = 0;
    int mPercentCleared = 0;
    int mTallyPause = 0;
    float mCounterPitch = 0;

protected:
    // Opens another screen for a button; the application does it.
    virtual void ShowScreen(Screen screen, int arg);

private:
    void ApplyModeTable();
    void ApplyNoButtonAdventureRule();
    void ApplyTrophyRule();
    void ApplyPlayButtonLook();
    void RestoreOrdinaryNoButton();
    VezeString ChallengeVerdict() const;
    VezeString LivesNote() const;
    VezeString LevelsLeftNote() const;
    void NoButtonVovozeAdventure(bool& stop);
    void NoButtonFirstEdition(bool& stop);
    void CommonEnd();
    void LayoutNewLevelRow();

    // The NO button's ordinary size, taken at construction.
    int mNoButtonWidth = 0;
    int mNoButtonHeight = 0;
    Image* mNoButtonImage = nullptr;
};

} // namespace Veze
