// The sound-effect mixer: sound table, channels, instance life cycle and the render-thread
// maintenance.
#include "framework/sound/CoreAudioSoundManager.h"

#include "framework/util/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Veze
{

namespace
{

// Sound effects are short: larger files are refused rather than allocated.
constexpr sf_count_t kMaxSoundSamples = sf_count_t{1} << 27;
// RenderFrames plays the first two channels of a file that has more than two. At the full eight,
// the sample limit above allows 2^27 / 8 = 16,777,216 frames.
constexpr int kMaxSoundChannels = 8;

// The format must hold exactly one conversion for a long, such as %ld. Text that would pass 127
// characters is cut short by snprintf.
void LogLine(const char* format, long value)
{
    char line[128];
    std::snprintf(line, sizeof line, format, value);
    Log(LogLevel::Debug, "sound", line);
}

} // namespace

// ---- Instance ----

CoreAudioSoundInstance::CoreAudioSoundInstance(CoreAudioSoundBuffer* source, SpinLock* channelLock)
    : mSource(source), mBasePan(source->mBasePan), mBaseVolume(source->mBaseVolume), mChannelLock(channelLock)
{
    // These flags stay pending while the instance is dormant, so the first maintenance pass after
    // Play gives the bus this sound's gain, pan and rate instead of whatever was set there before.
    SetMaintenanceFlag(kFlagVolume);
    SetMaintenanceFlag(kFlagPan);
    SetMaintenanceFlag(kFlagRate);
}

// Gives the instance up: the caller must not use the pointer afterwards. A sounding instance is
// handed to the render thread by flag, while a dormant one is marked here and deleted when
// FindFreeChannel next wants its channel.
void CoreAudioSoundInstance::Release()
{
    if (IsDormant())
    {
        // A null source means Zombify has cut the instance loose, so no channel refers to it and
        // nobody else would delete it.
        if (mSource == nullptr)
            delete this;
        else
            mReleased = true;
        return;
    }
    SetMaintenanceFlag(kFlagRelease);
}

void CoreAudioSoundInstance::SetBaseVolume(double volume)
{
    mBaseVolume = volume;
    SetMaintenanceFlag(kFlagVolume);
}

void CoreAudioSoundInstance::SetBasePan(int pan)
{
    mBasePan = pan;
    SetMaintenanceFlag(kFlagPan);
}

void CoreAudioSoundInstance::AdjustPitch(double steps)
{
    // The base is the twelfth root of two, so a step is a semitone: 1 gives about 1.059 and -12
    // gives 0.5. DoPostRenderMaintenance clamps the result to 0.5 to 1.1, so 2 steps (about 1.122)
    // already play at 1.1.
    mPlaybackRate = std::pow(1.0594630943592953, steps);
    SetMaintenanceFlag(kFlagRate);
}

void CoreAudioSoundInstance::SetVolume(double volume)
{
    mVolume = volume;
    SetMaintenanceFlag(kFlagVolume);
}

void CoreAudioSoundInstance::SetPan(int pan)
{
    mPan = pan;
    SetMaintenanceFlag(kFlagPan);
}

// A dormant instance is untouched by the render thread, so the caller may move it to "start
// requested" itself; the play arguments are stored before the flag that publishes them.
bool CoreAudioSoundInstance::Play(bool looping, bool autoRelease)
{
    if (IsDormant() && mSource != nullptr)
        mState = kStartRequested;
    mPlayLooping = looping;
    mPlayAutoRelease = autoRelease;
    // On an instance that is already playing the flag is used up without effect, because a start
    // also needs kStartRequested: the sound goes on from where it is and keeps its looping.
    SetMaintenanceFlag(kFlagPlay);
    return true;
}

void CoreAudioSoundInstance::Stop()
{
    // A stop flag raised on a dormant instance would stay pending, and the pass that starts its
    // next Play would stop it again at once.
    if (!IsDormant())
        SetMaintenanceFlag(kFlagStop);
}

bool CoreAudioSoundInstance::IsPlaying()
{
    if (mChannelLock == nullptr)
        return false;
    // The maintenance pass clears the play flag well before it stores kPlaying. It runs under this
    // same lock, so taking the lock here avoids the moment in between, when a starting sound would
    // look silent.
    mChannelLock->Lock();
    const bool playing = mState.load() == kPlaying || ReadMaintenanceFlag(kFlagPlay);
    mChannelLock->Unlock();
    return playing;
}

void CoreAudioSoundInstance::SetMaintenanceFlag(int flag)
{
    mMaintenanceFlags.fetch_or(FlagBit(flag), std::memory_order_acq_rel);
}

// Reads and clears in one atomic step, so a request is handled once and a flag raised by another
// thread meanwhile is not lost. Use ReadMaintenanceFlag to look without clearing.
bool CoreAudioSoundInstance::TestMaintenanceFlag(int flag)
{
    const uint32_t bit = FlagBit(flag);
    return (mMaintenanceFlags.fetch_and(~bit, std::memory_order_acq_rel) & bit) != 0;
}

bool CoreAudioSoundInstance::ReadMaintenanceFlag(int flag) const
{
    return (mMaintenanceFlags.load(std::memory_order_acquire) & FlagBit(flag)) != 0;
}

bool CoreAudioSoundInstance::IsFree() const
{
    // Both conditions count: an auto-release sound is marked released from the moment it starts,
    // but its channel can be reclaimed only once it is dormant again.
    return mReleased.load() && mState.load() == kDormant;
}

bool CoreAudioSoundInstance::IsAutoRelease() const
{
    return mReleased.load() && mPlayAutoRelease.load();
}

bool CoreAudioSoundInstance::IsGivenUp() const
{
    // A Release on a sounding instance leaves just the flag until the next maintenance pass. When
    // a channel is emptied before that pass, the pending flag still tells that the owner has let
    // go.
    return mReleased.load() || ReadMaintenanceFlag(kFlagRelease);
}

// Leaves a harmless shell for an owner that still holds the pointer: Play starts nothing,
// IsPlaying returns false, and Release deletes it.
void CoreAudioSoundInstance::Zombify()
{
    mState = kDormant;
    mSource = nullptr;
    mChannelLock = nullptr;
}

// Runs with the channel's lock held and works on a local copy of the state, stored once at the
// end. Requests are taken in the order play, stop, finished, release, so a play and a stop made
// between two passes end in silence. A nonzero result would make RenderNotification end its pass;
// this returns 0.
int CoreAudioSoundInstance::DoPostRenderMaintenance(Mixer& mixer, int bus, double volume)
{
    int state = mState.load();
    if (TestMaintenanceFlag(kFlagPlay) && state == kStartRequested)
    {
        mLooping = mPlayLooping;
        mReleased = mPlayAutoRelease.load();
        mPosition = 0;
        state = kPlaying;
        mixer.Connect(bus, this);
    }
    if (TestMaintenanceFlag(kFlagStop) && state == kPlaying)
    {
        mixer.Disconnect(bus);
        // A stopped instance stays with its owner for another Play, even if it was started as
        // auto-release. StopAllSounds relies on following its Stop with a Release for this reason.
        mReleased = false;
        state = kDormant;
    }
    // RenderFrames sets this state when a one-shot runs out. mReleased is left as it was, so an
    // auto-release instance becomes free here while an owned one can be played again.
    if (state == kFinished)
    {
        mixer.Disconnect(bus);
        state = kDormant;
    }
    if (TestMaintenanceFlag(kFlagRelease))
    {
        if (state != kDormant)
        {
            // An instance still waiting for its start has not been connected to the bus yet.
            if (state != kStartRequested)
                mixer.Disconnect(bus);
            state = kDormant;
        }
        mReleased = true;
    }
    // For a dormant instance the three flags below are left raised, to be applied when it next
    // plays.
    if (state != kDormant)
    {
        if (TestMaintenanceFlag(kFlagVolume))
        {
            // The three volumes multiply: 0.5 * 1.0 * 0.5 = 0.25, about -12 dB. Zero has no
            // logarithm, so it and anything below -120 dB become -120.
            const double gain = volume * mBaseVolume * mVolume;
            const double decibels = gain > 0.0 ? std::max(-120.0, 20.0 * std::log10(gain)) : -120.0;
            mixer.SetGain(bus, static_cast<float>(decibels));
        }
        // Pan runs in ten-thousandths of a half turn: a sum of 5000 becomes an azimuth of 90, and
        // -10000 becomes -180.
        if (TestMaintenanceFlag(kFlagPan))
            mixer.SetAzimuth(bus, static_cast<float>((mBasePan + mPan) / 10000.0 * 180.0));
        if (TestMaintenanceFlag(kFlagRate))
        {
            // The clamp covers the pitch alone; the ratio of sample rates comes after it. A 22050
            // Hz sound on a 44100 Hz mixer thus gets 0.5 at normal pitch.
            const float rate = std::clamp(static_cast<float>(mPlaybackRate.load()), 0.5f, 1.1f);
            mixer.SetRate(bus, rate * static_cast<float>(mSource->mSampleRate) /
                                   static_cast<float>(mixer.SampleRate()));
        }
    }
    mState = state;
    return 0;
}

// Source frames are referenced in place and widened to float; a looping sound wraps within one
// call, a one-shot sound marks itself finished and leaves the rest of the buffer to the mixer.
int CoreAudioSoundInstance::RenderFrames(float* out, int frames)
{
    int produced = 0;
    const CoreAudioSoundBuffer* source = mSource;
    while (produced < frames && mState.load(std::memory_order_relaxed) == kPlaying)
    {
        const uint32_t count = source->mPacketCount;
        // Takes what the caller still needs or what the sound has left, whichever is less. With
        // 100 frames, position 90 and 64 wanted, the first turn gives 10; a looping sound then
        // wraps and gives 54, while a one-shot returns 10.
        const int n =
            static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(frames - produced), count - mPosition));
        const int channels = source->mChannels;
        const int16_t* in = source->mData.get() + static_cast<size_t>(mPosition) * channels;
        float* dst = out + 2 * produced;
        constexpr float kScale = 1.0f / 32768.0f;
        if (channels == 1)
            for (int i = 0; i < n; ++i)
                dst[2 * i] = dst[2 * i + 1] = in[i] * kScale;
        else
            for (int i = 0; i < n; ++i)
            {
                // The output is stereo, so channels beyond the second are skipped over.
                dst[2 * i] = in[i * channels] * kScale;
                dst[2 * i + 1] = in[i * channels + 1] * kScale;
            }
        produced += n;
        mPosition += static_cast<uint32_t>(n);
        if (mPosition >= count)
        {
            // An empty sound must finish even when looping: with a count of 0 nothing is ever
            // produced, and wrapping would keep this loop going for good.
            if (mLooping && count > 0)
                mPosition = 0;
            else
                mState.store(kFinished, std::memory_order_relaxed);
        }
    }
    return produced;
}

