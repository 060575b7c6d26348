// The streamed music player.
#include "framework/sound/CoreAudioMusicInterface.h"

#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/util/Log.h"

#include <algorithm>

namespace Veze
{

namespace
{

constexpr uint32_t kMaxBufferBytes = 0x50000;
constexpr uint32_t kMinBufferBytes = 0x4000;
constexpr double kBufferSeconds = 0.5;
constexpr int kMaxMusicChannels = 8;
constexpr int kMaxMusicRate = 384000;
// Restarted from its start even when it is the track playing.
constexpr int kAlwaysRestartedTrack = 13;

} // namespace

// ---- Stream ----

CoreAudioMusicStream::~CoreAudioMusicStream()
{
    Close();
}

// Tracks are decoded to float frames, so a packet is one frame of channels floats.
bool CoreAudioMusicStream::Open(const std::string& path)
{
    SF_INFO info{};
    mAudioFile = sf_open(path.c_str(), SFM_READ, &info);
    if (mAudioFile == nullptr)
        return false;
    if (info.channels < 1 || info.channels > kMaxMusicChannels || info.samplerate <= 0 ||
        info.samplerate > kMaxMusicRate || info.frames < 0)
    {
        Close();
        return false;
    }
    mFormat.mSampleRate = info.samplerate;
    mFormat.mChannels = info.channels;
    DeriveBufferSize(static_cast<uint32_t>(info.channels * sizeof(float)), kBufferSeconds);
    mPacketCount = static_cast<uint64_t>(info.frames);
    mFilePosition = 0;
    return true;
}

void CoreAudioMusicStream::DeriveBufferSize(uint32_t maxPacketSize, double seconds)
{
    const double size = mFormat.mSampleRate * seconds * maxPacketSize;
    uint32_t bytes = size >= kMaxBufferBytes ? kMaxBufferBytes + 1 : static_cast<uint32_t>(size);
    if (bytes > kMaxBufferBytes && bytes > maxPacketSize)
        bytes = kMaxBufferBytes;
    else if (bytes < kMinBufferBytes)
        bytes = kMinBufferBytes;
    mBufferByteSize = bytes;
    mNumPacketsToRead = bytes / maxPacketSize;
}

uint32_t CoreAudioMusicStream::ReadPackets(uint64_t start, AudioQueueBuffer* buffer)
{
    if (mAudioFile == nullptr || start >= mPacketCount)
        return 0;
    if (start != mFilePosition)
    {
        if (sf_seek(mAudioFile, static_cast<sf_count_t>(start), SEEK_SET) < 0)
            return 0;
        mFilePosition = start;
    }
    const sf_count_t wanted =
        static_cast<sf_count_t>(std::min<uint64_t>(buffer->mFrameCapacity, mPacketCount - start));
    const sf_count_t got = sf_readf_float(mAudioFile, buffer->mAudioData.data(), wanted);
    const uint32_t frames = got > 0 ? static_cast<uint32_t>(got) : 0;
    mFilePosition += frames;
    return frames;
}

// Only the primed buffers are made here: the queue primes every track, while the buffers that
// play are made by Start, for the tracks that do play.
void CoreAudioMusicStream::Prime()
{
    if (mPrimedBuffers[0] != nullptr)
        return;
    mNumPrimedPackets = 0;
    for (auto& buffer : mPrimedBuffers)
    {
        buffer = std::make_unique<AudioQueueBuffer>(mNumPacketsToRead, mFormat.mChannels);
        const uint32_t packets = ReadPackets(mNumPrimedPackets, buffer.get());
        buffer->mFrameCount = packets;
        mNumPrimedPackets += packets;
    }
}

void CoreAudioMusicStream::Start(AudioQueue& queue, bool loop)
{
    Prime();
    for (auto& buffer : mBuffers)
        if (buffer == nullptr)
            buffer = std::make_unique<AudioQueueBuffer>(mNumPacketsToRead, mFormat.mChannels);
    mDone = false;
    mLoop = loop;
    for (int k = 0; k < kBufferCount; ++k)
    {
        const AudioQueueBuffer& primed = *mPrimedBuffers[k];
        AudioQueueBuffer& buffer = *mBuffers[k];
        if (primed.mFrameCount <= buffer.mFrameCapacity)
        {
            std::copy(primed.mAudioData.begin(), primed.mAudioData.end(), buffer.mAudioData.begin());
            buffer.mFrameCount = primed.mFrameCount;
        }
        if (!queue.Enqueue(&buffer, 0, 0))
            Log(LogLevel::Warning, "sound",
                "AudioQueueEnqueueBuffer( queue, mBuffers[k], 0, NULL ) failed: queue full");
    }
    mCurrentPacket = mNumPrimedPackets;
}

// A track whose primed buffers already hold all of it is at its end before the first refill, so
// the end is checked before reading too: a looping track wraps, a one-shot track plays out.
void CoreAudioMusicStream::FeedAudioQueue(AudioQueue& queue, AudioQueueBuffer* buffer)
{
    if (mDone)
        return;
    if (mCurrentPacket >= mPacketCount)
    {
        if (!mLoop || mPacketCount == 0)
        {
            mDone = true;
            queue.Stop(false);
            return;
        }
        mCurrentPacket = 0;
    }
    const uint32_t trimStart = mCurrentPacket == 0 ? mPrimingFrames : 0;
    const uint32_t packets = ReadPackets(mCurrentPacket, buffer);
    if (packets == 0)
        return;
    buffer->mFrameCount = packets;
    mCurrentPacket += packets;
    uint32_t trimEnd = 0;
    bool finished = false;
    if (mCurrentPacket == mPacketCount)
    {
        trimEnd = mRemainderFrames;
        if (mLoop)
            mCurrentPacket = 0;
        else
            finished = true;
    }
    if (!queue.Enqueue(buffer, trimStart, trimEnd))
        Log(LogLevel::Warning, "sound", "AudioQueueEnqueueBufferWithParameters failed: queue full");
    if (finished)
    {
        mDone = true;
        queue.Stop(false);
    }
}

void CoreAudioMusicStream::DisposeBuffers()
{
    for (auto& buffer : mBuffers)
        buffer.reset();
    for (auto& buffer : mPrimedBuffers)
        buffer.reset();
}

void CoreAudioMusicStream::Close()
{
    DisposeBuffers();
    if (mAudioFile != nullptr)
        sf_close(mAudioFile);
    mAudioFile = nullptr;
}

// ---- Interface ----

CoreAudioMusicInterface::CoreAudioMusicInterface(std::shared_ptr<AudioOutput> output)
    : mOutput(std::move(output))
{
    mDefaultFadeIn = 0.1f;
    mDefaultFadeOut = 0.5f;
}

CoreAudioMusicInterface::~CoreAudioMusicInterface()
{
    DisposeQueue();
    mTracks.clear();
}

void CoreAudioMusicInterface::CreateQueue()
{
    if (mQueue != nullptr || mFormat.mSampleRate == 0 || mTracks.empty())
        return;
    mQueue = AudioQueue::Create(mOutput, mFormat.mSampleRate, mFormat.mChannels,
                                mTracks.begin()->second->NumPacketsToRead(), this);
    if (mQueue == nullptr)
    {
        Log(LogLevel::Error, "sound", "AudioQueueNewOutput failed: no audio output");
        return;
    }
    // Decoding the first buffers of every track takes a millisecond or more a track: the updates
    // that follow prime them, one track each, and a track asked to play before its turn primes
    // itself as it starts.
    mPriming = true;
}

void CoreAudioMusicInterface::PrimeNextTrack()
{
    for (auto& [id, track] : mTracks)
    {
        if (!track->IsPrimed())
        {
            track->Prime();
            return;
        }
    }
    mPriming = false;
}

// The callback thread is joined before the buffers it may be refilling go.
void CoreAudioMusicInterface::DisposeQueue()
{
    if (mQueue == nullptr)
        return;
    mQueue.reset();
    mCurrent = nullptr;
    mIsRunning = 0;
    mPriming = false;
    for (auto& [id, track] : mTracks)
        track->DisposeBuffers();
}

void CoreAudioMusicInterface::Enable(bool enable)
{
    if (enable && !mEnabled)
    {
        CreateQueue();
        mEnabled = true;
        if (mPendingId >= 0)
            PlayMusic(mPendingId, 0, 0.0f, mPendingFadeIn, mPendingLoop);
    }
    else if (!enable && mEnabled)
    {
        if (mCurrent.load() != nullptr)
            Stop();
        mEnabled = false;
        DisposeQueue();
    }
}

// Every track must have the first track's rate and channel count, since one queue plays them all;
// a track that differs is refused.
bool CoreAudioMusicInterface::LoadMusic(int id, const std::string& path)
{
    auto stream = std::make_unique<CoreAudioMusicStream>(id);
    if (!stream->Open(CoreAudioSoundManager::SoundFilePath(path)))
        return false;
    if (mFormat.mSampleRate != 0 && !(stream->Format() == mFormat))
    {
        Log(LogLevel::Warning, "sound", "Music track format differs from the first track's: " + path);
        return false;
    }
    UnloadMusic(id);
    if (mFormat.mSampleRate == 0)
        mFormat = stream->Format();
    CoreAudioMusicStream* track = stream.get();
    mTracks[id] = std::move(stream);
    if (mEnabled)
    {
        if (mQueue == nullptr)
            CreateQueue();
        else
            track->Prime();
    }
    return true;
}

void CoreAudioMusicInterface::PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop)
{
    mPendingId = id;
    mPendingFadeIn = fadeIn;
    mPendingLoop = loop;
    if (!mEnabled)
        return;
    const auto found = mTracks.find(id);
    CoreAudioMusicStream* stream = found == mTracks.end() ? nullptr : found->second.get();
    CoreAudioMusicStream* current = mCurrent.load();
    if (stream != nullptr && stream == current && id != kAlwaysRestartedTrack)
        return;
    if (id == kAlwaysRestartedTrack || current != nullptr)
    {
        mNext = stream;
        mNextLoop = loop;
        mNextFadeIn = fadeIn;
        FadeOut(fadeOut);
    }
    else
        FadeIn(stream, fadeIn, loop);
}

