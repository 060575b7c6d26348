// The platform shell's centre: receives the host's life-cycle events, builds the root view
// controller and the GL view, starts the application on a start-up thread through the entry
// functions, drives the 30-frames-per-second loop and the rotation animation, turns the host's
// touches into the application's, and owns the shared text field, the photo picker and the movie
// player (the host's file chooser and movie player).
#pragma once

#include "framework/graphics/Color.h"
#include "framework/platform/EAGLView.h"
#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/MoviePlayback.h"
#include "framework/util/KeyInterpolator.h"
#include "framework/util/Touch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{

class GameViewController;
class GLDispatch;
class Host;
struct HostEvent;

// The application's entry functions: AppMain creates, initialises and starts the application
// object (on the start-up thread, with the main GL context current); AppExit shuts it down and
// deletes it.
struct AppEntryPoints
{
    void (*mAppMain)() = nullptr;
    void (*mAppExit)() = nullptr;
};

// The one shared text field: what the platform's native field would hold. Text entry from the
// host's keyboard edits it while it is shown.
struct SharedTextField
{
    std::u32string mText;
    ViewRect mFrame;
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    // The field's rotation in radians.
    float mAngle = 0.0f;
    std::string mFontName = "Arial";
    float mFontSize = 24.0f;
    Color mTextColor;
    Color mBackgroundColor;
    int mClearButtonMode = 1;
    int mKeyboardType = 6;
    int mAutocorrectionType = 1;
    int mAutoCapitalizationType = 0;
    int mBorderStyle = 0;
    int mReturnKeyType = 0;
    bool mEnablesReturnKeyAutomatically = false;
    bool mShown = false;
    bool mFirstResponder = false;
};

// A platform touch as the host reports it: one per finger while it is down.
struct TouchObject
{
    long mFinger = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    float mPreviousX = 0.0f;
    float mPreviousY = 0.0f;
    int mTapCount = 0;
    double mTimestamp = 0.0;
    int mPhase = TOUCH_PHASE_BEGAN;
};

struct TouchEvent
{
    double mTimestamp = 0.0;
    // 1 is a shake.
    int mSubtype = 0;
};

// The shell's movie player: the host's playback of one movie.
struct MoviePlayer
{
    std::string mContentURL;
    bool mFullscreen = false;
    // Null when the host has no player: the preload then reports an error.
    std::unique_ptr<MoviePlayback> mPlayback;
    // Which player made a report: one that has been let go since is not heard.
    int mId = 0;
    // Up full screen: Escape or a click dismisses it.
    bool mShown = false;
};

class AppController
{
public:
    AppController(Host& host, AppEntryPoints entry);
    ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    static AppController* sharedAppController();
    // The main screen in points: the portrait display of the host.
    static ViewRect mainScreenBounds();

    // Runs the application until it quits, or for maxFrames frames when that is not 0; the
    // result is the process's exit status.
    int Run(int maxFrames = 0);
    // One pass of the loop: events, calls queued for the main thread, and a frame when one is
    // due. False once the application has been told to terminate.
    bool RunOnce();
    // Blocks until a call has been queued for the main thread (the start-up thread's activation),
    // or, given a time, at most that many seconds of real time.
    void WaitForMainThreadCall();
    void WaitForMainThreadCall(double seconds);
    // Waits for the start-up thread to end.
    void JoinStartupThread();
    void DispatchEvent(const HostEvent& event);

    // Life cycle (Part of the host's events).
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate();
    // The end asked for by the host (its Terminate event): the focus loss and the background
    // the application has not been told yet, then the termination.
    void applicationWillQuit();
    void applicationDidReceiveMemoryWarning();
    void loadGame();
    GameView* eaglView() const { return mView; }
    void reportAppOpenToAdMob(void* object) {}

    // Frame driver and rotation.
    void startAnimating();
    void stopAnimating();
    void renderGLScene();
    void rotateOrientationFrom(int from, int to);
    void deviceOrientationChanged(int orientation);
    void beginDeviceOrientationNotification() {}
    void endDeviceOrientationNotification() {}
    void accelerometerDidAccelerate(double timestamp, double x, double y, double z);
    void showSubview() {}
    bool prefersStatusBarHidden() const { return true; }
    // The interface orientation the status bar shows: the one the controller last rotated to.
    int statusBarOrientation() const;

    // Touches and motion.
    void touchesBegan(const std::vector<TouchObject*>& touches, const TouchEvent& event);
    void touchesMoved(const std::vector<TouchObject*>& touches, const TouchEvent& event);
    void touchesEnded(const std::vector<TouchObject*>& touches, const TouchEvent& event);
    void touchesCancelled(const std::vector<TouchObject*>& touches, const TouchEvent& event);
    void motionBegan(const TouchEvent& event);
    void motionEnded(const TouchEvent& event);
    void motionCancelled(const TouchEvent& event);

