// Streamed music on a headless output: the player's overloads, track choice and restarts, fades
// per update tick, the hand-over between tracks, loops without a gap and the end of a one-shot,
// at the same tick and sample every time (the headless output has no thread of its own).
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/CoreAudioMusicInterface.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace Veze
{
namespace
{

constexpr int kRate = 44100;
constexpr int kCycle = 441; // one 10 ms update tick of frames
constexpr float kLevel = 0.5f;

TEST(MusicInterface, EveryFormRoutesToTheFullFormWithTheDefaults)
{
    struct Recorder : MusicInterface
    {
        using MusicInterface::PlayMusic;
        using MusicInterface::StopMusic;
        Recorder()
        {
            SetDefaultFadeIn(0.1f);
            SetDefaultFadeOut(0.5f);
        }
        void PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop) override
        {
            mCalls.emplace_back(id, offset, fadeOut, fadeIn, loop);
        }
        void StopMusic(float fadeOut) override { mStop = fadeOut; }
        std::vector<std::tuple<int, int, float, float, bool>> mCalls;
        float mStop = -1.0f;
    } player;
    player.PlayMusic(1);
    player.PlayMusic(2, false);
    player.PlayMusic(3, 0.3f);
    player.PlayMusic(4, 0.3f, false);
    player.PlayMusic(5, 0.2f, 0.3f);
    player.PlayMusic(6, 0.2f, 0.3f, false);
    player.PlayMusic(7, 9);
    player.PlayMusic(8, 9, false);
    player.PlayMusic(9, 9, 0.3f);
    player.PlayMusic(10, 9, 0.3f, false);
    player.PlayMusic(11, 9, 0.2f, 0.3f);
    player.StopMusic();
    const std::vector<std::tuple<int, int, float, float, bool>> expected = {
        {1, 0, 0.5f, 0.1f, true},   {2, 0, 0.5f, 0.1f, false}, {3, 0, 0.5f, 0.3f, true},
        {4, 0, 0.5f, 0.3f, false},  {5, 0, 0.2f, 0.3f, true},  {6, 0, 0.2f, 0.3f, false},
        {7, 9, 0.5f, 0.1f, true},   {8, 9, 0.5f, 0.1f, false}, {9, 9, 0.5f, 0.3f, true},
        {10, 9, 0.5f, 0.3f, false}, {11, 9, 0.2f, 0.3f, true},
    };
    EXPECT_EQ(player.mCalls, expected);
    EXPECT_EQ(player.mStop, 0.5f);

    MusicInterface silent;
    EXPECT_FALSE(silent.LoadMusic(0, "music/01.caf"));
    silent.PlayMusic(0);
    EXPECT_FALSE(silent.IsPlaying(0));
}

// Rendered by the test like the headless output, but standing for a device with a real-time
// thread of its own: the queue refills and reports on its callback thread.
class CallbackThreadAudioDevice : public HeadlessAudioDevice
{
public:
    using HeadlessAudioDevice::HeadlessAudioDevice;
    bool IsDrivenByCaller() const override { return false; }
};

class MusicTest : public testing::Test
{
protected:
    void SetUp() override { Open(false); }

    void Open(bool callbackThread)
    {
        auto device = callbackThread ? std::make_unique<CallbackThreadAudioDevice>(kRate)
                                     : std::make_unique<HeadlessAudioDevice>(kRate);
        mDevice = device.get();
        mOutput = std::make_shared<AudioOutput>(std::move(device));
        mMusic = std::make_unique<CoreAudioMusicInterface>(mOutput);
        mMusic->SetVolume(1.0f);
    }

    // A track of constant level, so the output shows the queue's volume; a ramp shows positions.
    std::string Track(const std::string& name, int frames, bool ramp = false)
    {
        std::vector<float> samples(static_cast<size_t>(frames), kLevel);
        if (ramp)
            for (int i = 0; i < frames; ++i)
                samples[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(frames);
        const std::string path = mDir.File(name);
        Veze::Test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 1, samples);
        return path;
    }

    // One update tick: the game's Update, then 10 ms of output, after which the queue's callbacks
    // are done (on the headless output, by the render itself; else the test waits for them).
    std::vector<float> Tick(int ticks = 1)
    {
        std::vector<float> out;
        for (int t = 0; t < ticks; ++t)
        {
            mMusic->Update();
            std::vector<float> chunk(2 * kCycle);
            mDevice->Render(chunk.data(), kCycle);
            out.insert(out.end(), chunk.begin(), chunk.end());
            if (AudioQueue* queue = mMusic->GetQueue())
                queue->WaitUntilIdle();
        }
        return out;
    }

    Veze::Test::TempDir mDir{"music"};
    HeadlessAudioDevice* mDevice = nullptr;
    std::shared_ptr<AudioOutput> mOutput;
    std::unique_ptr<CoreAudioMusicInterface> mMusic;
};

// The play-out on the headless output and on a device with a callback thread.
class MusicPlayOutTest : public MusicTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { Open(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Devices, MusicPlayOutTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "CallbackThread" : "DrivenByCaller"; });

TEST_P(MusicPlayOutTest, LoopingTrackWrapsWithoutAGap)
{
    // Shorter than the three primed buffers, so it wraps before its first refill, and longer
    // ones wrap after several.
    for (const int frames : {30000, 100003})
    {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(mMusic->LoadMusic(3, Track("loop.wav", frames, true)));
        mMusic->Enable(true);
        mMusic->PlayMusic(3, 0.0f, 0.0f, true);
        std::vector<float> out = Tick(static_cast<int>(2.5 * frames / kCycle));
        for (size_t i = 0; i < out.size() / 2; ++i)
        {
            const float expected =
                static_cast<float>(i % static_cast<size_t>(frames)) / static_cast<float>(frames);
            ASSERT_EQ(out[2 * i], expected) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], expected);
        }
        EXPECT_TRUE(mMusic->IsPlaying(3));
        mMusic->Enable(false);
    }
}

