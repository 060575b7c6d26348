// A scripted run of the program ("--script FILE", "--screenshot-dir DIR"): a script of timed input
// fed to the shell as the host's own events (so it takes the same way as the mouse and the
// keyboard), and pictures of the screens the run passes.
//
// The script, one step a line ("#" starts a comment); points are the game's landscape screen,
// 1024 x 768, whatever the window's size:
//     wait SECONDS            the run's clock moves on by SECONDS before the next step
//     until SCREEN [SECONDS]  waits until SCREEN is on top and at rest (at most SECONDS, 60 by
//                             default; the run fails after that); SCREEN is the top widget's
//                             class name, or several such names between "|" for any of them
//     tap X Y                 the left button pressed and released at (X, Y)
//     doubletap X Y           two taps at (X, Y) at once, the second counting two taps (a
//                             double click: on a board while aiming it zooms in, or back out)
//     tap green [N]           a tap on the middle of the N-th (1 by default) green zid of the
//                             board in play, shown and not yet lit, in the level's order of its
//                             zids: where a player sees it (a tap on the board aims the launcher
//                             there); the run fails when there is no such zid
//     press NAME              a tap on the middle of the top layer's pressable button named NAME
//                             (its caption with "_" for spaces, or "Class@id"; ScreenChecks.h);
//                             the run fails, naming the buttons there are, when there is none
//     drag X1 Y1 X2 Y2 [SECONDS]   pressed at the first point, moved to the second, released
//     key CODE [SECONDS]      a key (32 space, 37 to 40 left, up, right, down) held SECONDS (0.1)
//     type TEXT               text typed into the text field
//     return                  the return key of the text field
//     pick FILE | pick cancel the answer of the framework's photo picker (the headless host's
//                             picture chooser): the picture file FILE (the rest of the line), or
//                             a cancel; given to the picker up now, or to the next one to come
//     shot NAME               the frame as NAME.png in the screenshot folder
//     check NAME              the frame as NN-NAME.png (NN counting the run's checks) and, with
//                             a checker, the checks of the settled screen (ScreenChecks.h)
//     autoplay [SECONDS] [pegs N]   the computer opponent plays for the player on the board in
//                             play (a lost level's results answered by their own button, NO, as
//                             a player would: the level again, a challenge's Continue or its
//                             Retry Challenge; the characters kept as they are when the level
//                             begins with their choice) until the finale
//                             after the last goal peg begins; the run fails after SECONDS (600 by
//                             default), naming the screen on top. With "pegs N" it hands back as
//                             soon as N goal pegs or fewer are left and the next ball waits for
//                             the player's aim (the run fails when the finale comes first): a
//                             saved game then stands a shot or two before the level's end
//     playdown BALLS [SECONDS]    as autoplay, but ends as the board waits for a player's shot
//                             (not the computer opponent's) with at most BALLS balls left, as
//                             the board's ball counter shows them (a duel's two players
//                             together): a level played down to its last shots, to be saved and
//                             left; the run fails when the finale or the level's end comes first,
//                             or after SECONDS (600 by default)
//     fire BALLS [SECONDS]    the player's FIRE pressed at the launcher's aim, shot after shot,
//                             until BALLS balls (the loaded one counted) are left with the ball
//                             waiting for the aim, or until the level ends; the run fails after
//                             SECONDS (600 by default)
//     report LABEL            prints a line "report LABEL: resident KB (heap: KB in use, KB
//                             free), N frames, longest frame MS ms (frame N, SCREEN: input MS,
//                             update MS, draw MS, present MS), mean MS ms" on the output, about
//                             the frames since the last report (or since the loading ended), and
//                             starts counting afresh; a frame counts the script's own input that
//                             it handles, not the run's pictures
//                             (with DARADUVOV_FRAME_LOG=MS in the environment, each timed
//                             frame longer than MS ms is listed on the error output as it ends)
//     repeat COUNT ... end    the steps between, COUNT times
//     if SCREEN ... end       the steps between only when SCREEN (or one of several between "|")
//                             is on top as the step comes
//     quit                    the program ends as when the window is closed
// A run ends as with quit when its last step is done.
#pragma once

#include "framework/platform/host/Host.h"
#include "game/app/ScreenChecks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class AppController;
class Widget;

