// The music queue: buffers of float frames are enqueued into a ring that the mixer's music bus
// plays; when a buffer has been played it comes back to the listener, which refills and enqueues
// it again. Start, stop and the end of a play-out are reported to the listener too. On a device
// with a real-time thread these callbacks run on the queue's own callback thread, so the render
// thread never waits. On a device that its caller drives (the headless host, by its virtual
// clock) there is no such thread: the callbacks run on the caller's thread right after each
// stretch the mixer plays, and at each Pump, so what is heard follows the caller's clock alone.
#pragma once

#include "framework/sound/AudioOutput.h"
#include "framework/sound/Mixer.h"
#include "framework/util/CritSect.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace Veze
{

// Interleaved float frames in the queue's channel count.
struct AudioQueueBuffer
{
    explicit AudioQueueBuffer(uint32_t capacityFrames, int channels)
        : mAudioData(static_cast<size_t>(capacityFrames) * channels), mFrameCapacity(capacityFrames)
    {
    }
    std::vector<float> mAudioData;
    uint32_t mFrameCapacity;
    uint32_t mFrameCount = 0;
};

class AudioQueue;

class AudioQueueListener
{
public:
    virtual ~AudioQueueListener() = default;
    // A played buffer to refill; on the callback thread (or the caller's, see above), with the
    // queue's callback lock held.
    virtual void FeedAudioQueue(AudioQueue* queue, AudioQueueBuffer* buffer) = 0;
    // The queue started or stopped; there too, with the callback lock held.
    virtual void PropertyChanged(AudioQueue* queue, bool running) = 0;
};

class AudioQueue : public MixerSource
{
public:
    // A queue on the output's music bus for frames of the given rate and channel count; null when
    // the output has no device.
    static std::unique_ptr<AudioQueue> Create(std::shared_ptr<AudioOutput> output, int sampleRate,
                                              int channels, uint32_t bufferFrames,
                                              AudioQueueListener* listener);
    ~AudioQueue() override;
    AudioQueue(const AudioQueue&) = delete;
    AudioQueue& operator=(const AudioQueue&) = delete;

    // Copies the buffer's frames, less trimStart at its start and trimEnd at its end, behind what
    // is queued; false when the ring has no room for them.
    bool Enqueue(AudioQueueBuffer* buffer, uint32_t trimStart, uint32_t trimEnd);
    void Start();
    // Immediate: drops everything queued at once. Otherwise the queue stops once it has played
    // what it holds.
    void Stop(bool immediate);
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    bool IsRunning() const { return (mRunState.load() & 1u) != 0; }
    void SetVolume(float gain) { mVolume.store(gain, std::memory_order_relaxed); }
    int Channels() const { return mChannels; }

    // Held around every callback; the owner holds it while it changes what the callbacks read.
    CritSect& CallbackLock() { return mLock; }
    // On a device that its caller drives, makes the callbacks of what was reported so far (a
    // start, a stop) here and now; nothing on a device with a real-time thread, whose callback
    // thread makes them in its own time.
    void Pump();
    // Returns once everything reported so far has been handled.
    void WaitUntilIdle();

    int RenderFrames(float* out, int frames) override;

private:
    AudioQueue(std::shared_ptr<AudioOutput> output, int sampleRate, int channels, uint32_t bufferFrames,
               AudioQueueListener* listener);
    void CallbackThread();
    void Service();
    int Play(float* out, int frames);
    void Signal();
    void ReportRunning();
    uint64_t ReadPosition() const;

    struct InFlight
    {
        AudioQueueBuffer* mBuffer;
        uint64_t mEnd;
    };

    std::shared_ptr<AudioOutput> mOutput;
    // No callback thread: the callbacks run on the thread that renders or pumps.
    const bool mDrivenByCaller;
    int mChannels;
    AudioQueueListener* mListener;
    uint64_t mCapacity;
    std::vector<float> mRing;
    std::atomic<uint64_t> mWrite{0};
    std::atomic<uint64_t> mRead{0};
    std::atomic<uint64_t> mDiscardUntil{0};
    // Bit 0: running; the bits above count the starts and stops of the game thread, so the render
    // thread's own stop at the end of a play-out never overrides a later start.
    std::atomic<uint32_t> mRunState{0};
    std::atomic<bool> mDrain{false};
    std::atomic<bool> mPaused{false};
    std::atomic<float> mVolume{1.0f};
    std::atomic<bool> mRunningChanged{false};
    std::atomic<uint64_t> mSignal{0};
    std::atomic<uint64_t> mServiced{0};
    std::atomic<bool> mQuit{false};
    CritSect mLock;
    std::deque<InFlight> mInFlight;
    // Only on a device with a real-time thread.
    std::thread mThread;
};

} // namespace Veze
