// The shell's life cycle and start-up, frame driver and rotation, touch capture, shared text
// field, photo picker and movie player.
#include "framework/platform/AppController.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/ImageLib.h"
#include "framework/platform/DeviceServices.h"
#include "framework/platform/EditManager.h"
#include "framework/platform/GLContexts.h"
#include "framework/platform/GameViewController.h"
#include "framework/platform/NotificationCenter.h"
#include "framework/platform/PhotoPickerManager.h"
#include "framework/platform/RunLoop.h"
#include "framework/platform/host/GLESDispatch.h"
#include "framework/platform/host/Host.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/platform/host/PresentPass.h"
#include "framework/util/Log.h"
#include "framework/util/TickCount.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Veze
{

AppController* gAppController = nullptr;

namespace
{

// The key that dismisses a movie.
constexpr int kEscapeKey = 27;
// The frame timer's interval: 30 frames a second.
constexpr double kFrameInterval = 1.0 / 30.0;
// The longest wait for events while no frame is due, so that calls queued by other threads run.
constexpr double kIdleWait = 0.01;
// The main screen in points: the portrait display the framework lays out for.
constexpr float kScreenWidth = 768.0f;
constexpr float kScreenHeight = 1024.0f;

std::u32string DecodeUTF8(const std::string& text)
{
    std::u32string out;
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        // A stray or cut-off byte is skipped.
        if (extra < 0 || i + size_t(extra) >= text.size())
        {
            ++i;
            continue;
        }
        char32_t value = extra == 0 ? lead : lead & (0x7F >> (extra + 1));
        bool valid = true;
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        i += valid ? size_t(extra) + 1 : 1;
        if (valid)
            out.push_back(value);
    }
    return out;
}

} // namespace

AppController::AppController(Host& host, AppEntryPoints entry)
    : mHost(host), mEntry(entry), mPickerLink(std::make_shared<PickerLink>())
{
    mPickerLink->mShell = this;
}

AppController::~AppController()
{
    {
        std::lock_guard lock(mPickerLink->mLock);
        mPickerLink->mShell = nullptr;
    }
    // A movie still up is stopped before the shell goes: its reports name the shell.
    mMoviePlayer.reset();
    JoinStartupThread();
    if (gAppController == this)
    {
        gFreeContexts.purge();
        gFreeStagingContexts.purge();
        if (mView != nullptr)
            mView->setCurrentContext();
        mViewController.reset();
        mView = nullptr;
        // The host's preferences and sound device go with the shell.
        GetHostServices().mPreferences = nullptr;
        GetHostServices().mCreateAudioDevice = nullptr;
        mHost.MakeCurrent(nullptr);
        if (mDispatch)
            SetGLDispatch(mPreviousDispatch);
        GetHostServices().mThreadGLContext = ThreadGLContextHooks();
        RunLoop::Main().SetClock({});
        EditFieldBridge::SetShellField(nullptr);
        gAppController = nullptr;
    }
}

AppController* AppController::sharedAppController()
{
    return gAppController;
}

ViewRect AppController::mainScreenBounds()
{
    return ViewRect{0.0f, 0.0f, kScreenWidth, kScreenHeight};
}

SharedTextField* GetSharedTextField()
{
    return gAppController != nullptr ? gAppController->sharedUITextField() : nullptr;
}

// ---- Run loop ----

int AppController::Run(int maxFrames)
{
    applicationDidFinishLaunching();
    if (!mWindow)
    {
        Log(LogLevel::Error, "daraduvov", "no window could be opened");
        return 1;
    }
    while (!mQuit)
    {
        RunOnce();
        if (maxFrames > 0 && mFrameCount >= maxFrames)
            break;
        if (mAppBackgroundLoading && !mAppFinishedLoading)
        {
            // The start-up thread works and the main thread has nothing to do before its call
            // comes: a wait in real time, so that a headless run's virtual clock does not race
            // ahead (firing its timers over and over) while the main thread spins.
            WaitForMainThreadCall(kIdleWait);
            continue;
        }
        const double now = mHost.Uptime();
        double until = now + kIdleWait;
        if (mIsAnimating && mTimer < until)
            until = mTimer;
        mHost.WaitForEvent(until);
    }
    // The process ends: the start-up thread must have finished before the application goes.
    JoinStartupThread();
    if (!mTerminated)
        applicationWillTerminate();
    return 0;
}

