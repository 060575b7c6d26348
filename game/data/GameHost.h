// The application object as the game's pages, dialogs and rules see it: the game position (mode,
// stage, level, the current player), the managers and screens it owns, the duel tallies, its
// music and resource groups, and the steps of the screen flow and the player dialogs. The
// application object implements it; the folders below the application hold it through this view,
// so that none of them includes the application itself.
#pragma once

#include "game/data/GameMode.h"
#include "game/data/GameStats.h"
#include "game/kit/DialogIds.h"
#include "game/kit/Edition.h"
#include "game/kit/VezeApp.h"
#include "game/kit/WidgetMover.h"

#include <string>

namespace Veze
{

class AppBoard;
class CharacterMgr;
class Dialog;
class HighScoreMgr;
class Image;
class ImageMgr;
class LevelInfo;
class OverBoardDialogMaker;
class PlayerInfo;
class ProfileMgr;
class StageMgr;
class StatsMgr;
class TrophyInfo;
class TrophyMgr;
class Widget;
class WidgetMover;

class GameHost : public VezeApp
{
public:
    static constexpr int kNumFeverStars = 12;
    // The resource id of the first fever star image; the others follow it.
    static constexpr int kFirstFeverStarId = 217;
    // Music tracks by id.
    static constexpr int kTrackFever = 0;
    static constexpr int kTrackOpening = 2;
    static constexpr int kTrackMenu = 13;
    static constexpr int kTrackVictory = 14;
    // Dialog ids of the player flow.
    static constexpr int kConfirmDeleteUserDialogId = DialogId::kConfirmDeleteUser;
    static constexpr int kCreateUserDialogId = DialogId::kCreateUser;
    static constexpr int kNameErrorDialogId = DialogId::kNameError;
    static constexpr int kRenameUserDialogId = DialogId::kRenameUser;
    static constexpr int kRenameErrorDialogId = DialogId::kRenameError;
    static constexpr int kUserDialogId = DialogId::kUserRoster;
    static constexpr int kLockedDialogId = DialogId::kLocked;
    static constexpr int kStageDialogId = DialogId::kStage;
    static constexpr int kReplayErrorDialogId = DialogId::kReplayError;
    static constexpr int kConfirmMainMenuDialogId = DialogId::kConfirmMainMenu;
    static constexpr int kConfirmRestartLevelDialogId = DialogId::kConfirmRestartLevel;
    static constexpr int kConfirmNewChallengeDialogId = DialogId::kConfirmNewChallenge;
    static constexpr int kConfirmRestartAdventureDialogId = DialogId::kConfirmRestartAdventure;
    static constexpr int kSaveGameErrorDialogId = DialogId::kSaveGameError;
    // Told once a run when a player file could not be written (a full disk, a read-only folder).
    static constexpr int kFilesNotSavedDialogId = DialogId::kFilesNotSaved;
    // The levels of a stage in the level numbering.
    static constexpr int kLevelsPerStage = 5;
    // Dialog ids of the other answers that come back to the application.
    static constexpr int kDuelRulesDialogId = DialogId::kGameTip;
    static constexpr int kTipDialogId = DialogId::kTip;
    static constexpr int kHighScoreEntryDialogId = DialogId::kHighScoreEntry;
    static constexpr int kReplayLoadErrorDialogId = DialogId::kReplayLoadError;
    // The tip shown before the saved replays open.
    static constexpr int kReplaysTip = 9;

    // The edition in play (Edition.h).
    static inline int& mGameLevelPack = gGameLevelPack;

    // The game position.
    bool mLoadResourcesOnDemand = true;
    bool mVovozeSkin = false;
    bool mShowAllAcedStory = false;
    GameMode mGameMode = GAMEMODE_NONE;
    int mCurStage = 0;
    int mCurLevel = 0;
    int mCurTrophyId = 0;
    int mMaxStage = 1;
    int mMaxLevel = 5;
    bool mHelpFromBoard = false;
    int mCurMusicTrack = -1;
    double mFeverVolume = 0.85;
    int mNextReplayId = 1000;
    int mRestoreLocation = 0;
    GameMode mRestoreGameMode = GAMEMODE_NONE;
    int mRestoreLevelPack = 0;
    std::string mReplayFileName;