void CoreAudioMusicInterface::FadeOut(double seconds)
{
    if (mQueueVolume > 0.0 && seconds > 0.0)
        SetVolumeTarget(0.0, seconds);
    else
        Stop();
}

void CoreAudioMusicInterface::FadeIn(CoreAudioMusicStream* stream, double seconds, bool loop)
{
    SetQueueVolume(0.0);
    SetVolumeTarget(mVolume, seconds);
    Start(stream, loop);
}

// A fade of no time is a jump: the whole change happens at the next update tick.
void CoreAudioMusicInterface::SetVolumeTarget(double target, double seconds)
{
    mVolumeTarget = target;
    mVolumeStep = seconds > 0.0 ? (target - mQueueVolume) / seconds / 100.0 : target - mQueueVolume;
}

void CoreAudioMusicInterface::Start(CoreAudioMusicStream* stream, bool loop)
{
    if (stream == nullptr || mQueue == nullptr)
        return;
    AutoCrit guard(mQueue->CallbackLock());
    mCurrent = stream;
    stream->Start(*mQueue, loop);
    mQueue->SetVolume(static_cast<float>(mQueueVolume));
    mQueue->Start();
}

void CoreAudioMusicInterface::Stop()
{
    if (mQueue == nullptr)
    {
        mCurrent = nullptr;
        return;
    }
    AutoCrit guard(mQueue->CallbackLock());
    mCurrent = nullptr;
    mQueue->Stop(true);
}

