// The software mixer: interpolation at every rate, gain in decibels, pan, master volume, the
// limiter and the bus lock the render thread only tries.
#include "framework/sound/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Veze
{
namespace
{

// A source whose left channel is the frame number times a slope and whose right channel is
// constant, so interpolated output is predictable at any rate.
class RampSource : public MixerSource
{
public:
    explicit RampSource(int length = 1 << 30) : mLength(length) {}
    int RenderFrames(float* out, int frames) override
    {
        const int n = std::min(frames, mLength - mNext);
        for (int i = 0; i < n; ++i)
        {
            out[2 * i] = static_cast<float>(mNext + i) * kSlope;
            out[2 * i + 1] = 0.5f;
        }
        mNext += n;
        return n;
    }
    static constexpr float kSlope = 1.0f / 65536.0f;
    int mLength;
    int mNext = 0;
};

std::vector<float> Render(Mixer& mixer, const std::vector<int>& chunks)
{
    std::vector<float> out;
    for (int frames : chunks)
    {
        std::vector<float> chunk(2 * static_cast<size_t>(frames));
        mixer.RenderAudio(chunk.data(), frames);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

TEST(Mixer, InterpolatesTheSourceAtAnyRateAcrossUnevenCycles)
{
    for (const float rate : {1.0f, 0.5f, 1.1f, 0.75f, 2.5f})
    {
        SCOPED_TRACE(rate);
        Mixer mixer(44100);
        RampSource source;
        mixer.SetRate(3, rate);
        mixer.Connect(3, &source);
        const std::vector<float> out = Render(mixer, {7, 1, 600, 513, 64});
        for (size_t i = 0; i < out.size() / 2; ++i)
        {
            const float expected = static_cast<float>(static_cast<double>(i) * rate) * RampSource::kSlope;
            ASSERT_NEAR(out[2 * i], expected, 1e-5f) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], 0.5f);
        }
    }
}

TEST(Mixer, AtRateOneTheSourcePassesSampleForSample)
{
    Mixer mixer(44100);
    RampSource source;
    mixer.Connect(0, &source);
    const std::vector<float> out = Render(mixer, {100, 333});
    for (size_t i = 0; i < out.size() / 2; ++i)
        ASSERT_EQ(out[2 * i], static_cast<float>(i) * RampSource::kSlope);
}

TEST(Mixer, HalfRateTakesTwiceTheFrames)
{
    Mixer mixer(44100);
    RampSource source(1000);
    mixer.SetRate(0, 0.5f);
    mixer.Connect(0, &source);
    // Output frame 1989 sits at source position 994.5, between source frames 994 and 995.
    Render(mixer, {1990});
    EXPECT_EQ(source.mNext, 996);
    Render(mixer, {20});
    EXPECT_EQ(source.mNext, 1000);
}

TEST(Mixer, GainInDecibelsAndPanFromTheAzimuth)
{
    struct Case
    {
        float decibels;
        float azimuth;
        float left;
        float right;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f},    {-6.0206f, 0.0f, 0.5f, 0.5f}, {-120.0f, 0.0f, 0.0f, 0.0f},
        {-200.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f, 1.0f},    {0.0f, -90.0f, 1.0f, 0.0f},
        {0.0f, 45.0f, 0.5f, 1.0f},   {0.0f, 180.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.decibels << " dB, " << c.azimuth << " degrees");
        Mixer mixer(44100);
        RampSource source;
        source.mNext = 65536; // left channel at 1.0 from the first frame
        mixer.SetGain(5, c.decibels);
        mixer.SetAzimuth(5, c.azimuth);
        mixer.Connect(5, &source);
        const std::vector<float> out = Render(mixer, {1});
        EXPECT_NEAR(out[0], c.left, 1e-4f);
        EXPECT_NEAR(out[1], c.right * 0.5f, 1e-4f);
    }
}

TEST(Mixer, MasterVolumeScalesTheSumOfTheBuses)
{
    Mixer mixer(44100);
    RampSource a;
    RampSource b;
    mixer.Connect(0, &a);
    mixer.Connect(Mixer::kMusicBus, &b);
    mixer.SetMasterVolume(0.5f);
    EXPECT_EQ(mixer.GetMasterVolume(), 0.5f);
    const std::vector<float> out = Render(mixer, {4});
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

// A source at a fixed level on both channels, its sign flipping every PERIOD frames.
class SquareSource : public MixerSource
{
public:
    SquareSource(float level, int period) : mLevel(level), mPeriod(period) {}
    int RenderFrames(float* out, int frames) override
    {
        for (int i = 0; i < frames; ++i, ++mNext)
            out[2 * i] = out[2 * i + 1] = (mNext / mPeriod) % 2 == 0 ? mLevel : -mLevel;
        return frames;
    }
    float mLevel;
    int mPeriod;
    int mNext = 0;
};

// Every effect bus and the music at full level in step: the sum is 33 times full scale, yet no
// sample leaves it, the mix stays loud, and once the voices stop a quiet sound comes through
// unchanged again.
TEST(Mixer, ThirtyTwoLoudVoicesNeverClip)
{
    Mixer mixer(44100);
    std::vector<std::unique_ptr<SquareSource>> voices;
    for (int bus = 0; bus < Mixer::kBusCount; ++bus)
    {
        voices.push_back(std::make_unique<SquareSource>(1.0f, 50 + bus % 3));
        mixer.SetGain(bus, 6.0f);
        mixer.Connect(bus, voices.back().get());
    }
    const std::vector<float> loud = Render(mixer, {512, 512, 300, 1024});
    float peak = 0.0f;
    for (const float sample : loud)
    {
        ASSERT_LE(std::fabs(sample), Mixer::kCeiling);
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_GT(peak, 0.9f);

    for (int bus = 0; bus < Mixer::kBusCount; ++bus)
        mixer.Disconnect(bus);
    SquareSource quiet(0.25f, 40);
    mixer.SetGain(0, 0.0f);
    mixer.Connect(0, &quiet);
    const std::vector<float> after = Render(mixer, std::vector<int>(140, 512)); // 1.6 s
    EXPECT_FLOAT_EQ(std::fabs(after[after.size() - 2]), 0.25f);
    EXPECT_FLOAT_EQ(std::fabs(after.back()), 0.25f);
}

TEST(Mixer, BusyBusIsSkippedAndTheListenerHearsEveryCycle)
{
    struct Counter : MixerListener
    {
        void PostRender() override { ++mCycles; }
        int mCycles = 0;
    } counter;
    Mixer mixer(44100);
    SpinLock lock;
    RampSource source;
    mixer.SetBusLock(2, &lock);
    mixer.Connect(2, &source);
    mixer.SetListener(&counter);
    ASSERT_TRUE(lock.TryLock());
    std::vector<float> out = Render(mixer, {16});
    EXPECT_EQ(source.mNext, 0);
    EXPECT_EQ(out[1], 0.0f);
    lock.Unlock();
    out = Render(mixer, {16});
    EXPECT_EQ(out[1], 0.5f);
    EXPECT_EQ(counter.mCycles, 2);
    mixer.WaitForRenderCycle();
}

} // namespace
} // namespace Veze
