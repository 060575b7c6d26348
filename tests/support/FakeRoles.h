// Fakes of the application's roles for tests that build one page or dialog: each call is written
// to a shared log as a short line ("credits", "story 10", "confirm restart -1"), and the few
// answers a piece reads back are fields the test sets.
#pragma once

#include "game/data/Achievements.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/Replays.h"
#include "game/data/ScreenFlow.h"

#include <string>
#include <vector>

namespace Veze::Test
{

using RoleLog = std::vector<std::string>;

class RecordingScreenFlow : public ScreenFlow
{
public:
    explicit RecordingScreenFlow(RoleLog& log) : mLog(log) {}

    void CheckScrollOff(Widget* widget, WidgetScroll dir, bool remove) override;
    void ShowMainMenu() override;
    void ShowBoard(bool unused, bool reset, bool third, bool continued) override;
    void ShowDemo() override;
    void ShowStoryScreen(bool flag1, bool flag2) override;
    Widget* ShowProgressScreen(int closeTo) override;
    void EndProgressScreen() override;
    void ShowHelpScreen(bool fromBoard, bool variant) override;
    void EndHelpScreen() override;
    void ShowAdventureScreen(bool flag) override;
    void ShowTrophyRoom(int destination) override;
    void ShowCreditsScreen() override;
    void DoToMenu() override;
    void ShowReplay(bool fromBrowser) override;
    void ShowLevelScreen(bool afterGame, bool fromMainMenu, bool challenge) override;
    void OpenLevelScreenFromMenu() override;
    void ShowTrophyScreen(bool fromMainMenu) override;
    void ShowMoreGamesScreen() override;
    void ShowUpdateAvailibleScreen() override;
    void ShowGameSelectDialog(int type) override;
    void FinishGameSelectDialog() override;
    AppBoard* CurrentBoard() const override { return mBoard; }
    Widget* CurrentMainMenu() const override { return mMainMenu; }
    Widget* CurrentHelpScreen() const override { return mHelpScreen; }
    bool IsLevelScreenShown() const override { return mLevelScreenShown; }
    bool IsStoryScreenShown() const override { return mStoryScreenShown; }
    bool IsAdventureScreenShown() const override { return mAdventureScreenShown; }
    void FocusMainMenu() override;

    RoleLog& mLog;
    // The screens the queries answer with.
    AppBoard* mBoard = nullptr;
    Widget* mMainMenu = nullptr;
    Widget* mHelpScreen = nullptr;
    bool mLevelScreenShown = false;
    bool mStoryScreenShown = false;
    bool mAdventureScreenShown = false;
};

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

class RecordingReplays : public Replays
{
public:
    explicit RecordingReplays(RoleLog& log) : mLog(log) {}

    void DoReplayFileDialog(bool unused) override;
    void ViewReplaysWithTip() override;
    // Logs "play PATH"; plays the paths that contain mPlayable.
    bool PlayReplayFile(const std::string& path) override;

    RoleLog& mLog;
    std::string mPlayable;
};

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

} // namespace Veze::Test