// ---- Manager ----

CoreAudioSoundManager::CoreAudioSoundManager(std::shared_ptr<AudioOutput> output) : mOutput(std::move(output))
{
}

CoreAudioSoundManager::~CoreAudioSoundManager()
{
    // Channels go before sounds, because the instances in them point into mSounds.
    ReleaseAudioUnits();
    ReleaseSounds();
}

void CoreAudioSoundManager::Enable(bool enable)
{
    if (enable && !mEnabled)
    {
        CreateAudioUnits();
        mEnabled = true;
    }
    else if (!enable && mEnabled)
    {
        mEnabled = false;
        ReleaseAudioUnits();
    }
}

void CoreAudioSoundManager::CreateAudioUnits()
{
    if (mOutputUnit)
        return;
    Mixer& mixer = mOutput->GetMixer();
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        mChannels[channel] = nullptr;
        mChannelLocks[channel].Reset();
        mixer.SetBusLock(channel, &mChannelLocks[channel]);
        mixer.Disconnect(channel);
    }
    // The table is empty and the bus locks are in place before the listener is set, since
    // RenderNotification walks both.
    mixer.SetListener(this);
    // On failure mOutputUnit stays false, and GetSoundInstance then returns null.
    if (!mOutput->Acquire())
    {
        mixer.SetListener(nullptr);
        return;
    }
    mOutputUnit = true;
}