    // Shared text field and keyboard.
    SharedTextField* sharedUITextField() { return mTextField.get(); }
    void showTextField();
    void hideTextField();
    bool textFieldShouldChangeCharacters(int location, int length, const std::u32string& replacement);
    void textFieldDidEndEditing();
    bool textFieldShouldReturn();
    bool textFieldShouldClear();
    void keyboardWillShow(const BridgeRect& rect);
    void keyboardDidShow(const BridgeRect& rect);
    void keyboardWillHide(const BridgeRect& rect);
    void keyboardDidHide(const BridgeRect& rect);

    // Photo picker and movie player.
    void* sharedUIImagePickerController();
    void showImagePicker();
    void hideImagePicker();
    void imagePickerControllerDidFinishPickingImage(void* image, void* editingInfo);
    void imagePickerControllerDidCancel();
    MoviePlayer* newMoviePlayer(const std::string& contentURL);
    void showMoviePlayer();
    void moviePreloadDidFinish(bool error);
    void moviePlayBackDidFinish(bool fromNotification);
    void movieScalingModeDidChange();

    Host& host() { return mHost; }
    // Runs the call on the main thread's next pass, without waiting.
    void performOnMainThread(std::function<void()> call);

    bool mWindow = false;
    GameView* mView = nullptr;
    std::unique_ptr<GameViewController> mViewController;
    // The next time the frame timer fires (the host has no display link).
    double mTimer = 0.0;
    bool mIsAnimating = false;
    bool mDisplayLinkSupported = false;
    std::unique_ptr<SharedTextField> mTextField;
    bool mImagePickerController = false;
    // Between showImagePicker and hideImagePicker.
    bool mImagePickerShown = false;
    // The host shows the launch picture, from the launch until the first activation after
    // loading.
    bool mLoader = false;
    std::unique_ptr<MoviePlayer> mMoviePlayer;
    // The players made so far, which numbers each.
    int mMoviePlayers = 0;
    bool mIsRotating = false;
    bool mRotatedHalfWay = false;
    std::unique_ptr<KeyInterpolator<float>> mRotationInterpolator;
    int32_t mNewOrientation = 0;
    uint32_t mStartRotTick = 0;
    bool mStopAnimatingAfterRotation = false;
    double mAllowInputTimestamp = 0.0;
    std::atomic<bool> mAppFinishedLoading{false};
    bool mAppBackgroundLoading = false;

    // The interface orientation the image picker was shown in.
    int mOldOrientation = 0;
    // Frames drawn since launch.
    int mFrameCount = 0;
    // False while a headless scripted run draws only the frames it takes pictures of: the frames
    // still move the game on, but are neither drawn nor shown.
    bool mDrawFrames = true;
    // Called on the main thread after each frame has been drawn and shown, with the view's
    // context current and its framebuffer still holding the frame: scripted runs feed their
    // input and take their pictures here.
    std::function<void()> mFrameDone;
    // Where the wall time of the last frame's pass went, in seconds (read by mFrameDone): the
    // host's events, the queued main-thread calls and due timers (of the frame's pass and of the
    // passes since the last frame), the update, the drawing, and the present.
    struct PassTimes
    {
        double mInput = 0.0;
        double mUpdate = 0.0;
        double mDraw = 0.0;
        double mPresent = 0.0;
    };
    PassTimes mPassTimes;

private:
    // Shows the bundle's launch picture in the window.
    void showLaunchPicture();
    // The wall time of the passes since the last frame that drew none: the next frame's input.
    double mPassesSinceFrame = 0.0;

    void refreshInputGate();
    void rotationStep();
    void dispatchTouch(const HostEvent& event);
    void dispatchText(const HostEvent& event);
    void dispatchKey(const HostEvent& event);
    void dispatchWheel(const HostEvent& event);
    void dispatchOrientation(int orientation);
    void passTouches(const std::vector<TouchObject*>& touches, const TouchEvent& event,
                     void (*bridge)(_Touch*));
    void tapSetTouchFromUITouch(_Touch* record, TouchObject* touch, const TouchEvent& event) const;

    Host& mHost;
    AppEntryPoints mEntry;
    std::unique_ptr<GLDispatch> mDispatch;
    GLDispatch* mPreviousDispatch = nullptr;
    std::thread mStartupThread;
    std::mutex mQueueLock;
    // What the host's picture chooser answers to, which may outlive this shell.
    struct PickerLink
    {
        std::mutex mLock;
        AppController* mShell = nullptr;
    };
    std::shared_ptr<PickerLink> mPickerLink;
    std::condition_variable mQueueChanged;
    std::vector<std::function<void()>> mMainThreadCalls;
    // The calls of the pass that runs them (main thread only).
    std::vector<std::function<void()>> mRunningCalls;
    std::map<long, TouchObject> mTouches;
    // What the application has been told of the life cycle since loading finished: it has the
    // focus (became active, not resigned since), it is in the background.
    bool mAppActive = false;
    bool mInBackground = false;
    bool mTerminated = false;
    // The terminate notification goes out once, whether or not loading had finished.
    bool mTerminatePosted = false;
    bool mQuit = false;
};

// The one shell, from its construction to its destruction.
extern AppController* gAppController;

// The shell's shared text field.
SharedTextField* GetSharedTextField();

} // namespace Veze
