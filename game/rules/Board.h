// The play field: the widget that is the game while a level is played. It owns the board
// objects and every per-level manager, loads levels, and runs the whole game once per update
// tick in a fixed order: the computer opponent and the rules, then effects, sounds, floating
// texts and the interface, then the objects, the launcher and the collision manager, the ball
// pass and the rules' handling of the contacts. That order is what makes a shot repeat exactly
// from the same start: nothing in a tick depends on the wall clock.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/ButtonListener.h"
#include "game/board/BoardObjectHost.h"
#include "game/data/GameMode.h"
#include "game/kit/AppBoard.h"
#include "game/kit/BoardView.h"
#include "game/kit/TypingCheck.h"
#include "game/rules/OverBoardDialogs.h"
#include "game/rules/SavedGameHeader.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class AIMgr;
class Ball;
class BoardDialogs;
class ButtonWidget;
class CharacterMgr;
class CollisionMgr;
class GameManagers;
class GameMusic;
class GameStarts;
class LevelProgress;
class PageResources;
class PlayerQuestions;
class Replays;
class ScreenFlow;
class VezeApp;
struct GamePosition;
class Buffer;
class DataSync;
class DataWriter;
class EffectMgr;
class Emitter;
class FloatingTextMgr;
class Gun;
class Image;
class InterfaceMgr;
class LogicMgr;
class MarqueeWidget;
class PhysObj;
class PlayerInfo;
class SoundMgr;
class TrophyInfo;
struct _Touch;
class HighScoreEntry;

// The bundle path of the level file of a level name; empty (read as a missing file) for a name
// that would leave the levels folder.
std::string GetLevelPath(const std::string& name);
// The bundle path of the background picture of a level file's level, or of the picture a
// challenge names instead; empty for a level without one (a file name starting with "_").
std::string GetLevelBackgroundPicture(const std::string& levelPath,
                                      const std::string& picture = std::string());

// The last character picked for each player slot, kept for the program's life so that a random
// pick avoids repeating it.
extern int gLastCharacter[2];
// The skill level the computer plays at for a skill setting of the options.
int MapSkillSetting(int setting);
// The detectors of the board's nine typed words, in their table order.
std::vector<TypingCheck> MakeTypingChecks();

// The parts of the application the board reaches, one role each; the board keeps them as its own
// members.
struct BoardRoles
{
    VezeApp& mApp;
    GamePosition& mPosition;
    GameManagers& mManagers;
    LevelProgress& mProgress;
    GameMusic& mMusic;
    PlayerQuestions& mQuestions;
    PageResources& mResources;
    Replays& mReplays;
    GameStarts& mStarts;
    ScreenFlow& mFlow;

    // Every role of APP, an application that is all of them.
    template <class App> static BoardRoles Of(App& app)
    {
        return {app, app.Position(), app, app, app, app, app, app, app, app};
    }
};

// The fine-aim dial: its rectangle and touch state.
struct DialObj
{
    TRect<int> mRect;
    int mLastY = 0;
    int mSpin = 0;
    int mAngle = 0;
    bool mHeld = false;

    // Lets go of the dial: no finger on it and nothing left to coast on.
    void Release()
    {
        mLastY = -1;
        mSpin = 0;
        mHeld = false;
    }
};

