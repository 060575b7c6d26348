// The game's one application object. It is built by AppMain on the start-up thread, owns the
// long-lived game managers (players, stages, statistics, challenges, high scores, characters,
// the widget mover), holds the current game position, the game's settings and the record of
// where the previous run ended, chooses the screen layout from the display, loads the resources
// and music at start, and switches the front-end screens with slides. It stands on top of the
// game's folders and implements GameHost, the whole view of it that joins the roles the pages,
// dialogs and rules are handed.
#pragma once

#include "framework/data/Buffer.h"
#include "framework/data/RefCount.h"
#include "game/app/GameHost.h"
#include "game/data/GameMode.h"
#include "game/data/GameStats.h"
#include "game/kit/DialogIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/WidgetMover.h"

#include <atomic>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class AppBoard;
class Ball;
class CatalogueBundle;
class CharacterMgr;
class Dialog;
class HighScoreMgr;
class Image;
class LevelInfo;
class FloatingTextPatMgr;
class ImageMgr;
class LevelInfo;
class PlayerInfo;
class ProfileMgr;
class StageMgr;
class StatsMgr;
class TrophyMgr;
class Widget;

class DaraduvovApp : public GameHost
{
public:
    DaraduvovApp();
    ~DaraduvovApp() override;

    // The managers this object owns.
    StageMgr& Stages() const override;
    StatsMgr& Stats() const override;
    ProfileMgr& Profiles() const override;
    TrophyMgr& Trophies() const override;
    HighScoreMgr& HighScores() const override;
    CharacterMgr& Characters() const override;
    ImageMgr& Images() const override;
    WidgetMover& Mover() const override;

