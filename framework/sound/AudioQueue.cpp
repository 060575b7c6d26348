// The music queue.
#include "framework/sound/AudioQueue.h"

#include <algorithm>
#include <limits>

namespace Veze
{

namespace
{

// Three buffers of the track playing, three of a track just stopped that the render thread has
// not dropped yet, and one to spare.
constexpr uint64_t kRingBuffers = 7;

} // namespace

// Checks its arguments before taking a use of the output, so a null result leaves nothing to
// release. A created queue gives its use back in the destructor.
std::unique_ptr<AudioQueue> AudioQueue::Create(std::shared_ptr<AudioOutput> output, int sampleRate,
                                               int channels, uint32_t bufferFrames,
                                               AudioQueueListener* listener)
{
    if (sampleRate <= 0 || channels <= 0 || bufferFrames == 0 || !output->Acquire())
        return nullptr;
    return std::unique_ptr<AudioQueue>(
        new AudioQueue(std::move(output), sampleRate, channels, bufferFrames, listener));
}

// The ring is sized in frames: 1024 per buffer give 7168, or 14336 floats in stereo. The bus is
// set up before Connect attaches the queue; a rate of 22050 on a 44100 mixer gives 0.5.
AudioQueue::AudioQueue(std::shared_ptr<AudioOutput> output, int sampleRate, int channels,
                       uint32_t bufferFrames, AudioQueueListener* listener)
    : mOutput(std::move(output)), mDrivenByCaller(mOutput->GetDevice().IsDrivenByCaller()),
      mChannels(channels), mListener(listener), mCapacity(kRingBuffers * bufferFrames),
      mRing(static_cast<size_t>(mCapacity) * channels)
{
    Mixer& mixer = mOutput->GetMixer();
    mixer.SetRate(Mixer::kMusicBus, static_cast<float>(sampleRate) / static_cast<float>(mixer.SampleRate()));
    mixer.SetGain(Mixer::kMusicBus, 0.0f);
    mixer.SetAzimuth(Mixer::kMusicBus, 0.0f);
    mixer.Connect(Mixer::kMusicBus, this);
    if (!mDrivenByCaller)
        mThread = std::thread(&AudioQueue::CallbackThread, this);
}

AudioQueue::~AudioQueue()
{
    Mixer& mixer = mOutput->GetMixer();
    // The mixer has to be finished with this object before the rest is torn down. mQuit is set
    // ahead of Signal so that the woken thread sees it and leaves its loop.
    mixer.Disconnect(Mixer::kMusicBus);
    mixer.WaitForRenderCycle();
    if (mThread.joinable())
    {
        mQuit = true;
        Signal();
        mThread.join();
    }
    mOutput->Release();
}

// Positions count frames since creation and do not wrap; only the ring slot is taken modulo
// mCapacity. With mRead at 300 and an immediate stop at 900, reading goes on from 900.
uint64_t AudioQueue::ReadPosition() const
{
    return std::max(mRead.load(), mDiscardUntil.load());
}

bool AudioQueue::Enqueue(AudioQueueBuffer* buffer, uint32_t trimStart, uint32_t trimEnd)
{
    AutoCrit guard(mLock);
    const uint32_t count = std::min(buffer->mFrameCount, buffer->mFrameCapacity);
    const uint32_t first = std::min(trimStart, count);
    const uint32_t frames = count - first - std::min(trimEnd, count - first);
    const uint64_t write = mWrite.load();
    // Space is measured from mRead, not from the discard mark, because a render pass under way may
    // still be copying dropped frames.
    if (write + frames - mRead.load() > mCapacity)
        return false;
    const float* in = buffer->mAudioData.data() + static_cast<size_t>(first) * mChannels;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const size_t slot = static_cast<size_t>((write + i) % mCapacity) * mChannels;
        std::copy(in + static_cast<size_t>(i) * mChannels, in + static_cast<size_t>(i + 1) * mChannels,
                  mRing.begin() + static_cast<std::ptrdiff_t>(slot));
    }
    // Published after the copy, so the render thread does not read unfilled slots.
    mWrite.store(write + frames);
    mInFlight.push_back({buffer, write + frames});
    Signal();
    return true;
}

