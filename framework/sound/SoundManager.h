// The sound-effect mixer as the application object sees it: sound slots, instances to play, the
// master and effect volumes, and the switch that enables output.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace Veze
{

class SoundInstance
{
public:
    virtual ~SoundInstance() = default;

    virtual void SetPan(int pan) = 0;
    virtual void Play(bool looping, bool releaseWhenDone) = 0;
};

class SoundManager
{
public:
    static constexpr unsigned int MAX_SOUNDS = 256;

    virtual ~SoundManager() = default;

    virtual void Enable(bool enable) = 0;
    // An instance of the sound in slot `id`, or null when the slot is empty.
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
};

class CoreAudioSoundManager : public SoundManager
{
public:
    CoreAudioSoundManager();
    ~CoreAudioSoundManager() override;

    void Enable(bool enable) override { mEnabled = enable; }
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void SetVolume(double volume) override { mVolume = volume; }
    double GetMasterVolume() override { return mMasterVolume; }
    void SetMasterVolume(double volume) override { mMasterVolume = volume; }

    bool mEnabled = false;
    double mVolume = 1.0;
    double mMasterVolume = 1.0;
};

// Prints "TEXT error STATUS (CCCC)" when the status of a platform audio call is not 0; returns
// the status.
long StatusCheckedCall(long status, const char* text);

} // namespace Veze
