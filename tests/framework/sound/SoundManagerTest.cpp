// The sound-effect mixer on a headless output: the sound table, channel limits, the instance life
// cycle, gain, pan and rate as heard in the rendered samples, and releases that cannot hang.
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

// Plays a short sine through the sound manager into a device that produces output just when a test
// asks for it, and judges the manager by the peaks in the rendered samples. Time therefore moves
// by calls to Render: a play, stop or volume change is requested first, one cycle is rendered so
// that it takes effect, and the next samples are measured. Instances come in two kinds.
// Play(false, true) gives the voice up to the manager, which frees its channel at the end, while
// an instance played with false as second argument keeps its channel until its holder calls
// Release.
constexpr int kSineFrames = 4410;
constexpr float kAmplitude = 0.5f;
// The largest piece asked of the device at once. The sine's 4410 frames are 8 * 512 + 314, so it
// spans several cycles.
constexpr int kCycle = 512;

class SoundManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto device = std::make_unique<HeadlessAudioDevice>();
        // Taken before the move below, which leaves the unique_ptr empty. The pointer is borrowed
        // and owns nothing.
        mDevice = device.get();
        mOutput = std::make_shared<AudioOutput>(std::move(device));
        mManager = std::make_unique<CoreAudioSoundManager>(mOutput);
        mManager->Enable(true);
        mManager->SetVolume(1.0);
        mSine = mDir.File("sine.wav");
        Veze::Test::WriteSoundFile(mSine, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                                   Veze::Test::Sine(kSineFrames, kAmplitude));
    }

    // Returns interleaved stereo, two floats a frame, so frame n has its left sample at 2 * n and
    // its right one at 2 * n + 1. Each pass of the loop is one device cycle of at most kCycle
    // frames, and the last takes what is left: 5434 frames make ten cycles of 512 and one of 314.
    // Render(1) is thus a whole cycle of one frame.
    std::vector<float> Render(int frames)
    {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        for (int done = 0; done < frames; done += kCycle)
            mDevice->Render(out.data() + 2 * done, std::min(kCycle, frames - done));
        return out;
    }

    // Plays a new fire-and-forget instance of the sound; null when no channel was free.
    SoundInstance* PlayOnce(int id)
    {
        SoundInstance* instance = mManager->GetSoundInstance(static_cast<unsigned>(id));
        if (instance != nullptr)
            instance->Play(false, true);
        return instance;
    }

    // Members are destroyed in reverse order, so the manager goes before the fixture's share of
    // the output, and the folder with the sound files goes last.
    Veze::Test::TempDir mDir{"sound"};
    HeadlessAudioDevice* mDevice = nullptr;
    std::shared_ptr<AudioOutput> mOutput;
    std::unique_ptr<CoreAudioSoundManager> mManager;
    std::string mSine;
};

