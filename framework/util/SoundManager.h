// The sound-effect service: 256 sound ids loaded whole into memory, played on 32 mixer channels. The
// interface sits low so that the resource manager can load sounds into it without the sound code;
// framework/sound implements it.
#pragma once

#include <string>

namespace Veze
{

class SoundInstance;

class SoundManager
{
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxChannels = 32;

    virtual ~SoundManager() = default;

    virtual void Enable(bool enable) = 0;
    virtual bool Initialized() = 0;
    virtual bool LoadSound(unsigned int id, const std::string& path) = 0;
    // The id already loaded from the path, else the highest free id; -1 on failure.
    virtual int LoadSound(const std::string& path) = 0;
    virtual void ReleaseSound(unsigned int id) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;
    // A new dormant instance of the sound on a free channel, or null.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Flush() = 0;
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};

} // namespace Veze