namespace
{

double PassSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool AppController::RunOnce()
{
    const double start = PassSeconds();
    HostEvent event;
    while (!mQuit && mHost.PollEvent(&event))
        DispatchEvent(event);
    // The queue is swapped into a list kept between passes, so that a pass allocates nothing;
    // calls queued while these run wait for the next pass.
    {
        std::lock_guard lock(mQueueLock);
        mRunningCalls.swap(mMainThreadCalls);
    }
    for (auto& call : mRunningCalls)
        call();
    mRunningCalls.clear();
    RunLoop::Main().RunDue();
    const double now = mHost.Uptime();
    if (mIsAnimating && !mQuit && now >= mTimer)
    {
        // A repeating timer: a late frame is not made up for.
        mTimer += kFrameInterval;
        if (mTimer <= now)
            mTimer = now + kFrameInterval;
        mPassTimes.mInput = mPassesSinceFrame + (PassSeconds() - start);
        mPassesSinceFrame = 0.0;
        renderGLScene();
    }
    else
        mPassesSinceFrame += PassSeconds() - start;
    return !mQuit;
}

void AppController::performOnMainThread(std::function<void()> call)
{
    {
        std::lock_guard lock(mQueueLock);
        mMainThreadCalls.push_back(std::move(call));
    }
    mQueueChanged.notify_all();
}

void AppController::WaitForMainThreadCall()
{
    std::unique_lock lock(mQueueLock);
    mQueueChanged.wait(lock, [this] { return !mMainThreadCalls.empty(); });
}

void AppController::WaitForMainThreadCall(double seconds)
{
    std::unique_lock lock(mQueueLock);
    mQueueChanged.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return !mMainThreadCalls.empty(); });
}

void AppController::JoinStartupThread()
{
    if (mStartupThread.joinable())
        mStartupThread.join();
}

void AppController::DispatchEvent(const HostEvent& event)
{
    // The photo picker or a movie up holds the application's activity and input: the window's
    // focus going to the picker's own window and back tells the application nothing, and touches
    // and keys do not reach it. Escape or a click dismisses the movie.
    const bool movieShown = mMoviePlayer != nullptr && mMoviePlayer->mShown;
    if (movieShown || mImagePickerShown)
    {
        if (movieShown && ((event.mType == HostEvent::KeyDown && event.mKey == kEscapeKey) ||
                           event.mType == HostEvent::TouchBegan))
        {
            moviePlayBackDidFinish(true);
            return;
        }
        if (event.mType == HostEvent::BecameActive || event.mType == HostEvent::ResignedActive ||
            (event.mType >= HostEvent::TouchBegan && event.mType <= HostEvent::MouseWheel))
            return;
    }
    // Escape is the movie's key alone.
    if ((event.mType == HostEvent::KeyDown || event.mType == HostEvent::KeyUp) && event.mKey == kEscapeKey)
        return;
    switch (event.mType)
    {
    case HostEvent::BecameActive:
        applicationDidBecomeActive();
        break;
    case HostEvent::ResignedActive:
        applicationWillResignActive();
        break;
    case HostEvent::EnteredBackground:
        applicationDidEnterBackground();
        break;
    case HostEvent::EnteringForeground:
        applicationWillEnterForeground();
        break;
    case HostEvent::Terminate:
        applicationWillQuit();
        mQuit = true;
        break;
    case HostEvent::MemoryWarning:
        applicationDidReceiveMemoryWarning();
        break;
    case HostEvent::TouchBegan:
    case HostEvent::TouchMoved:
    case HostEvent::TouchEnded:
    case HostEvent::TouchCancelled:
        dispatchTouch(event);
        break;
    case HostEvent::TextInput:
    case HostEvent::TextErase:
    case HostEvent::TextReturn:
        dispatchText(event);
        break;
    case HostEvent::KeyDown:
    case HostEvent::KeyUp:
        dispatchKey(event);
        break;
    case HostEvent::MouseWheel:
        dispatchWheel(event);
        break;
    case HostEvent::Orientation:
        dispatchOrientation(event.mOrientation);
        break;
    case HostEvent::None:
        break;
    }
}

// ---- Life cycle ----