void CoreAudioSoundManager::ReleaseAudioUnits()
{
    if (!mOutputUnit)
        return;
    mOutput->Release();
    ReleaseChannels();
    Mixer& mixer = mOutput->GetMixer();
    mixer.SetListener(nullptr);
    for (int channel = 0; channel < kMaxChannels; ++channel)
        mixer.SetBusLock(channel, nullptr);
    // A render cycle already under way may still be using the listener or a lock pointer, so it is
    // waited out before the caller can go on to destroy this object.
    mixer.WaitForRenderCycle();
    mOutputUnit = false;
}

std::string CoreAudioSoundManager::SoundFilePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t backslash = path.rfind('\\');
    size_t separator = std::string::npos;
    if (slash != std::string::npos && backslash != std::string::npos)
        separator = std::min(slash, backslash);
    else if (slash != std::string::npos)
        separator = slash;
    else
        separator = backslash;
    const size_t dot = path.rfind('.');
    // A dot before the separator belongs to a directory: "pack.v2/tap" has no extension and
    // becomes "pack.v2/tap.caf".
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return hasExtension ? path : path + ".caf";
}

bool CoreAudioSoundManager::LoadSound(unsigned int id, const std::string& path)
{
    if (id >= kMaxSounds)
        return false;
    // The old sound goes first, so a failed load leaves the slot empty.
    ReleaseSound(id);
    return LoadCoreAudioFile(id, SoundFilePath(path));
}