class Board : public AppBoard,
              public ButtonListener,
              public BoardObjectHost,
              public BoardView,
              public StageDialogBoard,
              public OptionsDialogBoard,
              public SlotMachineBoard,
              public ReplayBarBoard,
              public BoardRoles
{
public:
    using ObjectList = std::list<SmartPtr<PhysObj>>;

    // ROLES, those of the application the board plays for; its game starts make the dialogs
    // over the board.
    explicit Board(const BoardRoles& roles);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Widget.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    // The Zen shot's yin-yang over BALL, turning with the update counter.
    void DrawZenSign(Graphics* g, const Ball& ball);
    // Sets the guide hint from where the guide ends, seen through the pushed zoom.
    void FindGuideHint();
    // The screen frame while the interface is away for a zoom.
    void DrawZoomFrame(Graphics* g);
    // Buttons: 0 options, 1 replay, 2 fire.
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    // What the board objects ask of the board.
    void AddObj(PhysObj* obj) override;
    void RemoveObj(PhysObj* obj) override;
    int GetUpdateCnt() const override { return mUpdateCnt; }
    bool IsReplaying() const override;
    SoundInstance* GetSoundInstance(int soundId) override;
    void AddFadeSound(SoundInstance* sound) override;
    void AddSound(int soundId, int minInterval) override;
    void AddBubble(float x, float y, int delay) override;
    CollisionMgr* GetCollisionMgr() override { return mCollisionMgr; }
    TRect<int> GetPlayRect() const override { return mPlayRect; }
    int GetLogicState() const override;
    int GetLogicStateTimer() const override;
    int GetReloadCounter() const override;
    bool IsZenBallReady() const override;
    bool IsLightningBallActive() const override;
    LightningOrb* GetLightningOrb() const override;
    AppServices* GetAppServices() const override;
    // What the effects ask of the board (BoardEffectHost.cpp).
    EffectMgr* GetEffectMgr() const override { return mEffectMgr; }
    std::vector<PhysObj*> GetObjects() const override;
    void SetShakeTicks(int ticks) override { mShakeTicks = ticks; }
    int GetNumBalls() const override { return static_cast<int>(mBalls.size()); }
    bool GetBallPos(int index, float& x, float& y) const override;
    bool AreGoalPegsGone() const override;
    PhysObj* GetBallAt(int index) const override;
    Image* GetBackgroundImage() const override { return mBackgroundImage; }
    bool IsBackgroundShown() const override { return mShowBackground; }
    int GetScreenTop() const override { return mY; }
    void GetBoardSize(float& w, float& h) const override;
    bool IsSlowMoSkipTick() const override { return mSlowMoSkipTick; }
    void GetMagnificationCentre(float& x, float& y) const override;
    // The effects' and objects' view of the magnification (the replay bar's is the int one below).
    float GetMagnification() const override { return mZoom; }
    bool IsMagnificationEnabled() const override { return mZoomEnabled; }
    void ShowSmallRibbon(bool aced) override;
    Effect* AddPairedClearedRibbon() override;

    // What the application asks of the board.
    bool NeedSaveGame() override;
    void SaveGame() override;
    bool IsPlayingReplayFile() override { return mReplayMode; }
    void ReleaseSpeedUp() override { mFastForward = false; }
    bool IsReplayBarVisible() override;
    void PositionReplayDialog() override;
    std::vector<Ball*> GetFreeBalls() override;
    Ball* GetHeldBall() override;
    void ResetLevel() override { Reset(); }
    // The level's track; at the results (a board restored at them) the menu's stays.
    void StartMusic() override;
    void ClearLevelName() override { mLevelName.clear(); }
    void PlayReplayFile() override;
    void PlayReplayFromList() override;
    int LoadedStage() override;
    void DropSavedGame() override { mSaveEnabled = false; }
    void LeaveSavedGame() override;
    void TakeSavedGame(const std::string& name) override { mSavedGameName = name; }
    void RestartChallenge() override;
    // The Continue after a lost life: the next reset plays this level again.
    void RetryChallengeLevel() { mKeepChallengeLevel = true; }
    void OfferReplayButton() override { mReplayButtonState = 1; }
    void UseCharacterColors() override;

    // What the shared drawing helpers read of the board on the screen.
    TRect<int> GetOffsetRect() override { return TRect<int>(mX, mY, mWidth, mHeight); }
    bool IsFastForwardArmed() override { return mFastForward; }
    bool IsFireButtonDown() override;
    TPoint<int> GetLastTouch() override;

    // The frame of play.
    void Clear(bool full);
    void UpdateMgrs();
    void UpdateObjects(bool notLast);
    void Pause(bool on) override;
    bool IsPaused() const { return mPauseCount > 0; }
    // The application has a dialog open.
    bool AppDialogOpen() const;
    bool EditingLevel() const { return false; }
    void SetPadLayout(bool padLayout) override;
    void NotifyRemoving() override;
    // The application has let the board go: it slides off to be deleted, or has been taken down.
    // A board let go starts nothing.
    bool IsLetGo();
    void SyncColorblind() override {}

    // Slow motion: on or off at a speed in thousandths of full speed.
    void SetSlowMo(bool on, int speed);
    void UpdateSlowMo();
    // The finale's look-ahead: whether the ball strikes the deciding zid (or a deciding power
    // zid) within the next 4 steps, simulated on a ball of its own.
    bool CheckForFever(Ball* ball);
    // Whether a SpaceBlast at the power zid would reach every goal zid left.
    bool CheckExploderForFever(PhysObj* zid);
    // Whether the look-ahead runs in this step: the finale may still begin and the deciding zid
    // is near.
    bool IsFeverCheckArmed() const;

    // The zoom: the double-tap zoom while aiming, its per-tick update, the drawing transform
    // (true when pushed) and dropping it at once.
    void BeginGorvelZoom();
    void EndGorvelZoom();
    void UpdateZoom();
    bool DoZoom(Graphics* g);
    void ClearZoom();
    void ShowScorePods(bool shown);

    // Levels.
    bool LoadLevel(const std::string& path);
    bool LoadLevel2(const std::string& path);
    bool LoadLevelBase(const std::string& path, ObjectList& objects, bool isBase);
    // Reads the objects of a level file's bytes; a damaged file throws DataReaderException (a
    // version too new with the text of APP's language).
    static void ReadLevelFile(const AppServices* app, const uint8_t* data, size_t size, ObjectList& objects);
    // No float of a board record (a saved game's, a replay's sync point with its click block) or of
    // a level file is larger in size: the board's places are some hundreds of units, and values
    // within it are squared and summed, and stepped by tick after tick, without reaching
    // infinity. The reader refuses any other float, NaN and the infinities among them.
    static constexpr float kMaxRecordFloat = 1e9f;
    // Throws DataReaderException when an object read so far in SYNC's pass, nested ones included,
    // stands at a place that is no finite number: a level file's, a saved game's and a replay's.
    static void CheckReadPlaces(const DataSync& sync);
    // Drops the counted links between the objects so that objects in a cycle are freed too.
    static void BreakObjectLinks(ObjectList& objects);
    void SetupLevel();
    void Reset();
    void Reload();
    void CreateLayers();
    void CheckForBackground();
    void SetShowBackground(bool show);
    void PlayMusic() override;
    void RefreshEmitters();
    // Plays a named hidden level, in quick play and duels only.
    void LoadEasterEggLevel(const std::string& name, int index);
    void MakeThumbnail() {}
    void DrawShadow(Graphics*) {}
    // The glows of a held speed-up or replay corner and the hint that the zoomed guide ends off the
    // view (mGuideHintShown); drawn over everything while aiming or in the finale.
    void DrawHeldCorners(Graphics* g);
    // The level name: the level path without folder and extension.
    std::string GetLevelName() const;
    // The level's ace score from the stage catalogue, -1 when the level is not there: the top of
    // the made-up high scores of a level without a file.
    int GetLevelAceScore() const;

    // The object list.
    void AddObj(PhysObj* obj, ObjectList::iterator before);
    ObjectList::iterator FindObj(PhysObj* obj, bool next);
    std::list<SmartPtr<Ball>>::iterator FindBall(Ball* ball);
    void KillAllBalls();
    PhysObj* GetBucket();
    void BeginShot();
    void EndShot();
    void RestartScorePods();

    // The end of the level: the bookkeeping the rules hand over to, and the challenge test.
    void DoLevelDone();
    bool IsCurTrophyBeaten(bool atLevelEnd);
    void SubmitTotalStats() override;
    void ShowEndLevelDialog();
    // Chooses the end-level mode (ChooseEndLevelMode: a challenge's life is used up there) and
    // counts a lost or won challenge (RecordChallengeVerdict).
    void CalcEndLevelDialog();
    void ChooseEndLevelMode();
    void RecordChallengeVerdict();
    void InitEndLevelDialog(int mode, bool scroll);
    void SubmitHighScore();
    void UpdateTwoPlayerStats();
    void RecordTrophyResult(bool won);
    bool VerifyStyleShotsCompleted();
    void CheckTrophyAccomplishments();
    void CheckClearAccomplishment();
    void CheckAcedAccomplishment();

    // Input: touches, the wheel, typed characters and keys (BoardInput.cpp).
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;
    void MouseWheel(int amount) override;
    void KeyChar(wchar_t c) override;
    void KeyDown(KeyCode key) override;
    void ActivateTypingCheck(int index);

    // The mode's options of a level start and the level-start dialogs (BoardModeOptions.cpp,
    // BoardDialogs.cpp).
    void SyncModeOptions();
    // Puts back the replay flag of a replay board after the level's set-up (BoardLevel.cpp).
    void KeepReplayFlag();
    void SyncCharacterOptions(bool redraw);
    // The character that the player in SLOT takes on an adventure board of STAGE for PLAYER;
    // kRandomCharacter when one is drawn as the board starts.
    static int AdventureCharacter(const PlayerInfo& player, int slot, int stage);
    static constexpr int kRandomCharacter = 11;
    // The character that the player takes as a board of MODE starts, before any choice over the
    // board: the adventure's at STAGE, a challenge level's own (TROPHY's level CHALLENGELEVEL) or
    // the one the player chose; kRandomCharacter when one is drawn.
    static int FirstCharacter(const PlayerInfo& player, GameMode mode, int stage, const TrophyInfo* trophy,
                              int challengeLevel);
    // The character of the next adventure board of edition PACK (0 or 1), at the player's place in
    // it.
    static int EditionCharacter(const PlayerInfo& player, int pack);
    void DoCharacterDialog(bool scroll);
    void DoStageDialog(bool scroll);
    // Opens the lucky-spin wheel over the board for BALL and the power zid ZID.
    void DoSlotMachineDialog(Ball* ball, PhysObj* zid);

    // Saved games: the board record (the whole play field), the saved-game file of the current
    // player and mode, and the small queries around saving.
    // Writes at the serializer's version when the caller set one (an older layout), else at the
    // current version; reading sets the serializer's version to the record's.
    void SyncState(DataSync& sync);
    // Writes the saved-game file; false (logged) when nothing could be written, the old save kept.
    bool WriteSavedGame();
    // The game on the board is worth keeping in its saved game (NeedSaveGame without ending a
    // replay).
    bool HasGameToKeep() const;
    // The saved game this board wrote or was restored from follows its game as an attempt ends
    // (the level done) or a new one begins (a reset): rewritten when the game has something to
    // keep (the results of a challenge that goes on, or the fresh attempt), erased otherwise, so
    // that no attempt that is over comes back. At a level's end (levelEnd) a challenge that goes
    // on is written even when the board held no file.
    void SettleSavedGame(bool levelEnd);
    // Restores the board from the bytes of a saved-game file; false when they cannot be read.
    bool LoadGame(const Buffer& buffer) override;
    bool HasShot() const override;
    bool Cheated() const { return false; }
    int64_t GameID() const;
    void CheckIncTip();

    // Replays: the sync point of each shot's start and the live game kept while one plays.
    // A new sync point of the present board (board record and pointer table); the caller owns it.
    DataWriter* GetSyncPoint();
    // Restores the board from a sync point, with its click block when WITHCLICKS.
    bool SetSyncPoint(DataWriter* point, bool withClicks);
    void GetReplayPoint();
    void ShowReplay(int index);
    void EndReplay();
    // Ends the instant replay that plays, if one does: the rules hold the live game again, not
    // the replayed shot's start. A replay file's board is left as it is.
    void EndInstantReplay();
    // The gravity and the launch speed of the level in play: the normal ones, changed by the
    // challenge in play where it changes them. The rules' record holds neither.
    void ApplyChallengePhysics();
    void ShowReplayDialog();
    void CheckShowReplayTip() {}
    void DeleteReplays(bool keepLive);
    // Replay files "userdata/replays/Replay%d.gvr": written from the newest shot and read into
    // the sync-point list.
    bool SaveReplayFile(int number, const std::wstring& description) override;
    bool LoadReplayFile(const std::string& path) override;

    // Drawing helpers: the screen rectangle of the play area, and the new shake offsets.
    TRect<int> GetScreenPlayRect() const;
    bool IsGuideDrawnEarly() const;
    void PickShakeOffsets();
    // The application shows the duel rules or tip dialog, or the stage dialog.
    bool IsLevelStartDialogOpen() const;
    void DrawBehindDialog(Graphics* board, Graphics* widget, bool character);

    GameMode mGameMode = GAMEMODE_NONE;
    bool mAdventureAdvanced = false;
    bool mUseCharacterColor = false;
    int mStartDelayTicks = 0;
    SmartPtr<Gun> mGun;
    bool mShowBackground = true;
    bool mSlowMo = false;
    bool mSlowMoSkipTick = false;
    bool mSlowMoEnding = false;
    bool mNoBaseLevel = false;
    // The board exists to play replay files (the replay mode).
    bool mReplayMode = false;
    // The replay was handed to the application at start, not chosen from the replay list.
    bool mPlayingReplayFile = false;
    // The interface takes the loaded level's stage at the next update.
    bool mStageNumPending = false;
    bool mLevelWasCleared = false;
    bool mLevelWasAced = false;
    int mSlowMoHoldTicks = 0;
    int mSlowMoAccum = 0;
    int mSlowMoSpeed = 250;
    int mSlowMoTargetSpeed = 0;
    int mSlowMoSpeedStep = 20;
    int mChallengeTriesLeft = 1;
    int mReplaysWatched = 0;
    int mZoomCount = 0;
    int mPlayerOnePoints = 0;
    int mReplaySkipTicks = 0;
    bool mHasBackground = false;
    bool mDialogUp = false;
    // NotifyRemoving has run: the board's dialogs went, and it is leaving.
    bool mLetGo = false;
    int mLevelAttempts = 0;
    int mChallengeLevel = 0;
    float mZoom = 0;
    float mZoomX = 0;
    float mZoomY = 0;
    int mZoomHoldTicks = 0;
    int mZoomUiTicks = 0;
    int mShakeTicks = 0;
    int mShakeX = 0;
    int mShakeY = 0;
    bool mFeverZoom = false;
    bool mZoomEnabled = true;
    bool mSpeedUpShots = false;
    bool mTotalStatsSubmitted = false;
    bool mSaveEnabled = true;
    // The saved game this board wrote or was restored from; empty when none.
    std::string mSavedGameName;
    bool mRestoreInputPending = false;
    bool mTipPending = false;
    bool mEasterEggLevel = false;
    // The next reset plays the challenge level of this attempt again, a drawn one too (the
    // Continue after a lost life); a reset that moves the run on or restarts it draws anew.
    bool mKeepChallengeLevel = false;
    TrophyInfo* mTrophy = nullptr; // not owned
    bool mFireEnabled = false;
    bool mCharacterChosen = false;
    AIMgr* mAIMgr = nullptr;
    CharacterMgr* mCharacterMgr = nullptr; // not owned
    CollisionMgr* mCollisionMgr = nullptr;
    EffectMgr* mEffectMgr = nullptr;
    FloatingTextMgr* mFloatingTextMgr = nullptr;
    InterfaceMgr* mInterfaceMgr = nullptr;
    LogicMgr* mLogicMgr = nullptr;
    SoundMgr* mSoundMgr = nullptr;
    ButtonWidget* mOptionsButton = nullptr;
    int mReplayButtonState = 0;
    ButtonWidget* mFireButton = nullptr;
    DialObj* mDialObj = nullptr;
    Image* mBackgroundImage = nullptr; // not owned: the image cache keeps it
    std::deque<DataWriter*> mSyncPoints;
    ObjectList mObjects;
    std::list<SmartPtr<Ball>> mBalls;
    TRect<int> mPlayRect{75, 40, 650, 560};
    int mPauseCount = 0;
    int mPauseDim = 0;
    int mResumeUpdateCnt = 0;
    int mFrameCount = 0;
    bool mZoomSlow = false;
    bool mZoomedIn = false;
    bool mZoomTipShown = false;
    // A double-tap zoom that no update has seen yet: its interface has not begun to move away, so
    // the overlay must not take the still interface for one that has come back.
    bool mZoomAwaitsUpdate = false;
    // Whether the guide, while the board draws zoomed, ends off the top, the left or the right of
    // the board, and that end's x in pixels, where the hint points. Worked out by each overlay
    // pass.
    bool mGuideHintShown = false;
    float mGuideHintX = 0;
    bool mFastForward = false;
    bool mReplayHeld = false;
    // The fire button's visibility while a check hides the offered controls.
    bool mFireShownBeforeHiding = true;
    bool mCanReplay = false;
    TRect<int> mFastForwardRect;
    TRect<int> mReplayRect;
    bool mMarqueeResetPending = true;
    std::string mLevelName;
    std::vector<PhysObj*> mBackgroundLayer;
    std::vector<PhysObj*> mMainLayer;
    std::vector<PhysObj*> mForegroundLayer;
    std::vector<PhysObj*> mForeground2Layer;
    std::vector<PhysObj*> mZidLayer;
    std::vector<SmartPtr<Emitter>> mEmitters;

    // The end-level mode chosen when the level ended (0 adventure won, 1 other modes, 2 lost,
    // 6 challenge won; the results dialog shows it), and whether the results were put on the
    // screen for this level's end.
    int mEndLevelMode = 1;
    bool mEndLevelDialogShown = false;
    // The sub-steps the last Update ran (fast forward runs several per tick).
    int mLastSubSteps = 0;
    // The next entries of the walks over the objects and the balls in progress: removing an
    // object (a ball takes its hat along) steps a walk past the entry it erases, so that the
    // walk never lands on an erased entry whatever the objects do while they update.
    ObjectList::iterator mObjectWalk = mObjects.end();
    std::list<SmartPtr<Ball>>::iterator mBallWalk = mBalls.end();
    // The typed-word detectors and where the double tap zoomed.
    std::vector<TypingCheck> mTypingChecks = MakeTypingChecks();
    int mZoomTouchX = 0;
    int mZoomTouchY = 0;

    // The generator of the shake offsets: its own sequence, so that shaking never disturbs the
    // game's random numbers (a replay must draw the same numbers as the live shot).
    unsigned mShakeSeed = 1;
    // The texts of the left and right score pods (child widgets; the interface composes them).
    MarqueeWidget* mLeftMarquee = nullptr;
    MarqueeWidget* mRightMarquee = nullptr;

    // The live game kept aside while a shot of it is replayed (owned), or null.
    DataWriter* mLiveSyncPoint = nullptr;
    // Set while that live game is read back: a level's results it holds are the ones still on
    // the board, which stand as they stood.
    bool mReadingLiveGame = false;
    // The dialogs over the board, each made by the constructor (by the application's maker) and
    // owned for the board's life: the replay bar, the results of a level and the lucky-spin wheel.
    OverBoardReplayBar* mReplayDialog = nullptr;
    OverBoardResults* mEndLevelDialog = nullptr;
    OverBoardWheel* mSlotMachineDialog = nullptr;

    // What the lucky-spin wheel asks of the board.
    bool IsBoardPaused() override { return IsPaused(); }
    int GetPauseDim() override { return mPauseDim; }
    bool IsSpeedUp() override { return mFastForward; }
    void AddSoundPitch(int soundId, float pitch, int minRepeatFrames) override;
    int GetSlotMachinePowerup() override;
    void DoSlotMachineResult(int result, Ball* ball) override;
    void FinishSlotMachine(Ball* ball, PhysObj* hitObj) override;
    // Takes the wheel off the screen (when it is on) and resumes the music.
    void RemoveSlotMachineDialog() override;
    bool IsSlotMachineDialogShown() const;

    // What the replay bar asks of the board.
    int GetReplayCount() override { return static_cast<int>(mSyncPoints.size()); }
    bool IsStartupReplay() override { return mPlayingReplayFile; }
    int GetMagnification() override { return static_cast<int>(mZoom); }
    bool IsPointerOverBoard() override { return mIsOver; }
    bool IsFeverOn() override;
    TRect<int> PlayAreaOnScreen() override;
    std::vector<TPoint<int>> PowerZidsOnScreen() override;
    void HideInterface(bool hidden) override;
    std::vector<OfferedControl> OfferedControls() override;
    void HideOfferedControls(bool hidden) override;
    std::vector<TRect<int>> BoxedTextsOnScreen() override;
    // The last shot can be replayed from the replay corner now.
    bool CanReplayShot();
    void ShowReplay(int index, bool) override { ShowReplay(index); }
    void StopInstantReplay() override;
    void ShowReplayBrowser() override;

    // The results dialog: placed over the board, and shown (in the widget tree and visible).
    void ResizeEndLevelDialog();
    bool IsEndLevelDialogShowing() const;
    // Forwards a name typed for a new high score to the results.
    void FinishHighScoreEntryDialog(const std::string& name) override;

    // What the stage and options dialogs ask of the board.
    int GetBoardX() override { return mX; }
    void SetStageDialogOpen(bool open) override { mDialogUp = open; }
    void SetCharacterOverlayTicks(int ticks) override { mCharOverlayTicks = ticks; }
    void DoCharMove(int x, int y) override;
    Widget* GetFocusWidget() override { return this; }
    int GetBoardGameMode() override { return mGameMode; }
    bool IsLevelWon() override { return mAdventureAdvanced; }
    bool IsEndLevelDialogShown() override { return mEndLevelDialogShown; }
    int GetEndLevelMode() override { return mEndLevelMode; }
    bool IsLevelDoneAndBeaten() override;
    // What a scripted run's computer play asks of the board.
    bool PlayComputerTurn() override;
    Widget* LostLevelOnwardButton() override;
    bool AwaitsPlayerAim() override;
    int GoalPegsLeft() override;
    int BallsLeft() override;
    int BallsLeftToShoot() override;
    bool LevelDone() override;
    // Ticks during which the moving character is drawn over the stage dialog as it leaves.
    int mCharOverlayTicks = 0;

private:
    struct StepHooks;

    static void ForgetLastBoard();

    PlayerInfo* CurPlayer() const;
    int ChallengeLevelCount() const;
    void AdvanceAdventure(PlayerInfo& player);
    void SubmitChallengeBest(const TrophyInfo& trophy);
    void SyncScreensaverOptions();
    void SyncChallengeOptions();
    int PickRandomCharacter(int slot, int range, int pack);
    BoardDialogs* Dialogs();

    std::unique_ptr<BoardDialogs> mDialogs;
    // Reading the board record: the object list put back onto the board, and the end.
    void AddLoadedObjects(ObjectList& objects);
    void FinishLoadedState();
    // Puts back the live game kept while a replay runs.
    void RestoreLiveGame();
    void RenumberObjects();
    // The test build's check, after a level or a saved game is loaded, of the sort numbers.
    void CheckSortIds() const;
    // The dialogs over the board in the widget tree: adding, removing, the wheel's record.
    void AddToWidgetTree(Widget* widget);
    static void RemoveFromWidgetTree(Widget* widget);
    void SyncSlotMachineDialog(DataSync& sync, bool shown);
    bool IsReplayBarInTree() const;
    // Takes the results off the board: a slide off when they show, at once otherwise.
    void TakeDownEndLevelDialog();
};

} // namespace Veze