void AppController::applicationDidFinishLaunching()
{
    mAppFinishedLoading = false;
    mAppBackgroundLoading = false;
    mIsRotating = false;
    mIsAnimating = false;
    mTimer = 0.0;
    gAppController = this;
    EditFieldBridge::SetShellField(&EditManager::Bridge());
    // This host has no display link: the frame timer paces the loop.
    mDisplayLinkSupported = false;
    mWindow = mHost.OpenWindow("Daraduvov");
    mLoader = false;

    HostServices& services = GetHostServices();
    mHost.GetDisplaySize(&services.mDisplayWidth, &services.mDisplayHeight);
    services.mPreferences = mHost.GetPreferences();
    services.mCreateAudioDevice = [host = &mHost] { return host->CreateAudioDevice(); };
    services.mBundleDir = mHost.GetBundleDir();
    services.mLanguage = mHost.GetLanguage();
    services.mLocale = services.mLanguage;
    Host* host = &mHost;
    services.mOpenURL = [host](const std::string& url) { return host->OpenURL(url); };
    // The main run loop's timers follow the host's clock (virtual in headless runs).
    RunLoop::Main().SetClock([host] { return host->Uptime(); });
    if (mWindow)
        showLaunchPicture();
    NotificationCenter::Default().Post(kAppDidFinishLaunchingNotification);
}

void AppController::showLaunchPicture()
{
    // A missing or unreadable picture leaves the window empty until the first frame: the
    // start-up goes on whatever it finds.
    const std::unique_ptr<ImageLib::Image> picture(
        ImageLib::GetPNGImage(GetHostServices().mBundleDir + "Default-Portrait~ipad.png"));
    if (!picture || picture->mBits.empty())
        return;
    // The picture is drawn for landscape 3. The window shows it from its first moment, before
    // the start-up thread reads the orientation: in landscape 4 it is turned half a turn now,
    // and the window holds it in the orientation the game will start in.
    const int start = mHost.GetDisplayOrientation() == 4 ? 4 : 3;
    if (start == 4)
        std::reverse(picture->mBits.begin(), picture->mBits.end());
    mLoader = mHost.ShowLaunchPicture(picture->mBits.data(), picture->mWidth, picture->mHeight, start);
}

void AppController::applicationDidBecomeActive()
{
    // The start-up thread's activation can still be queued when a quit has already ended the
    // application.
    if (mTerminated)
        return;
    NotificationCenter::Default().Post(kAppDidBecomeActiveNotification);
    if (mAppFinishedLoading)
    {
        // The launch picture goes the first time; the frame drawn next takes its place.
        if (mLoader)
            mHost.ReleaseLaunchPicture();
        mLoader = false;
        mAppActive = true;
        // The start-up thread released the main context; from now on it is current here.
        if (mView != nullptr)
            mView->setCurrentContext();
        renderGLScene();
        VezeAppBridge_AppBecameActive();
        startAnimating();
        mStopAnimatingAfterRotation = false;
        AppLaunched();
        // Asked as the score service expects on every activation; the answer is not needed here.
        GameCenter_IsGameCenterAvailable();
    }
    else if (!mAppBackgroundLoading)
    {
        mAppBackgroundLoading = true;
        mStartupThread = std::thread([this] { loadGame(); });
    }
}

void AppController::applicationWillResignActive()
{
    NotificationCenter::Default().Post(kAppWillResignActiveNotification);
    if (!mAppFinishedLoading)
        return;
    mAppActive = false;
    VezeAppBridge_AppResignedActive();
    stopAnimating();
    renderGLScene();
}

void AppController::applicationDidEnterBackground()
{
    NotificationCenter::Default().Post(kAppDidEnterBackgroundNotification);
    if (!mAppFinishedLoading)
        return;
    mInBackground = true;
    VezeAppBridge_AppDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    NotificationCenter::Default().Post(kAppWillEnterForegroundNotification);
    mInBackground = false;
    if (!mAppFinishedLoading)
        return;
    VezeAppBridge_AppWillEnterForeground();
    // Counted here and again by the activation that follows: a return from the background
    // counts two launches, a return from a mere interruption one.
    AppLaunched();
}

void AppController::applicationWillQuit()
{
    // A quit from the window system (the window closed) comes without the focus loss and the
    // background that precede the end on a device: the application is told them first, so that
    // it leaves as it always does (the board saved, the place to return to written).
    if (mAppFinishedLoading && !mTerminated)
    {
        if (mAppActive)
            applicationWillResignActive();
        if (!mInBackground)
            applicationDidEnterBackground();
    }
    applicationWillTerminate();
}

