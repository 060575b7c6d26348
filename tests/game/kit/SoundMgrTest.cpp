// The board's sound scheduler: minimum intervals, delays and filing order, faded instances, the
// music pause and fade level, and the saved-game record; then the same scheduler driving the real
// mixer on a headless output with the generated bundle's sounds.
#include "game/kit/SoundMgr.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/app/TestApp.h"
#include "tests/game/kit/SoundRecorders.h"
#include "tests/support/BundleGroups.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/StandInBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;
using VT::FakeInstance;
using VT::RecordingMusic;
using VT::RecordingSounds;

// Drives a SoundMgr in two setups. SoundMgrTest swaps recording players into the test app, so a
// request can be traced from AddSound, through mPendingSounds when it has a delay, to the
// recorder's log. SoundMgrMixerTest renders real audio after each board step and judges its peak.
// Two clocks matter: mApp.mUpdateCount, set by AtTick, measures minimum intervals, while the
// manager's own mStep, advanced by Update, decides when delayed requests are due. Fades move on
// UpdateSounds, which the first setup calls directly, and also on Update, which the second uses.
class SoundMgrTest : public testing::Test
{
protected:
    SoundMgrTest()
    {
        VT::ResetHost();
        mApp.mSoundManager = std::make_unique<RecordingSounds>();
        mApp.mMusicInterface = std::make_unique<RecordingMusic>();
        mApp.mMusicVolume = 0.5;
    }

    RecordingSounds& Sounds() { return static_cast<RecordingSounds&>(*mApp.mSoundManager); }
    RecordingMusic& Music() { return static_cast<RecordingMusic&>(*mApp.mMusicInterface); }
    std::vector<std::string> Played() { return Sounds().Played(); }
    void AtTick(int tick) { mApp.mUpdateCount = tick; }

    // Members are destroyed in reverse order, so mSounds goes first, while the app whose music its
    // destructor restores still exists. The folder behind the prefs path goes last.
    VT::TempDir mDir{"soundmgr"};
    VT::TestApp mApp{mDir.File("prefs")};
    SoundMgr mSounds{&mApp};
};

TEST_F(SoundMgrTest, AMinimumIntervalDropsEqualRequestsOnlyForTheSameIdPitchAndPan)
{
    struct Request
    {
        int tick;
        int id;
        float pitch;
        int pan;
        bool plays;
    };
    // The request at tick 100 starts an interval of 10. At 105 the same id, pitch and pan is
    // dropped, while a change in one of the three passes as a different sound. At 110 the distance
    // is 110 - 100 = 10, which no longer lies inside the interval.
    const Request requests[] = {
        {100, 5, 1.0f, 0, true},   {105, 5, 1.0f, 0, false}, {105, 5, 2.0f, 0, true},
        {105, 5, 1.0f, 300, true}, {105, 6, 1.0f, 0, true},  {110, 5, 1.0f, 0, true},
    };
    for (const Request& r : requests)
    {
        SCOPED_TRACE(r.tick);
        AtTick(r.tick);
        const size_t before = Played().size();
        mSounds.AddSound(r.id, r.pitch, r.pan, 0, 10, 0.8f);
        EXPECT_EQ(Played().size() - before, r.plays ? 1u : 0u);
    }
    // A dropped request is gone, not postponed.
    mSounds.Update();
    EXPECT_EQ(Played().size(), 5u);
}

TEST_F(SoundMgrTest, ARequestWithoutAnInstanceStillBlocksAndOneWithoutIntervalNeverDoes)
{
    AtTick(100);
    // The recorder hands out null for this id, yet the attempt enters the history: the second
    // request, 5 ticks later, does not even ask for an instance, so the log holds a single get.
    mSounds.AddSound(RecordingSounds::kNoInstance, 10);
    AtTick(105);
    mSounds.AddSound(RecordingSounds::kNoInstance, 10);
    EXPECT_EQ(Sounds().mLog, (std::vector<std::string>{"get 99"}));
    mSounds.AddSound(7, 0);
    mSounds.AddSound(7, 0);
    EXPECT_EQ(Played(), (std::vector<std::string>{"play 7", "play 7"}));
}

