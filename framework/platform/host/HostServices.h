// What the platform shell supplies to the framework on this machine: the display, the user's
// language, the resource bundle, the preferences store, the audio session and device, URL opening and the
// loading thread's shared GL context. The shell fills these in at start; until it does, the defaults describe
// a headless 768 by 1024 portrait display held in landscape, English, and an audio session with no other
// audio playing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Veze
{

class AudioDevice;
class PreferencesStore;

// Four-character category codes of the audio session.
constexpr uint32_t kAudioSessionCategory_MediaPlayback = 0x6D656469;             // 'medi'
constexpr uint32_t kAudioSessionCategory_SoloAmbientSound = 0x736F6C6F;          // 'solo'
constexpr uint32_t kAudioSessionCategory_UserInterfaceSoundEffects = 0x75696678; // 'uifx'

// The audio session of the process. Every call answers a status, 0 for success. This stand-in
// reports no other audio and succeeds.
class AudioSession
{
public:
    virtual ~AudioSession() = default;

    virtual long GetOtherAudioIsPlaying(uint32_t* playing)
    {
        *playing = 0;
        return 0;
    }
    virtual long SetCategory(uint32_t category) { return 0; }
    virtual long SetActive(bool active) { return 0; }
};

// A GL context for a worker thread that shares the main context's textures and buffers.
struct ThreadGLContextHooks
{
    // Creates the context and makes it current on the calling thread; null when none can be made.
    std::function<void*()> mCreateShared;
    // Waits for the context's commands to complete, then releases it.
    std::function<void(void*)> mFinishAndDestroy;
    // Waits for the commands of the context current on the calling thread to complete, so that
    // the textures it made are whole for every context that shares them.
    std::function<void()> mFinish;

    // A staging context, which shares nothing, made current on the calling thread: a texture
    // filled there takes no lock that the drawing contexts wait on, and the shared contexts take
    // it by its storage. Null when the host cannot hand textures over.
    std::function<void*()> mCreateStaging;
    // Waits for the staging context's commands to complete, then releases it.
    std::function<void(void*)> mFinishAndDestroyStaging;
    // A handle on the storage of a texture of the current context, which outlives the texture;
    // null on failure.
    std::function<void*(unsigned texture)> mExportTexture;
    // The texture bound to GL_TEXTURE_2D in the current context takes the storage; false on
    // failure.
    std::function<bool(void* storage)> mImportTexture;
    // Lets the handle go, on any thread: the textures that took the storage keep it.
    std::function<void(void* storage)> mReleaseTextureStorage;
};

struct HostServices
{
    // The physical display in the portrait frame, in pixels.
    int mDisplayWidth = 768;
    int mDisplayHeight = 1024;
    // The interface orientation at start (3: landscape, home button on the right).
    int mStartupOrientation = 3;
    std::string mLanguage = "en";
    std::string mLocale = "en";
    // The resource bundle's folder, ending in "/".
    std::string mBundleDir;
    // The bundle's version text ("" when it has none) and build number (-1 when it has none).
    std::string mBundleVersion;
    int mBundleBuild = -1;
    AudioSession* mAudioSession = nullptr;
    std::function<bool(const std::string&)> mOpenURL;
    // The preferences store; none installed: the store in the config folder.
    PreferencesStore* mPreferences = nullptr;
    // The host's audio output (Host::CreateAudioDevice); none installed: the headless device.
    std::function<std::unique_ptr<AudioDevice>()> mCreateAudioDevice;
    ThreadGLContextHooks mThreadGLContext;
};

// The services of the process; the shell and tests change them in place.
HostServices& GetHostServices();
// The session in use: the one the shell installed, else the stand-in.
AudioSession& GetAudioSession();
// The preferences store of the process: the one way to settings, launch counts and other
// preferences.
PreferencesStore& GetPreferences();
// A new audio output device of the host the shell runs on; without a shell, the headless one,
// so that nothing but a windowed run ever opens the desktop's sound device.
std::unique_ptr<AudioDevice> CreateHostAudioDevice();

} // namespace Veze