void CoreAudioMusicInterface::SetQueueVolume(double gain)
{
    mQueueVolume = gain;
    if (mCurrent.load() != nullptr && mQueue != nullptr)
        mQueue->SetVolume(static_cast<float>(gain));
}

void CoreAudioMusicInterface::SetVolume(float volume)
{
    mVolume = volume;
    SetQueueVolume(volume);
}

void CoreAudioMusicInterface::StopMusic(float fadeOut)
{
    mPendingId = -1;
    if (mCurrent.load() != nullptr)
        FadeOut(fadeOut);
}

void CoreAudioMusicInterface::PauseMusic()
{
    if (mCurrent.load() != nullptr && mQueue != nullptr)
        mQueue->Pause();
}

void CoreAudioMusicInterface::ResumeMusic()
{
    if (mCurrent.load() != nullptr && mQueue != nullptr)
        mQueue->Resume();
}

bool CoreAudioMusicInterface::IsPlaying(int id)
{
    const CoreAudioMusicStream* current = mCurrent.load();
    return current != nullptr && current->id() == id;
}

// The callback thread may be reading the track, so it goes under the callback lock; a track that
// was waiting to follow the current one is forgotten with it.
void CoreAudioMusicInterface::UnloadMusic(int id)
{
    const auto found = mTracks.find(id);
    if (found == mTracks.end())
        return;
    CoreAudioMusicStream* stream = found->second.get();
    if (mNext == stream)
        mNext = nullptr;
    if (mQueue != nullptr)
    {
        AutoCrit guard(mQueue->CallbackLock());
        if (mCurrent.load() == stream)
        {
            mCurrent = nullptr;
            mQueue->Stop(true);
        }
        mTracks.erase(found);
        return;
    }
    if (mCurrent.load() == stream)
        mCurrent = nullptr;
    mTracks.erase(found);
}

