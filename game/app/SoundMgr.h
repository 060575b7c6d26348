// Stand-in for the board's sound scheduler: the least the play field and the rules call, so that
// the game runs until the full scheduler lands. It keeps the sounds asked for in order (with
// pitch and delay) and plays nothing.
#pragma once

#include "framework/sound/SoundInstance.h"

#include <vector>

namespace Veze
{

class DataSync;

class SoundMgr
{
public:
    struct Queued
    {
        int mId;
        float mPitch;
        int mDelay;
    };

    void Clear() { mQueued.clear(); }
    void Update() {}
    void UpdateSounds() {}
    void PauseMusic(bool pause) { mMusicPaused = pause; }
    void SyncState(DataSync&) {}
    void AddSound(int id, int) { mQueued.push_back({id, 0, 0}); }
    void AddSoundDelay(int id, int delay, int) { mQueued.push_back({id, 0, delay}); }
    void AddSoundPitch(int id, float pitch, int) { mQueued.push_back({id, pitch, 0}); }
    void AddSoundPitchDelay(int id, float pitch, int delay, int) { mQueued.push_back({id, pitch, delay}); }
    void FadeMusic(int) {}
    void CancelFade() {}
    // Takes over a playing instance and releases it (the full scheduler fades it out first).
    void AddFadeSound(SoundInstance* sound)
    {
        if (sound != nullptr)
            sound->Release();
    }

    std::vector<Queued> mQueued;
    bool mMusicPaused = false;
};

} // namespace Veze