void AudioQueue::Start()
{
    AutoCrit guard(mLock);
    mDrain = false;
    const uint32_t state = mRunState.load();
    // Bit 0 means running and the higher bits count starts and immediate stops: 0 becomes 3, an
    // immediate stop makes it 4, the next start 7. The count lets Play notice a restart in
    // between.
    mRunState.store(((state >> 1) + 1) << 1 | 1u);
    ReportRunning();
}

// A gradual stop only sets mDrain and leaves Play to end the run. An immediate one drops the
// buffers in flight without handing them to FeedAudioQueue.
void AudioQueue::Stop(bool immediate)
{
    AutoCrit guard(mLock);
    if (!immediate)
    {
        mDrain = true;
        return;
    }
    mDrain = false;
    mDiscardUntil.store(mWrite.load());
    mInFlight.clear();
    const uint32_t state = mRunState.load();
    mRunState.store(((state >> 1) + 1) << 1);
    ReportRunning();
}

void AudioQueue::ReportRunning()
{
    mRunningChanged = true;
    Signal();
}

void AudioQueue::Signal()
{
    mSignal.fetch_add(1);
    mSignal.notify_one();
}

void AudioQueue::Pump()
{
    if (mDrivenByCaller)
        Service();
}

// Waits until the signals raised so far are serviced. It must not be called from a listener
// callback on the queue's own thread, as mServiced advances only after Service returns.
void AudioQueue::WaitUntilIdle()
{
    if (mDrivenByCaller)
    {
        Service();
        return;
    }
    const uint64_t target = mSignal.load();
    for (;;)
    {
        const uint64_t serviced = mServiced.load();
        if (serviced >= target)
            return;
        mServiced.wait(serviced);
    }
}

void AudioQueue::CallbackThread()
{
    while (!mQuit.load())
    {
        // Read before Service, so a signal raised during the pass makes the wait below return at
        // once.
        const uint64_t seen = mSignal.load();
        Service();
        mServiced.store(seen);
        mServiced.notify_all();
        mSignal.wait(seen);
    }
}

void AudioQueue::Service()
{
    AutoCrit guard(mLock);
    if (mRunningChanged.exchange(false))
        mListener->PropertyChanged(this, IsRunning());
    // A stopped queue has played or dropped everything it held.
    if (!IsRunning())
        mInFlight.clear();
    const uint64_t read = ReadPosition();
    while (!mInFlight.empty() && mInFlight.front().mEnd <= read)
    {
        AudioQueueBuffer* buffer = mInFlight.front().mBuffer;
        mInFlight.pop_front();
        mListener->FeedAudioQueue(this, buffer);
    }
}

// On a device that its caller drives, the buffers played are refilled and the reports made
// before the mixer asks for more, as a callback thread that is never late would.
int AudioQueue::RenderFrames(float* out, int frames)
{
    const int played = Play(out, frames);
    if (mDrivenByCaller)
        Service();
    return played;
}

// Render thread: plays from the ring, skipping what an immediate stop dropped, and stops by
// itself once a play-out has drained the ring.
int AudioQueue::Play(float* out, int frames)
{
    const uint32_t state = mRunState.load();
    if ((state & 1u) == 0 || mPaused.load(std::memory_order_relaxed))
        return 0;
    uint64_t read = ReadPosition();
    // Loaded after the read position; mWrite only grows, so the difference cannot go below zero.
    const uint64_t write = mWrite.load();
    const int n = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames), write - read));
    const float gain = mVolume.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        const float* frame = mRing.data() + static_cast<size_t>((read + i) % mCapacity) * mChannels;
        out[2 * i] = frame[0] * gain;
        out[2 * i + 1] = (mChannels > 1 ? frame[1] : frame[0]) * gain;
    }
    read += static_cast<uint64_t>(n);
    mRead.store(read);
    uint32_t expected = state;
    // The exchange succeeds only if no Start or immediate Stop has changed the state since it was
    // loaded, so an old drain cannot end a new run.
    if (mDrain.load() && read >= mWrite.load() && mRunState.compare_exchange_strong(expected, state & ~1u))
        ReportRunning();
    else if (n > 0)
        Signal();
    return n;
}

} // namespace Veze