TEST_P(MusicPlayOutTest, OneShotTrackPlaysOutAndThenReportsNotPlaying)
{
    for (const int frames : {5000, 80000})
    {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(mMusic->LoadMusic(0, Track("fever.wav", frames)));
        mMusic->Enable(true);
        mMusic->PlayMusic(0, 0.0f, 0.0f, false);
        const std::vector<float> out = Tick(frames / kCycle + 5);
        EXPECT_FALSE(mMusic->IsPlaying(0));
        EXPECT_EQ(out[2 * static_cast<size_t>(frames - 1)], kLevel);
        EXPECT_EQ(Veze::Test::Peak(out, 0, static_cast<size_t>(frames)), 0.0f);
        mMusic->Enable(false);
    }
}

TEST_F(MusicTest, FadeInRisesTickByTickAndAZeroFadeIsAJump)
{
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", kRate)));
    mMusic->Enable(true);
    mMusic->PlayMusic(3, 0.0f, 0.1f, true);
    std::vector<float> out = Tick();
    EXPECT_NEAR(out[0], kLevel * 0.1f, 1e-5f);
    out = Tick(8);
    EXPECT_NEAR(out.back(), kLevel * 0.9f, 1e-5f);
    out = Tick(2);
    EXPECT_NEAR(out.back(), kLevel, 1e-6f);

    mMusic->StopMusic(0.0f);
    EXPECT_FALSE(mMusic->IsPlaying(3));
    Tick();
    mMusic->PlayMusic(3, 0.0f, 0.0f, true);
    out = Tick();
    EXPECT_EQ(out[0], kLevel);
}

TEST_F(MusicTest, SameTrackKeepsPlayingExceptTheAlwaysRestartedOne)
{
    ASSERT_TRUE(mMusic->LoadMusic(5, Track("a.wav", kRate)));
    ASSERT_TRUE(mMusic->LoadMusic(13, Track("menu.wav", kRate)));
    mMusic->Enable(true);
    mMusic->PlayMusic(5, 0.0f, 0.0f, true);
    Tick(3);
    mMusic->PlayMusic(5);
    EXPECT_EQ(Tick().back(), kLevel);

    mMusic->PlayMusic(13, 0.0f, 0.0f, true);
    Tick(3);
    mMusic->PlayMusic(13, 0.1f, 0.0f, true);
    const std::vector<float> fading = Tick(5);
    EXPECT_LT(fading.back(), kLevel);
    Tick(10);
    EXPECT_TRUE(mMusic->IsPlaying(13));
    EXPECT_EQ(Tick().back(), kLevel);
}

TEST_F(MusicTest, ChangeOfTrackFadesOutWaitsForTheQueueAndFadesIn)
{
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", kRate, true)));
    ASSERT_TRUE(mMusic->LoadMusic(4, Track("b.wav", kRate)));
    mMusic->Enable(true);
    mMusic->PlayMusic(3, 0.0f, 0.0f, true);
    Tick(2);
    // Five ticks down to silence, one more that would pass it stops the queue, and the tick
    // after the queue has reported it starts the next track.
    mMusic->PlayMusic(4, 0.05f, 0.0f, true);
    EXPECT_TRUE(mMusic->IsPlaying(3));
    Tick(6);
    EXPECT_FALSE(mMusic->IsPlaying(3));
    EXPECT_FALSE(mMusic->IsPlaying(4));
    Tick();
    EXPECT_FALSE(mMusic->IsPlaying(3));
    EXPECT_TRUE(mMusic->IsPlaying(4));
    EXPECT_EQ(Tick().back(), kLevel);

    mMusic->PlayMusic(9, 0.05f, 0.0f, true);
    Tick(10);
    EXPECT_FALSE(mMusic->IsPlaying(4));
    EXPECT_FALSE(mMusic->IsPlaying(9));
    EXPECT_EQ(Veze::Test::Peak(Tick(), 0), 0.0f);
    mMusic->PlayMusic(9);
    EXPECT_FALSE(mMusic->IsPlaying(9));
}

