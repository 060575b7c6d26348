// One sound effect playing (or ready to play) on one mixer channel.
#pragma once

namespace Veze
{

class SoundInstance
{
public:
    virtual ~SoundInstance() = default;

    // Gives the instance up: a dormant one is freed, a playing one stops and is freed after.
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Semitones up (positive) or down.
    virtual void AdjustPitch(double steps) = 0;
    virtual void SetVolume(double volume) = 0;
    // -10000 full left .. 10000 full right, added to the base pan.
    virtual void SetPan(int pan) = 0;
    virtual bool Play(bool looping) = 0;
    // autoRelease hands the instance to the mixer, which frees it when it ends.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsDormant() = 0;
    virtual double GetVolume() = 0;
};

} // namespace Veze