void AppController::applicationWillTerminate()
{
    if (!mTerminatePosted)
    {
        mTerminatePosted = true;
        NotificationCenter::Default().Post(kAppWillTerminateNotification);
    }
    if (!mAppFinishedLoading || mTerminated)
        return;
    mTerminated = true;
    if (mView != nullptr)
        mView->setCurrentContext();
    if (mEntry.mAppExit != nullptr)
        mEntry.mAppExit();
    VezeAppBridge_Terminated();
    mRotationInterpolator.reset();
}

void AppController::applicationDidReceiveMemoryWarning()
{
    if (mAppFinishedLoading)
        VezeAppBridge_MemoryWarning();
}

void AppController::loadGame()
{
    // Steps 1 to 3: the start orientation from the display, 4 or else 3.
    const int statusBar = mHost.GetDisplayOrientation();
    const int start = statusBar == 4 ? 4 : 3;
    GetHostServices().mStartupOrientation = start;
    mHost.SetDisplayOrientation(start);
    void* pool = CreateAutoReleasePool();

    // Step 4: no interpolator yet, so this only records the orientation.
    mViewController = std::make_unique<GameViewController>(mHost);
    mViewController->willRotateToInterfaceOrientation(start, 10.0);

    // Step 5: the view, with its context current on this thread.
    mView = mViewController->view();
    if (mView->context() != nullptr)
    {
        mDispatch = CreateGLESDispatch(+[](const char* name) -> void*
                                       { return gAppController->host().GetGLProcAddress(name); });
        if (mDispatch)
            mPreviousDispatch = SetGLDispatch(mDispatch.get());
    }
    mView->setEventDelegate(this);

    // Steps 6 and 7.
    mRotationInterpolator = std::make_unique<KeyInterpolator<float>>();
    mTextField = std::make_unique<SharedTextField>();
    mImagePickerController = false;
    mMoviePlayer.reset();

    // Step 8: the loading thread gets contexts that share the main one's textures.
    Host* host = &mHost;
    GetHostServices().mThreadGLContext.mCreateShared = []
    {
        void* context = CreateGLContext();
        SetCurrentGLContext(context);
        return context;
    };
    GetHostServices().mThreadGLContext.mFinishAndDestroy = [host](void* context)
    {
        host->FinishGL();
        DestroyGLContext(context);
    };
    GetHostServices().mThreadGLContext.mFinish = [host] { host->FinishGL(); };
    GetHostServices().mThreadGLContext.mCreateStaging = []
    {
        void* context = CreateStagingGLContext();
        if (context != nullptr)
            SetCurrentGLContext(context);
        return context;
    };
    GetHostServices().mThreadGLContext.mFinishAndDestroyStaging = [host](void* context)
    {
        host->FinishGL();
        DestroyStagingGLContext(context);
    };
    GetHostServices().mThreadGLContext.mExportTexture = [host](unsigned texture)
    { return host->ExportTexture(texture); };
    GetHostServices().mThreadGLContext.mImportTexture = [host](void* storage)
    { return host->ImportTexture(storage); };
    GetHostServices().mThreadGLContext.mReleaseTextureStorage = [host](void* storage)
    { host->ReleaseTextureStorage(storage); };
    mAllowInputTimestamp = 0.0;
    VezeAppBridge_Init();
    if (mEntry.mAppMain != nullptr)
        mEntry.mAppMain();
    if (gVezeAppBase != nullptr)
        gVezeAppBase->SetFrameClock(&mHost.GetFrameClock());

    // Steps 9 to 11: the main screen's larger side is 1024 points, so the surface has the
    // screen's size and the field's font is 40 points.
    const ViewRect screen = mainScreenBounds();
    float scale = 1.0f;
    const float larger = std::max(screen.width, screen.height);
    if (larger < 1024.0f && gVezeAppBase != nullptr)
    {
        scale = VezeAppBridge_GetAppScaleFactor();
        if (scale != 1.0f)
        {
            mTextField->mFontName = "Arial";
            mTextField->mFontSize = 24.0f * scale;
        }
    }
    else if (larger == 1024.0f)
    {
        mTextField->mFontName = "Arial";
        mTextField->mFontSize = 40.0f;
    }
    mView->createSurface(ViewSize{screen.width * scale, screen.height * scale});

    // Steps 12 and 13: the main thread takes the context over with the activation.
    mView->clearCurrentContext();
    mAppFinishedLoading = true;
    DestroyAutoReleasePool(pool);
    performOnMainThread([this] { applicationDidBecomeActive(); });
}