TEST_F(MusicTest, WithNothingRenderedTheUpdatesAloneHandOverBetweenTracks)
{
    // A headless run that does not listen renders nothing: the update ticks carry the stop's
    // report, and the next track starts at the same tick as when the output is rendered.
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", kRate)));
    ASSERT_TRUE(mMusic->LoadMusic(4, Track("b.wav", kRate)));
    mMusic->Enable(true);
    mMusic->PlayMusic(3, 0.0f, 0.0f, true);
    mMusic->Update();
    mMusic->PlayMusic(4, 0.05f, 0.0f, true);
    for (int tick = 0; tick < 6; ++tick)
        mMusic->Update();
    EXPECT_FALSE(mMusic->IsPlaying(3));
    EXPECT_FALSE(mMusic->IsPlaying(4));
    mMusic->Update();
    EXPECT_TRUE(mMusic->IsPlaying(4));
}

TEST_F(MusicTest, PlayWhileDisabledStartsOnEnableAndStopForgetsIt)
{
    ASSERT_TRUE(mMusic->LoadMusic(2, Track("opening.wav", kRate)));
    mMusic->PlayMusic(2, 0.0f, false);
    EXPECT_FALSE(mMusic->IsPlaying(2));
    mMusic->Enable(true);
    EXPECT_TRUE(mMusic->IsPlaying(2));
    EXPECT_EQ(Tick().back(), kLevel);
    mMusic->Enable(false);
    EXPECT_FALSE(mMusic->IsPlaying(2));
    mMusic->StopMusic();
    mMusic->Enable(true);
    EXPECT_FALSE(mMusic->IsPlaying(2));
}

TEST_F(MusicTest, TracksPrimedTickByTickPlayFromTheirStartEachTimeTheMusicComesOn)
{
    // The last track starts before its turn to be primed comes, the others are primed while it
    // plays; coming on again primes them all anew.
    for (const int id : {3, 4, 5})
        ASSERT_TRUE(mMusic->LoadMusic(id, Track("t" + std::to_string(id) + ".wav", kRate, true)));
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        mMusic->Enable(true);
        mMusic->PlayMusic(5, 0.0f, 0.0f, true);
        const std::vector<float> out = Tick(5);
        for (size_t i = 0; i < out.size() / 2; ++i)
            ASSERT_EQ(out[2 * i], static_cast<float>(i) / kRate) << "frame " << i;
        mMusic->Enable(false);
    }
}

TEST_F(MusicTest, StopWithoutVolumeIsImmediateAndVolumeChangesJumpDuringAFade)
{
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", kRate)));
    mMusic->Enable(true);
    mMusic->PlayMusic(3, 0.0f, 1.0f, true);
    Tick(10);
    mMusic->SetVolume(0.5f);
    EXPECT_NEAR(Tick().front(), kLevel * 0.51f, 1e-5f) << "jumps to 0.5, then goes on by the fade's step";
    mMusic->SetVolume(0.0f);
    mMusic->StopMusic();
    EXPECT_FALSE(mMusic->IsPlaying(3));
}

TEST_F(MusicTest, PauseHoldsThePosition)
{
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", kRate, true)));
    mMusic->Enable(true);
    mMusic->PlayMusic(3, 0.0f, 0.0f, true);
    Tick();
    mMusic->PauseMusic();
    EXPECT_EQ(Veze::Test::Peak(Tick(3), 0), 0.0f);
    mMusic->ResumeMusic();
    EXPECT_EQ(Tick()[0], static_cast<float>(kCycle) / kRate);
}

TEST_F(MusicTest, UnloadingForgetsTheTrackWaitingToFollow)
{
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", kRate)));
    ASSERT_TRUE(mMusic->LoadMusic(4, Track("b.wav", kRate)));
    mMusic->Enable(true);
    mMusic->PlayMusic(3, 0.0f, 0.0f, true);
    Tick();
    mMusic->PlayMusic(4, 0.05f, 0.0f, true);
    mMusic->UnloadMusic(4);
    Tick(10);
    EXPECT_FALSE(mMusic->IsPlaying(3));
    EXPECT_FALSE(mMusic->IsPlaying(4));

    mMusic->PlayMusic(3, 0.0f, 0.0f, true);
    Tick();
    mMusic->UnloadMusic(3);
    EXPECT_FALSE(mMusic->IsPlaying(3));
    Tick(2);
    mMusic->UnloadAllMusic();
}

TEST_F(MusicTest, RefusesMissingFilesAndTracksOfAnotherFormat)
{
    EXPECT_FALSE(mMusic->LoadMusic(3, mDir.File("missing")));
    ASSERT_TRUE(mMusic->LoadMusic(3, Track("a.wav", 1000)));
    const std::string stereo = mDir.File("stereo.wav");
    Veze::Test::WriteSoundFile(stereo, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2,
                               std::vector<float>(2000, 0.1f));
    EXPECT_FALSE(mMusic->LoadMusic(4, stereo));
    Veze::Test::WriteSoundFile(mDir.File("c.caf"), SF_FORMAT_CAF | SF_FORMAT_FLOAT, kRate, 1,
                               std::vector<float>(1000, 0.1f));
    EXPECT_TRUE(mMusic->LoadMusic(4, mDir.File("c")));
}

} // namespace
} // namespace Veze
