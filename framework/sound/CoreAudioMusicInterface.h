// The streamed music player: one queue on the mixer's music bus for all tracks, one stream per
// loaded track that reads its file and keeps its first three buffers ready (read over the update
// ticks after the queue is made), so that a track starts without touching the disk. Track changes
// fade the old track out tick by tick, wait until the queue reports that it has stopped, and fade
// the new one in.
#pragma once

#include "framework/sound/AudioOutput.h"
#include "framework/sound/AudioQueue.h"
#include "framework/sound/MusicInterface.h"

#include <sndfile.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Veze
{

// Rate and channel count of a track's frames; a sample rate of 0 means unknown.
struct MusicFormat
{
    int mSampleRate = 0;
    int mChannels = 0;
    bool operator==(const MusicFormat&) const = default;
};

class CoreAudioMusicStream
{
public:
    static constexpr int kBufferCount = 3;

    explicit CoreAudioMusicStream(int id) : mId(id) {}
    ~CoreAudioMusicStream();
    CoreAudioMusicStream(const CoreAudioMusicStream&) = delete;
    CoreAudioMusicStream& operator=(const CoreAudioMusicStream&) = delete;

    int id() const { return mId; }
    const MusicFormat& Format() const { return mFormat; }
    uint32_t NumPacketsToRead() const { return mNumPacketsToRead; }

    bool Open(const std::string& path);
    void DeriveBufferSize(uint32_t maxPacketSize, double seconds);
    void Prime();
    bool IsPrimed() const { return mPrimedBuffers[0] != nullptr; }
    // Queues the primed buffers; reading goes on from where they end.
    void Start(AudioQueue& queue, bool loop);
    // Refills a played buffer with the next packets and queues it; in the queue's callback.
    void FeedAudioQueue(AudioQueue& queue, AudioQueueBuffer* buffer);
    void DisposeBuffers();
    void Close();

private:
    uint32_t ReadPackets(uint64_t start, AudioQueueBuffer* buffer);

    int mId;
    MusicFormat mFormat;
    std::array<std::unique_ptr<AudioQueueBuffer>, kBufferCount> mBuffers;
    std::array<std::unique_ptr<AudioQueueBuffer>, kBufferCount> mPrimedBuffers;
    SNDFILE* mAudioFile = nullptr;
    uint64_t mFilePosition = 0;
    uint32_t mBufferByteSize = 0;
    uint32_t mNumPrimedPackets = 0;
    uint64_t mCurrentPacket = 0;
    uint32_t mNumPacketsToRead = 0;
    uint64_t mPacketCount = 0;
    uint32_t mPrimingFrames = 0;
    uint32_t mRemainderFrames = 0;
    bool mDone = true;
    bool mLoop = false;
};

class CoreAudioMusicInterface : public MusicInterface, public AudioQueueListener
{
public:
    explicit CoreAudioMusicInterface(std::shared_ptr<AudioOutput> output);
    ~CoreAudioMusicInterface() override;

    using MusicInterface::PlayMusic;
    using MusicInterface::StopMusic;

    void Enable(bool enable) override;
    bool LoadMusic(int id, const std::string& path) override;
    void PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop) override;
    void StopMusic(float fadeOut) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    bool IsPlaying(int id) override;
    void SetVolume(float volume) override;
    void Update() override;

    void FeedAudioQueue(AudioQueue* queue, AudioQueueBuffer* buffer) override;
    void PropertyChanged(AudioQueue* queue, bool running) override;

    // The queue while enabled (null otherwise), for whoever drives a headless output.
    AudioQueue* GetQueue() const { return mQueue.get(); }

private:
    void CreateQueue();
    void PrimeNextTrack();
    void DisposeQueue();
    void Stop();
    void Start(CoreAudioMusicStream* stream, bool loop);
    void FadeIn(CoreAudioMusicStream* stream, double seconds, bool loop);
    void FadeOut(double seconds);
    void SetQueueVolume(double gain);
    void SetVolumeTarget(double target, double seconds);

    std::shared_ptr<AudioOutput> mOutput;
    bool mEnabled = false;
    MusicFormat mFormat;
    std::unique_ptr<AudioQueue> mQueue;
    std::atomic<uint32_t> mIsRunning{0};
    std::map<int, std::unique_ptr<CoreAudioMusicStream>> mTracks;
    // Some track still has to read its first buffers (the updates do it, one track each).
    bool mPriming = false;
    std::atomic<CoreAudioMusicStream*> mCurrent{nullptr};
    CoreAudioMusicStream* mNext = nullptr;
    bool mNextLoop = false;
    float mNextFadeIn = 0.0f;
    int mPendingId = -1;
    bool mPendingLoop = false;
    float mPendingFadeIn = 0.0f;
    double mVolume = 0.0;
    double mQueueVolume = 0.0;
    double mVolumeStep = 0.0;
    double mVolumeTarget = 0.0;
};

} // namespace Veze