TEST(SoundFilePath, AppendsCafOnlyWhenTheNameHasNoExtension)
{
    // The dot counts by where it stands. In dir.v2/peg it comes before the last slash, so .caf is
    // added; in a\b.c/peg it comes after the last backslash, and the name stays as it is although
    // a slash follows.
    const std::pair<const char*, const char*> cases[] = {
        {"sounds/peg", "sounds/peg.caf"},
        {"sounds/peg.wav", "sounds/peg.wav"},
        {"peg", "peg.caf"},
        {"dir.v2/peg", "dir.v2/peg.caf"},
        {"dir\\peg", "dir\\peg.caf"},
        {"a\\b.c/peg", "a\\b.c/peg"},
        {"sounds/peg.ogg", "sounds/peg.ogg"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(CoreAudioSoundManager::SoundFilePath(path), expected) << path;
}

TEST_F(SoundManagerTest, LoadsIntoTheHighestFreeIdAndReusesTheSlotOfTheSamePath)
{
    Veze::Test::WriteSoundFile(mDir.File("peg.caf"), SF_FORMAT_CAF | SF_FORMAT_PCM_16, 22050, 2,
                               std::vector<float>(200, 0.25f));
    const std::string peg = mDir.File("peg");
    EXPECT_EQ(mManager->LoadSound(peg), 255);
    // Both spellings lead to the same path once the extension is added, so the second load answers
    // with the slot of the first.
    EXPECT_EQ(mManager->LoadSound(peg + ".caf"), 255);
    EXPECT_EQ(mManager->LoadSound(mSine), 254);
    // LoadSound without an id fills the table from 255 down, while GetFreeSoundId gives the lowest
    // free id, so it still says 0 here.
    EXPECT_EQ(mManager->GetFreeSoundId(), 0);
    EXPECT_EQ(mManager->GetNumSounds(), 2);
    // An id given explicitly takes its own slot even for a file already loaded as 254. That makes
    // three sounds, and the release of 255 brings them back to two.
    EXPECT_TRUE(mManager->LoadSound(0, mSine));
    EXPECT_EQ(mManager->GetFreeSoundId(), 1);
    mManager->ReleaseSound(255);
    EXPECT_EQ(mManager->GetNumSounds(), 2);
    EXPECT_EQ(mManager->LoadSound(mDir.File("peg.caf")), 255);
}

TEST_F(SoundManagerTest, RefusesWhatItCannotLoad)
{
    Veze::Test::WriteFile(mDir.File("junk.caf"), "caff not really");
    EXPECT_FALSE(mManager->LoadSound(3, mDir.File("missing")));
    EXPECT_FALSE(mManager->LoadSound(3, mDir.File("junk")));
    // Ids run from 0 to 255, so 256 is the first one past the table.
    EXPECT_FALSE(mManager->LoadSound(256, mSine));
    EXPECT_EQ(mManager->LoadSound(mDir.File("missing.caf")), -1);
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    // The two failed loads into id 3 must leave its slot empty, not half filled.
    EXPECT_EQ(mManager->GetSoundInstance(3), nullptr);
    EXPECT_EQ(mManager->GetSoundInstance(300), nullptr);
    EXPECT_FALSE(mManager->SetBaseVolume(256, 1.0));
    EXPECT_FALSE(mManager->SetBasePan(256, 0));
}

TEST_F(SoundManagerTest, SineAtZeroDecibelsAndCentrePanKeepsItsAmplitudeInBothChannels)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    SoundInstance* instance = PlayOnce(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsPlaying());
    const std::vector<float> first = Render(kCycle);
    EXPECT_EQ(Veze::Test::Peak(first, 0), 0.0f) << "the play starts after the cycle that saw it requested";
    const std::vector<float> out = Render(2048);
    EXPECT_NEAR(Veze::Test::Peak(out, 0), kAmplitude, 1e-3f);
    EXPECT_NEAR(Veze::Test::Peak(out, 1), kAmplitude, 1e-3f);
    // Frame 0 is the sine's own first sample, zero, and out[2] is the left sample of frame 1.
    // Together they show that the play begins at the sound's start, with no frame skipped.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[2], Veze::Test::Sine(2, kAmplitude)[1], 1e-4f);
}

TEST_F(SoundManagerTest, VolumePanAndBaseValuesReachTheMixer)
{
    struct Case
    {
        double managerVolume;
        double baseVolume;
        double volume;
        int basePan;
        int pan;
        float left;
        float right;
    };
    // The two pans add up: 2500 + 2500 silences the left side just as 5000 does. A pan to one side
    // leaves the other at full level, and 2500 halves the far side. The three volumes multiply:
    // 0.5 * 1.0 * 0.5 gives a quarter of the amplitude, 0.125.
    const Case cases[] = {
        {1.0, 1.0, 1.0, 0, 5000, 0.0f, kAmplitude},
        {1.0, 1.0, 1.0, 2500, 2500, 0.0f, kAmplitude},
        {1.0, 1.0, 1.0, -5000, 0, kAmplitude, 0.0f},
        {1.0, 1.0, 1.0, 0, 2500, kAmplitude / 2, kAmplitude},
        {1.0, 0.5, 1.0, 0, 0, kAmplitude / 2, kAmplitude / 2},
        {0.5, 1.0, 0.5, 0, 0, kAmplitude / 4, kAmplitude / 4},
        {1.0, 1.0, 0.0, 0, 0, 0.0f, 0.0f},
    };
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.managerVolume << " " << c.baseVolume << " " << c.volume << " "
                                        << c.basePan << " " << c.pan);
        mManager->SetVolume(c.managerVolume);
        mManager->SetBaseVolume(0, c.baseVolume);
        mManager->SetBasePan(0, c.basePan);
        SoundInstance* instance = mManager->GetSoundInstance(0);
        ASSERT_NE(instance, nullptr);
        instance->SetVolume(c.volume);
        instance->SetPan(c.pan);
        instance->Play(false, true);
        // The sound runs from frame 512 to 4922 and so ends within the tenth cycle. The eleventh,
        // of 314 frames, gives the manager the cycle in which the end is noticed, before IsPlaying
        // is asked.
        const std::vector<float> out = Render(kSineFrames + 2 * kCycle);
        EXPECT_NEAR(Veze::Test::Peak(out, 0), c.left, 1e-3f);
        EXPECT_NEAR(Veze::Test::Peak(out, 1), c.right, 1e-3f);
        EXPECT_FALSE(instance->IsPlaying());
    }
}

