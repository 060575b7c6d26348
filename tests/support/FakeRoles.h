// Fakes of the application's roles for tests that build one page or dialog: each call is written
// to a shared log as a short line ("credits", "story ending", "confirm restart -1"), and the few
// answers a piece reads back are fields the test sets. The managers' role hands out managers of
// its own, which the test fills.
#pragma once

#include "game/data/Achievements.h"
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/Replays.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/AppBoard.h"

#include <memory>
#include <string>
#include <vector>

namespace Veze
{
// FakeGameManagers takes it by reference, so the name is enough here and the header stays free of
// the application's own include.
class VezeAppBase;
}

namespace Veze::Test
{

using RoleLog = std::vector<std::string>;

// Holds the log by reference, so the test's log has to outlive the fake. Fakes given the same log
// write their lines in one sequence, which lets a test check the order of calls across roles and
// not just within one.
class RecordingScreenFlow : public ScreenFlow
{
public:
    explicit RecordingScreenFlow(RoleLog& log) : mLog(log) {}

    void CheckScrollOff(Widget* widget, WidgetScroll dir, bool remove) override;
    void ShowMainMenu() override;
    void ShowBoard(BoardStart start) override;
    void ShowDemo() override;
    void ShowStoryScreen(StoryOpening opening) override;
    bool TryShowNewTrophy() override;
    Widget* ShowProgressScreen(int closeTo) override;
    void EndProgressScreen() override;
    void ShowHelpScreen(bool fromBoard, bool variant) override;
    void EndHelpScreen() override;
    void ShowAdventureScreen(Edition edition) override;
    void ShowTrophyRoom(int destination) override;
    void ShowCreditsScreen() override;
    void DoToMenu() override;
    void ShowReplay(bool fromBrowser) override;
    void ShowLevelScreen(bool afterGame, bool fromMainMenu, bool challenge) override;
    void OpenLevelScreenFromMenu() override;
    void ShowTrophyScreen(bool fromMainMenu) override;
    void ShowMoreGamesScreen() override;
    void ShowUpdateAvailibleScreen() override;
    void ShowGameSelectDialog(GameSelectDialogType type) override;
    void FinishGameSelectDialog() override;
    // The const queries answer straight from the fields and add no line to the log, so a piece may
    // ask as often as it likes without changing what the test compares.
    AppBoard* CurrentBoard() const override { return mBoard; }
    Widget* CurrentMainMenu() const override { return mMainMenu; }
    Widget* CurrentHelpScreen() const override { return mHelpScreen; }
    bool IsLevelScreenShown() const override { return mLevelScreenShown; }
    bool IsStoryScreenShown() const override { return mStoryScreenShown; }
    bool IsAdventureScreenShown() const override { return mAdventureScreenShown; }
    void FocusMainMenu() override;

    // A reference, not a copy: lines appear in the test's own vector at once, and the fake cannot
    // be pointed at another log later.
    RoleLog& mLog;
    // The screens the queries answer with.
    AppBoard* mBoard = nullptr;
    // Borrowed, never deleted here. Null stands until the test sets a widget, which then has to
    // live as long as the piece under test may ask for it.
    Widget* mMainMenu = nullptr;
    Widget* mHelpScreen = nullptr;
    bool mLevelScreenShown = false;
    bool mStoryScreenShown = false;
    bool mAdventureScreenShown = false;
    // What TryShowNewTrophy answers.
    bool mNewTrophy = false;
};

// Has no answer fields: what a test learns from this role is which questions were asked and in
// what order, through the log.
class RecordingPlayerQuestions : public PlayerQuestions
{
public:
    explicit RecordingPlayerQuestions(RoleLog& log) : mLog(log) {}

    Dialog* DoDialogScroll(int id, bool modal, const VezeString& header, const VezeString& lines,
                           const VezeString& footer, int buttonMode) override;
    void DoScrollOff(int id) override;
    void DoOptionsDialog() override;
    void FinishOptionsDialog(bool commit, bool slide) override;
    void DoUserDialog() override;
    void FinishUserDialog(bool ok) override;
    void DoCreateUserDialog() override;
    void DoRenameUserDialog(const std::string& name) override;
    void DoConfirmDeleteUserDialog(const std::string& name) override;
    void DoConfirmRestartAdventureDialog() override;
    void DoConfirmMainMenuDialog() override;
    void DoConfirmRestartLevelDialog(int restY) override;
    void DoConfirmNewChallengeDialog() override;
    void FinishConfirmNewChallengeDialog(bool yes) override;
    void FinishContinueDialog(bool continueGame) override;
    void FinishCreateUserDialog(bool ok) override;
    void FinishRenameUserDialog(bool ok) override;

    RoleLog& mLog;
};

// A play field that does nothing: fakes derive from it and override what their test watches.
class QuietAppBoard : public AppBoard
{
public:
    void Pause(bool) override {}
    // With this and the false answers below, a piece sees a board with nothing to save, no replay
    // running and no replay bar. A fake that wants such a branch taken overrides just that query.
    bool NeedSaveGame() override { return false; }
    void SaveGame() override {}
    void NotifyRemoving() override {}
    bool IsPlayingReplayFile() override { return false; }
    void ReleaseSpeedUp() override {}
    void SyncColorblind() override {}
    void SetPadLayout(bool) override {}
    bool IsReplayBarVisible() override { return false; }
    void PositionReplayDialog() override {}
    // An empty list, so a loop over the free balls runs zero times; the held ball below is null,
    // so a caller has to allow for none being held.
    std::vector<Ball*> GetFreeBalls() override { return {}; }
    Ball* GetHeldBall() override { return nullptr; }
};

// The board the replay list plays on: it logs "load PATH", reads the paths that contain
// mPlayable, and logs "play from list".
class RecordingReplayBoard : public QuietAppBoard
{
public:
    explicit RecordingReplayBoard(RoleLog& log) : mLog(log) {}

