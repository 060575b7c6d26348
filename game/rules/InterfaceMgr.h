// The in-game interface around the play field: the ball tube with the balls left, the two thin
// shot-score meters beside it, the ball count or free-ball indicator, the fever meter with its 25
// lights and four multiplier lamps, the dial or replay controls that take the tube's window, the
// sliding covers over two buttons and over the tube, the score-pod texts and the skin frames of
// the current character. It owns no widgets: it keeps the animated state of these elements,
// advances it once per update tick (last of the board's managers), draws it in a back and a front
// layer and saves its state with the board's saved game.
//
// The shown scores and the shot meter only ever move towards the rules' values, by steps that
// depend on the distance left, so the player sees the numbers count.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/util/StringUtil.h"

#include <string>
#include <vector>

namespace Veze
{

class Board;
class DataSync;
class GameManagers;
class Graphics;
class Image;
class LogicMgr;
class VezeApp;
struct GamePosition;

class InterfaceMgr
{
public:
    // One ball of the tube: the top edge and the vertical speed, board units (larger is lower).
    struct BallInfo
    {
        float mY = 0;
        float mVelY = 0;
        void SyncState(DataSync& sync);
    };

    // The score-pod texts one composition gives; a pod whose flag is clear keeps its text.
    struct PodTexts
    {
        bool mSetLeft = false;
        bool mSetRight = false;
        VezeString mLeft;
        VezeString mRight;
        // False when the composition must be tried again next tick.
        bool mDone = true;
    };

    static constexpr int kMaxVisibleBalls = 25;
    // The most balls the spring under the stack holds down.
    static constexpr int kMaxSpringBalls = 15;
    static constexpr int kNumFeverLights = 25;
    static constexpr int kNumSkinImages = 7;

    explicit InterfaceMgr(Board* board);
    virtual ~InterfaceMgr();
    InterfaceMgr(const InterfaceMgr&) = delete;
    InterfaceMgr& operator=(const InterfaceMgr&) = delete;

    // The resource group of the interface skin that CHARACTER's boards wear.
    static std::string SkinGroup(int character);

    // Lifecycle and level set-up.
    void Clear();
    void InitLevel();
    void UpdateHighScore(bool unused);
    void SyncStageNum();
    void UpdateInterfaceColor();
    void SyncState(DataSync& sync);

    // Per tick.
    void Update();
    void UpdatePaused() {}

    // Events from the rules.
    void BeginShot();
    void EndShot();
    void DoShotMeterBlink() { mFreeBallTimer = 1; }
    void DoFeverBlink();
    void DoFeverMultBlink() { mFeverMultBlinkTimer = 1; }
    void DoFever();
    void AddScoreUpdateDelay(int ticks);
    void SettleDown();
    bool IsScoreAccurate() const;
    void CheckHighScoreSync();

    // The ball tube.
    int GetMaxVisibleBalls() const { return kMaxVisibleBalls; }
    int GetBallSpacing() const;
    int GetBallBottom() const;
    int GetTopBallY() const;
    int GetBallX() const;
    int GetNumVisibleBalls() const;
    // The balls in the tube.
    int GetNumBalls() const { return static_cast<int>(mBalls.size()); }
    void SetNumBalls(int n);
    void AddTopBalls(int n);
    void AddBottomBall(int delay);
    void LoadGun();
    void UpdateBalls();

    // The score pods.
    PodTexts ComposePodTexts() const;
    void UpdateMarquees();

    // Drawing.
    void DrawBack(Graphics* g);
    void DrawFront(Graphics* g);
    // The launcher's back plate of the skin in use; null before a skin is chosen.
    Image* GetShooterBackImage() const;
    // Where the replay and speed-up corners are pictured under their covers, in the board.
    TRect<int> ReplayButtonRect() const;
    TRect<int> SpeedUpButtonRect() const;
    // Whether a corner's face stands under its cover: only where a touch there reaches that
    // corner. Where the two corners lie over each other the replay corner takes the touch; a
    // left-handed board may have no replay corner at all.
    bool ReplayFaceShown() const;
    bool SpeedUpFaceShown() const;