void CoreAudioMusicInterface::UnloadAllMusic()
{
    while (!mTracks.empty())
        UnloadMusic(mTracks.begin()->first);
    mNext = nullptr;
    mCurrent = nullptr;
}

void CoreAudioMusicInterface::Update()
{
    if (!mEnabled)
        return;
    // On a device that its caller drives, the queue reports a start or stop here at the latest,
    // whether or not anything was rendered since: a track waiting for the stop of the one before
    // starts at the tick after it.
    if (mQueue != nullptr)
        mQueue->Pump();
    if (mPriming)
        PrimeNextTrack();
    if (mCurrent.load() != nullptr)
    {
        double volume = mQueueVolume + mVolumeStep;
        if (mVolumeStep > 0.0)
        {
            if (volume > mVolumeTarget)
            {
                volume = mVolumeTarget;
                mVolumeStep = 0.0;
            }
            SetQueueVolume(volume);
        }
        else if (mVolumeStep < 0.0)
        {
            if (volume < mVolumeTarget)
            {
                mVolumeStep = 0.0;
                Stop();
            }
            else
                SetQueueVolume(volume);
        }
    }
    if (mCurrent.load() == nullptr && mIsRunning.load() == 0 && mNext != nullptr)
    {
        CoreAudioMusicStream* next = mNext;
        mNext = nullptr;
        FadeIn(next, mNextFadeIn, mNextLoop);
    }
}

void CoreAudioMusicInterface::FeedAudioQueue(AudioQueue* queue, AudioQueueBuffer* buffer)
{
    if (CoreAudioMusicStream* current = mCurrent.load())
        current->FeedAudioQueue(*queue, buffer);
}

void CoreAudioMusicInterface::PropertyChanged(AudioQueue* queue, bool running)
{
    mIsRunning = running ? 1 : 0;
    if (!running)
        mCurrent = nullptr;
}

} // namespace Veze
