// The application object as the game's pages, dialogs and rules see it: the game position (mode,
// stage, level, the current player), the managers and screens it owns, the duel tallies, its
// music and resource groups, and the steps of the screen flow and the player dialogs. The
// application object implements it. The folders below the application never hold this whole view:
// each piece there is handed the few roles it uses (game/data), which this view joins.
#pragma once

#include "game/data/Achievements.h"
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/GameSettings.h"
#include "game/data/GameStarts.h"
#include "game/data/LevelProgress.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/Replays.h"
#include "game/data/ScreenFlow.h"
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

class GameHost : public VezeApp,
                 public GamePosition,
                 public GameSettings,
                 public LevelProgress,
                 public GameMusic,
                 public PageResources,
                 public ScreenFlow,
                 public GameStarts,
                 public PlayerQuestions,
                 public Replays,
                 public Achievements,
                 public GameManagers
{
public:
    static constexpr int kNumFeverStars = 12;
    // The resource id of the first fever star image; the others follow it.
    static constexpr int kFirstFeverStarId = 217;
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
    // Dialog ids of the other answers that come back to the application.
    static constexpr int kDuelRulesDialogId = DialogId::kGameTip;
    static constexpr int kTipDialogId = DialogId::kTip;
    static constexpr int kHighScoreEntryDialogId = DialogId::kHighScoreEntry;
    static constexpr int kReplayLoadErrorDialogId = DialogId::kReplayLoadError;
    // The tip shown before the saved replays open.
    static constexpr int kReplaysTip = 9;

    // The edition in play (Edition.h).
    static inline int& mGameLevelPack = gGameLevelPack;

    // The music track in play (-1: none).
    int mCurMusicTrack = -1;
    int CurrentMusicTrack() const override { return mCurMusicTrack; }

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

    // The game position as one record, handed to the pieces that read or move it.
    GamePosition& Position() { return *this; }
    const GamePosition& Position() const { return *this; }
    // The settings of the run, handed out the same way.
    GameSettings& Settings() { return *this; }
};

} // namespace Veze