TEST_F(SoundManagerTest, ManagerVolumeChangesPlayingSoundsAtTheNextCycle)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    SoundInstance* instance = mManager->GetSoundInstance(0);
    instance->Play(true, false);
    Render(kCycle);
    EXPECT_NEAR(Veze::Test::Peak(Render(1024), 0), kAmplitude, 1e-3f);
    mManager->SetVolume(0.5);
    // This cycle is thrown away. The new volume applies from the next cycle on, and older, louder
    // samples would spoil the peak.
    Render(kCycle);
    EXPECT_NEAR(Veze::Test::Peak(Render(1024), 0), kAmplitude / 2, 1e-3f);
    instance->Release();
}

TEST_F(SoundManagerTest, PitchSetsThePlaybackRateWithinHalfToOnePointOne)
{
    struct Case
    {
        double steps;
        double rate;
    };
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    // The rate is 2^(steps / 12), held between 0.5 and 1.1. Twelve steps up would be 2.0 and
    // become 1.1, and 24 down would be 0.25 and become 0.5, while one step gives 1.0595 unchanged.
    for (const Case& c :
         {Case{0, 1.0}, Case{12, 1.1}, Case{-12, 0.5}, Case{-24, 0.5}, Case{1, 1.0594630943592953}})
    {
        SCOPED_TRACE(c.steps);
        SoundInstance* instance = mManager->GetSoundInstance(0);
        ASSERT_NE(instance, nullptr);
        instance->AdjustPitch(c.steps);
        // Played as a held instance, so that it stays the test's own while IsPlaying is polled
        // after the end.
        instance->Play(false, false);
        Render(kCycle);
        // At rate 1.1 the 4410 frames last 4009, at 0.5 they last 8820.
        const int frames = static_cast<int>(kSineFrames / c.rate);
        int played = 0;
        // The bound of 17640 frames is twice the longest expected play, so a sound that never ends
        // fails the test and does not hang it.
        while (instance->IsPlaying() && played < 4 * kSineFrames)
        {
            // Cycles of one frame make the count exact to the frame; with 512 at a time the end
            // could not be placed within the tolerance of 3.
            Render(1);
            ++played;
        }
        // The sound ends when the mixer pulls its last frame, one or two frames before the
        // output reaches it; the end is noticed after the next cycle.
        EXPECT_NEAR(played, frames, 3);
        instance->Release();
    }
}

