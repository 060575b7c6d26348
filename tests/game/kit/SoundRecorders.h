// Sound players that record what the game asks of them, for checks of what the board plays: a
// sound manager whose instances are fakes that stay alive after their release, and a music
// player that logs pauses and volumes. Install them in a test application's mSoundManager and
// mMusicInterface.
#pragma once

#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/sound/AudioOutput.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Veze::Test
{

// Instances the recording manager hands out; they stay alive (in the manager) after Release so
// that tests can look at them.
class FakeInstance : public SoundInstance
{
public:
    FakeInstance(int id, std::vector<std::string>* log) : mId(id), mLog(log) {}

    void Release() override
    {
        mReleased = true;
        mLog->push_back("release " + std::to_string(mId));
    }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double steps) override { mLog->push_back("pitch " + std::to_string(steps)); }
    void SetVolume(double volume) override { mVolume = volume; }
    void SetPan(int pan) override { mLog->push_back("pan " + std::to_string(pan)); }
    bool Play(bool looping) override
    {
        mLog->push_back("play " + std::to_string(mId) + (looping ? " loop" : ""));
        mPlaying = true;
        return true;
    }
    bool Play(bool looping, bool) override { return Play(looping); }
    void Stop() override { mPlaying = false; }
    bool IsPlaying() override { return mPlaying; }
    bool IsDormant() override { return !mPlaying; }
    double GetVolume() override { return mVolume; }

    int mId;
    std::vector<std::string>* mLog;
    bool mPlaying = false;
    bool mReleased = false;
    double mVolume = 1.0;
};

// A sound manager (on a headless output it never starts) whose instances are fakes; id 99 has none.
class RecordingSounds : public CoreAudioSoundManager
{
public:
    RecordingSounds()
        : CoreAudioSoundManager(std::make_shared<AudioOutput>(std::make_unique<HeadlessAudioDevice>()))
    {
    }
    SoundInstance* GetSoundInstance(unsigned int id) override
    {
        mLog.push_back("get " + std::to_string(id));
        if (id == kNoInstance)
            return nullptr;
        mInstances.push_back(std::make_unique<FakeInstance>(int(id), &mLog));
        return mInstances.back().get();
    }

    // The plays in order ("play ID").
    std::vector<std::string> Played() const
    {
        std::vector<std::string> played;
        for (const std::string& line : mLog)
        {
            if (line.rfind("play", 0) == 0)
                played.push_back(line);
        }
        return played;
    }

    static constexpr unsigned kNoInstance = 99;
    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<FakeInstance>> mInstances;
};

// Records the loads, plays, stops, pauses and volumes it is asked for.
class RecordingMusic : public MusicInterface
{
public:
    bool LoadMusic(int id, const std::string& path) override
    {
        mLoaded.push_back({id, path});
        return true;
    }
    void PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop) override
    {
        mLog.push_back("play " + std::to_string(id) + (loop ? " loop" : ""));
    }
    void StopMusic(float fadeOut) override { mLog.push_back("stop"); }
    void PauseMusic() override { mLog.push_back("pause"); }
    void ResumeMusic() override { mLog.push_back("resume"); }
    void SetVolume(float volume) override { mVolumes.push_back(volume); }
    bool IsPlaying(int id) override { return id == mPlayingId; }

    // The track the player reports as sounding; none by default.
    int mPlayingId = -1;
    std::vector<std::pair<int, std::string>> mLoaded;
    std::vector<std::string> mLog;
    std::vector<float> mVolumes;
};

} // namespace Veze::Test