    // The screens, each owned while its slot is set.
    AppBoard* mBoard = nullptr;
    Widget* mHelpScreen = nullptr;
    Widget* mLevelScreen = nullptr;
    Widget* mLoadingScreen = nullptr;
    Widget* mMainMenu = nullptr;
    Widget* mTrophyScreen = nullptr;
    Widget* mStoryScreen = nullptr;
    Widget* mProgressScreen = nullptr;
    Widget* mAdventureScreen = nullptr;
    Widget* mTrophyRoom = nullptr;
    Widget* mMoreGamesScreen = nullptr;
    Widget* mUpdateAvailibleScreen = nullptr;
    Widget* mCreditsScreen = nullptr;

    // Owned managers.
    CharacterMgr* mCharacterMgr = nullptr;
    HighScoreMgr* mHighScoreMgr = nullptr;
    ImageMgr* mImageMgr = nullptr;
    ProfileMgr* mProfileMgr = nullptr;
    StageMgr* mStageMgr = nullptr;
    StatsMgr* mStatsMgr = nullptr;
    StatsMgr* mCheatStatsMgr = nullptr;
    TrophyMgr* mTrophyMgr = nullptr;
    WidgetMover* mWidgetMover = nullptr;

    // The current player, owned by the profile manager.
    PlayerInfo* mCurPlayer = nullptr;

    // The duel tallies.
    int mTwoPlayerWins[2] = {};
    int mTwoPlayerFevers[2] = {};
    int mTwoPlayerPoints[2] = {};
    int mTwoPlayerWinner = 0;
    int mTwoPlayerWinStreak = 0;
    GameStats mTwoPlayerStats[2];

    // Where the level picker's grid was when a level started, and the challenge picker's grid's y.
    int mLevelScreenPosX = 0;
    int mLevelScreenPosY = 0;
    int mTrophyScreenPosY = 0;

    // The player's progress index: 5 x furthest stage + furthest level of the current pack; 0
    // without a player.
    virtual int GetMaxLevel() = 0;
    // The current adventure level (stage x 5 + level) is the player's furthest; false without a
    // player.
    virtual bool OnMaxLevel() = 0;
    // The adventure position: stage x 5 + level; the catalogue entry of the current level (null
    // when there is none); moving it by n levels after a win (or back).
    virtual int GetCurLevel() const = 0;
    virtual LevelInfo* GetCurLevelInfo() = 0;
    virtual void IncLevel(int n) = 0;
    virtual int GetMaxUnlockedCharacter() = 0;

    // The scrolling message dialog with that id, sliding in from above; button mode 3 shows one
    // button with the footer. An open dialog with that id goes at once, without a slide.
    virtual Dialog* DoDialogScroll(int id, bool modal, const VezeString& header, const VezeString& lines,
                                   const VezeString& footer, int buttonMode) = 0;
    // Starts the slide-off of the dialog open under that id; nothing when none is.
    virtual void DoScrollOff(int id) = 0;

    // Music.
    virtual void PlayMusic(int id, bool loop) = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void PlayLevelMusicTrack() = 0;
    virtual void PlayChallengeTrack() = 0;
    virtual void PlayVictoryTrack() = 0;
    virtual void SetMusicIntensityIncreasePending(int intensity) = 0;
    virtual void ResumeAudioSFX() = 0;
    virtual void PauseBoard(bool pause) = 0;