TEST_F(SoundMgrTest, PitchPanAndVolumeReachTheInstanceOnlyWhenSet)
{
    mSounds.AddSound(3, 2.0f, -500, 0, 0, 0.25f);
    // Pitch 0.0 counts as not set, so the log goes straight from get to play.
    mSounds.AddSoundPitch(4, 0.0f, 0);
    EXPECT_EQ(Sounds().mLog,
              (std::vector<std::string>{"get 3", "pitch 2.000000", "pan -500", "play 3", "get 4", "play 4"}));
    EXPECT_DOUBLE_EQ(Sounds().mInstances[0]->mVolume, 0.25);
    EXPECT_DOUBLE_EQ(Sounds().mInstances[1]->mVolume, 1.0) << "the short forms keep the instance's volume";
    mSounds.AddSound(5, 0.0f, 0, 0, 0, 0.0f);
    mSounds.AddSound(5, 0.0f, 0, 3, 0, 0.0f);
    EXPECT_TRUE(mSounds.mPendingSounds.empty());
    EXPECT_EQ(Sounds().mLog.size(), 6u) << "volume 0.0 drops the request";
}

TEST_F(SoundMgrTest, DelayedRequestsPlayOnTheirStepInFilingOrder)
{
    // Moves the manager to step 1, so the delays below come due at steps 2, 3, 3 and -2.
    mSounds.Update();
    mSounds.AddSoundDelay(1, 1, 0);
    mSounds.AddSoundPitchDelay(2, 1.0f, 2, 0);
    mSounds.AddSoundDelay(3, 2, 0);
    // A negative delay is filed like the others and does not play at once. With the earliest due
    // step, -2, it comes ahead of sound 1 in the next Update.
    mSounds.AddSoundDelay(4, -3, 0);
    EXPECT_TRUE(Played().empty());
    mSounds.Update();
    EXPECT_EQ(Played(), (std::vector<std::string>{"play 4", "play 1"}));
    mSounds.Update();
    EXPECT_EQ(Played(), (std::vector<std::string>{"play 4", "play 1", "play 2", "play 3"}));
    EXPECT_TRUE(mSounds.mPendingSounds.empty());
}

TEST_F(SoundMgrTest, ClearRestartsTheStepsForgetsTheHistoryAndReleasesFadingSounds)
{
    for (int i = 0; i < 7; ++i)
        mSounds.Update();
    AtTick(100);
    mSounds.AddSound(8, 50);
    mSounds.AddSoundDelay(9, 3, 0);
    FakeInstance loop(20, &Sounds().mLog);
    loop.mPlaying = true;
    mSounds.AddFadeSound(&loop);
    mSounds.Clear();
    EXPECT_TRUE(loop.mReleased);
    EXPECT_EQ(mSounds.mStep, 0);
    EXPECT_TRUE(mSounds.mPendingSounds.empty());
    mSounds.AddSound(8, 50);
    mSounds.AddSoundDelay(9, 5, 0);
    // Steps count from 0 again, so sound 9 with delay 5 is due on the fifth Update and not one
    // earlier.
    for (int i = 1; i <= 5; ++i)
    {
        mSounds.Update();
        EXPECT_EQ(Played().back(), i < 5 ? "play 8" : "play 9") << i;
    }
}