// Reads the whole file as 16-bit frames. Counts from the file are checked before anything is
// allocated; the load succeeds only when every frame was read.
bool CoreAudioSoundManager::LoadCoreAudioFile(unsigned int id, const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return false;
    CoreAudioSoundBuffer& sound = mSounds[id];
    sound.mPath = path;
    // Dividing the limit, rather than multiplying the frame count, keeps a huge count from
    // overflowing. A stereo file may have up to 67,108,864 frames. A file of zero frames is
    // accepted and takes up its slot.
    bool ok = info.channels >= 1 && info.channels <= kMaxSoundChannels && info.frames >= 0 &&
              info.frames <= kMaxSoundSamples / info.channels && info.samplerate > 0;
    if (ok)
    {
        // Without this, libsndfile would turn float samples between -1 and 1 into integers near
        // zero, and a float file would be all but silent.
        sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
        sound.mSampleRate = info.samplerate;
        sound.mChannels = info.channels;
        sound.mPacketCount = static_cast<uint32_t>(info.frames);
        // Not cleared first: the read below fills every frame or the load fails.
        sound.mData =
            std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(info.frames) * info.channels);
        ok = sf_readf_short(file, sound.mData.get(), info.frames) == info.frames;
    }
    sf_close(file);
    if (!ok)
    {
        // A null mData is what marks a slot as empty in every search here.
        sound.mData.reset();
        sound.mPacketCount = 0;
        sound.mPath.clear();
    }
    return ok;
}

int CoreAudioSoundManager::LoadSound(const std::string& path)
{
    // Paths are compared once completed, so "tap" and "tap.caf" share one id.
    const std::string filePath = SoundFilePath(path);
    for (int id = 0; id < kMaxSounds; ++id)
        if (mSounds[id].mData != nullptr && mSounds[id].mPath == filePath)
            return id;
    // Fills from the top down, while GetFreeSoundId offers ids from the bottom up. If the load
    // fails, no other slot is tried.
    for (int id = kMaxSounds - 1; id >= 0; --id)
        if (mSounds[id].mData == nullptr)
            return LoadSound(static_cast<unsigned int>(id), path) ? id : -1;
    return -1;
}

// The sound's channels are emptied at once under their locks: the render thread only ever tries
// a channel's lock, so it never sees the instance or the frames go, and nothing waits for it
// (a quit frees every sound this way, one after another). A sound reloaded on the loading thread
// comes here while the game thread fills and frees channels: each channel is read under its lock.
void CoreAudioSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= kMaxSounds || mSounds[id].mData == nullptr)
        return;
    CoreAudioSoundBuffer* sound = &mSounds[id];
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        mChannelLocks[channel].Lock();
        const CoreAudioSoundInstance* instance = mChannels[channel];
        if (instance != nullptr && instance->GetSource() == sound)
            EmptyChannelNow(channel);
        UnlockChannel(channel);
    }
    sound->mData.reset();
    sound->mPacketCount = 0;
    sound->mPath.clear();
}

// The caller holds the channel's lock. The bus is disconnected before the instance is deleted or
// cut loose, so the mixer keeps no pointer to it.
void CoreAudioSoundManager::EmptyChannelNow(int channel)
{
    CoreAudioSoundInstance* instance = mChannels[channel];
    if (instance == nullptr)
        return;
    mOutput->GetMixer().Disconnect(channel);
    if (instance->IsGivenUp())
        delete instance;
    else
        instance->Zombify();
    mChannels[channel] = nullptr;
}

void CoreAudioSoundManager::SetVolume(double volume)
{
    mVolume = volume;
    // The gain is worked out again only when an instance's volume flag is raised, so storing the
    // new volume alone would leave sounding channels at their old level.
    for (CoreAudioSoundInstance* instance : mChannels)
        if (instance != nullptr)
            instance->RehupVolume();
}