struct ScriptStep
{
    enum Kind
    {
        // A host event at the landscape point (mX, mY) for touches.
        Event,
        // A tap on the pressable button named mText.
        Press,
        // A tap on the mCount-th green zid of the board.
        TapGreen,
        Wait,
        Until,
        Shot,
        Check,
        Report,
        // The computer plays until the finale, or until mCount goal pegs are left when not negative.
        Autoplay,
        // The computer plays until a player is to shoot with at most mCount balls left.
        Playdown,
        // The player fires until mCount balls are left.
        Fire,
        Quit,
        // The photo picker's answer: the picture file mText, or a cancel when it is empty.
        Pick,
        // Back to the step after the matching Repeat (mTarget) until mCount runs are done.
        Repeat,
        // The steps up to the matching End (mTarget) run only when mText names the top screen.
        If,
        // Closes a Repeat or an If (mTarget).
        End,
    };
    Kind mKind = Wait;
    HostEvent mEvent;
    double mSeconds = 0.0;
    std::string mText;
    // Repeat: the runs; Autoplay, Playdown, Fire: where it ends (above).
    int mCount = 0;
    int mTarget = -1;
    int mLine = 0;
};

// Parses a script; false with "line N: ..." in *error when a line is not understood.
bool ParseRunScript(const std::string& text, std::vector<ScriptStep>* steps, std::string* error);

// What a run does with the steps that fell due.
struct ScriptAction
{
    enum Kind
    {
        SendEvent,
        // A tap on the button named mText.
        PressButton,
        // A tap on the mCount-th green zid of the board in play; mText names the line.
        TapGreen,
        TakeShot,
        // The numbered picture of a checked state, named mText.
        CheckScreen,
        PrintReport,
        // The computer plays the board until its finale (or until mCount goal pegs are left,
        // when not negative, or, with mBalls of 0 or more, until a player is to shoot with at
        // most mBalls balls left), at most mSeconds; mText names the line.
        Autoplay,
        // The player fires at the aim until mCount balls are left, at most mSeconds.
        Fire,
        QuitRun,
        // The photo picker answered with the file mText (a cancel when empty).
        AnswerPicker,
        // An awaited screen did not come; mText says which line and what was on top.
        Fail,
    };
    Kind mKind = SendEvent;
    HostEvent mEvent;
    std::string mText;
    double mSeconds = 0.0;
    int mCount = -1;
    int mBalls = -1;
};

// Steps through a script on the run's clock.
class ScriptPlayer
{
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps);

    // The actions due at time now (seconds) with SCREEN on top; the first call starts the clock.
    std::vector<ScriptAction> Advance(double now, const std::string& screen);
    // The run's end has been handed out (or there are no steps).
    bool Finished() const { return mNext >= mSteps.size() && (mEnded || mSteps.empty()); }
    bool Has(ScriptStep::Kind kind) const;

private:
    std::vector<ScriptStep> mSteps;
    std::vector<int> mRunsLeft;
    size_t mNext = 0;
    bool mStarted = false;
    // The run's end (a quit, a failure or the last step) has been handed out.
    bool mEnded = false;
    // When the step now waiting may go (Wait) or gives up (Until).
    double mDue = 0.0;
    bool mWaiting = false;
};

// Decides when a screen's picture is taken: once per visit, after the same screen has stayed on
// top for settleFrames frames in a row (its pages have slid in).
class ScreenSettle
{
public:
    explicit ScreenSettle(int settleFrames) : mSettleFrames(settleFrames) {}
    // True on the frame the picture of SCREEN is due.
    bool OnFrame(const std::string& screen);
    // The screen of the last frame has stayed on top for settleFrames frames or more.
    bool Settled() const { return !mScreen.empty() && mFrames >= mSettleFrames; }

private:
    int mSettleFrames;
    std::string mScreen;
    int mFrames = 0;
};

// The class name (without namespace) of the topmost visible widget that covers at least an eighth
// of the application's screen (a screen or a dialog);
// empty before the application exists.
std::string TopScreenName();
Widget* TopScreenWidget();
// A widget's class name without its namespace.
std::string WidgetClassName(const Widget& widget);
// That widget stands still: no slide moves it, and a dialog has come to rest. A screen still
// sliding in may not take its input yet (a name typed into the sliding name dialog is lost).
bool TopScreenAtRest();

// "DIR/NAME.png" from the frame the view has just drawn, in the landscape picture the player
// sees; false when it could not be written.
bool WriteFramePicture(AppController& shell, const std::string& path);
// The frame the view holds as landscape RGB rows from the top; empty when there is none.
std::vector<uint8_t> ReadFramePixels(AppController& shell, int* width, int* height);
// Draws the widget tree again into the view's frame, without presenting it or moving the clock.
void RedrawFrame(AppController& shell);