// ---- Frame driver and rotation ----

void AppController::startAnimating()
{
    if (mIsAnimating)
        return;
    mTimer = mHost.Uptime() + kFrameInterval;
    mIsAnimating = true;
}

void AppController::stopAnimating()
{
    if (!mIsAnimating)
        return;
    mIsAnimating = false;
}

void AppController::renderGLScene()
{
    ++mFrameCount;
    const double start = PassSeconds();
    refreshInputGate();
    if (mIsRotating)
        rotationStep();
    else
        VezeAppBridge_Update();
    const double updated = PassSeconds();
    double drawn = updated;
    if (mDrawFrames)
    {
        VezeAppBridge_GraphicsLock();
        mView->setCurrentContext();
        VezeAppBridge_Draw();
        drawn = PassSeconds();
        mView->setCurrentContext();
        mView->swapBuffers();
        VezeAppBridge_GraphicsUnlock();
    }
    mPassTimes.mUpdate = updated - start;
    mPassTimes.mDraw = drawn - updated;
    mPassTimes.mPresent = PassSeconds() - drawn;
    if (mFrameDone)
        mFrameDone();
    // A frame drawn outside the run loop's pass (activation, rotation) had no input phase.
    mPassTimes.mInput = 0.0;
}

void AppController::rotationStep()
{
    const uint32_t elapsed = Win32Emulation::GetTickCount() - mStartRotTick;
    const float angle = (*mRotationInterpolator)(static_cast<float>(elapsed));
    const int lastTick = mRotationInterpolator->LastTick();
    if (!mRotatedHalfWay && elapsed >= static_cast<uint32_t>(lastTick / 2))
    {
        VezeAppBridge_InterfaceOrientationChanged(mNewOrientation);
        mRotatedHalfWay = true;
    }
    VezeAppBridge_GraphicsSetWorldRotation(angle);
    if (static_cast<uint32_t>(lastTick) < elapsed)
    {
        mIsRotating = false;
        if (mStopAnimatingAfterRotation)
            stopAnimating();
    }
}

void AppController::rotateOrientationFrom(int from, int to)
{
    if (from == to)
        return;
    mNewOrientation = to;
    const bool known = from >= 0 && from <= 4 && to >= 0 && to <= 4;
    const RotationAngles angles = known ? RotationTab[from][to] : RotationAngles{-1, -1};
    if (!mRotationInterpolator)
        return;
    mRotationInterpolator->SetKey(0, angles.mStart, true, true);
    mRotationInterpolator->SetKey(300, angles.mEnd, true, true);
    mStartRotTick = Win32Emulation::GetTickCount();
    mIsRotating = true;
    mRotatedHalfWay = false;
    if (mIsAnimating)
    {
        mStopAnimatingAfterRotation = false;
    }
    else
    {
        mStopAnimatingAfterRotation = true;
        startAnimating();
    }
}

void AppController::deviceOrientationChanged(int orientation)
{
    VezeAppBridge_DeviceOrientationChanged(orientation >= 1 && orientation <= 6 ? orientation : 0);
}

void AppController::accelerometerDidAccelerate(double timestamp, double x, double y, double z)
{
    VezeAppBridge_AccelerometerDidAccelerate(timestamp, x, y, z);
}

int AppController::statusBarOrientation() const
{
    return mViewController ? mViewController->mToOrientation : mHost.GetDisplayOrientation();
}

void AppController::dispatchOrientation(int orientation)
{
    // The display turned: the window shows the picture as the turned device would, and the
    // interface follows with its animation when the application accepts the orientation.
    if (!mAppFinishedLoading || !mViewController)
        return;
    if (!mViewController->shouldAutorotateToInterfaceOrientation(orientation))
        return;
    mHost.SetDisplayOrientation(orientation);
    mViewController->willRotateToInterfaceOrientation(orientation, 0.3);
}

// ---- Touches and motion ----

void AppController::refreshInputGate()
{
    if (VezeAppBridge_UpdateAllowInputTimeStamp())
        mAllowInputTimestamp = mHost.Uptime();
}