TEST_F(SoundMgrTest, FadedInstancesLoseAVolumeStepPerUpdateAndAreReleasedWhenSilentOrStopped)
{
    FakeInstance quiet(1, &Sounds().mLog);
    FakeInstance loud(2, &Sounds().mLog);
    FakeInstance stopped(3, &Sounds().mLog);
    quiet.mPlaying = loud.mPlaying = true;
    // One step of 0.05 takes 0.04 below zero, so this instance is released on the first update.
    // The third one was never started and goes on that update too, although its volume is still
    // 1.0.
    quiet.mVolume = 0.04;
    mSounds.AddFadeSound(&quiet);
    mSounds.AddFadeSound(&loud);
    mSounds.AddFadeSound(&stopped);
    mSounds.UpdateSounds();
    EXPECT_TRUE(quiet.mReleased);
    EXPECT_TRUE(stopped.mReleased);
    EXPECT_FALSE(loud.mReleased);
    EXPECT_NEAR(loud.mVolume, 0.95, 1e-6);
    // The update above counts as the first. From 1.0 in steps of 0.05, silence takes 1.0 / 0.05 =
    // 20 updates; the limit of 100 ends the loop if no release comes.
    int updates = 1;
    while (!loud.mReleased && updates < 100)
    {
        mSounds.UpdateSounds();
        ++updates;
    }
    EXPECT_EQ(updates, 20);
    // The instances are locals that die before mSounds, whose destructor releases whatever is
    // still listed here, so the list must be empty by now.
    EXPECT_TRUE(mSounds.mFadeSounds.empty());
}

TEST_F(SoundMgrTest, TheDestructorReleasesTheSoundsItStillFadesAndGivesTheMusicBack)
{
    FakeInstance loop(4, &Sounds().mLog);
    loop.mPlaying = true;
    {
        SoundMgr sounds(&mApp);
        sounds.AddFadeSound(&loop);
        sounds.FadeMusic(75);
        sounds.UpdateSounds();
    }
    EXPECT_TRUE(loop.mReleased);
    EXPECT_FLOAT_EQ(Music().mVolumes.back(), 0.5f) << "a board removed in the finale leaves no ducked music";
}

TEST_F(SoundMgrTest, PauseMusicReachesThePlayerOnlyOnAChange)
{
    mSounds.PauseMusic(true);
    mSounds.PauseMusic(true);
    mSounds.PauseMusic(false);
    mSounds.PauseMusic(false);
    mSounds.Clear();
    mSounds.PauseMusic(true);
    EXPECT_EQ(Music().mLog, (std::vector<std::string>{"pause", "resume", "pause"}));
}

TEST_F(SoundMgrTest, TheFadeLevelDucksTheMusicToFourTenthsHoldsAndComesBack)
{
    mSounds.FadeMusic(75);
    mSounds.FadeMusic(10);
    EXPECT_EQ(mSounds.mFadeHold, 75) << "a shorter fade does not shorten the hold";
    // The hold runs from the first update and includes the way down: 30 updates here, 44 below and
    // one more make 75, and on that last one the level rises.
    for (int i = 0; i < 30; ++i)
        mSounds.UpdateSounds();
    EXPECT_FLOAT_EQ(mSounds.mFadeLevel, 0.4f);
    EXPECT_FLOAT_EQ(Music().mVolumes.back(), 0.5f * 0.4f);
    const size_t changes = Music().mVolumes.size();
    for (int i = 0; i < 44; ++i)
        mSounds.UpdateSounds();
    EXPECT_EQ(Music().mVolumes.size(), changes) << "a level that stays is not sent again";
    mSounds.UpdateSounds();
    EXPECT_GT(mSounds.mFadeLevel, 0.4f) << "the hold is over";
    for (int i = 0; i < 100; ++i)
        mSounds.UpdateSounds();
    EXPECT_FLOAT_EQ(mSounds.mFadeLevel, 1.0f);
    EXPECT_FLOAT_EQ(Music().mVolumes.back(), 0.5f);

    mSounds.FadeMusic(75);
    mSounds.UpdateSounds();
    // CancelFade puts the level back to 1.0 and sends the full volume itself, without waiting for
    // an update.
    mSounds.CancelFade();
    EXPECT_FLOAT_EQ(mSounds.mFadeLevel, 1.0f);
    EXPECT_FLOAT_EQ(Music().mVolumes.back(), 0.5f);

    mApp.mSfxVolume = 0.0;
    mSounds.FadeMusic(75);
    EXPECT_EQ(mSounds.mFadeHold, 0) << "no fade while the effects are silent";
}

