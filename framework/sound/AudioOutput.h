// The one audio output of the application: the device and the mixer that its callback runs.
// The sound-effect manager and the music player share it; the device runs while either of them
// is enabled.
#pragma once

#include "framework/platform/host/AudioDevice.h"
#include "framework/sound/Mixer.h"

#include <memory>
#include <mutex>

namespace Veze
{

class AudioOutput
{
public:
    explicit AudioOutput(std::unique_ptr<AudioDevice> device);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The output on the audio device of the host the shell runs on.
    static std::shared_ptr<AudioOutput> CreateDefault();

    // One more user of the device: opens and starts it for the first; false when there is no
    // device to play on.
    bool Acquire();
    // One user fewer: stops the device after the last.
    void Release();
    bool IsRunning() const;

    Mixer& GetMixer() { return *mMixer; }
    AudioDevice& GetDevice() { return *mDevice; }

private:
    std::unique_ptr<AudioDevice> mDevice;
    std::unique_ptr<Mixer> mMixer;
    std::mutex mLock;
    int mUsers = 0;
    bool mOpen = false;
};

} // namespace Veze
