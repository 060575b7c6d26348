// The rules of one board: whose turn it is, scores, balls, the pegs of the level and their
// state, the shot in flight and the end of the level. A state machine over LogicState: the board
// calls Update once per sub-step, which feeds recorded presses back in, moves the launcher,
// counts the timers and runs the handler of the current state.
//
// Randomness inside a shot comes from mShotRand1 and mShotRand2, drawn with Rand() when the shot
// begins, so that a replayed shot makes the same choices; level set-up draws from Rand() directly.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/VezeVector.h"
#include "game/data/GameStats.h"
#include "game/data/PowerupType.h"
#include "game/data/StyleShot.h"
#include "game/effects/LightningOrb.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Veze
{

class AIBall;
class AppServices;
class Ball;
class Hole;
class Board;
class DataSync;
class Effect;
class FloatingText;
class Graphics;
class PhysObj;
class Poly;
class SoundInstance;
class ZidInfo;
enum KeyCode : int;
enum ZidType : int;

enum LogicState : int
{
    LOGIC_NONE = 0,
    LOGIC_AIMING = 1,
    LOGIC_SHOT = 2,
    LOGIC_POSTSHOT = 3,
    LOGIC_TOTALMISS = 4,
    LOGIC_LEVELDONE = 5,
    LOGIC_NEXTTURN = 6,
    LOGIC_SHOTEXTENDER = 7,
    LOGIC_INITLEVEL = 8,
    LOGIC_CHARACTERDIALOG = 9,
    LOGIC_ZENSHOT = 10,
};

enum EEndRewardType : int
{
    ENDREWARD_CHALLENGE = 0,
    ENDREWARD_ACED = 1,
    ENDREWARD_CLEARED = 2,
    ENDREWARD_ACED_CLEARED = 3,
};

// The goal pegs a level draws from its zids as it loads, unless a challenge asks for another count.
inline constexpr int kGoalPegsPerLevel = 25;

// The level, from 0 in the first stage of an edition, from which a player who has passed no stage
// of that edition yet meets the power pegs and the score peg; the first edition's, then the
// second's.
inline constexpr int kPowerPegsFirstLevel[2] = {2, 1};
inline constexpr int kScorePegFirstLevel[2] = {3, 2};

// The shot scores that each earn a free ball (in a duel, a Mega Shot), lowest first; the free-ball
// plate's rows show them in this order.
inline constexpr int kExtraBallThresholds[3] = {25000, 75000, 125000};

// The score multiplier's steps as the goal pegs run out, lowest first: with at most mGoalsLeft
// unlit goal pegs (and at least one) a hit scores mMult times; the fever meter's bars name them
// in this order.
struct ScoreMultStep
{
    int mGoalsLeft;
    int mMult;
};
inline constexpr ScoreMultStep kScoreMultSteps[4] = {{15, 2}, {10, 3}, {6, 5}, {3, 10}};

// A peg's points before the score multiplier MULT, by its type: a blue peg's 10, a goal peg ten
// times as much, the score peg fifty times (as much as a goal peg once MULT reaches 100). The
// help's page on pegs states the ratios.
int ZidBasePoints(ZidType type, int mult);

// The share of the shooter's score a shot that lit no goal peg costs in a duel, in percent, where
// a challenge names no rate of its own.
inline constexpr int kMissedGoalPenaltyPercent = 25;

// The points each ball left over pays once the level is cleared, outside a duel and in one.
inline constexpr int kLeftoverBallBonus = 10000;
inline constexpr int kDuelLeftoverBallBonus = 5000;

// The green pegs a level shows at once, outside a duel and in one (a duel makes its second when
// the first is lit).
inline constexpr int kGreenPegsAtOnce = 2;
inline constexpr int kDuelGreenPegsAtOnce = 1;

// The counts some style shots ask for: catches in a row of the free-ball bucket (Mad Skillz, and
// Crazy Mad Skillz at every multiple), pegs slid along (Extreme Slide), flipper touches in a shot
// (Flipper Maniac) and pegs one chain of lightning lights (Shock It to Me).
inline constexpr int kMadSkillzCatches = 5;
inline constexpr int kCrazyMadSkillzCatches = 10;
inline constexpr int kExtremeSlidePegs = 12;
inline constexpr int kFlipperManiacTouches = 4;
inline constexpr int kShockItToMePegs = 12;

// Tick limits of the kill-ball timer of a shot.
constexpr int KILLBALL_TIME1 = 1500;
constexpr int KILLBALL_TIME2 = 1000;
constexpr int KILLBALL_TIME3 = 500;

// The angle of one dial unit when no adaptive step applies, in degrees.
float GetBaseMouseWheelMove();
// Shuffles the pegs in place with 1000 random swaps.
void ShufflePegs(std::vector<PhysObj*>& pegs);
// A power's notice of the turns it lasts: the power's name, then "Next Turn", "Next N Turns" or
// "N Turns" in the language of APP's texts; empty for no turns. The name is an argument, never
// part of the format.
std::string MakeNextTurnString(const AppServices* app, const std::string& name, int turns, bool next);
// Whether a stored or typed power number names one of the powers.
bool IsValidPowerupType(int type);
// Whether OBJECT must leave the flippers' corners LEFT and RIGHT: by its flipper flags (1 always,
// 2 never), else by its centre.
bool CheckFlipperOverlap(PhysObj* object, Poly* left, Poly* right);

class LogicMgr : public LightningOrbOwner
{
public:
    struct ZidHitInfo
    {
        int mTick;
        int mType;
        float mX;
        float mY;
    };
    struct ClickInfo
    {
        int mTick = 0;
        bool mRelease = false;
        bool mAlternate = false;
    };
    // Replayed by frame, and within a frame by ball id as unsigned numbers.
    struct BallPosInfo
    {
        int mFrame;
        int mBallId;
        float mX;
        float mY;
        // Set while the record list is being saved.
        bool mWritten = false;
        bool operator<(const BallPosInfo& other) const;
    };
    // Pegs ordered by creation number, so that walks over the sets (and the random picks made
    // from them) come out the same on every run.
    struct PegLess
    {
        bool operator()(const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b) const;
    };
    using PegSet = std::set<SmartPtr<PhysObj>, PegLess>;

    explicit LogicMgr(Board* board);
    ~LogicMgr() override;
    LogicMgr(const LogicMgr&) = delete;
    LogicMgr& operator=(const LogicMgr&) = delete;

    // Core.
    void Clear(bool full, bool keepPegs);
    void SetState(LogicState state);
    void Update();

    // Turns and shots.
    void BeginTurn(bool nextPlayer);
    void BeginTurn2();
    void UpdatePreShot();
    void BeginShot(bool recordSyncPoint);
    void UpdateShot();
    bool UpdateShotBalls();
    void CheckBallStop();
    void FinishShot();
    bool IsShotScorePenalty() const;
    void UpdatePostShot();
    void UpdateTotalMiss();
    void UpdatePostPostShot();
    void UpdateShotExtender();
    void UpdateLevelDone();
    void UpdateReplayDone();
    bool GetTotalMissIsFreeBall() const;
    void KillSlowMoSound();
    void KillSighSound();

    // Scoring.
    void IncScore(int delta, bool settle);
    void IncShotScore(int points);
    void IncNumBalls(int count, int delay, bool bottom);
    bool ClearedLevel(bool respectNoForceWin);
    int CalcScoreMult(int goalPegsLeft) const;
    static int CalcMusicIntensity(int goalPegsLeft);
    // Awards a style shot whose texts appear at (x, y): the challenge's requirements, the
    // counts, the points, the title and the score line. The object is not used.
    void DoStyleShot(StyleShot shot, float x, float y, PhysObj* obj);
    // The same 10 units above the ball's centre.
    void DoStyleShot(Ball* ball, StyleShot shot);
    // The shot's style-points line at (x, y), hidden until the shot cycle starts it.
    void AddStyleScoreText(int x, int y);

    // Level set-up.
    void InitLevel(bool resetPlayers, bool pickFirstPlayer, bool restored);
    void MakeGoalPegs();
    void MakeScoreZid();
    void MakePowerupZid();
    FloatingText* AddStandardText(const std::string& text, float x, float y, int fontId);
    void AvoidSides(FloatingText* text);
    // The level start: the pegs appear one per tick, the mode's level-start dialog is waited
    // for, then the first turn begins (LogicLevelStart.cpp).
    void BeginInitLevel();
    void UpdateInitLevel();
    void CheckDoCharacterDialog();
    void UpdateCharacterDialog();
    void FinishInitLevel();
    void FinishInitLevelText();
    void ReInitLevel();
    void SetCharacters(int character0, int character1);

    // Contacts and zid hits.
    void CheckCollisions();
    void ZidHit(Ball* ball, PhysObj* zid, bool simulated);
    void CheckZidHitSkillShot(Ball* ball, PhysObj* zid);
    void RemoveHitPegs();
    // The contact sink of the wrap-around search: counts each unlit zid touched once.
    static void NotifySpookyCollision(PhysObj* a, PhysObj* b);

    // Aiming and input.
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseDown(int x, int y, int clickCount, bool fromReplay, bool fromRules);
    bool MouseUp(int x, int y, int clickCount, bool fromRules);
    bool MouseWheel(float amount);
    // Keys are the board's: the rules take none.
    bool KeyChar(wchar_t c);
    bool KeyDown(KeyCode key);
    bool WantTapsAnywhere() const;
    void SpeedTransition();
    void CalcGunAngle(bool apply);
    void SetGunAngle(float radians);
    void UpdateGun();

    // End of level.
    void DoLevelDone();
    bool BeatLevel() const;
    int GetGoalPegsLeft() const;
    PhysObj* GetRemainingGoalZid() const;
    void RecordStats();
    Effect* AddEndReward(EEndRewardType type, bool immediate);
    int GetUniqueStyleShots() const;
    int GetAdventureLevelReplayBonus() const;

    // The finale: its slow motion before the last goal zid, the sigh of a missed one, its start,
    // its banner, the ball trails and the score display after the shot.
    void DoFeverSlow();
    void DoFeverMissed();
    void DoFever();
    void AddExtremeFeverEffect(int n);
    void AddFeverSparks(Ball* ball, bool zen);
    bool UpdateFeverScoreText();
    void AddFeverScoreText();
    bool UpdateBallBonus(bool start);

    // Holes, the free-ball bucket and its companions, and the wrap-around of a spooky ball.
    void HoleHit(Hole* hole, Ball* ball);
    void FreeBallHit(Hole* hole, Ball* ball);
    void DoWrapAround(Ball* ball);
    void UpdateWrapAroundBall();
    void ActivateFreeBall(bool on);
    void ActivateFreeBallCover(bool on);
    void UpdateFreeBallRadius();

    // Drawing layers of the rules.
    void DrawBack(Graphics* g);
    void Draw(Graphics* g);
    // The lightning rod over the bucket.
    void DrawFore(Graphics* g);

    // What the lightning rod asks of its owner.
    bool HasBoard() const override { return mBoard != nullptr; }
    bool IsSlowMoSkipTick() const override;
    Hole* GetBucket() const override;
    bool IsLightningBallActive() const override;
    bool IsFeverStarted() const override { return mFever; }
    EffectMgr* GetEffectMgr() const override;

    // The services of the board's application (its texts); null without a board.
    AppServices* GetAppServices() const;

    // Turn texts, tips and the corner display (LogicTurnText.cpp).
    void DoBeginTurnText();
    void DoBeginTurnTip(int tip);
    void CalcCornerDisplay();
    // The rules' record inside the board record; reading restores the manager in place.
    void SyncState(DataSync& sync);
    // One zid hit of the rules record: long tick, long type, float x, float y.
    static void SyncZidHit(DataSync& sync, ZidHitInfo& hit);
    // One press or release of a click block: long tick, bit release, bit alternate, end bits.
    static void SyncClick(DataSync& sync, ClickInfo& click);
    // The click block of a replay sync point: the shot's presses, lucky-spin results and ball
    // tracks. Reading replaces the click and track lists.
    void SyncClickTimes(DataSync& sync);
    // Appends the present click block to the newest sync point of the board.
    void WriteClickTimes();

    // The characters' powers (LogicPowerup.cpp): the switching at each turn start, the start of a
    // power by a lit power zid or the lucky spin, the powers that act at once, the hat.
    void ActivatePowerups();
    void ActivatePowerup(PowerupType type, bool on);
    void SetWearHat(bool on);
    void DoPowerup(Ball* ball, PhysObj* zid, PowerupType type, bool fromSpin);
    void DoMultiball(Ball* ball, PhysObj* zid);
    void DoExploder(Ball* ball, PhysObj* zid);
    void DoTimeBomb();
    void DoFeverTron(Ball* ball, PhysObj* zid);
    void DoPelko(bool force);
    // The depth of the space blasts running now (0 when none).
    static int ExploderDepth();

    // The flippers (LogicFlippers.cpp).
    void ClearFlipperSpace();
    void FlipperClick(bool up);
    void CheckDoFlippers();

    // Chain lightning (LogicLightning.cpp): the chain sent by the first zid an electrified ball
    // lights, and the pegs a chain from ZID would reach with their strengths for the board's hint.
    void DoChainLightning(Ball* ball, PhysObj* zid);
    void getLightningHintPegs(PhysObj& zid, std::vector<PhysObj*>& pegsOut, std::vector<float>& strengthsOut);

    // The lucky spin (LogicSlotMachine.cpp).
    void DoSlotMachine(Ball* ball, PhysObj* zid);
    void SetSlotMachineResult(int result);
    int GetSlotMachineResult() const;
    void DoSlotMachineResult(int result, Ball* ball);
    // The result the wheel's RESULT is booked as: 0 the random power, 1 the magic hat, 2 the score
    // tripler; the extra ball (3) is booked as the magic hat.
    static int BookedSlotMachineResult(int result) { return result == 3 ? 1 : result; }
    void FinishSlotMachine(Ball* ball, PhysObj* zid);
    PowerupType GetSlotMachinePowerup() const;

    // The Zen shot and the hidden helper (LogicZenShot.cpp): the Zen state's tick, a helper
    // search started or advanced, and the decision to help a struggling player unseen.
    void UpdateZenShot();
    bool DoHelperShot(bool stealth);
    bool CheckDoStealthHelperShot();
    // What a finished Zen search reports, from the candidate at the player's aim and the best, in
    // the language of APP's texts.
    static std::string ZenResultText(const AppServices* app, const AIBall* unchanged, const AIBall* best,
                                     bool clearAllPegs);

    bool IsComputerTurn() const { return mComputer[mCurPlayer]; }
    int CurPowerCount(PowerupType type) const { return mPowerCount[type][mCurPlayer]; }

    LogicState mState = LOGIC_NONE;
    int mStateTicks = 0;
    int mRemovePegsTimer = 0;
    int mRemovePegsPending = 0;
    int mRemovePegsStep = 0;
    bool mGoalHitThisShot = false;
    bool mFreeBallThisShot = false;
    bool mExtraBallThisShot = false;
    // The two flags above as the last shot ended, kept by the turn start for its tip.
    bool mTipFreeBall = false;
    bool mTipExtraBall = false;
    bool mTotalMiss = false;
    bool mPowerZidHit = false;
    bool mFireHeld = false;
    bool mAimChanged = false;
    bool mFlipperTipPending = false;
    bool mDuelRulesShown = false;
    int mPowerPegsToMake = 0;
    int mCharacterDialogDelay = 0;
    int mShotRand1 = 0;
    int mShotRand2 = 0;
    int mTurnTextId = 0;
    int mShotTicks = 0;
    int mShotTotalTextId = 0;
    int mStyleTextId = 0;
    int mFreeBallTextId = 0;
    int mShotFlipperTouches = 0;
    int mShotGoalHits = 0;
    int mShotPowerHits = 0;
    bool mWearHat = false;
    bool mZenShotPending = false;
    int mTriplerCharges[2] = {};
    int mHatCharges[2] = {};
    bool mTriplerPending = false;
    bool mHatThisTurn = false;
    int mZenResultTick = -1;
    bool mZenSearching = false;
    int mLastStyleShotTick = 0;
    float mWheelStep = 0.1f;
    int mSkillLevel[2] = {};
    std::string mCornerText;
    int mAimX = 400;
    int mAimY = 300;
    float mOtherPlayerAngle = 0;
    int mFireTouchX = 0;
    int mFireTouchY = 0;
    bool mCollisionThisShot = false;
    bool mTapHint = false;
    bool mTapMiss = false;
    SoundInstance* mSlowMoSound = nullptr;
    SoundInstance* mSighSound = nullptr;
    std::vector<ZidHitInfo> mZidHits;
    std::list<ClickInfo> mClicks;
    std::vector<BallPosInfo> mBallPositions;
    float mAimAngle = 0;
    float mZenAngle = 0;
    int mWheelHoldOff = 0;
    bool mFiring = false;
    bool mFireRequest = false;
    bool mStealthHelperShot = false;
    int mCockTicks = 0;
    bool mReplayRunning = false;
    bool mFever = false;
    bool mForceBallStop = false;
    bool mShotExtenderPending = false;
    bool mFeverCheckArmed = false;
    bool mFeverSlowMo = false;
    bool mClearAllPegs = false;
    int mStyleShotsRequired[NUM_STYLESHOTS] = {};
    std::vector<int> mStyleShotCounts;
    bool mLevelCleared = false;
    bool mEndRewardShowing = false;
    bool mPelkoShown = false;
    bool mFlipperSpaceCleared = false;
    bool mIntroSkipped = false;
    bool mPowerZidLitThisLevel = false;
    Board* mBoard; // not owned
    // The lightning rod on the bucket: reset with the level, updated every tick, drawn in the
    // fore layer.
    std::unique_ptr<LightningOrb> mLightningOrb;
    int mShotScore = 0;
    int mShotZidScore = 0;
    int mShotStyleScore = 0;
    int mLevelStyleScore = 0;
    int mScoreMult = 0;
    int mMusicIntensity = 0;
    int mZidTextId = 0;
    int mPegsGone = 0;
    bool mDuel = false;
    int mCurPlayer = 0;
    int mShotPegsHit = 0;
    int mNumGoalPegs = 0;
    int mBucketTargetRadius = 0;
    int mGunLoadState = 0;
    int mAIFlipperTick = 0;
    int mAIFlipperRelease = 0;
    int mAIClickTick = 0;
    int mNudgeTicks = 0;
    int mSlotResult1 = -1;
    int mSlotResult2 = -1;
    int mTriplerTicks = 0;
    int mMaxStageAtStart = 0;
    int mAdventurePlays = 0;
    int mBonusDisplayed = 0;
    int mBonusTextTicks = 0;
    int mFeverStartTick = 0;
    SmartPtr<PhysObj> mScoreZid;
    int mScore[2] = {};
    int mBallsLeft[2] = {};
    int mCharacter[2] = {};
    std::string mPlayerName[2];
    PowerupType mPowerType[2] = {POWERUP_GUIDE, POWERUP_GUIDE};
    int mCheatPowerType[2] = {};
    int mPowerCount[NUM_POWERUPS][2] = {};
    bool mComputer[2] = {};
    GameStats mStats[2];
    int mCatchStreak = 0;
    int mDuelBucketBonuses = 0;
    int mScoreAtLevelStart[2] = {};
    VezeVector2 mLastRemovedZidPos;
    VezeVector2 mShotEndTextPos;
    std::list<SmartPtr<PhysObj>> mPegs;
    std::list<SmartPtr<PhysObj>> mHitPegs;
    PegSet mGoalPegs;
    PegSet mOtherPegs;
    LevelStats mLevelStats;
    SmartPtr<PhysObj> mLightningTarget;
    bool mTurnTipPending = false;

    // The starting player of the last duel level and how often in a row it started; kept for
    // the program's life so that duel levels alternate their starting player.
    static int mLastCurPlayer;
    static int mLastCurPlayerCount;
    // The wrap-around search's count of unlit pegs touched, and the pegs already counted.
    static int mSpookyCollisions;
    static std::list<ZidInfo*> mSpookyIgnoreList;
    // Where the last style shot's texts went and how many followed it at that spot; kept for the
    // program's life so that style texts in quick succession stack instead of overlapping.
    static float mLastStyleX;
    static float mLastStyleY;
    static int mStyleRepeatCount;
    // The statics kept for the program's life (the last duel's starter, the last style shot)
    // back to their start values: a game started again in the same process plays as the first.
    static void ForgetEarlierGames();

private:
    void DoDuelRulesDialog();
    int ChooseTurnTip();
    void RunStateHandler();
    void ReplayRecordedClicks();
    void SettleShotPenalty(FloatingText* t1, FloatingText* t2);
    void FlyScoreTexts(FloatingText* t1, FloatingText* t2, FloatingText* t3);
    void AddShotScoreTexts();
    void ScoreZidHit(Ball* ball, PhysObj* zid, bool simulated);
    void CheckOrangeAttack(Ball* ball);
    void PlayZidHitSound();
    void AddZidPointsText(PhysObj* zid, int points);
    void AddBallTrail(Ball* ball);
    void FireLoadedBall();
    void DismissEndReward();
    void RecordClick(bool release, int clickCount, bool fromRules);
};

} // namespace Veze