void AppController::tapSetTouchFromUITouch(_Touch* record, TouchObject* touch, const TouchEvent& event) const
{
    record->mTouch = touch;
    record->mEvent = const_cast<TouchEvent*>(&event);
    record->mLocation = touch != nullptr ? TouchPoint{touch->mX, touch->mY} : TouchPoint{};
    record->mPreviousLocation =
        touch != nullptr ? TouchPoint{touch->mPreviousX, touch->mPreviousY} : TouchPoint{};
    if (touch == nullptr)
        return;
    record->mTapCount = touch->mTapCount;
    record->mTimestamp = touch->mTimestamp;
    if (touch->mPhase >= TOUCH_PHASE_BEGAN && touch->mPhase <= TOUCH_PHASE_CANCELLED)
        record->mPhase = touch->mPhase;
}

void AppController::passTouches(const std::vector<TouchObject*>& touches, const TouchEvent& event,
                                void (*bridge)(_Touch*))
{
    refreshInputGate();
    _Touch record;
    for (TouchObject* touch : touches)
    {
        if (event.mTimestamp < mAllowInputTimestamp)
            continue;
        tapSetTouchFromUITouch(&record, touch, event);
        if (bridge == &VezeAppBridge_TouchEnded)
            record.mTimestamp = event.mTimestamp;
        bridge(&record);
    }
}

void AppController::touchesBegan(const std::vector<TouchObject*>& touches, const TouchEvent& event)
{
    passTouches(touches, event, &VezeAppBridge_TouchBegan);
}

void AppController::touchesMoved(const std::vector<TouchObject*>& touches, const TouchEvent& event)
{
    passTouches(touches, event, &VezeAppBridge_TouchMoved);
}

void AppController::touchesEnded(const std::vector<TouchObject*>& touches, const TouchEvent& event)
{
    passTouches(touches, event, &VezeAppBridge_TouchEnded);
}

void AppController::touchesCancelled(const std::vector<TouchObject*>& touches, const TouchEvent& event)
{
    VezeAppBridge_TouchesCancelled();
}

void AppController::motionBegan(const TouchEvent& event)
{
    if (event.mSubtype == 1)
        VezeAppBridge_ShakeBegan(event.mTimestamp);
}

void AppController::motionEnded(const TouchEvent& event)
{
    if (event.mSubtype == 1)
        VezeAppBridge_ShakeEnded(event.mTimestamp);
}

void AppController::motionCancelled(const TouchEvent& event)
{
    if (event.mSubtype == 1)
        VezeAppBridge_ShakeCancelled(event.mTimestamp);
}

void AppController::dispatchTouch(const HostEvent& event)
{
    // Touches before the application exists reach nothing, as the view has no delegate yet.
    if (!mAppFinishedLoading || mView == nullptr)
        return;
    const bool began = event.mType == HostEvent::TouchBegan;
    auto found = mTouches.find(event.mFinger);
    if (found == mTouches.end())
    {
        if (!began)
            return;
        found = mTouches.emplace(event.mFinger, TouchObject{}).first;
        found->second.mFinger = event.mFinger;
    }
    TouchObject& touch = found->second;
    int width = 0;
    int height = 0;
    mHost.GetWindowSize(&width, &height);
    const ViewRect bounds = mView->bounds();
    const PresentGeometry geometry =
        ComputePresentGeometry(width, height, static_cast<int>(bounds.width), static_cast<int>(bounds.height),
                               mHost.GetDisplayOrientation());
    float x = 0.0f;
    float y = 0.0f;
    WindowPointToView(geometry, event.mX, event.mY, &x, &y);
    touch.mPreviousX = began ? x : touch.mX;
    touch.mPreviousY = began ? y : touch.mY;
    touch.mX = x;
    touch.mY = y;
    touch.mTimestamp = event.mTime;
    if (event.mTapCount > 0)
        touch.mTapCount = event.mTapCount;
    const TouchEvent touchEvent{event.mTime, 0};
    std::vector<TouchObject*> set{&touch};
    switch (event.mType)
    {
    case HostEvent::TouchBegan:
        touch.mPhase = TOUCH_PHASE_BEGAN;
        touchesBegan(set, touchEvent);
        break;
    case HostEvent::TouchMoved:
        touch.mPhase = TOUCH_PHASE_MOVED;
        touchesMoved(set, touchEvent);
        break;
    case HostEvent::TouchEnded:
        touch.mPhase = TOUCH_PHASE_ENDED;
        touchesEnded(set, touchEvent);
        mTouches.erase(found);
        break;
    default:
        touch.mPhase = TOUCH_PHASE_CANCELLED;
        touchesCancelled(set, touchEvent);
        mTouches.erase(found);
        break;
    }
}

