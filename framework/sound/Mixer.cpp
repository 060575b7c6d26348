// The software mixer.
#include "framework/sound/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <thread>

namespace Veze
{

namespace
{

// Output frames mixed per pass; the input scratch holds what the fastest bus needs for them.
constexpr int kChunkFrames = 512;
constexpr float kMaxRate = 8.0f;
constexpr float kMinRate = 1.0f / 64.0f;
constexpr int kInputFrames = static_cast<int>(kChunkFrames * kMaxRate) + 8;
// The limiter's gain comes back with this time constant after a loud passage.
constexpr double kReleaseSeconds = 0.15;

} // namespace

Mixer::Mixer(int sampleRate)
    : mSampleRate(sampleRate), mInput(2 * kInputFrames),
      mLimiterRelease(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(sampleRate, 1))))
{
}

void Mixer::SetBusLock(int bus, SpinLock* lock)
{
    assert(0 <= bus && bus < kBusCount);
    mBuses[bus].mLock.store(lock, std::memory_order_release);
}

void Mixer::Connect(int bus, MixerSource* source)
{
    assert(0 <= bus && bus < kBusCount);
    mBuses[bus].mRestart.store(true, std::memory_order_relaxed);
    mBuses[bus].mSource.store(source, std::memory_order_release);
}

bool Mixer::IsConnected(int bus) const
{
    assert(0 <= bus && bus < kBusCount);
    return mBuses[bus].mSource.load(std::memory_order_acquire) != nullptr;
}

void Mixer::SetGain(int bus, float decibels)
{
    assert(0 <= bus && bus < kBusCount);
    const float gain = decibels <= kSilenceDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
    mBuses[bus].mGain.store(gain, std::memory_order_relaxed);
}

void Mixer::SetAzimuth(int bus, float degrees)
{
    assert(0 <= bus && bus < kBusCount);
    mBuses[bus].mAzimuth.store(degrees, std::memory_order_relaxed);
}

void Mixer::SetRate(int bus, float rate)
{
    assert(0 <= bus && bus < kBusCount);
    mBuses[bus].mRate.store(std::clamp(rate, kMinRate, kMaxRate), std::memory_order_relaxed);
}

void Mixer::RenderAudio(float* out, int frames)
{
    mCycle.fetch_add(1);
    for (int done = 0; done < frames; done += kChunkFrames)
        RenderChunk(out + 2 * done, std::min(kChunkFrames, frames - done));
    if (MixerListener* listener = mListener.load())
        listener->PostRender();
    mCycle.fetch_add(1);
}

void Mixer::WaitForRenderCycle() const
{
    const uint64_t cycle = mCycle.load();
    if (cycle % 2 == 0)
        return;
    while (mCycle.load() == cycle)
        std::this_thread::yield();
}

void Mixer::RenderChunk(float* out, int frames)
{
    std::fill(out, out + 2 * frames, 0.0f);
    for (Bus& bus : mBuses)
    {
        SpinLock* lock = bus.mLock.load(std::memory_order_acquire);
        if (lock != nullptr && !lock->TryLock())
            continue;
        if (MixerSource* source = bus.mSource.load(std::memory_order_acquire))
            MixBus(bus, *source, out, frames);
        if (lock != nullptr)
            lock->Unlock();
    }
    const float master = mMasterVolume.load(std::memory_order_relaxed);
    if (master != 1.0f)
        for (int i = 0; i < 2 * frames; ++i)
            out[i] *= master;
    Limit(out, frames);
}

// A frame louder than the ceiling lowers the gain at once to what brings it to the ceiling; the
// gain then rises smoothly back to 1. Both channels share the gain, so the stereo image stays.
void Mixer::Limit(float* out, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        float* frame = out + 2 * i;
        const double peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        double gain = mLimiterGain;
        if (gain < 1.0)
        {
            gain += (1.0 - gain) * mLimiterRelease;
            // A thousandth below full gain is inaudible: the limiter lets go there.
            if (gain > 0.999)
                gain = 1.0;
        }
        if (peak * gain > kCeiling)
            gain = kCeiling / peak;
        mLimiterGain = gain;
        if (gain != 1.0)
        {
            const float g = static_cast<float>(gain);
            frame[0] = std::clamp(frame[0] * g, -kCeiling, kCeiling);
            frame[1] = std::clamp(frame[1] * g, -kCeiling, kCeiling);
        }
    }
}

// Linear interpolation between source frames: output frame i sits at source position
// phase + i * rate, counted from the first frame carried over or pulled this cycle. At rate 1 the
// phase stays 0, so the source comes through sample for sample.
void Mixer::MixBus(Bus& bus, MixerSource& source, float* out, int frames)
{
    if (bus.mRestart.exchange(false, std::memory_order_acquire))
    {
        bus.mPhase = 0.0;
        bus.mCarried = 0;
    }
    // The frame after the last one is pulled only when the last output frame lies between two
    // source frames, so at rate 1 nothing is pulled ahead: a pause or an underrun of the source
    // is heard exactly where it happens.
    const double rate = bus.mRate.load(std::memory_order_relaxed);
    const double lastPos = bus.mPhase + (frames - 1) * rate;
    const double endPos = bus.mPhase + frames * rate;
    const int consumed = static_cast<int>(endPos);
    const int lastFrame = static_cast<int>(lastPos);
    const int needed = std::max(lastPos > lastFrame ? lastFrame + 2 : lastFrame + 1, consumed);
    assert(needed + 1 <= kInputFrames);

    float* input = mInput.data();
    std::copy(bus.mCarry.begin(), bus.mCarry.begin() + 2 * bus.mCarried, input);
    const int wanted = needed - bus.mCarried;
    int produced = wanted > 0 ? source.RenderFrames(input + 2 * bus.mCarried, wanted) : 0;
    produced = std::clamp(produced, 0, std::max(wanted, 0));
    // One frame more is cleared: interpolation reads it with weight 0 at the last frame.
    std::fill(input + 2 * (bus.mCarried + produced), input + 2 * (needed + 1), 0.0f);

    const float gain = bus.mGain.load(std::memory_order_relaxed);
    const float pan = std::clamp(bus.mAzimuth.load(std::memory_order_relaxed) / 90.0f, -1.0f, 1.0f);
    const float left = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    const float right = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);

    for (int i = 0; i < frames; ++i)
    {
        const double pos = bus.mPhase + i * rate;
        const int k = static_cast<int>(pos);
        const float f = static_cast<float>(pos - k);
        const float* a = input + 2 * k;
        const float l = a[0] + (a[2] - a[0]) * f;
        const float r = a[1] + (a[3] - a[1]) * f;
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
    }

    bus.mPhase = endPos - consumed;
    bus.mCarried = needed - consumed;
    assert(bus.mCarried >= 0 && bus.mCarried <= kCarryFrames);
    std::copy(input + 2 * consumed, input + 2 * needed, bus.mCarry.begin());
}

} // namespace Veze
