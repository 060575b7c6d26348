// The headless audio output: no sound card; whoever drives it (a test, a virtual clock) asks for
// frames with Render, which runs the callback on the calling thread while the device is started.
#pragma once

#include "framework/platform/host/AudioDevice.h"

#include <atomic>
#include <mutex>

namespace Veze
{

class HeadlessAudioDevice : public AudioDevice
{
public:
    explicit HeadlessAudioDevice(int sampleRate = 44100) : mSampleRate(sampleRate) {}

    bool Open(AudioRenderCallback* callback) override;
    void Close() override;
    void Start() override;
    // Waits for a Render in progress on another thread, like a real device.
    void Stop() override;
    bool IsRunning() const override { return mRunning; }
    int SampleRate() const override { return mSampleRate; }
    bool IsDrivenByCaller() const override { return true; }

    // Renders frames stereo frames into out; false (and silence) while stopped.
    bool Render(float* out, int frames);

private:
    int mSampleRate;
    AudioRenderCallback* mCallback = nullptr;
    std::atomic<bool> mRunning{false};
    std::mutex mRenderLock;
};

} // namespace Veze