    // Framework overrides.
    bool UpdateFrames() override;
    // Reads the next picture of the prefetched groups, then the prefetched level background.
    void PrefetchStep();
    void LoadingThreadCompleted() override;
    void InitHook() override;
    void LoadingThreadProc() override;
    void WriteToRegistry() override;
    void ReadFromRegistry() override;
    bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation) override;
    void Shutdown() override;
    void DoMemoryWarning() override {}
    void Init() override;
    DDImage* GetImage(const std::string& path, bool flag) override;
    using VezeAppBase::GetImage;
    void GotFocus() override;
    void LostFocus() override;
    void AppEnteredBackground() override;
    void InitPropertiesHook() override;

    // Start-up.
    void LoadMusic(int id, const std::string& file);
    void ShowLoadingScreen();
    void CheckMaxStage();
    void MakeFeverStars();
    void GetResourceData() {}

    // Settings.
    void CommitSettings();
    // Sets the colour-blind zid option; true when that changed it.
    bool SetColorblind(bool on);

    // Focus and the restore record.
    void PauseBoard(bool pause) override;
    void ResumeAudioSFX() override;
    void WriteRestoreInfo();
    void ReadRestoreInfo();
    void CleanupScreens(bool board, bool mainMenu);

    // Duel tallies.
    void ResetTwoPlayerStats();

    // What the play field asks of the application.
    // The player's progress index: 5 x furthest stage + furthest level of the current pack; 0
    // without a player.
    int GetMaxLevel() const override;
    // The current adventure level (stage x 5 + level) is the player's furthest; false without a
    // player.
    bool OnMaxLevel() const override;
    // The scrolling message dialog with that id, sliding in from above; button mode 3 shows one
    // button with the footer. An open dialog with that id goes at once, without a slide.
    Dialog* DoDialogScroll(int id, bool modal, const VezeString& header, const VezeString& lines,
                           const VezeString& footer, int buttonMode) override;
    // Starts the slide-off of the dialog open under that id; nothing when none is.
    void DoScrollOff(int id) override;
    // The level's and the challenge's music (looping); the finale's rising intensity arrives
    // with the finale and does nothing until then.
    void PlayLevelMusicTrack() override;
    void PlayChallengeTrack() override;
    void PlayVictoryTrack() override;
    void SetMusicIntensityIncreasePending(int) override {}

    // Music.
    void PlayMusic(int id, bool loop) override;
    void PlayMenuMusic() override;
    void StopMusic() override;

    // Screen switching.
    void CheckScrollOff(Widget* widget, WidgetScroll dir, bool remove) override;
    void ScrollOn(Widget* widget);
    void CleanupScreen(Widget* widget);
    void ShowMainMenu() override;
    // The play field: a new board, reset unless a saved game resumes (continued).
    void ShowBoard(BoardStart start) override;
    void ShowStoryScreen(StoryOpening opening) override;
    // The progress page closing to closeTo; a second call returns the page already shown.
    Widget* ShowProgressScreen(int closeTo) override;
    void EndProgressScreen() override;
    void ShowHelpScreen(bool fromBoard, bool variant) override;
    void EndHelpScreen() override;
    void ShowCreditsScreen() override;
    // The demo is a computer-played board in the mode the options dialog set.
    void ShowDemo() override;
    void ShowAdventureScreen(Edition edition) override;
    void ShowTrophyRoom(int destination) override;
    void DoToMenu() override;
    void FocusMainMenu() override;
    virtual void SwitchScreenMode(bool, bool, bool) {}
    void ButtonDepress(int id) override;
    AppBoard* CurrentBoard() const override { return mBoard; }
    Widget* CurrentMainMenu() const override { return mMainMenu; }
    Widget* CurrentHelpScreen() const override { return mHelpScreen; }
    bool IsLevelScreenShown() const override { return mLevelScreen != nullptr; }
    bool IsStoryScreenShown() const override { return mStoryScreen != nullptr; }
    bool IsAdventureScreenShown() const override { return mAdventureScreen != nullptr; }

    // Starting games.
    // Starts the adventure of edition mode 1 or 8 chosen in the edition chooser.
    void StartGame(int mode) override;
    void SetLevelPack(int pack) override;

    // Replays: the replay browser, and the replay file mReplayFileName played on the board.
    void ViewReplays();
    void DoReplayFileDialog(bool unused) override;
    // The browser's chosen file plays on the board the application shows for it.
    AppBoard* AddReplayBoard() override;
    void ShowReplayFromList(AppBoard& board) override;

    // Dialog glue.
    void FinishOptionsDialog(bool commit, bool slide) override;
    void BringDialogsToFront();
    void CheckConditionsToRate() override;
    bool TryShowNewTrophy() override;
    int GetMaxUnlockedCharacter() const override { return 20; }
    // The player has met the score-service step before (the marker file exists); the first call
    // writes the marker and answers false.
    bool IsGameCenterUserNotifed();

    // The resource groups of the pages, loaded and bound (atlases unpacked) only while a page
    // that shows them exists.
    void LoadMainMenuResources() override;
    void UnloadMainMenuResources() override;
    void LoadQuickplayResources() override;
    void UnloadQuickplayResources() override;
    void LoadGameResources() override;
    void UnloadGameResources() override;
    void LoadCharSelectResources() override;
    void UnloadCharSelectResources() override;
    // Deletes the groups whose deletion waited for the screens sliding off (their widgets draw
    // the pictures they were given until they have gone); after the mover's step and at the end.
    void DeleteGroupsOfLeftScreens();
    // Reads the pictures of the pages that the edition choice leads to (the story page and the
    // board): a worker decodes each group's pictures, then their textures are made one a frame,
    // so that building those pages on a tap reads none of them. The groups are marked loaded and
    // bound only when a page loads them.
    void PrefetchAdventureResources();
    // Reads the background of the current level and the interface skin of its character ahead
    // in the same way while the story page is up, so that the board's start finds them loaded.
    void PrefetchBoardPictures();
    // Releases what a prefetch read when the player turns back before a page loads it.
    void CancelPrefetch();
    // Reads the interface skin of CHARACTER ahead in the same way (not a drawn character's), so
    // that the tap that starts a board finds it read. Each way into a board reads the skin its
    // board starts with: the edition choice both editions' next boards, the pickers and the
    // continue question the mode's (ReadBoardSkinAhead).
    void ReadSkinAhead(int character);
    void ReadBoardSkinAhead(const TrophyInfo* trophy, int challengeLevel) override;
    // Releases the skins read ahead unless a board has loaded them.
    void ReleasePrefetchedSkin();
    // Reads the main menu's groups ahead in the same way while a page that leaves them unloaded
    // (a picker, the replay browser) is up, so that the menu coming back reads none of them; a
    // board that comes instead releases them (DropMainMenuAhead).
    void ReadMainMenuAhead();
    void DropMainMenuAhead();
    // Reads the groups of the trophy room and of the progress page ahead in the same way while the
    // edition choice that leads to one of them is up; the page that comes, or the way back,
    // releases the other (DropTrophyPagesAhead, CancelPrefetch).
    void ReadTrophyPagesAhead();
    void DropTrophyPagesAhead();
    // Reads the help's pictures ahead in the same way while the options dialog, which opens the
    // help, is up, so that the tap on Help reads none of them; the dialog's closing releases them
    // unless the help has loaded them.
    void ReadHelpAhead();
    void DropHelpAhead();
    // Opens the level picker from the main menu. Its thumbnails are large: unless they are
    // loaded, a worker reads them and makes their textures while the menu goes on, and the
    // picker comes in the first frame after (OpenWaitingLevelScreen). A page or dialog that
    // comes first drops the wait and what was read for it.
    void OpenLevelScreenFromMenu() override;
    void OpenWaitingLevelScreen();

    // The play field the screen flow shows; tests put their own in its place.
    virtual AppBoard* NewBoard();
    // A new play field, made once the board before it has gone (MakeWayForBoard).
    AppBoard* MakeBoard();
    // Deletes at once a board that is still sliding off or waiting for its deletion: its
    // clean-up would release the pictures of the next board and close its dialogs.
    void MakeWayForBoard();

    // Dialogs: the game's dialogs are skinned, and their answers come back here.
    Dialog* NewDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                      const VezeString& footer, int buttonMode) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // Players: the roster, the certificate of a new player, renaming and deleting.
    void DoUserDialog() override;
    void FinishUserDialog(bool ok) override;
    void DoCreateUserDialog() override;
    void FinishCreateUserDialog(bool ok) override;
    void DoRenameUserDialog(const std::string& name) override;
    void FinishRenameUserDialog(bool ok) override;
    void DoConfirmDeleteUserDialog(const std::string& name) override;
    void FinishConfirmDeleteUserDialog(bool yes);
    void FinishNameErrorDialog(int dialogId);
    // The "Name Conflict" message with texts firstTextId, firstTextId + 1 and firstTextId + 2.
    void ShowNameConflict(int dialogId, int firstTextId);

    // Screen flow (DaraduvovAppFlow.cpp, DaraduvovAppReplays.cpp).
    void ShowReplay(bool fromBrowser) override;
    void StartAdventureGame(GameMode mode) override;
    void ShowLevelScreen(bool afterGame, bool fromMainMenu, bool challenge) override;
    void ShowTrophyScreen(bool fromMainMenu) override;
    void ShowMoreGamesScreen() override;
    void ShowUpdateAvailibleScreen() override;
    void ShowGameCenterLogin(bool force) override;
    bool IsGameCenterAvailable() const override;

    // Leaving and coming back (DaraduvovAppSavedGame.cpp): the background handler's first step
    // (a replay file playing gives way to the replay browser), the restore at start, and the
    // saved-game check of a mode about to start. The check is true when the saved game was taken
    // up (the continue question is open, or the game continued); continueAtOnce continues
    // without asking.
    void Suspend();
    // Tells the player, once, that a player file could not be written.
    void TellFileWriteError();
    // Tells once, over the main menu, that a damaged list of players was set aside.
    void TellPlayersSetAside();
    bool RestoreGame() override;
    bool CheckSaveGame(bool askWhenStarted, bool continueAtOnce) override;
    // True resumes the saved game on a new board, false starts the mode anew; both erase it.
    void FinishContinueDialog(bool continueGame) override;
    // The adventure position of the player's last adventure in the pack in play.
    void SetAdventurePosition();

    // Questions before a game in progress is thrown away (DaraduvovAppConfirm.cpp); each Finish
    // gets true for the first button.
    void DoConfirmMainMenuDialog() override;
    void FinishConfirmMainMenuDialog(bool yes);
    // restY of 1 or more places the question's top there; otherwise it is centred.
    void DoConfirmRestartLevelDialog(int restY) override;
    void FinishConfirmRestartLevelDialog(bool yes);
    void DoConfirmNewChallengeDialog() override;
    void FinishConfirmNewChallengeDialog(bool yes) override;
    void DoConfirmRestartAdventureDialog() override;
    void FinishConfirmRestartAdventureDialog(bool yes);

    // The adventure position (DaraduvovAppProgress.cpp): stage x 5 + level; the catalogue entry
    // of the current level (null when there is none); moving it by n levels after a win (or back).
    int GetCurLevel() const override;
    LevelInfo* GetCurLevelInfo() const override;
    void IncLevel(int n) override;

    // The options over the menu or the board (DaraduvovAppAnswers.cpp).
    void DoOptionsDialog() override;
    // The maker of the dialogs over the board, and the character table's lookup by name
    // (DaraduvovAppAnswers.cpp).
    OverBoardDialogMaker& GetOverBoardDialogMaker() override;
    int GetCharacterIdByName(const std::wstring& name) const override;

    // The edition chooser, and back from it to the main menu (nothing when it is not open).
    void ShowGameSelectDialog(GameSelectDialogType type) override;
    void FinishGameSelectDialog() override;
    // The name for the new high scores, OK or Cancel (nothing when the entry is not open).
    void FinishHighScoreEntryDialog(bool ok);

    // Tips (DaraduvovAppTips.cpp). A saved replay exists in the player's replays folder.
    bool DoReplaysExist();
    // Opens the tip once per player (the replays tip also whenever there are no replays); true
    // when a tip dialog was opened.
    bool DoTipDialog(int tip);
    void FinishTipDialog(bool unused);
    // The main menu's way to the saved replays, through the replays tip when it is due.
    void ViewReplaysWithTip() override;

    // Achievements and the rate prompt (DaraduvovAppAchievements.cpp).
    // Reports every achievement the current player has earned to the score service.
    void SyncGameCenterAchievements() override;
    // The score service's identifier of an achievement row; empty outside the rows.
    static std::string GetAchievementGameCenterID(int row);
    bool IsGameCenterAchievementsLoaded() const override;
    void ShowRateView() override;

    // The groups that PrefetchStep reads ahead, the first one first, then the level background
    // (its full path; empty when there is none to read).
    std::vector<std::string> mPrefetchGroups;
    std::string mPrefetchBackground;
    // The interface skin groups read ahead for the next board.
    std::vector<std::string> mPrefetchSkins;
    // The groups to delete once no screen slides off (DeleteGroupsOfLeftScreens).
    std::vector<std::string> mGroupsToDelete;
    // The update pass (mProcessCount) of the last prefetch step.
    int mPrefetchPass = 0;
    // The main menu waits for the level picker's thumbnails (OpenLevelScreenFromMenu).
    bool mLevelScreenWaiting = false;
    std::tm mLaunchTime{};
    Buffer mSavedGameData;
    // The error of the first player file that could not be written in this run (0: none yet),
    // and whether the player has been told.
    std::atomic<int> mFileWriteError = 0;
    bool mFileWriteErrorTold = false;
    WidgetScroll mPendingScrollDir = SCROLL_NONE;
    Widget* mRateView = nullptr;
    bool mShowedGameCenterLogin = false;

    // Not owned: bound by the loading thread.
    Image* mFeverStars[kNumFeverStars] = {};

    // The floating texts' number patterns.
    std::unique_ptr<FloatingTextPatMgr> mFloatingTextPatMgr;

    // The managers, made by the constructor and released by the destructor in a set order.
    std::unique_ptr<CharacterMgr> mCharacterMgr;
    std::unique_ptr<HighScoreMgr> mHighScoreMgr;
    std::unique_ptr<ImageMgr> mImageMgr;
    std::unique_ptr<ProfileMgr> mProfileMgr;
    std::unique_ptr<StageMgr> mStageMgr;
    std::unique_ptr<StatsMgr> mStatsMgr;
    // The statistics of the level editor's levels, kept apart from the players'.
    std::unique_ptr<StatsMgr> mCheatStatsMgr;
    std::unique_ptr<TrophyMgr> mTrophyMgr;
    std::unique_ptr<WidgetMover> mWidgetMover;
    // The maker of the dialogs over the board, made on first use.
    std::unique_ptr<OverBoardDialogMaker> mOverBoardDialogMaker;

    int mFirstLaunchHour = 0;
    int mFirstLaunchDay = 0;
    int mFirstLaunchMonth = 0;
    int mFirstLaunchYear = 0;
    bool mFirstLaunchDayPassed = false;
    bool mMenuMusicOn = false;

private:
    // A ball whose looping sounds were stopped with the focus, to be restarted with it.
    struct StoppedLoops
    {
        SmartPtr<Ball> mBall;
        bool mLightning = false;
        bool mFireball = false;
    };

    void ChooseResolution();
    void DetachBallLoops();
    void RestartBallLoops(Ball* ball);
    void LoadStartGroup(const char* group);
    bool LoadThreadGroup(const std::string& group);
    void LoadCatalogues();
    void ChooseCurrentPlayer();
    void WriteSetting(const std::string& key, int value);
    // Logs the first setting that could not be written in this run.
    void TellSettingNotWritten(const std::string& key);
    bool mSettingsWriteTold = false;

    // The bundle the catalogues read their files from, installed while this object lives.
    std::unique_ptr<CatalogueBundle> mBundle;
    std::vector<StoppedLoops> mStoppedLoops;
};

} // namespace Veze