// ---- Shared text field and keyboard ----

void AppController::showTextField()
{
    if (!mTextField)
        return;
    mTextField->mShown = true;
    mTextField->mFirstResponder = true;
    mHost.StartTextInput();
}

void AppController::hideTextField()
{
    if (!mTextField)
        return;
    const bool wasEditing = mTextField->mFirstResponder;
    mTextField->mFirstResponder = false;
    mTextField->mShown = false;
    mHost.StopTextInput();
    // Resigning the first responder ends the editing, which the field reports.
    if (wasEditing)
        textFieldDidEndEditing();
}

bool AppController::textFieldShouldChangeCharacters(int location, int length,
                                                    const std::u32string& replacement)
{
    std::wstring text(replacement.begin(), replacement.end());
    return VezeAppBridge_ShouldChangeCharacters(location, length, text.c_str());
}

void AppController::textFieldDidEndEditing()
{
    VezeAppBridge_EditingEnded();
}

bool AppController::textFieldShouldReturn()
{
    hideTextField();
    return true;
}

bool AppController::textFieldShouldClear()
{
    return VezeAppBridge_EditShouldClear();
}

void AppController::keyboardWillShow(const BridgeRect& rect)
{
    VezeAppBridge_KeyboardWillShow(&rect);
}

void AppController::keyboardDidShow(const BridgeRect& rect)
{
    VezeAppBridge_KeyboardDidShow(&rect);
}

void AppController::keyboardWillHide(const BridgeRect& rect)
{
    VezeAppBridge_KeyboardWillHide(&rect);
}

void AppController::keyboardDidHide(const BridgeRect& rect)
{
    VezeAppBridge_KeyboardDidHide(&rect);
}

void AppController::dispatchText(const HostEvent& event)
{
    if (!mTextField || !mTextField->mFirstResponder)
    {
        // Typing with no field being edited goes to the focused widget, one character at a
        // time (the play field's typed words).
        if (event.mType == HostEvent::TextInput && mAppFinishedLoading && mView != nullptr)
            for (const char32_t c : DecodeUTF8(event.mText))
                VezeAppBridge_KeyChar(static_cast<wchar_t>(c));
        return;
    }
    std::u32string& text = mTextField->mText;
    const int end = static_cast<int>(text.size());
    switch (event.mType)
    {
    case HostEvent::TextInput:
    {
        const std::u32string typed = DecodeUTF8(event.mText);
        if (!typed.empty() && textFieldShouldChangeCharacters(end, 0, typed))
            text += typed;
        break;
    }
    case HostEvent::TextErase:
        if (end > 0 && textFieldShouldChangeCharacters(end - 1, 1, std::u32string()))
            text.pop_back();
        break;
    default:
        // A return key enabled automatically is off while the field is empty.
        if (mTextField->mEnablesReturnKeyAutomatically && text.empty())
            break;
        textFieldShouldReturn();
        break;
    }
}

void AppController::dispatchKey(const HostEvent& event)
{
    // Keys before the application exists reach nothing, as touches do.
    if (!mAppFinishedLoading || mView == nullptr)
        return;
    if (event.mType == HostEvent::KeyDown)
        VezeAppBridge_KeyDown(event.mKey);
    else
        VezeAppBridge_KeyUp(event.mKey);
}

void AppController::dispatchWheel(const HostEvent& event)
{
    // One notch is one unit of the application's wheel: its finest turn.
    if (mAppFinishedLoading && mView != nullptr && event.mWheel != 0)
        VezeAppBridge_MouseWheel(event.mWheel);
}

// ---- Photo picker and movie player ----

void* AppController::sharedUIImagePickerController()
{
    mImagePickerController = true;
    return &mImagePickerController;
}

