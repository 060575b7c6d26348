// The sound-effect mixer: a table of 256 sounds held in memory and 32 channels of the software
// mixer. Every change the game makes to a playing instance reaches the render thread as a bit of
// an atomic flag word, applied right after the next render cycle; the render thread never waits.
#pragma once

#include "framework/sound/AudioOutput.h"
#include "framework/sound/Mixer.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SpinLock.h"
#include "framework/util/SoundManager.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Veze
{

// Interleaved 16-bit frames of a sound file, kept at the file's own rate and channel count and
// converted for the mixer only while playing.
struct CoreAudioSoundBuffer
{
    std::string mPath;
    int mSampleRate = 0;
    int mChannels = 0;
    std::unique_ptr<int16_t[]> mData; // null when the slot is free
    uint32_t mPacketCount = 0;
    double mBaseVolume = 1.0;
    int mBasePan = 0;
};

class CoreAudioSoundManager;

class CoreAudioSoundInstance : public SoundInstance, public MixerSource
{
public:
    enum State
    {
        kDormant = 0,
        kStartRequested = 1,
        kPlaying = 2,
        kFinished = 3
    };
    enum Flag
    {
        kFlagPlay = 0,
        kFlagStop = 1,
        kFlagRelease = 2,
        kFlagPan = 3,
        kFlagVolume = 4,
        kFlagRate = 5
    };

    CoreAudioSoundInstance(CoreAudioSoundBuffer* source, SpinLock* channelLock);

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double steps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping) override { return Play(looping, true); }
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsDormant() override { return mState.load(std::memory_order_acquire) == kDormant; }
    double GetVolume() override { return mVolume.load(std::memory_order_relaxed); }

    void RehupVolume() { SetMaintenanceFlag(kFlagVolume); }
    void RehupPan() { SetMaintenanceFlag(kFlagPan); }
    // Flag n is bit 0x80 >> (n mod 8) of byte n / 8 of the word.
    static uint32_t FlagBit(int flag) { return (0x80u >> (flag % 8)) << (8 * (flag / 8)); }
    void SetMaintenanceFlag(int flag);
    bool TestMaintenanceFlag(int flag);
    bool ReadMaintenanceFlag(int flag) const;
    bool IsFree() const;
    bool IsAutoRelease() const;
    // Whether the owner has let go: released, handed to the mixer, or a release still pending.
    bool IsGivenUp() const;
    CoreAudioSoundBuffer* GetSource() const { return mSource; }
    bool GetPlayAutoRelease() const { return mPlayAutoRelease.load(); }
    // Cuts the instance loose from its channel; its owner's Release deletes it.
    void Zombify();
    // Applies the pending flags after a render cycle; render thread, under the channel lock.
    int DoPostRenderMaintenance(Mixer& mixer, int bus, double volume);

    // The bus's render callback: converts the source's frames to stereo float.
    int RenderFrames(float* out, int frames) override;

private:
    CoreAudioSoundBuffer* mSource;
    uint32_t mPosition = 0;
    bool mLooping = false;
    std::atomic<bool> mReleased{true};
    std::atomic<bool> mPlayLooping{false};
    std::atomic<bool> mPlayAutoRelease{false};
    std::atomic<int> mBasePan;
    std::atomic<int> mPan{0};
    std::atomic<double> mBaseVolume;
    std::atomic<double> mVolume{1.0};
    std::atomic<double> mPlaybackRate{1.0};
    std::atomic<int> mState{kDormant};
    std::atomic<uint32_t> mMaintenanceFlags{0};
    SpinLock* mChannelLock;
};

class CoreAudioSoundManager : public SoundManager, public MixerListener
{
public:
    explicit CoreAudioSoundManager(std::shared_ptr<AudioOutput> output);
    ~CoreAudioSoundManager() override;

    void Enable(bool enable) override;
    bool Initialized() override { return mOutputUnit; }
    bool LoadSound(unsigned int id, const std::string& path) override;
    int LoadSound(const std::string& path) override;
    void ReleaseSound(unsigned int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Flush() override {}
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetNumSounds() override;

    // The render thread's post-render call.
    void PostRender() override { RenderNotification(); }

    // The path a sound is read from: ".caf" appended when the name has no extension.
    static std::string SoundFilePath(const std::string& path);

private:
    void CreateAudioUnits();
    void ReleaseAudioUnits();
    int FindFreeChannel();
    bool TryLockChannel(int channel) { return mChannelLocks[channel].TryLock(); }
    void UnlockChannel(int channel) { mChannelLocks[channel].Unlock(); }
    bool LoadCoreAudioFile(unsigned int id, const std::string& path);
    void RenderNotification();
    // Lets the channel go without waiting for the render thread (held instances are cut loose,
    // given-up ones deleted); under the channel's lock.
    void EmptyChannelNow(int channel);

    std::shared_ptr<AudioOutput> mOutput;
    bool mEnabled = false;
    bool mOutputUnit = false;
    std::array<CoreAudioSoundInstance*, kMaxChannels> mChannels{};
    std::array<CoreAudioSoundBuffer, kMaxSounds> mSounds;
    std::atomic<double> mVolume{0.8};
    std::array<SpinLock, kMaxChannels> mChannelLocks;
    // Sounds already reported as finding no free channel: a burst of one sound reports once.
    std::array<bool, kMaxSounds> mNoChannelReported{};
};

} // namespace Veze