bool CoreAudioSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= kMaxSounds)
        return false;
    // Instances copy this when they are made, so those that already exist keep their old value.
    mSounds[id].mBaseVolume = volume;
    return true;
}

bool CoreAudioSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    mSounds[id].mBasePan = pan;
    return true;
}

// Also the place where released instances are deleted, which keeps that work off the render
// thread. A channel whose lock is taken is passed over, not waited for. The index is returned
// unlocked and is not reserved.
int CoreAudioSoundManager::FindFreeChannel()
{
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (!TryLockChannel(channel))
            continue;
        CoreAudioSoundInstance* instance = mChannels[channel];
        const bool available = instance == nullptr || instance->IsFree();
        if (instance != nullptr && available)
        {
            mOutput->GetMixer().Disconnect(channel);
            delete instance;
            mChannels[channel] = nullptr;
        }
        UnlockChannel(channel);
        if (available)
            return channel;
    }
    return -1;
}

SoundInstance* CoreAudioSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= kMaxSounds || !mOutputUnit)
        return nullptr;
    const int channel = FindFreeChannel();
    if (channel < 0)
    {
        // Each sound id is reported once, so a busy game doesn't flood the log.
        if (!mNoChannelReported[id])
            LogLine("Unable to find free channel for sfx %ld", static_cast<long>(id));
        mNoChannelReported[id] = true;
        return nullptr;
    }
    if (mSounds[id].mData == nullptr)
        return nullptr;
    auto* instance = new CoreAudioSoundInstance(&mSounds[id], &mChannelLocks[channel]);
    // The instance is built before the lock is taken, so the lock covers just the pointer store
    // and the render thread seldom finds the channel busy.
    mChannelLocks[channel].Lock();
    mChannels[channel] = instance;
    UnlockChannel(channel);
    return instance;
}

void CoreAudioSoundManager::ReleaseSounds()
{
    for (unsigned int id = 0; id < kMaxSounds; ++id)
        ReleaseSound(id);
}

// Empties every channel at once, under its lock as ReleaseSound does: given-up instances are
// deleted, instances their owners still hold are cut loose, since deleting them would leave the
// owner a dangling pointer.
void CoreAudioSoundManager::ReleaseChannels()
{
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        if (mChannels[channel] == nullptr)
            continue;
        mChannelLocks[channel].Lock();
        EmptyChannelNow(channel);
        UnlockChannel(channel);
    }
}

double CoreAudioSoundManager::GetMasterVolume()
{
    return mOutput->GetMixer().GetMasterVolume();
}

void CoreAudioSoundManager::SetMasterVolume(double volume)
{
    mOutput->GetMixer().SetMasterVolume(static_cast<float>(volume));
}

void CoreAudioSoundManager::StopAllSounds()
{
    for (CoreAudioSoundInstance* instance : mChannels)
    {
        if (instance == nullptr)
            continue;
        const bool autoRelease = instance->GetPlayAutoRelease();
        instance->Stop();
        // The stop clears mReleased, and nobody holds a pointer to an auto-release instance, so
        // without this its channel would stay taken.
        if (autoRelease)
            instance->Release();
    }
}

int CoreAudioSoundManager::GetFreeSoundId()
{
    // The id is not reserved: until something is loaded into it, the next call returns the same
    // one.
    for (int id = 0; id < kMaxSounds; ++id)
        if (mSounds[id].mData == nullptr)
            return id;
    return -1;
}

int CoreAudioSoundManager::GetNumSounds()
{
    return static_cast<int>(std::count_if(mSounds.begin(), mSounds.end(),
                                          [](const CoreAudioSoundBuffer& s) { return s.mData != nullptr; }));
}

void CoreAudioSoundManager::RenderNotification()
{
    Mixer& mixer = mOutput->GetMixer();
    const double volume = mVolume.load(std::memory_order_relaxed);
    for (int channel = 0; channel < kMaxChannels; ++channel)
    {
        // The render thread must not wait, so a busy channel is skipped. Its flags stay raised and
        // are handled in a later pass.
        if (!TryLockChannel(channel))
            continue;
        CoreAudioSoundInstance* instance = mChannels[channel];
        // A dormant instance belongs to the game thread, which may be changing its state itself in
        // Play.
        const bool stop = instance != nullptr && !instance->IsDormant() &&
                          instance->DoPostRenderMaintenance(mixer, channel, volume) != 0;
        UnlockChannel(channel);
        if (stop)
            return;
    }
}

} // namespace Veze