void AppController::showImagePicker()
{
    mOldOrientation = statusBarOrientation();
    applicationWillResignActive();
    mImagePickerController = true;
    mImagePickerShown = true;
    // The answer may come on another thread, after this shell is gone: the link tells.
    std::shared_ptr<PickerLink> link = mPickerLink;
    mHost.PickPicture(
        [link](const std::string& path)
        {
            // The picture is read where the answer comes, not on the frame loop's thread.
            std::shared_ptr<PhotoImage> photo;
            if (!path.empty())
            {
                std::string error;
                photo = ReadPickedPhoto(path, &error);
                if (photo == nullptr)
                    Log(LogLevel::Warning, "photo picker", error);
            }
            std::lock_guard lock(link->mLock);
            if (link->mShell == nullptr)
                return;
            AppController* shell = link->mShell;
            if (photo == nullptr)
                shell->performOnMainThread([shell] { shell->imagePickerControllerDidCancel(); });
            else
                shell->performOnMainThread(
                    [shell, photo]
                    { shell->imagePickerControllerDidFinishPickingImage(photo.get(), nullptr); });
        });
}

void AppController::hideImagePicker()
{
    mImagePickerController = false;
    mImagePickerShown = false;
    const int orientation = statusBarOrientation();
    if (orientation != mOldOrientation)
        VezeAppBridge_InterfaceOrientationChanged(orientation);
    applicationDidBecomeActive();
}

void AppController::imagePickerControllerDidFinishPickingImage(void* image, void* editingInfo)
{
    hideImagePicker();
    VezeAppBridge_DidFinishPickingImage(image, editingInfo);
}

void AppController::imagePickerControllerDidCancel()
{
    hideImagePicker();
    VezeAppBridge_ImagePickerControllerDidCancel();
}

MoviePlayer* AppController::newMoviePlayer(const std::string& contentURL)
{
    mMoviePlayer.reset();
    auto player = std::make_unique<MoviePlayer>();
    player->mContentURL = contentURL;
    player->mFullscreen = true;
    player->mId = ++mMoviePlayers;
    // The reports come on the player's threads; each is heard on the main thread, and only while
    // the player that made it is still the shell's.
    const int id = player->mId;
    const auto onMain = [this, id](std::function<void()> call)
    {
        performOnMainThread(
            [this, id, call = std::move(call)]
            {
                if (mMoviePlayer != nullptr && mMoviePlayer->mId == id)
                    call();
            });
    };
    MovieEvents events;
    events.mPreloadFinished = [this, onMain](bool ready)
    { onMain([this, ready] { moviePreloadDidFinish(!ready); }); };
    events.mPlaybackFinished = [this, onMain] { onMain([this] { moviePlayBackDidFinish(true); }); };
    events.mScalingModeChanged = [this, onMain] { onMain([this] { movieScalingModeDidChange(); }); };
    player->mPlayback = mHost.CreateMoviePlayback(contentURL, std::move(events));
    if (player->mPlayback == nullptr)
        onMain([this] { moviePreloadDidFinish(true); });
    mMoviePlayer = std::move(player);
    return mMoviePlayer.get();
}

void AppController::showMoviePlayer()
{
    // Without a player there is nothing to show, and stopping the loop would leave nothing to
    // start it again.
    if (!mMoviePlayer)
        return;
    stopAnimating();
    mMoviePlayer->mShown = true;
    if (mMoviePlayer->mPlayback)
        mMoviePlayer->mPlayback->Play();
    else
        performOnMainThread([this] { moviePlayBackDidFinish(true); });
}

void AppController::moviePreloadDidFinish(bool error)
{
    if (!mMoviePlayer)
        return;
    if (error)
    {
        const bool shown = mMoviePlayer->mShown;
        mMoviePlayer.reset();
        VezeAppBridge_MoviePreloadDidFinish(false);
        // A player shown before its preload failed has stopped the loop: it ends as a played
        // movie does, so that the loop starts again.
        if (shown)
            moviePlayBackDidFinish(true);
        return;
    }
    stopAnimating();
    VezeAppBridge_MoviePreloadDidFinish(true);
}

void AppController::moviePlayBackDidFinish(bool fromNotification)
{
    mMoviePlayer.reset();
    VezeAppBridge_MoviePlaybackDidFinish();
    startAnimating();
}

void AppController::movieScalingModeDidChange()
{
    HideStatusBar();
    VezeAppBridge_MovieScalingModeDidChange();
}

} // namespace Veze