// The saved-game record of a manager with one request (due 5, interval 10, id 595, pitch 2.0).
std::vector<uint8_t> WriteOneRequest(int version)
{
    SoundMgr sounds(nullptr);
    sounds.mStep = 3;
    SoundMgr::SoundDesc desc;
    desc.mMinInterval = 10;
    desc.mSoundId = 595;
    desc.mPitch = 2.0f;
    // Filed straight into the map under an absolute step, not a delay: with mStep at 3, due 5
    // means two updates to go.
    sounds.mPendingSounds.emplace(5, desc);
    DataWriter writer;
    writer.OpenMemory(64);
    DataSync sync(writer);
    sync.SetVersion(version);
    sounds.SyncState(sync);
    const uint8_t* data = static_cast<const uint8_t*>(writer.GetDataPtr());
    return std::vector<uint8_t>(data, data + writer.GetDataLen());
}

// Loads a record into an existing manager by running the same SyncState over a reader. The version
// travels beside the bytes, so the caller must pass the one they were written with; it decides
// which fields are expected.
void ReadInto(SoundMgr& sounds, const std::vector<uint8_t>& bytes, int version)
{
    DataReader reader;
    reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    DataSync sync(reader);
    sync.SetVersion(version);
    sounds.SyncState(sync);
}

TEST_F(SoundMgrTest, ASavedRequestIsWrittenAsItsThirtyTwoBytesAndReadBack)
{
    const std::vector<uint8_t> expected = {0x01, 0,    0,    0, 0x05, 0,    0,    0, 0x0A, 0, 0,
                                           0,    0x53, 0x02, 0, 0,    0,    0,    0, 0,    0, 0,
                                           0,    0x40, 0,    0, 0x80, 0xBF, 0x03, 0, 0,    0};
    const std::vector<uint8_t> bytes = WriteOneRequest(49);
    EXPECT_EQ(bytes, expected);

    AtTick(100);
    // Leaves a history entry and a pending request behind, so the checks after the read show that
    // the record replaces the old state instead of adding to it.
    mSounds.AddSound(1, 50);
    mSounds.AddSoundDelay(2, 9, 0);
    ReadInto(mSounds, bytes, 49);
    ASSERT_EQ(mSounds.mPendingSounds.size(), 1u);
    // These are references into the map entry, to be used before the updates below play the
    // request and remove it.
    const auto& [due, desc] = *mSounds.mPendingSounds.begin();
    EXPECT_EQ(due, 5);
    EXPECT_EQ(desc.mMinInterval, 10);
    EXPECT_EQ(desc.mSoundId, 595);
    EXPECT_EQ(desc.mPan, 0);
    EXPECT_EQ(desc.mPitch, 2.0f);
    EXPECT_EQ(desc.mVolume, -1.0f);
    EXPECT_EQ(mSounds.mStep, 3);
    EXPECT_TRUE(mSounds.mLastPlayed.empty());
    mSounds.Update();
    mSounds.Update();
    EXPECT_EQ(Played().back(), "play 595");
}

TEST_F(SoundMgrTest, OlderRecordsKeepTheInstanceVolumeAndTheStep)
{
    // Before 49 no volume is stored; before 48 no step either.
    EXPECT_EQ(WriteOneRequest(48).size(), 28u);
    // Each missing field is four bytes: 32 at version 49, 28 without the volume, 24 without the
    // step.
    EXPECT_EQ(WriteOneRequest(47).size(), 24u);
    mSounds.mStep = 7;
    ReadInto(mSounds, WriteOneRequest(47), 47);
    EXPECT_EQ(mSounds.mStep, 7);
    ASSERT_EQ(mSounds.mPendingSounds.size(), 1u);
    EXPECT_EQ(mSounds.mPendingSounds.begin()->second.mVolume, -1.0f);
}

// ---- the scheduler on the real mixer, with the generated bundle's sounds