// The log names a sound the first time it finds no channel, not at every refusal.
TEST_F(SoundManagerTest, TheThirtyThirdSoundFindsNoChannelUntilOneFinishes)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    ASSERT_TRUE(mManager->LoadSound(1, mSine));
    // No cycle is rendered in this loop: an instance occupies its channel from the moment it is
    // handed out.
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        ASSERT_NE(PlayOnce(0), nullptr) << i;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(PlayOnce(0), nullptr);
        EXPECT_EQ(PlayOnce(1), nullptr);
    }
    // Six refusals give two lines, one for each sound id.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to find free channel for sfx 0\nUnable to find free channel for sfx 1\n");
    Render(kSineFrames + 2 * kCycle);
    EXPECT_NE(PlayOnce(0), nullptr);
}

TEST_F(SoundManagerTest, StoppedLoopStaysWithItsOwnerUntilReleased)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    std::vector<SoundInstance*> loops;
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
    {
        loops.push_back(mManager->GetSoundInstance(0));
        loops.back()->Play(true, false);
    }
    // Twice the sound's length, so a voice that did not loop would have ended by now.
    Render(kSineFrames * 2);
    EXPECT_TRUE(loops[7]->IsPlaying());
    loops[7]->Stop();
    Render(kCycle);
    EXPECT_TRUE(loops[7]->IsDormant());
    EXPECT_FALSE(loops[7]->IsPlaying());
    // The stopped loop is silent but still holds its channel, and the others are playing, so
    // nothing is free until the Release below.
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
    loops[7]->Release();
    EXPECT_NE(mManager->GetSoundInstance(0), nullptr);
    // Release gives the instance up, so number 7 must not be released a second time.
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        if (i != 7)
            loops[static_cast<size_t>(i)]->Release();
}

TEST_F(SoundManagerTest, StopAllSoundsFreesFireAndForgetChannels)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        PlayOnce(0);
    Render(kCycle);
    mManager->StopAllSounds();
    // The first cycle carries out the stop; the one after it is measured.
    Render(kCycle);
    EXPECT_EQ(Veze::Test::Peak(Render(kCycle), 0), 0.0f);
    for (int i = 0; i < SoundManager::kMaxChannels; ++i)
        EXPECT_NE(PlayOnce(0), nullptr);
}

TEST_F(SoundManagerTest, ReloadingAPlayingIdStopsItsInstancesAndLeavesHeldOnesToTheirOwner)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    PlayOnce(0);
    SoundInstance* held = mManager->GetSoundInstance(0);
    held->Play(true, false);
    Render(kCycle);
    std::atomic<bool> stop{false};
    // Keeps cycles coming while the sound is replaced, so the reload meets a mixer at work. The
    // thread is joined before the test renders again, which leaves one thread at a time driving
    // the device.
    std::thread renderer(
        [&]
        {
            std::vector<float> buffer(2 * 64);
            while (!stop)
                mDevice->Render(buffer.data(), 64);
        });
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    stop = true;
    renderer.join();
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_EQ(Veze::Test::Peak(Render(kCycle), 0), 0.0f);
    held->Release();
}

// The loading thread reloads a sound while the game takes and lets go voices of another: the
// reload looks at each channel under its lock (ThreadSanitizer names an unlocked look at once).
TEST_F(SoundManagerTest, ASoundReloadedOnTheLoadingThreadReadsEachChannelUnderItsLock)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    ASSERT_TRUE(mManager->LoadSound(1, mSine));
    constexpr int kReloads = 200;
    std::atomic<bool> done{false};
    // A plain int is enough: the loader alone writes it, and the test reads it after the join.
    int reloaded = 0;
    std::thread loader(
        [&]
        {
            for (int i = 0; i < kReloads; ++i)
                reloaded += mManager->LoadSound(1, mSine) ? 1 : 0;
            done = true;
        });
    // A voice let go before it plays frees its channel for the next.
    while (!done)
        if (SoundInstance* voice = mManager->GetSoundInstance(0))
            voice->Release();
    loader.join();
    EXPECT_EQ(reloaded, kReloads);
    // Reloading id 1 replaces the sound in its slot, so 200 reloads add nothing to the count.
    EXPECT_EQ(mManager->GetNumSounds(), 2);
}

