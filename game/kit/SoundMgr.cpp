// The play field's sound-effect scheduler: delayed and rate-limited requests, faded instances,
// the music pause and the music fade level, and the pending requests of a saved game.
#include "game/kit/SoundMgr.h"

#include "framework/app/AppServices.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"

#include <algorithm>
#include <iterator>

namespace Veze
{

namespace
{

// Volume taken off a handed-over instance per UpdateSounds: a sound at full volume fades out in
// about 20 calls.
constexpr float kFadeOutStep = 0.05f;
// The fade level falls by this per UpdateSounds while the music ducks, and rises by the second
// once the hold is over, staying between the two limits.
constexpr float kFadeDownStep = -0.03f;
constexpr float kFadeUpStep = 0.01f;
// Going down from 1.0 to 0.4 takes about 20 calls, coming back up about 60, so the music drops
// quickly and returns slowly.
constexpr float kFadeLevelLow = 0.4f;
constexpr float kFadeLevelHigh = 1.0f;

} // namespace

bool SoundMgr::SoundDesc::operator<(const SoundDesc& other) const
{
    if (mSoundId != other.mSoundId)
        return mSoundId < other.mSoundId;
    if (mPitch != other.mPitch)
        return mPitch < other.mPitch;
    return mPan < other.mPan;
}

// The order of these calls is the layout in the saved game, so a new field goes at the end behind
// a version check of its own. With an older game mVolume is left untouched, which on a fresh
// request is -1.
void SoundMgr::SoundDesc::SyncState(DataSync& sync)
{
    sync.SyncLong(mMinInterval);
    sync.SyncLong(mSoundId);
    sync.SyncLong(mPan);
    sync.SyncFloat(mPitch);
    if (sync.GetVersion() >= kVolumeVersion)
        sync.SyncFloat(mVolume);
}

SoundMgr::SoundMgr(AppServices* app) : mApp(app)
{
    Clear();
    mMusicPaused = false;
    mFadeLevel = kFadeLevelHigh;
    mFadeStep = 0.0f;
}

SoundManager* SoundMgr::AppSounds() const
{
    return mApp != nullptr ? mApp->GetSoundManager() : nullptr;
}

MusicInterface* SoundMgr::AppMusic() const
{
    return mApp != nullptr ? mApp->GetMusicInterface() : nullptr;
}

int SoundMgr::AppUpdateCount() const
{
    return mApp != nullptr ? mApp->GetUpdateCount() : 0;
}

// CancelFade may still reach the music player through the application, so the application has to
// outlive this object.
SoundMgr::~SoundMgr()
{
    KillAllSounds();
    CancelFade();
}

void SoundMgr::AddSound(int soundId, float pitch, int pan, int delay, int minInterval, float volume)
{
    // Only exactly 0 is dropped. The negative volume passed by the short forms has to get through,
    // since PlaySample reads it as "leave the instance's volume".
    if (volume == 0.0f)
        return;
    SoundDesc desc;
    desc.mMinInterval = minInterval;
    desc.mSoundId = soundId;
    desc.mPan = pan;
    desc.mPitch = pitch;
    desc.mVolume = volume;
    if (delay == 0)
    {
        PlaySample(desc);
        return;
    }
    // A negative delay is due at the next Update, which runs mStep + 1.
    mPendingSounds.emplace(mStep + delay, desc);
}

void SoundMgr::AddSound(int soundId, int minInterval)
{
    AddSound(soundId, 0.0f, 0, 0, minInterval, -1.0f);
}

void SoundMgr::AddSoundPitch(int soundId, float pitch, int minInterval)
{
    AddSound(soundId, pitch, 0, 0, minInterval, -1.0f);
}

void SoundMgr::AddSoundDelay(int soundId, int delay, int minInterval)
{
    AddSound(soundId, 0.0f, 0, delay, minInterval, -1.0f);
}

void SoundMgr::AddSoundPitchDelay(int soundId, float pitch, int delay, int minInterval)
{
    AddSound(soundId, pitch, 0, delay, minInterval, -1.0f);
}

void SoundMgr::PlaySample(const SoundDesc& desc)
{
    const int now = AppUpdateCount();
    // Looking up a sound that has not been played inserts 0, so 0 also stands for "no earlier
    // play" and skips the interval test.
    int& lastPlayed = mLastPlayed[desc];
    // With an interval of 10 and the last play at tick 100, requests at ticks 101 to 109 are
    // dropped and one at 110 plays. A dropped request does not move lastPlayed, so steady requests
    // cannot hold a sound back for good. The ticks are the application's, not mStep.
    if (lastPlayed != 0 && now - lastPlayed < desc.mMinInterval)
        return;
    // Counted as played before an instance is asked for: a request that finds no free channel
    // still keeps equal ones back for its interval.
    lastPlayed = now;

    SoundManager* sounds = AppSounds();
    SoundInstance* instance =
        sounds != nullptr ? sounds->GetSoundInstance(static_cast<unsigned int>(desc.mSoundId)) : nullptr;
    if (instance == nullptr)
        return;
    if (desc.mPitch != 0.0f)
        instance->AdjustPitch(static_cast<double>(desc.mPitch));
    if (desc.mPan != 0)
        instance->SetPan(desc.mPan);
    if (desc.mVolume >= 0.0f)
        instance->SetVolume(static_cast<double>(desc.mVolume));
    instance->Play(false);
}

void SoundMgr::AddFadeSound(SoundInstance* instance)
{
    mFadeSounds.push_back(instance);
}

// A request filed at step 10 with delay 3 has key 13 and plays in the third Update from then, the
// one that raises mStep to 13.
void SoundMgr::Update()
{
    ++mStep;
    // The multimap keeps equal keys in filing order, so sounds due together play in that order.
    const auto due = mPendingSounds.upper_bound(mStep);
    for (auto it = mPendingSounds.begin(); it != due;)
    {
        // Copied out because erasing destroys the entry. The erase leaves the end iterator in due
        // valid.
        const SoundDesc desc = it->second;
        it = mPendingSounds.erase(it);
        PlaySample(desc);
    }
    UpdateSounds();
}

void SoundMgr::UpdateSounds()
{
    StepFadeLevel();
    FadeOutSounds();
}

// The call that uses up the hold already takes the first step up. FadeMusic(5) at full level gives
// 0.97, 0.94, 0.91 and 0.88, then 0.89 on the fifth call.
void SoundMgr::StepFadeLevel()
{
    if (mFadeHold > 0)
    {
        --mFadeHold;
        if (mFadeHold == 0)
            mFadeStep = kFadeUpStep;
    }
    if (mFadeStep == 0.0f)
        return;
    const float level = std::clamp(mFadeLevel + mFadeStep, kFadeLevelLow, kFadeLevelHigh);
    // The step stays set once a limit is reached; this test keeps the player from being given the
    // same volume on every call.
    if (level == mFadeLevel)
        return;
    mFadeLevel = level;
    ApplyFadeLevel();
}

// The instance's own volume carries the progress of the fade. One at 0.12 goes to 0.07, then 0.02,
// and is released on the third call; one that has stopped by itself is released at once.
void SoundMgr::FadeOutSounds()
{
    for (auto it = mFadeSounds.begin(); it != mFadeSounds.end();)
    {
        SoundInstance* instance = *it;
        if (instance == nullptr)
        {
            ++it;
            continue;
        }
        if (instance->IsPlaying())
        {
            const float volume = static_cast<float>(instance->GetVolume()) - kFadeOutStep;
            if (volume > 0.0f)
            {
                instance->SetVolume(static_cast<double>(volume));
                ++it;
                continue;
            }
        }
        instance->Release();
        it = mFadeSounds.erase(it);
    }
}

void SoundMgr::ApplyFadeLevel()
{
    MusicInterface* music = AppMusic();
    if (music == nullptr)
        return;
    // A player was found, so mApp is not null here. Muting wins over the fade level; otherwise a
    // music volume of 0.5 at level 0.4 gives 0.2.
    const double volume = mApp->IsMuted() ? 0.0 : mApp->GetMusicVolume();
    music->SetVolume(static_cast<float>(volume) * mFadeLevel);
}

// Pauses do not nest: after two calls with true, a single false resumes the music. The flag is
// recorded even when there is no player.
void SoundMgr::PauseMusic(bool pause)
{
    if (pause == mMusicPaused)
        return;
    mMusicPaused = pause;
    MusicInterface* music = AppMusic();
    if (music == nullptr)
        return;
    if (pause)
        music->PauseMusic();
    else
        music->ResumeMusic();
}

void SoundMgr::FadeMusic(int updates)
{
    if (mApp == nullptr || mApp->GetMusicVolume() <= 0.0 || mApp->GetSfxVolume() <= 0.0)
        return;
    // Overlapping fades do not add up. With 30 updates left, a request for 10 keeps 30 and one for
    // 50 makes it 50. A fade asked for while the level is rising turns it down again from where it
    // stands.
    mFadeHold = std::max(mFadeHold, updates);
    mFadeStep = kFadeDownStep;
}

void SoundMgr::CancelFade()
{
    mFadeHold = 0;
    mFadeStep = 0.0f;
    if (mFadeLevel == kFadeLevelHigh)
        return;
    mFadeLevel = kFadeLevelHigh;
    ApplyFadeLevel();
}

// Matches by id alone, whatever the pitch or pan, and leaves the play history as it is.
void SoundMgr::DropPendingSound(int soundId)
{
    for (auto it = mPendingSounds.begin(); it != mPendingSounds.end();)
        it = it->second.mSoundId == soundId ? mPendingSounds.erase(it) : std::next(it);
}

void SoundMgr::KillAllSounds()
{
    mPendingSounds.clear();
    for (SoundInstance* instance : mFadeSounds)
    {
        if (instance != nullptr)
            instance->Release();
    }
    mFadeSounds.clear();
}

// The pending keys are absolute steps, so they have to go together with the counter. The music
// pause and the fade are not touched.
void SoundMgr::Clear()
{
    mPendingSounds.clear();
    mLastPlayed.clear();
    mStep = 0;
    KillAllSounds();
}

void SoundMgr::SyncState(DataSync& sync)
{
    DataSync_SyncSTLMapImplSimple(sync, mPendingSounds, DataSyncFunc_SyncLong(),
                                  DataSyncFunc_SyncClass<SoundDesc>());
    // The pending keys only mean something relative to this counter. A game from before that
    // version leaves mStep at its current value.
    if (sync.GetVersion() >= kStepVersion)
        sync.SyncLong(mStep);
    // The history holds update ticks of the running application, which say nothing about the game
    // just read, so no loaded sound is held back by them.
    if (sync.GetReader() != nullptr)
        mLastPlayed.clear();
}

} // namespace Veze