constexpr int kRate = 44100;
constexpr int kCycle = 441; // one 10 ms tick of frames

// Runs the scheduler against CoreAudioSoundManager. The app owns the sound manager, which holds
// the AudioOutput that took over the device; mDevice is a plain pointer to the end of that chain
// and is valid while the chain lives.
class SoundMgrMixerTest : public testing::Test
{
protected:
    SoundMgrMixerTest()
    {
        VT::ResetHost();
        auto device = std::make_unique<HeadlessAudioDevice>(kRate);
        mDevice = device.get();
        auto manager =
            std::make_unique<CoreAudioSoundManager>(std::make_shared<AudioOutput>(std::move(device)));
        manager->Enable(true);
        manager->SetVolume(1.0);
        mApp.mSoundManager = std::move(manager);
        // The group that holds the board's sounds, loaded into the mixer above.
        mGroups = std::make_unique<VT::BundleGroups>(mApp, VT::EndToEndBundle(mDir.File("bundle")),
                                                     std::initializer_list<const char*>{"LoadingThread"});
    }
    ~SoundMgrMixerTest() override { mGroups.reset(); }

    // One board step and the 10 ms of sound that follow it; the loudest sample of the left side.
    float Step()
    {
        mSounds.Update();
        std::vector<float> out(2 * kCycle);
        mDevice->Render(out.data(), kCycle);
        return VT::Peak(out, 0);
    }

    VT::TempDir mDir{"soundmgr-mixer"};
    VT::TestApp mApp{mDir.File("prefs")};
    std::unique_ptr<VT::BundleGroups> mGroups;
    HeadlessAudioDevice* mDevice = nullptr;
    SoundMgr mSounds{&mApp};
};

TEST_F(SoundMgrMixerTest, ADelayedPegHitSoundsFromItsStep)
{
    ASSERT_TRUE(mGroups->Loaded()) << mGroups->Error();
    mSounds.AddSoundDelay(SOUND_PEGHIT, 4, 0);
    std::vector<bool> audible;
    // Index 0 is step 1, so the request plays at index 3 and is heard one cycle later, from index
    // 4.
    for (int i = 0; i < 7; ++i)
        audible.push_back(Step() > 0.05f);
    // Filed for step 4; the mixer starts a voice in the cycle after the one that saw it.
    EXPECT_EQ(audible, (std::vector<bool>{false, false, false, false, true, true, true}));
}

TEST_F(SoundMgrMixerTest, AFadedLoopFallsSilent)
{
    ASSERT_TRUE(mGroups->Loaded()) << mGroups->Error();
    SoundInstance* loop = mApp.mSoundManager->GetSoundInstance(SOUND_FIREBALLLOOP);
    ASSERT_NE(loop, nullptr);
    loop->Play(true, false);
    // The loop's level over five steps, before and while it fades by a twentieth per step.
    auto level = [&]
    {
        // A single 10 ms slice may fall on a quiet part of the wave, so the loudest of five stands
        // for the level.
        float loudest = 0.0f;
        for (int i = 0; i < 5; ++i)
            loudest = std::max(loudest, Step());
        return loudest;
    };
    // Uses up the cycle in which the voice has not started yet.
    Step();
    const float full = level();
    EXPECT_GT(full, 0.1f);
    mSounds.AddFadeSound(loop);
    const float early = level();
    const float late = level();
    EXPECT_LT(early, full);
    EXPECT_LT(late, early);
    // At volumes 0.70 down to 0.50.
    EXPECT_LT(late, full * 0.75f);
    EXPECT_GT(late, full * 0.3f);
    float last = late;
    // Ten fade updates are done and ten remain until the release. Twelve steps leave two spare for
    // the mixer to drop the voice, after which the output is exactly zero.
    for (int i = 0; i < 12; ++i)
        last = Step();
    EXPECT_EQ(last, 0.0f);
    EXPECT_TRUE(mSounds.mFadeSounds.empty());
}

} // namespace
} // namespace Veze