TEST_F(SoundManagerTest, ReleaseSoundDoesNotWaitForAStoppedOutput)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    PlayOnce(0);
    SoundInstance* held = mManager->GetSoundInstance(0);
    held->Play(true, false);
    Render(kCycle);
    // No further cycle comes after this, so a release that waited for one would never return.
    mDevice->Stop();
    mManager->ReleaseSound(0);
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    EXPECT_FALSE(held->IsPlaying());
    held->Release();
}

// The game's quit: every voice stopped, then each sound freed while the output still runs and
// no render cycle comes between (a headless run renders none). The channels empty at once: the
// given-up voices are deleted (LeakSanitizer would tell), the held loop is cut loose for its
// owner, and every channel takes a new voice.
TEST_F(SoundManagerTest, FreeingSoundsOnARunningOutputEmptiesTheirChannelsWithoutARenderCycle)
{
    constexpr int kSounds = 8;
    for (int id = 0; id < kSounds; ++id)
        ASSERT_TRUE(mManager->LoadSound(static_cast<unsigned>(id), mSine));
    SoundInstance* held = mManager->GetSoundInstance(0);
    held->Play(true, false);
    // Starts at 1 because the held loop has one channel already. The voices go round the eight
    // ids, so each sound has some playing when it is freed.
    for (int voice = 1; voice < SoundManager::kMaxChannels; ++voice)
        ASSERT_NE(PlayOnce(voice % kSounds), nullptr);
    Render(kCycle);
    mManager->StopAllSounds();
    // Tells this case from that of a stopped output: the device could still render, but nobody
    // asks it to.
    ASSERT_TRUE(mOutput->IsRunning());
    for (int id = 0; id < kSounds; ++id)
        mManager->ReleaseSound(static_cast<unsigned>(id));
    EXPECT_EQ(mManager->GetNumSounds(), 0);
    EXPECT_FALSE(held->IsPlaying());
    held->Release();
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    for (int voice = 0; voice < SoundManager::kMaxChannels; ++voice)
        EXPECT_NE(PlayOnce(0), nullptr) << voice;
    // The voices start after the next cycle.
    Render(kCycle);
    EXPECT_GT(Veze::Test::Peak(Render(kCycle), 0), 0.0f);
}

TEST_F(SoundManagerTest, DisablingCutsHeldInstancesLoose)
{
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    SoundInstance* held = mManager->GetSoundInstance(0);
    held->Play(true, false);
    PlayOnce(0);
    Render(kCycle);
    mManager->Enable(false);
    EXPECT_FALSE(mManager->Initialized());
    EXPECT_FALSE(mOutput->IsRunning());
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_EQ(mManager->GetSoundInstance(0), nullptr);
    // The instance outlives the disabling, and its holder still has to let it go.
    held->Release();
    mManager->Enable(true);
    EXPECT_TRUE(mManager->Initialized());
    // Sound 0 was not loaded again, so the sound table survives switching off and on.
    EXPECT_NE(PlayOnce(0), nullptr);
}

TEST_F(SoundManagerTest, MasterVolumeScalesTheOutput)
{
    mManager->SetMasterVolume(0.25);
    EXPECT_DOUBLE_EQ(mManager->GetMasterVolume(), 0.25);
    ASSERT_TRUE(mManager->LoadSound(0, mSine));
    PlayOnce(0);
    Render(kCycle);
    // The master volume works on top of the manager volume of 1.0 from SetUp: 0.25 * 0.5 gives a
    // peak of 0.125.
    EXPECT_NEAR(Veze::Test::Peak(Render(2048), 1), kAmplitude / 4, 1e-3f);
}

} // namespace
} // namespace Veze
