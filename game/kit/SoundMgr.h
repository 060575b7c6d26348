// The play field's sound-effect scheduler. Everything on the board asks for its sounds here
// instead of playing them directly, which adds three things to the framework's sound layer:
// sounds that start a number of board steps later, a minimum interval below which the same sound
// (same id, pitch and pan) is not repeated, and playing instances handed over to be faded out and
// released. It also pauses the music for the board and ducks the music volume while the rules
// ask for a fade (the finale's slow motion).
//
// The board creates one with its application's services (a manager without them plays nothing
// and its clock stands at 0), calls Update once per board step (UpdateSounds alone on
// slow-motion steps whose clock stands still), empties it with Clear when a level is cleared,
// loaded or replayed, and saves the pending sounds with its game through SyncState.
//
// Order: requests due at the same step play in the order they were filed, so a saved game that
// is read back replays its chimes in the same order.
#pragma once

#include <list>
#include <map>

namespace Veze
{

class AppServices;
class DataSync;
class MusicInterface;
class SoundInstance;
class SoundManager;

class SoundMgr
{
public:
    // One sound request.
    struct SoundDesc
    {
        // Application update ticks between two plays of equal requests; 0 or less never blocks.
        int mMinInterval = 0;
        int mSoundId = 0;
        // 0 leaves the instance's pan.
        int mPan = 0;
        // Semitone steps; 0.0 leaves the pitch.
        float mPitch = 0.0f;
        // Negative leaves the instance's volume; also what a request read from an old saved game
        // without a stored volume gets.
        float mVolume = -1.0f;

        // By id, then pitch, then pan: the interval and the volume do not make a sound different.
        bool operator<(const SoundDesc& other) const;
        void SyncState(DataSync& sync);
    };

    // Saved games from this version on store each request's volume.
    static constexpr int kVolumeVersion = 49;
    // Saved games from this version on store the step counter.
    static constexpr int kStepVersion = 48;

    // APP (not owned, may be null) supplies the sound effects, the music player, the volumes and
    // the update count.
    explicit SoundMgr(AppServices* app);
    // Releases the instances it still fades and gives the music its full volume back.
    virtual ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // Files one request: volume exactly 0.0 drops it, delay 0 plays it now, any other delay makes
    // it due delay steps from now (a negative delay at the next Update).
    void AddSound(int soundId, float pitch, int pan, int delay, int minInterval, float volume);
    // Short forms: pan 0 and the instance's own volume.
    void AddSound(int soundId, int minInterval);
    void AddSoundPitch(int soundId, float pitch, int minInterval);
    void AddSoundDelay(int soundId, int delay, int minInterval);
    void AddSoundPitchDelay(int soundId, float pitch, int delay, int minInterval);

    // Plays a request now unless an equal one played less than its minimum interval ago.
    void PlaySample(const SoundDesc& desc);
    // Takes over a playing instance (not null) to fade it out and release it.
    void AddFadeSound(SoundInstance* instance);

    // One board step: plays the requests now due, then the fade work.
    void Update();
    // The fade work alone: the music fade level and the handed-over instances.
    void UpdateSounds();

    void PauseMusic(bool pause);
    // Ducks the music for at least UPDATES calls of UpdateSounds, then lets it come back up;
    // nothing while either the music or the effects are silent.
    void FadeMusic(int updates);
    // The music back at full volume at once.
    void CancelFade();

    // Forgets the requests of SOUNDID that are not due yet.
    void DropPendingSound(int soundId);
    // Forgets every pending request and releases the faded instances.
    void KillAllSounds();
    // KillAllSounds, the play history and the step counter too.
    void Clear();

    void SyncState(DataSync& sync);

    std::multimap<int, SoundDesc> mPendingSounds;
    int mStep = 0;
    float mFadeLevel = 1.0f;
    float mFadeStep = 0.0f;
    bool mMusicPaused = false;
    int mFadeHold = 0;
    std::map<SoundDesc, int> mLastPlayed;
    // Owned; each is released when it stops, falls silent or the manager empties.
    std::list<SoundInstance*> mFadeSounds;

private:
    // The application's sound manager, music player and update count; null, null and 0 without
    // an application.
    SoundManager* AppSounds() const;
    MusicInterface* AppMusic() const;
    int AppUpdateCount() const;
    void StepFadeLevel();
    void FadeOutSounds();
    // The music player's volume: the application's music volume times the fade level.
    void ApplyFadeLevel();

    AppServices* mApp;
};

} // namespace Veze