    // The resource groups of the pages, loaded and bound only while a page that shows them exists.
    virtual void LoadMainMenuResources() = 0;
    virtual void UnloadMainMenuResources() = 0;
    virtual void LoadQuickplayResources() = 0;
    virtual void UnloadQuickplayResources() = 0;
    virtual void LoadGameResources() = 0;
    virtual void UnloadGameResources() = 0;
    virtual void LoadCharSelectResources() = 0;
    virtual void UnloadCharSelectResources() = 0;
    // Reads ahead the interface skin that the next board of the mode in play starts with (a
    // challenge's from TROPHY's level CHALLENGELEVEL), so that the tap that starts it finds it read.
    virtual void ReadBoardSkinAhead(const TrophyInfo* trophy, int challengeLevel) {}

    // The screen flow.
    virtual void CheckScrollOff(Widget* widget, WidgetScroll dir, bool remove) = 0;
    virtual void ShowMainMenu() = 0;
    // The play field: a new board, reset unless a saved game resumes (continued).
    virtual void ShowBoard(bool unused, bool reset, bool third, bool continued) = 0;
    virtual void ShowStoryScreen(bool flag1, bool flag2) = 0;
    // The progress page closing to closeTo; a second call returns the page already shown.
    virtual Widget* ShowProgressScreen(int closeTo) = 0;
    virtual void EndProgressScreen() = 0;
    virtual void ShowHelpScreen(bool fromBoard, bool variant) = 0;
    virtual void EndHelpScreen() = 0;
    virtual void ShowAdventureScreen(bool flag) = 0;
    virtual void ShowTrophyRoom(int destination) = 0;
    virtual void DoToMenu() = 0;
    virtual void ShowReplay(bool fromBrowser) = 0;
    virtual void ShowLevelScreen(bool afterGame, bool fromMainMenu, bool challenge) = 0;
    // The main menu's way to the level picker: it comes once its thumbnails are read.
    virtual void OpenLevelScreenFromMenu() = 0;
    virtual void ShowTrophyScreen(bool fromMainMenu) = 0;
    virtual void ShowMoreGamesScreen() = 0;
    virtual void ShowUpdateAvailibleScreen() = 0;
    virtual void ShowGameCenterLogin(bool force) = 0;
    virtual bool IsGameCenterAvailable() const = 0;
    virtual void ShowGameSelectDialog(int type) = 0;
    virtual void FinishGameSelectDialog() = 0;

    // Starting games.
    // Starts the adventure of edition mode 1 or 8 chosen in the edition chooser.
    virtual void StartGame(int mode) = 0;
    virtual void StartAdventureGame(GameMode mode) = 0;
    virtual void SetLevelPack(int pack) = 0;
    // The saved-game check of a mode about to start: true when the saved game was taken up.
    virtual bool CheckSaveGame(bool askWhenStarted, bool continueAtOnce) = 0;
    virtual bool RestoreGame() = 0;

    // Replays.
    virtual void DoReplayFileDialog(bool unused) = 0;
    virtual void ViewReplaysWithTip() = 0;

    // The maker of the dialogs that run over the board, for every board the application makes.
    virtual OverBoardDialogMaker& GetOverBoardDialogMaker() = 0;
    // The id of the character of that name in the character table, compared without case; -1
    // when there is none (or no table).
    virtual int GetCharacterIdByName(const std::wstring& name) = 0;

    // Dialogs whose answers come back to the application.
    virtual void DoOptionsDialog() = 0;
    virtual void FinishOptionsDialog(bool commit, bool slide) = 0;
    virtual void DoUserDialog() = 0;
    virtual void FinishUserDialog(bool ok) = 0;
    virtual void DoCreateUserDialog() = 0;
    virtual void DoRenameUserDialog(const std::string& name) = 0;
    virtual void DoConfirmDeleteUserDialog(const std::string& name) = 0;
    virtual void DoConfirmRestartAdventureDialog() = 0;

    // Achievements and the rate prompt.
    virtual void SyncGameCenterAchievements() = 0;
    virtual bool IsGameCenterAchievementsLoaded() const = 0;
    virtual void ShowRateView() = 0;
};

} // namespace Veze