    bool LoadReplayFile(const std::string& path) override;
    // Logs whether or not a replay was loaded before. That the load comes first is for the test to
    // check from the order of the lines.
    void PlayReplayFromList() override { mLog.push_back("play from list"); }

    RoleLog& mLog;
    std::string mPlayable;
};

// Owns the one board it hands out and gives it the same log, so "add board", "load PATH" and "play
// from list" stand in the order in which they happened.
class RecordingReplays : public Replays
{
public:
    // The board gets the caller's log, not a copy of it, so both objects write to one vector.
    explicit RecordingReplays(RoleLog& log) : mLog(log), mBoard(log) {}

    void DoReplayFileDialog(bool unused) override;
    void ViewReplaysWithTip() override;
    // Logs "add board" and hands out mBoard.
    AppBoard* AddReplayBoard() override;
    void ShowReplayFromList(AppBoard& board) override;

    RoleLog& mLog;
    // Lives inside this fake: a pointer from AddReplayBoard is good only as long as the fake is
    // and must not be deleted by its receiver. Tests reach in here to set mPlayable before the
    // piece loads a path.
    RecordingReplayBoard mBoard;
};

// Starts with both answers false, neither loaded nor available, so a test of the other branches
// sets mLoaded or mAvailable before the piece asks.
class RecordingAchievements : public Achievements
{
public:
    explicit RecordingAchievements(RoleLog& log) : mLog(log) {}

    void SyncGameCenterAchievements() override;
    bool IsGameCenterAchievementsLoaded() const override { return mLoaded; }
    void ShowGameCenterLogin(bool force) override;
    bool IsGameCenterAvailable() const override { return mAvailable; }
    void ShowRateView() override;
    void CheckConditionsToRate() override;

    RoleLog& mLog;
    bool mLoaded = false;
    bool mAvailable = false;
};

class RecordingGameMusic : public GameMusic
{
public:
    explicit RecordingGameMusic(RoleLog& log) : mLog(log) {}

    // Reads the field and logs nothing, unlike the calls that start or stop a track.
    int CurrentMusicTrack() const override { return mTrack; }
    void PlayMusic(int id, bool loop) override;
    void PlayMenuMusic() override;
    void StopMusic() override;
    void PlayLevelMusicTrack() override;
    void PlayChallengeTrack() override;
    void PlayVictoryTrack() override;
    void SetMusicIntensityIncreasePending(int intensity) override;
    void ResumeAudioSFX() override;
    void PauseBoard(bool pause) override;

    RoleLog& mLog;
    int mTrack = -1;
};

// Nothing is read back from this role. The log alone shows which resources a page asked for, and
// whether an unload came after its load.
class RecordingPageResources : public PageResources
{
public:
    explicit RecordingPageResources(RoleLog& log) : mLog(log) {}

    void LoadMainMenuResources() override;
    void UnloadMainMenuResources() override;
    void LoadQuickplayResources() override;
    void UnloadQuickplayResources() override;
    void LoadGameResources() override;
    void UnloadGameResources() override;
    void LoadCharSelectResources() override;
    void UnloadCharSelectResources() override;

    RoleLog& mLog;
};

// Managers of its own, made empty as the application makes them: the mover moves widgets of APP's
// widget manager, and the characters and images read APP's services.
class FakeGameManagers : public GameManagers
{
public:
    // APP has to outlive this object, because the mover and some of the managers go on using it
    // after construction.
    explicit FakeGameManagers(VezeAppBase& app);
    // Defined out of line: the unique_ptr members can delete their managers only where those
    // classes are complete, and a body here would demand that of every file that includes this
    // header.
    ~FakeGameManagers();

    // Const, yet it hands out a manager the caller may change, since a const unique_ptr still
    // points to a mutable object. Each accessor dereferences without a check, so the constructor
    // has to fill every pointer.
    StageMgr& Stages() const override { return *mStages; }
    StatsMgr& Stats() const override { return *mStats; }
    ProfileMgr& Profiles() const override { return *mProfiles; }
    TrophyMgr& Trophies() const override { return *mTrophies; }
    HighScoreMgr& HighScores() const override { return *mHighScores; }
    CharacterMgr& Characters() const override { return *mCharacters; }
    ImageMgr& Images() const override { return *mImages; }
    WidgetMover& Mover() const override { return *mMover; }

private:
    // Members are destroyed in reverse order: the mover goes first and the stages last. Keep that
    // in mind before reordering them, as a manager may only lean on those declared above it.
    std::unique_ptr<StageMgr> mStages;
    std::unique_ptr<StatsMgr> mStats;
    std::unique_ptr<ProfileMgr> mProfiles;
    std::unique_ptr<TrophyMgr> mTrophies;
    std::unique_ptr<HighScoreMgr> mHighScores;
    std::unique_ptr<CharacterMgr> mCharacters;
    std::unique_ptr<ImageMgr> mImages;
    std::unique_ptr<WidgetMover> mMover;
};

} // namespace Veze::Test
