/*
 * Checks how the application drives its audio session, effect mixer and music player when focus,
 * mute, volume and sample calls reach it. The fixture plants a recording session in the host
 * services and recording players in the application before Init, and the tests then read back what
 * was passed on. The session keeps an ordered log, because the order of its calls matters, while
 * the players keep just the latest value. The mixer also forwards to the real one on a headless
 * device, so rendered samples can be measured.
 */
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace Veze
{
namespace
{

// An audio session that records what it is asked and can pretend other audio is playing.
class RecordingSession : public AudioSession
{
public:
    long GetOtherAudioIsPlaying(uint32_t* playing) override
    {
        mLog.push_back("query");
        *playing = mOtherAudio ? 1 : 0;
        return 0;
    }
    long SetCategory(uint32_t category) override
    {
        // The category packs four characters, highest byte first: 0x6D656469 becomes "medi". The
        // closing zero lets push_back take the array as a C string.
        const char code[] = {static_cast<char>(category >> 24), static_cast<char>(category >> 16),
                             static_cast<char>(category >> 8), static_cast<char>(category), '\0'};
        mLog.push_back(code);
        return 0;
    }
    long SetActive(bool active) override
    {
        mLog.push_back(active ? "active" : "inactive");
        // Only activation can fail; deactivating still returns 0, the success status.
        return mFailActivation && active ? 0x21646174 : 0;
    }

    bool mOtherAudio = false;
    bool mFailActivation = false;
    std::vector<std::string> mLog;
};

// The effect mixer on a headless device, remembering what the application last asked of it.
class RecordingSoundManager : public CoreAudioSoundManager
{
public:
    // Delegates so that one output object goes both to the base class and to mOutput; NextPeak
    // then renders the same device the mixer feeds.
    RecordingSoundManager()
        : RecordingSoundManager(std::make_shared<AudioOutput>(std::make_unique<HeadlessAudioDevice>()))
    {
    }
    explicit RecordingSoundManager(const std::shared_ptr<AudioOutput>& output)
        : CoreAudioSoundManager(output), mOutput(output)
    {
    }
    // The loudest sample of the next frames the device plays.
    float NextPeak(int frames)
    {
        // Two samples per frame, one for each channel, so 1024 frames need 2048 floats.
        std::vector<float> out(size_t(2 * frames));
        // The cast is unchecked: an output passed to the other constructor must also hold a
        // HeadlessAudioDevice.
        static_cast<HeadlessAudioDevice&>(mOutput->GetDevice()).Render(out.data(), frames);
        return std::max(Veze::Test::Peak(out, 0), Veze::Test::Peak(out, 1));
    }
    void Enable(bool enable) override
    {
        mEnabled = enable;
        CoreAudioSoundManager::Enable(enable);
    }
    void SetVolume(double volume) override
    {
        mVolume = volume;
        CoreAudioSoundManager::SetVolume(volume);
    }

    std::shared_ptr<AudioOutput> mOutput;
    bool mEnabled = false;
    // Starts outside the volumes the tests set, so an expected 0.0 can't be met by a field nobody
    // wrote.
    double mVolume = -1.0;
};

// Unlike the recording mixer, this stores the values and plays nothing.
class RecordingMusic : public MusicInterface
{
public:
    void Enable(bool enable) override { mEnabled = enable; }
    void SetVolume(float volume) override { mVolume = volume; }

    bool mEnabled = false;
    float mVolume = -1.0f;
};

class AudioTest : public testing::Test
{
protected:
    AudioTest()
    {
        Veze::Test::ResetHost();
        GetHostServices().mAudioSession = &mSession;
        // Both players must be in place before Init, and Sfx() and Music() cast without a check,
        // so they rely on Init keeping these objects.
        mApp.mSoundManager = std::make_unique<RecordingSoundManager>();
        mApp.mMusicInterface = std::make_unique<RecordingMusic>();
        mApp.Init();
    }
    // Runs before the members are destroyed, so the host is reset while the session it points to
    // still exists.
    ~AudioTest() override { Veze::Test::ResetHost(); }

    RecordingSoundManager& Sfx() { return static_cast<RecordingSoundManager&>(*mApp.mSoundManager); }
    RecordingMusic& Music() { return static_cast<RecordingMusic&>(*mApp.mMusicInterface); }

    RecordingSession mSession;
    // Must stay declared before mApp, whose initialiser takes the preferences path from it.
    Veze::Test::TempDir mDir{"audio"};
    Veze::Test::TestApp mApp{mDir.File("prefs")};
};

TEST_F(AudioTest, FocusWithNoOtherAudioEnablesMusic)
{
    mApp.GotFocus();
    // With nothing else playing, the music category is set before activation and "solo" follows
    // once the session is active.
    EXPECT_EQ(mSession.mLog, (std::vector<std::string>{"query", "medi", "active", "solo"}));
    EXPECT_TRUE(Sfx().mEnabled);
    EXPECT_TRUE(Music().mEnabled);
    mApp.LostFocus();
    EXPECT_FALSE(Sfx().mEnabled);
    EXPECT_FALSE(Music().mEnabled);
    EXPECT_FALSE(mApp.mAudioSessionActive);
    EXPECT_EQ(mSession.mLog.back(), "inactive");
}

TEST_F(AudioTest, OtherAudioKeepsMusicOffUntilTheGameAsksForIt)
{
    mSession.mOtherAudio = true;
    mApp.GotFocus();
    // Other audio selects "uifx" and leaves out the "solo" step; effects are enabled all the same.
    EXPECT_EQ(mSession.mLog, (std::vector<std::string>{"query", "uifx", "active"}));
    EXPECT_TRUE(Sfx().mEnabled);
    EXPECT_FALSE(Music().mEnabled);

    mSession.mLog.clear();
    mApp.EnableMusic(true);
    // Changing category on a live session takes it down first, then repeats the music sequence
    // without a new query.
    EXPECT_EQ(mSession.mLog, (std::vector<std::string>{"inactive", "medi", "active", "solo"}));
    EXPECT_TRUE(mApp.mMusicEnabled);
    EXPECT_TRUE(Music().mEnabled);
    EXPECT_TRUE(Sfx().mEnabled);

    mSession.mLog.clear();
    mApp.EnableMusic(true);
    // The session is already set up for music, so asking again makes no session call, and neither
    // does turning music off below.
    EXPECT_TRUE(mSession.mLog.empty());
    mApp.EnableMusic(false);
    EXPECT_FALSE(Music().mEnabled);
    EXPECT_TRUE(mSession.mLog.empty());
}

TEST_F(AudioTest, SecondFocusAsksNothingButEnablesThePlayersAgain)
{
    mApp.GotFocus();
    // Cleared by hand, so a true value afterwards can only come from the second GotFocus.
    Sfx().mEnabled = false;
    Music().mEnabled = false;
    mSession.mLog.clear();
    mApp.GotFocus();
    EXPECT_TRUE(mSession.mLog.empty());
    EXPECT_TRUE(Sfx().mEnabled);
    EXPECT_TRUE(Music().mEnabled);
}

TEST_F(AudioTest, FailedSessionCallIsPrintedAndChangesNothingElse)
{
    mSession.mFailActivation = true;
    testing::internal::CaptureStdout();
    mApp.GotFocus();
    const std::string out = testing::internal::GetCapturedStdout();
    // The number is 0x21646174 in decimal, and the brackets show its four bytes as characters.
    EXPECT_EQ(out, "AudioSessionSetActive( true ) error 560226676 (!dat)\n");
    EXPECT_TRUE(mApp.mAudioSessionActive);
}

TEST_F(AudioTest, MuteNestsAndSilencesBothPlayers)
{
    mApp.SetMusicVolume(0.6);
    mApp.SetSfxVolume(0.7);
    // Two mutes and one unmute leave the count at 1, so the players are still silent.
    mApp.Mute(false);
    mApp.Mute(false);
    mApp.Unmute(false);
    EXPECT_TRUE(mApp.IsMuted());
    EXPECT_EQ(Music().mVolume, 0.0f);
    EXPECT_EQ(Sfx().mVolume, 0.0);

    mApp.SetMusicVolume(0.5);
    // A volume set while muted is remembered but not passed on; the last unmute then applies 0.5,
    // not the earlier 0.6.
    EXPECT_EQ(mApp.GetMusicVolume(), 0.5);
    EXPECT_EQ(Music().mVolume, 0.0f) << "muted players stay silent";

    mApp.Unmute(false);
    EXPECT_FALSE(mApp.IsMuted());
    EXPECT_EQ(Music().mVolume, 0.5f);
    EXPECT_EQ(Sfx().mVolume, 0.7);
    // One unmute too many leaves the count at 0. A count of -1 would swallow the next Mute.
    mApp.Unmute(false);
    EXPECT_EQ(mApp.mMuteCount, 0);
}

TEST_F(AudioTest, MasterVolumeSetsTheEffectVolume)
{
    mApp.SetMasterVolume(0.3);
    EXPECT_EQ(mApp.GetSfxVolume(), 0.3);
    // 0.3 changes slightly when stored as a float, so the comparison is made in float.
    EXPECT_FLOAT_EQ(static_cast<float>(mApp.GetMasterVolume()), 0.3f) << "the mixer keeps single precision";
}

TEST_F(AudioTest, PlayingAMissingSoundPlaysNothing)
{
    Veze::Test::WriteSoundFile(mDir.File("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                               Veze::Test::Sine(4410, 0.5f));
    // Only id 3 is loaded, which leaves id 12 as the missing sound.
    ASSERT_TRUE(Sfx().LoadSound(3, mDir.File("tone.wav")));
    mApp.GotFocus();
    // A voice starts on the mixing cycle after the one that takes the request: two cycles each.
    mApp.PlaySample(12);
    mApp.PlaySample(12, -50);
    // Taking the larger of two renders covers both cycles, whichever call runs first.
    EXPECT_EQ(std::max(Sfx().NextPeak(1024), Sfx().NextPeak(1024)), 0.0f);
    // The loaded one is heard: the device does play what is asked of it.
    mApp.PlaySample(3);
    EXPECT_GT(std::max(Sfx().NextPeak(1024), Sfx().NextPeak(1024)), 0.1f);
}

class RecordingInstance : public SoundInstance
{
public:
    void Release() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int pan) override { mLog.push_back("pan " + std::to_string(pan)); }
    // Forwards to the two-flag form, so the log shows the release flag for either call.
    bool Play(bool looping) override { return Play(looping, false); }
    bool Play(bool looping, bool releaseWhenDone) override
    {
        mLog.push_back(std::string("play ") + (looping ? "loop" : "once") +
                       (releaseWhenDone ? " release" : ""));
        return true;
    }
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsDormant() override { return true; }
    double GetVolume() override { return 1.0; }

    std::vector<std::string> mLog;
};

class OneSoundManager : public RecordingSoundManager
{
public:
    SoundInstance* GetSoundInstance(unsigned int id) override { return id == 3 ? &mInstance : nullptr; }
    RecordingInstance mInstance;
};

TEST_F(AudioTest, PlaySampleAsksForAnInstanceAndPlaysItOnce)
{
    Veze::Test::TestApp app(mDir.File("other"));
    auto manager = std::make_unique<OneSoundManager>();
    // Taken before the move; it stays valid because moving a unique_ptr hands over the object
    // without relocating it.
    RecordingInstance& instance = manager->mInstance;
    app.mSoundManager = std::move(manager);
    app.PlaySample(3);
    app.PlaySample(3, 40);
    // Without a pan argument no SetPan call is made; with one, the pan is set before playing
    // starts. Both plays ask for release when done, as PlaySample's caller gets no instance to
    // release.
    EXPECT_EQ(instance.mLog, (std::vector<std::string>{"play once release", "pan 40", "play once release"}));
}

} // namespace
} // namespace Veze