    // The board's roles, not owned.
    VezeApp& mApp;
    GamePosition& mPosition;
    GameManagers& mManagers;
    Board* mBoard; // not owned
    int mFfwdCoverLevel = 10;
    int mShownCtrlMode = 0;
    int mCoverState = 0;
    int mCoverCounter = -1;
    int mFeverLitAtShot = -1;
    int mFeverBlinkTimer = 0;
    int mFeverChaseLight = -1;
    int mFeverChaseTimer = 0;
    int mFeverBlinkLevel = -1;
    int mFeverTimer = 0;
    int mShotMeterShown = 0;
    int mShotMeterTarget = 0;
    int mShotMeterPeak = 0;
    int mFreeBallTimer = 0;
    int mGunLoadTimer = 0;
    int mBallDropOffset = 0;
    int mPendingBottomBallDelay = 0;
    int mHighScore = 0;
    int mAdventureScore = 0;
    int mBallCountBlinkTimer = 0;
    std::string mHighScoreName;
    int mStageNum = 0;
    int mLevelNum = 0;
    int mShownScore[2] = {};
    int mScoreUpdateDelay = 0;
    std::string mPlayerMsg[2];
    int mPlayerMsgTimer[2] = {};
    int mScoreBlinkTimer[2] = {};
    int mSpringTarget = 0;
    int mSpringLevel = 0;
    int mReplayCoverLevel = 10;
    int mSkinStage = -1;
    int mFeverMultBlinkTimer = 0;
    int mFeverLightGlow[kNumFeverLights] = {};
    // Draws nothing (a check compares the board's frame without the interface).
    bool mHidden = false;
    // Draws both corner covers shut and the tube's window without the dial (a check compares the
    // frames).
    bool mCornersHidden = false;
    bool mBallsSettled = true;
    bool mFreeBallLit = false;
    bool mMarqueesDirty = true;
    std::string mSkinGroup;
    int mSkinImageIds[kNumSkinImages] = {-1, -1, -1, -1, -1, -1, -1};
    std::vector<BallInfo> mBalls;
    int mUpdateCount = 0;

private:
    // Board units to layout pixels (the display height over 600), truncated.
    static int Scale(double boardUnits);
    LogicMgr& Logic() const;
    // Goal pegs gone of the 25 the fever meter counts.
    int LitFeverLights() const;
    void UpdateScoreDisp();
    void UpdateShotMeter();
    void UpdateDial();
    void UpdateFeverChase();
    void UpdateCovers();
    void UpdateBallotron();
    void UpdateFeverGlow();
    void SettleBottomBall(int bottom, bool& falling);
    void SettleStack(int n, int spacing, bool falling);

    void DrawFeverLights(Graphics* g);
    void DrawFeverMultipliers(Graphics* g, int lit);
    void DrawFeverGlow(Graphics* g);
    void DrawShotMeter(Graphics* g);
    void DrawBalls(Graphics* g);
    void DrawDial(Graphics* g);
    void DrawReplayCtrls(Graphics* g);
    void DrawBallotronCover(Graphics* g);
    // False for a frame in which the indicator has faded out: the front layer ends there.
    bool DrawFreeBallIndicator(Graphics* g);
    void DrawBallCount(Graphics* g);
    void DrawScoreBlink(Graphics* g);
    void DrawOnePlayer(Graphics* g) { DrawScoreBlink(g); }
    void DrawStageMode(Graphics* g) { DrawScoreBlink(g); }
    void DrawTrophyMode(Graphics* g) { DrawScoreBlink(g); }
    void DrawTwoPlayer(Graphics* g);
    void DrawSkinImage(Graphics* g, int index, int x, int y);
    int SkinImageWidth(int index) const;

    // The shot meters' x positions, taken at the first drawing.
    int mShotMeterLeftX = -1;
    int mShotMeterRightX = -1;
};

} // namespace Veze
