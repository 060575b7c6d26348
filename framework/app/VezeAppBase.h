// The application object: the one object through which the platform shell, the framework's
// services and the game meet. It owns the widget tree, the resource manager, the shared image
// cache, the audio players, the dialogs, the property tables and the localized texts, keeps the
// settings and the loading thread's state, and runs the fixed-step frame loop (10 ms update
// ticks, at most 10 per frame).
#pragma once

#include "framework/app/AppServices.h"
#include "framework/data/DuzuLoc.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/graphics/TRect.h"
#include "framework/util/ContentUpdater.h"
#include "framework/util/FrameClock.h"
#include "framework/util/StringUtil.h"
#include "framework/util/Touch.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Veze
{

enum KeyCode : int;
class AudioOutput;
class Buffer;
class CoreAudioSoundManager;
class DDImage;
class Dialog;
class Image;
class MusicInterface;
class PictureReadAhead;
class PreferencesStore;
class ResourceHost;
class ResourceManager;
class SharedImageCache;
class Widget;
class WidgetManager;

// Bits of the two landscape orientations in the platform's orientation mask.
constexpr int kLandscapeOrientationMask = 24;

struct WidgetSafeDeleteInfo
{
    int mUnused = 0;
    Widget* mWidget = nullptr;
};

class VezeAppBase;
// The one application object, from the start of its construction to the end of its destruction.
extern VezeAppBase* gVezeAppBase;

class VezeAppBase : public ButtonListener, public WidgetHost, public AppServices
{
public:
    // Registry value kinds.
    static constexpr unsigned long REGISTRY_STRING = 0;
    static constexpr unsigned long REGISTRY_INTEGER = 1;
    static constexpr unsigned long REGISTRY_BINARY = 2;

    VezeAppBase();
    ~VezeAppBase() override;
    VezeAppBase(const VezeAppBase&) = delete;
    VezeAppBase& operator=(const VezeAppBase&) = delete;

    // Frame loop.
    virtual bool UpdateFrames();
    virtual bool Process(bool unused);
    bool UpdateApp() override;
    bool DrawDirtyStuff();
    virtual void Redraw(TRect<int>* rect);
    // The clock the frame loop reads; null restores the machine's steady clock. Not owned.
    void SetFrameClock(FrameClock* clock);
    int GetUpdateCount() const override { return mUpdateCount; }

    // Life cycle.
    virtual void Init();
    virtual void Start();
    virtual void Shutdown();
    virtual void InitHook() {}
    virtual void ShutdownHook() {}
    virtual void PreTerminate() {}
    virtual void PreDisplayHook() {}
    virtual void InitPropertiesHook() {}
    virtual void DoMemoryWarning() {}
    virtual void AppEnteredBackground() {}

    // Deferred deletion: queued widgets are deleted at the end of the current tick.
    void SafeDeleteWidget(Widget* widget) override;
    void ProcessSafeDeleteList();

    // Loading thread.
    virtual void LoadingThreadCompleted() {}
    virtual void LoadingThreadProc() {}
    virtual double GetLoadingThreadProgress();
    void StartLoadingThread();
    void WaitForLoadingThread();
    static void LoadingThreadProcStub(void* app);
    static void* CreateThreadContext();
    static void DestroyThreadContext(void* context);

    // Orientation, touches and other platform events.
    virtual bool ShouldAutorotate() { return true; }
    virtual int SupportedInterfaceOrientations() { return kLandscapeOrientationMask; }
    virtual void DeviceOrientationChanged(UI_ORIENTATION orientation) {}
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual bool OrientationIsPortrait(UI_ORIENTATION orientation);
    virtual bool OrientationIsLandscape(UI_ORIENTATION orientation);
    virtual void KeyboardWillShow(TRect<int>& rect);
    virtual void KeyboardDidShow(TRect<int>& rect);
    virtual void KeyboardWillHide(TRect<int>& rect);
    virtual void KeyboardDidHide(TRect<int>& rect);
    virtual bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation) { return true; }
    virtual void AccelerometerDidAccelerate(double time, double x, double y, double z) {}
    virtual void ImagePickerDone() {}
    virtual void ImagePickerCancelled() {}
    virtual void MoviePlayerContentPreloadDidFinish(bool ok) {}
    virtual void MoviePlayerPlaybackDidFinish() {}
    virtual void MoviePlayerScalingModeDidChange() {}
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled();
    virtual void KeyDown(KeyCode key);
    virtual void KeyUp(KeyCode key);
    virtual void KeyChar(wchar_t c);
    // The mouse wheel turned DELTA notches: the focused widget hears it.
    void MouseWheel(int delta);
    virtual void ShakeBegan(double time) {}
    virtual void ShakeEnded(double time) {}
    virtual void ShakeCancelled(double time) {}
    void MapScreenPointToLogicalPoint(float sx, float sy, float* lx, float* ly) const;
    void MapLogicalPointToScreenPoint(float lx, float ly, float* sx, float* sy) const;
    void TransformTouch(_Touch* touch) const;
    UI_ORIENTATION GetOrientation() const override { return mOrientation; }
    int GetLogicalWidth() const override { return mWidth; }
    int GetLogicalHeight() const override { return mHeight; }

    // Settings in the preferences store. A write outside a commit scope reaches the file at once;
    // inside one (Init's reading, Shutdown's writing, or BeginRegistryCommit ... CommitRegistry)
    // the writes are collected and the file is written once, by the commit, and only when a
    // value changed.
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();
    bool RegistryWrite(const std::string& key, unsigned long kind, const unsigned char* data,
                       unsigned long length);
    bool RegistryRead(const std::string& key, unsigned long* kind, unsigned char* data,
                      unsigned long* length);
    bool RegistryWriteString(const std::string& key, const std::string& value);
    bool RegistryWriteInteger(const std::string& key, int value);
    bool RegistryReadString(const std::string& key, std::string* value);
    bool RegistryReadInteger(const std::string& key, int* value);
    void BeginRegistryCommit();
    // Ends the innermost scope; the outermost writes the collected changes. False when that
    // write failed.
    bool CommitRegistry();

    // Properties.
    VezeString GetString(const std::string& name) const;
    VezeString GetString(const std::string& name, const VezeString& defaultValue) const override;
    const VezeString* FindStringProperty(const std::string& name) const override;
    VezeString GetLocalizedString(int id, const VezeString& text) const override;
    bool GetBoolean(const std::string& name, bool defaultValue) const;
    int GetInteger(const std::string& name, int defaultValue) const;
    void SetString(const std::string& name, const VezeString& value);
    void SetBoolean(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetDouble(const std::string& name, double value);
    bool LoadProperties(const std::string& fileName, bool required, bool checkSig);
    bool LoadProperties();
    bool CheckSignature(const Buffer& data, const std::string& fileName);

    // Dialogs.
    virtual Dialog* NewDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                              const VezeString& footer, int buttonMode);
    virtual Dialog* DoDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                             const VezeString& footer, int buttonMode);
    virtual Dialog* GetDialog(int id);
    virtual void AddDialog(int id, Dialog* dialog);
    virtual void AddDialog(Dialog* dialog);
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget);
    bool KillDialog(int id) override;
    virtual bool KillDialog(Dialog* dialog);
    void ReleaseDialog(Dialog* dialog) override;
    virtual int GetDialogCount();
    virtual void ModalOpen() {}
    virtual void ModalClose() {}
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // Audio.
    virtual MusicInterface* CreateMusicInterface();
    void PlaySample(int id) override;
    virtual void PlaySample(int id, int pan);
    virtual double GetMasterVolume();
    double GetMusicVolume() override;
    double GetSfxVolume() override;
    bool IsMuted() override;
    SoundManager* GetSoundManager() override;
    MusicInterface* GetMusicInterface() override { return mMusicInterface.get(); }
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool unused);
    virtual void Unmute(bool unused);
    virtual void GotFocus();
    virtual void LostFocus();
    void ActivateAudioSession();
    void DeactivateAudioSession();
    void EnableMusic(bool on);

    // Images: loading from files and the shared image cache.
    // A new image from the texture or image file, owned by the caller, or null; a picture read
    // ahead in the format (mPictureReadAhead) is not read again.
    virtual DDImage* GetImage(const std::string& path, PixelFormat format, bool unused);
    DDImage* GetImage(const std::string& path, bool flag) override;
    virtual SharedImageRef GetSharedImage(const std::string& name, PixelFormat format,
                                          const std::string& variant, bool* isNew);
    virtual SharedImageRef GetSharedImage(const std::string& name, const std::string& variant, bool* isNew);
    virtual SharedImageRef SetSharedImage(const std::string& name, const std::string& variant, DDImage* image,
                                          bool* isNew);
    void CleanSharedImages();

    // Small services.
    static bool UpdateAllowInputTimeStamp();
    virtual bool OpenURL(const std::string& url);
    void ShowResourceError(bool unused);
    bool Is3DAccelerated() const override { return true; }
    static unsigned int HSLToRGB(int h, int s, int l);
    // A new image (the caller's) holding the rectangle of image, in the image's pixel format;
    // the one-argument form copies the whole image.
    static DDImage* CopyImage(Image* image, const TRect<int>& rect);
    static DDImage* CopyImage(Image* image);
    // The whole file into BUFFER, as ReadFileBytes reads it; false, with BUFFER untouched, when it
    // cannot be read.
    static bool ReadBufferFromFile(const std::string& path, Buffer* buffer, bool unused);
    static bool FileExists(const std::string& path);
    static bool EraseFile(const std::string& path);

    std::string mProductName = "Product";
    VezeString mTitle = L"VezeApp";
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    int mWidth = 0;
    int mHeight = 0;
    double mMusicVolume = 0.85;
    double mSfxVolume = 0.85;
    std::unique_ptr<WidgetManager> mWidgetManager;
    std::map<int, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    bool mShutdown = false;
    bool mInitialized = false;
    std::unique_ptr<MusicInterface> mMusicInterface;
    int mMuteCount = 0;
    int mUpdateCount = 0;
    // Passes of Process (one a frame), each of any number of update ticks.
    int mProcessCount = 0;
    std::unique_ptr<CoreAudioSoundManager> mSoundManager;
    std::list<WidgetSafeDeleteInfo> mSafeDeleteList;
    std::atomic<bool> mLoadingThreadStarted{false};
    std::atomic<bool> mLoadingThreadCompleted{false};
    bool mLoadingCompletedHandled = false;
    std::atomic<bool> mLoadingFailed{false};
    std::atomic<int> mLoadingTaskCount{0};
    std::atomic<int> mLoadingTasksDone{0};
    std::string mOSLocale = "en";
    std::string mOSLanguage = "en";
    std::map<std::string, VezeString> mStringProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
    std::map<std::string, std::list<std::string>> mStringVectorProperties;
    DuzuLoc mLocalizedStrings;
    bool mSettingsRead = false;
    // Shutdown has written the settings back: the destructor's Shutdown after AppExit's does not
    // write them again.
    bool mSettingsWritten = false;
    // Depth of the open commit scopes.
    int mRegistryCommitDepth = 0;
    std::unique_ptr<SharedImageCache> mSharedImageCache;
    // Pictures decoded ahead of their load (GetImage takes them); gone before the cache.
    std::unique_ptr<PictureReadAhead> mPictureReadAhead;
    // What the resource manager asks of this object; made before the manager, gone after it.
    std::unique_ptr<ResourceHost> mResourceHost;
    std::unique_ptr<ResourceManager> mResourceManager;
    UI_ORIENTATION mOrientation = UI_ORIENTATION_PORTRAIT;
    bool mAudioSessionActive = false;
    bool mMusicEnabled = false;
    double mUpdateTimeRemainder = 0.0;
    // The downloadable-content service, from the registered factory; null when none is registered.
    std::unique_ptr<ContentUpdater> mContentUpdateDriver;
    // Touch transform mode: while set, touch locations first go through the column-major matrix.
    bool mTouchTransformMode = false;
    float mTouchTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static std::string mResPathPrefix;
    static int mResoultionType;
    static int mLayoutScaleFactor;
    static std::atomic<bool> mUpdateAllowInputTimeStamp;

    // The sound device (the host's) and mixer that the effects and the music share; made on
    // first use.
    std::shared_ptr<AudioOutput> GetAudioOutput();

private:
    void MarkLoadingThreadCompleted();

    std::shared_ptr<AudioOutput> mAudioOutput;

    FrameClock* mFrameClock = nullptr;
    SteadyFrameClock mSteadyClock;
    // The time of the previous Process call; 0.0 before the first.
    double mPreviousUpdateTime = 0.0;
    std::mutex mLoadingMutex;
    std::condition_variable mLoadingDone;
};

// The logical size for an orientation: the physical display's size for the portrait ones, else
// swapped.
void GetWidthHeightForOrientation(UI_ORIENTATION orientation, int* width, int* height);
// The text encoding of conversions between narrow and platform strings: UTF-8.
constexpr unsigned int GetApplicationTextEncoding()
{
    return 0x08000100;
}
// Writes the message and a line feed to standard output; the framework's only error display.
void Popup(std::string message);

} // namespace Veze
