// The SDL audio output: SDL converts our stereo float frames to whatever the hardware takes.
#include "framework/platform/host/sdl/SdlAudioDevice.h"

#include "framework/platform/host/sdl/SdlLibrary.h"
#include "framework/util/Log.h"

#include <atomic>
#include <string>

namespace Veze
{

namespace
{

// Plays what an AudioRenderCallback renders through one SDL playback device. Open gets the device,
// still paused; Start lets SDL's audio thread pull frames through Callback; Stop pauses it again
// and Close gives it back. A nonzero mDevice marks the open state, which Start, Stop and Close
// test before they use mSdl.
constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 1024;

class SdlAudioDevice : public AudioDevice
{
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(AudioRenderCallback* callback) override
    {
        // A repeated Open succeeds but keeps the first callback; the new argument is ignored.
        if (mDevice != 0)
            return true;
        mSdl = Sdl();
        if (mSdl == nullptr)
            return false;
        if (mSdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Log(LogLevel::Error, "host", "SDL audio unavailable: " + std::string(mSdl->GetError()));
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Set before the device opens, since Callback uses it unchecked on the audio thread.
        mCallback = callback;
        // The last 0 allows no change of format, so Callback can count on stereo floats whatever
        // the hardware takes.
        mDevice = mSdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (mDevice == 0)
        {
            Log(LogLevel::Error, "host", "SDL_OpenAudioDevice failed: " + std::string(mSdl->GetError()));
            // SDL counts the starts of a subsystem, so each successful InitSubSystem needs one
            // QuitSubSystem, here or in Close.
            mSdl->QuitSubSystem(SDL_INIT_AUDIO);
            mCallback = nullptr;
            return false;
        }
        return true;
    }

    void Close() override
    {
        if (mDevice == 0)
            return;
        Stop();
        // Closing ends the callbacks, so mCallback may be cleared only after it.
        mSdl->CloseAudioDevice(mDevice);
        mSdl->QuitSubSystem(SDL_INIT_AUDIO);
        mDevice = 0;
        mCallback = nullptr;
    }

    void Start() override
    {
        if (mDevice == 0)
            return;
        mSdl->PauseAudioDevice(mDevice, 0);
        mRunning = true;
    }

    // SDL pauses under the device lock, which the audio thread holds around each callback.
    void Stop() override
    {
        if (mDevice == 0)
            return;
        mSdl->PauseAudioDevice(mDevice, 1);
        mRunning = false;
    }

    bool IsRunning() const override { return mRunning; }
    int SampleRate() const override { return kSampleRate; }

private:
    static void Callback(void* userdata, Uint8* stream, int len)
    {
        auto* self = static_cast<SdlAudioDevice*>(userdata);
        // SDL gives the length in bytes and a frame is two 4-byte floats: 8192 bytes make 1024
        // frames.
        self->mCallback->RenderAudio(reinterpret_cast<float*>(stream),
                                     len / static_cast<int>(2 * sizeof(float)));
    }

    // Set by the first Open; every other call needs an open device.
    const SdlLibrary* mSdl = nullptr;
    SDL_AudioDeviceID mDevice = 0;
    AudioRenderCallback* mCallback = nullptr;
    std::atomic<bool> mRunning{false};
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice()
{
    return std::make_unique<SdlAudioDevice>();
}

} // namespace Veze
