// The software mixer behind the audio device: 32 sound-effect buses and one music bus, each with
// gain in decibels, pan from an azimuth and a playback rate applied by resampling, summed into
// stereo float frames under a master volume and a limiter that keeps every sample within full
// scale (many loud voices at once are turned down together instead of clipping). Parameters and connections
// are atomics, so the game thread changes them while the render thread mixes.
#pragma once

#include "framework/platform/host/AudioDevice.h"
#include "framework/sound/SpinLock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Veze
{

// What feeds one bus: stereo float frames at the bus's source rate.
class MixerSource
{
public:
    virtual ~MixerSource() = default;
    // Writes up to frames stereo frames into out and returns how many it wrote; the mixer treats
    // the rest as silence. Called on the render thread.
    virtual int RenderFrames(float* out, int frames) = 0;
};

// Told after every render cycle, on the render thread.
class MixerListener
{
public:
    virtual ~MixerListener() = default;
    virtual void PostRender() = 0;
};

class Mixer : public AudioRenderCallback
{
public:
    static constexpr int kChannelCount = 32;
    static constexpr int kMusicBus = kChannelCount;
    static constexpr int kBusCount = kChannelCount + 1;
    // Gains at or below this many decibels are silence.
    static constexpr float kSilenceDecibels = -120.0f;
    // The limiter's ceiling: no output sample goes beyond it.
    static constexpr float kCeiling = 1.0f;

    explicit Mixer(int sampleRate);

    int SampleRate() const { return mSampleRate; }

    // A lock the render thread tries before it reads the bus's source; a busy bus is skipped for
    // one cycle, so whoever holds the lock may delete what the bus points at.
    void SetBusLock(int bus, SpinLock* lock);
    // Connecting restarts the bus's resampler; a null source disconnects.
    void Connect(int bus, MixerSource* source);
    void Disconnect(int bus) { Connect(bus, nullptr); }
    bool IsConnected(int bus) const;

    void SetGain(int bus, float decibels);
    // Degrees: -90 is full left, 0 centre, 90 full right; beyond that stays at the side.
    void SetAzimuth(int bus, float degrees);
    // Source frames consumed per output frame, kept within 1/64 .. 8.
    void SetRate(int bus, float rate);

    void SetMasterVolume(float volume) { mMasterVolume.store(volume, std::memory_order_relaxed); }
    float GetMasterVolume() const { return mMasterVolume.load(std::memory_order_relaxed); }

    void SetListener(MixerListener* listener) { mListener.store(listener); }
    // Returns once a render cycle in progress on another thread has ended, so that what it may
    // have been using (the old listener, a bus lock) can go.
    void WaitForRenderCycle() const;

    // Mixes frames stereo frames into out, then tells the listener.
    void RenderAudio(float* out, int frames) override;

private:
    // Frames carried from one cycle to the next for the interpolation.
    static constexpr int kCarryFrames = 4;

    struct Bus
    {
        std::atomic<MixerSource*> mSource{nullptr};
        std::atomic<SpinLock*> mLock{nullptr};
        std::atomic<bool> mRestart{false};
        std::atomic<float> mGain{1.0f};
        std::atomic<float> mAzimuth{0.0f};
        std::atomic<float> mRate{1.0f};
        // Render-thread state of the resampler.
        double mPhase = 0.0;
        int mCarried = 0;
        std::array<float, 2 * kCarryFrames> mCarry{};
    };

    void RenderChunk(float* out, int frames);
    void Limit(float* out, int frames);
    void MixBus(Bus& bus, MixerSource& source, float* out, int frames);

    int mSampleRate;
    std::array<Bus, kBusCount> mBuses;
    std::atomic<float> mMasterVolume{1.0f};
    std::atomic<MixerListener*> mListener{nullptr};
    // Odd while a render cycle runs.
    std::atomic<uint64_t> mCycle{0};
    std::vector<float> mInput;
    // Render-thread state of the limiter: the gain it applies (1 when the mix is within the
    // ceiling) and how far it comes back towards 1 per frame after a loud passage.
    double mLimiterGain = 1.0;
    double mLimiterRelease;
};

} // namespace Veze