// Connects a script and a screenshot folder (either may be empty) to the shell's frames. With
// waitForLoading the run's clock stands still while the loading thread works (headless runs, where
// the clock would otherwise run far ahead of it), and its frames are drawn only for its pictures,
// unless the script times its frames with report steps (drawing a frame changes nothing the game
// keeps, and the headless run shows no frame otherwise). With a checker, the "check" steps check their
// screens, and a headless run mixes its sound frame by frame for it. The result tells the run's
// end: 0 while it goes on or when it ended well, 3 when an awaited screen did not come, 4 when
// the checks found faults that no allowance names.
class ScriptedRun
{
public:
    ScriptedRun(AppController& shell, std::vector<ScriptStep> steps, std::string shotDir, bool waitForLoading,
                std::unique_ptr<ScreenChecker> checker = nullptr);
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;
    // Disconnects from the shell.
    ~ScriptedRun();
    int Status() const { return mStatus; }
    // Null without one.
    const ScreenChecker* Checker() const { return mChecker.get(); }

private:
    // The numbered picture of a state and, with a checker, its checks.
    void CheckScreen(const std::string& name);
    // Draws the frame when the run does not draw its frames and has not drawn this one yet.
    void DrawFrameOnce();
    // Writes the frame as the picture PATH, drawing it first when the run does not draw its frames.
    void WritePicture(const std::string& path);
    // Taps the button; false (the run failed) when there is none of that name.
    bool Press(const std::string& name, const std::string& line);
    // Taps the middle of the button.
    void Tap(Widget& button);
    // Taps the board's green zid number COUNT (from 1); false (the run failed) when there is none.
    bool TapGreen(int count, const std::string& line);
    // The sound the run's clock has moved past, mixed for the checker.
    void MixSound(double now);
    void OnFrame();
    void Report(const std::string& label);
    // While the computer plays (or the player fires): false until its play has ended (or the
    // run has failed).
    bool Autoplay(double now);
    // Ends the run as when the window is closed, with STATUS.
    void End(int status);
    // Hands the game a host event from the hook, and counts its handling in the frame that
    // follows (or in a frame it draws at once).
    void SendInput(const HostEvent& event);
    // Window pixels of a landscape point.
    void ToWindow(float x, float y, float* wx, float* wy) const;

    AppController& mShell;
    ScriptPlayer mPlayer;
    bool mHasScript;
    std::string mShotDir;
    bool mWaitForLoading;
    bool mLoadingWaited = false;
    // The frame the run last drew for a picture, when the run does not draw its frames.
    int mDrawnFrame = -1;
    ScreenSettle mSettle{45};
    // An awaited screen counts once it has stood still on top for a few frames.
    ScreenSettle mAwaited{5};
    int mShots = 0;
    int mChecks = 0;
    // The pictures of each screen that settles; not with a script of checks.
    bool mPicturesOfScreens = true;
    std::string mLastCheck;
    std::unique_ptr<ScreenChecker> mChecker;
    double mMixedUntil = -1.0;
    std::vector<float> mMix;
    int mStatus = 0;
    // While the computer plays or the player fires: when it gives up (negative otherwise), the
    // script's line, which of the two, and the goal pegs (autoplay) or balls (fire) it stops at
    // (negative: the finale).
    double mAutoplayDue = -1.0;
    std::string mAutoplayLine;
    bool mFiring = false;
    int mAutoplayStop = -1;
    // A playdown's balls left at which the computer's play ends; -1 for the finale.
    int mAutoplayBalls = -1;
    // Frame times (wall clock between one frame's end and the next's, less the hook's own work)
    // since the last report.
    double mLastFrame = -1.0;
    // Wall time of the script's input sent after the last frame: the next frame's input.
    double mScriptInput = 0.0;
    // The hook runs: a frame that comes now was drawn by the input it sends.
    bool mInFrame = false;
    int mFrames = 0;
    double mLongestFrame = 0.0;
    int mLongestFrameNumber = 0;
    std::string mLongestFrameScreen;
    double mLongestFramePhases[4] = {};
    // The second and third longest frames since the last report, longer first.
    struct LongFrame
    {
        double mSeconds = 0.0;
        int mNumber = 0;
        std::string mScreen;
    };
    LongFrame mNextLongest[2];
    double mFrameTotal = 0.0;
    // Frames longer than this are listed on the error output with their screen and phases
    // (DARADUVOV_FRAME_LOG, in ms); negative: none.
    double mFrameLogSeconds = -1.0;
};

} // namespace Veze
