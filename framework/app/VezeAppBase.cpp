// The application object's construction, initialisation, start, shut-down and destruction, the
// fixed-step frame loop, deferred widget deletion and its small services.
#include "framework/app/VezeAppBase.h"
#include "framework/util/Log.h"

#include "framework/app/AppResourceHost.h"
#include "framework/app/PictureReadAhead.h"
#include "framework/app/SharedImageCache.h"
#include "framework/data/Buffer.h"
#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/util/FileBytes.h"
#include "framework/util/TickCount.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Veze
{

// Turns elapsed clock time into fixed update ticks and ties the framework's managers to the
// lifetime of one object. The constructor builds the managers and installs the font callbacks;
// Init then reads the settings, sets up the graphics and creates the players, and Start launches
// the loading thread. Process collects time and calls UpdateFrames for each whole tick, which
// updates widgets and music before dropping unused images and deleting queued widgets. Destruction
// first ends the loading thread, then saves through Shutdown and releases the managers in a fixed
// order.
VezeAppBase* gVezeAppBase = nullptr;

std::string VezeAppBase::mResPathPrefix;
int VezeAppBase::mResoultionType = 0;
int VezeAppBase::mLayoutScaleFactor = 0;
std::atomic<bool> VezeAppBase::mUpdateAllowInputTimeStamp{false};

namespace
{

// One update tick is 10 ms of game time; one frame runs at most 0.1 s of ticks.
constexpr double kTickSeconds = 0.01;
constexpr double kMaxFrameSeconds = 0.1;

} // namespace

VezeAppBase::VezeAppBase()
{
    gVezeAppBase = this;
    gAppDialogListener = this;
    mUpdateAllowInputTimeStamp = false;
    mOrientation = static_cast<UI_ORIENTATION>(GetStartupOrientation());
    GetWidthHeightForOrientation(mOrientation, &mScreenWidth, &mScreenHeight);
    mWidth = mScreenWidth;
    mHeight = mScreenHeight;
    mWidgetManager = std::make_unique<WidgetManager>(this);
    // The cache loads through GetImage, so that an application's own image loading is used.
    mPictureReadAhead = std::make_unique<PictureReadAhead>();
    mSharedImageCache = std::make_unique<SharedImageCache>([this](const std::string& path, PixelFormat format)
                                                           { return GetImage(path, format, false); });
    // The manager gets a plain pointer to the host, so the host is made first and the destructor
    // releases it second.
    mResourceHost = std::make_unique<AppResourceHost>(this);
    mResourceManager = std::make_unique<ResourceManager>(this, mResourceHost.get());
    // Font layers find their images in the shared image cache and their files in the bundle.
    SetFontImageLoader(
        [](VezeAppBase* app, const std::string& path, PixelFormat format)
        {
            bool isNew = false;
            return app != nullptr ? app->GetSharedImage(path, format, "", &isNew) : SharedImageRef();
        });
    SetFontResourceDirFinder([](VezeAppBase*) { return GetResourceDir(); });
    mContentUpdateDriver = CreateContentUpdater();
}

VezeAppBase::~VezeAppBase()
{
    // The loading thread uses the managers, the cache and the players: it must have ended before
    // any of them goes.
    WaitForLoadingThread();
    // Waits for a running content-update check.
    mContentUpdateDriver.reset();
    // The derived part of the object is already gone here, so the WriteToRegistry reached is this
    // class's own. A derived class that saves more needs Shutdown called before destruction;
    // mSettingsWritten then prevents a second write.
    VezeAppBase::Shutdown();
    for (const auto& [id, dialog] : mDialogMap)
    {
        // The dialog leaves the widget tree before it is freed, so that the manager is not left
        // with a dangling pointer.
        mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogMap.clear();
    mDialogList.clear();
    mWidgetManager.reset();
    mResourceManager.reset();
    mResourceHost.reset();
    // The font image loader is installed globally and leads into the shared cache, so it is
    // withdrawn before the cache goes.
    SetFontImageLoader(nullptr);
    SetFontResourceDirFinder(nullptr);
    // Frees every cached image whatever the counts, while the GL context is still there.
    mSharedImageCache.reset();
    mMusicInterface.reset();
    mSoundManager.reset();
    gVezeAppBase = nullptr;
    // A listener installed by someone else since construction is left in place.
    if (gAppDialogListener == this)
        gAppDialogListener = nullptr;
}

void VezeAppBase::SetFrameClock(FrameClock* clock)
{
    mFrameClock = clock;
}

void VezeAppBase::Init()
{
    if (mShutdown)
        return;
    InitPropertiesHook();
    // The start-up marker and whatever the game writes while reading: one file write at most.
    BeginRegistryCommit();
    ReadFromRegistry();
    CommitRegistry();
    srandom(Win32Emulation::GetTickCount());
    PreDisplayHook();
    if (mOrientation == UI_ORIENTATION_LANDSCAPE_RIGHT)
    {
        LogFormat(LogLevel::Debug, "app", "*** STARTING LANDSCAPE RIGHT ***");
        SetWorldRotation(-90.0f);
    }
    else if (mOrientation == UI_ORIENTATION_LANDSCAPE_LEFT)
    {
        LogFormat(LogLevel::Debug, "app", "*** STARTING LANDSCAPE LEFT ***");
        SetWorldRotation(90.0f);
    }
    mOSLocale = GetPreferredOSLocale();
    mOSLanguage = GetPreferredOSLang();
    InitGraphics();
    mWidgetManager->Resize(mWidth, mHeight);
    if (!mSoundManager)
        mSoundManager = std::make_unique<CoreAudioSoundManager>(GetAudioOutput());
    // Until its player exists, a volume setter just stores the value; calling it again here hands
    // the stored volume to the new player.
    SetSfxVolume(mSfxVolume);
    if (!mMusicInterface)
        mMusicInterface.reset(CreateMusicInterface());
    SetMusicVolume(mMusicVolume);
    InitHook();
    mInitialized = true;
}

void VezeAppBase::Start()
{
    StartLoadingThread();
}

void VezeAppBase::Shutdown()
{
    ProcessSafeDeleteList();
    // Without a prior read the members would still hold their defaults, so nothing is written
    // then. The written flag is set before the write, which makes a repeated Shutdown skip it.
    if (mSettingsRead && !mSettingsWritten)
    {
        mSettingsWritten = true;
        BeginRegistryCommit();
        WriteToRegistry();
        CommitRegistry();
    }
}

bool VezeAppBase::UpdateApp()
{
    Process(true);
    return true;
}

// Runs as many whole ticks as the time since the last call allows and carries the rest over. With
// 0.004 s left over and 0.025 s elapsed, acc is 0.029: two ticks run and about 0.009 s is kept.
bool VezeAppBase::Process(bool unused)
{
    ++mProcessCount;
    const double now = (mFrameClock != nullptr ? *mFrameClock : mSteadyClock).Now();
    // On the first pass the remainder is set to one full tick, so exactly one update runs at once.
    // A clock that steps back can leave a negative remainder; that pass runs no tick and the next
    // one restarts here.
    if (mPreviousUpdateTime == 0.0 || mUpdateTimeRemainder < 0.0)
    {
        mPreviousUpdateTime = now;
        mUpdateTimeRemainder = kTickSeconds;
    }
    double acc = (now - mPreviousUpdateTime) + mUpdateTimeRemainder;
    // After a long pause the excess time is dropped rather than caught up: 2 s away still gives at
    // most ten ticks.
    if (acc > kMaxFrameSeconds)
        acc = kMaxFrameSeconds;
    while (acc >= kTickSeconds)
    {
        acc -= kTickSeconds;
        UpdateFrames();
    }
    mUpdateTimeRemainder = acc;
    mPreviousUpdateTime = now;
    return true;
}

bool VezeAppBase::UpdateFrames()
{
    // Acquire pairs with the loading thread's release: everything it loaded is visible here.
    if (mLoadingThreadCompleted.load(std::memory_order_acquire) && !mLoadingCompletedHandled)
    {
        // Marked before the callback runs, so that LoadingThreadCompleted is not entered again by
        // a later or nested tick.
        mLoadingCompletedHandled = true;
        LoadingThreadCompleted();
    }
    ++mUpdateCount;
    mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->Update();
    // Images released by the widgets deleted on the next line stay cached until the clean-up of
    // the following tick.
    CleanSharedImages();
    ProcessSafeDeleteList();
    return true;
}

bool VezeAppBase::DrawDirtyStuff()
{
    return mWidgetManager->DrawScreen();
}

// The rectangle is ignored: the whole widget tree is marked for drawing.
void VezeAppBase::Redraw(TRect<int>* rect)
{
    mWidgetManager->MarkAllDirty();
}

void VezeAppBase::SafeDeleteWidget(Widget* widget)
{
    // A widget queued twice would be deleted twice, so a repeated request is dropped.
    for (const WidgetSafeDeleteInfo& info : mSafeDeleteList)
    {
        if (info.mWidget == widget)
            return;
    }
    mSafeDeleteList.push_back(WidgetSafeDeleteInfo{0, widget});
}

void VezeAppBase::ProcessSafeDeleteList()
{
    // A destructor may queue further widgets; they are appended and deleted in this same pass.
    while (!mSafeDeleteList.empty())
    {
        Widget* widget = mSafeDeleteList.front().mWidget;
        // The entry is taken off before the destructor runs, so a nested call of this method
        // cannot delete the same widget again.
        mSafeDeleteList.pop_front();
        delete widget;
    }
}

// Reads and clears the flag in one atomic step, so each setting of it is reported to one caller at
// most.
bool VezeAppBase::UpdateAllowInputTimeStamp()
{
    return mUpdateAllowInputTimeStamp.exchange(false);
}

bool VezeAppBase::OpenURL(const std::string& url)
{
    // The namespace must be named: a plain OpenURL would find this member, convert the pointer
    // back to a string and recurse without end.
    return Veze::OpenURL(url.c_str());
}

void VezeAppBase::ShowResourceError(bool unused)
{
    Popup(mResourceManager->GetErrorText());
}

// Converts hue, saturation and lightness, each 0 to 255, to opaque ARGB. v is the largest channel
// and y the smallest; the hue's sextant decides which channel gets which, and the third one rises
// (up) or falls (down) with the position f inside the sextant. For h 128, s 255, l 128: v is 255,
// y is 1, the sextant is 3 and f is 0, which gives 0xFF01FFFF.
unsigned int VezeAppBase::HSLToRGB(int h, int s, int l)
{
    const int v = l < 128 ? (l * (255 + s)) / 255 : (l + s) - (l * s) / 255;
    const int y = 2 * l - v;
    const int sextant = (h * 6) / 256;
    const double f = static_cast<double>((h - (sextant * 256) / 6) * 6);
    // Integer division can push f past 255, hence the clamps: h 85 gives sextant 1 and f 258, so
    // with v 254 and y 0 up would be 256 and down -2.
    int up = static_cast<int>(y + (v - y) * f / 255.0);
    if (up > 255)
        up = 255;
    int down = static_cast<int>(v - (v - y) * f / 255.0);
    if (down < 0)
        down = 0;
    int r = v;
    int g = up;
    int b = y;
    switch (sextant)
    {
    case 1:
        r = down, g = v, b = y;
        break;
    case 2:
        r = y, g = v, b = up;
        break;
    case 3:
        r = y, g = down, b = v;
        break;
    case 4:
        r = up, g = y, b = v;
        break;
    case 5:
        r = v, g = y, b = down;
        break;
    default:
        break;
    }
    return 0xFF000000u | (static_cast<unsigned int>(r) << 16) | (static_cast<unsigned int>(g) << 8) |
           static_cast<unsigned int>(b);
}

bool VezeAppBase::ReadBufferFromFile(const std::string& path, Buffer* buffer, bool unused)
{
    // The file is read into a local vector first, so a failed read leaves the caller's buffer as
    // it was.
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    buffer->Clear();
    buffer->SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
    return true;
}

bool VezeAppBase::FileExists(const std::string& path)
{
    // Tests by opening for reading, so a file that exists but may not be read counts as missing.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

bool VezeAppBase::EraseFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

void Popup(std::string message)
{
    Log(LogLevel::Error, "app", message);
}

} // namespace Veze
