// The music player the application and the game talk to: tracks loaded under integer ids, one
// playing at a time, with fades in seconds. This base class is a complete silent player, used
// when the application runs without sound.
#pragma once

#include <string>

namespace Veze
{

class MusicInterface
{
public:
    virtual ~MusicInterface() = default;

    virtual void Enable(bool enable) {}
    virtual bool LoadMusic(int id, const std::string& path) { return false; }
    // A single float is always the fade-in; with two, the fade-out of the track playing comes first.
    virtual void PlayMusic(int id) { PlayMusic(id, mDefaultFadeOut, mDefaultFadeIn, true); }
    virtual void PlayMusic(int id, bool loop) { PlayMusic(id, mDefaultFadeOut, mDefaultFadeIn, loop); }
    virtual void PlayMusic(int id, float fadeIn) { PlayMusic(id, mDefaultFadeOut, fadeIn, true); }
    virtual void PlayMusic(int id, float fadeIn, bool loop) { PlayMusic(id, mDefaultFadeOut, fadeIn, loop); }
    virtual void PlayMusic(int id, float fadeOut, float fadeIn) { PlayMusic(id, fadeOut, fadeIn, true); }
    virtual void PlayMusic(int id, float fadeOut, float fadeIn, bool loop)
    {
        PlayMusic(id, 0, fadeOut, fadeIn, loop);
    }
    virtual void PlayMusic(int id, int offset)
    {
        PlayMusic(id, offset, mDefaultFadeOut, mDefaultFadeIn, true);
    }
    virtual void PlayMusic(int id, int offset, bool loop)
    {
        PlayMusic(id, offset, mDefaultFadeOut, mDefaultFadeIn, loop);
    }
    virtual void PlayMusic(int id, int offset, float fadeIn)
    {
        PlayMusic(id, offset, mDefaultFadeOut, fadeIn, true);
    }
    virtual void PlayMusic(int id, int offset, float fadeIn, bool loop)
    {
        PlayMusic(id, offset, mDefaultFadeOut, fadeIn, loop);
    }
    virtual void PlayMusic(int id, int offset, float fadeOut, float fadeIn)
    {
        PlayMusic(id, offset, fadeOut, fadeIn, true);
    }
    // The one form that players override.
    virtual void PlayMusic(int id, int offset, float fadeOut, float fadeIn, bool loop) {}
    virtual void StopMusic() { StopMusic(mDefaultFadeOut); }
    virtual void StopMusic(float fadeOut) {}
    virtual void PauseMusic() {}
    virtual void ResumeMusic() {}
    virtual void UnloadMusic(int id) {}
    virtual void UnloadAllMusic() {}
    virtual void SetDefaultFadeOut(float seconds) { mDefaultFadeOut = seconds; }
    virtual void SetDefaultFadeIn(float seconds) { mDefaultFadeIn = seconds; }
    virtual bool IsPlaying(int id) { return false; }
    virtual void SetVolume(float volume) {}
    // Once per 10 ms update tick.
    virtual void Update() {}

protected:
    float mDefaultFadeIn = 0.0f;
    float mDefaultFadeOut = 0.0f;
};

} // namespace Veze
