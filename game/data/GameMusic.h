// The role of the application that plays the game's music: the tracks by id, the menu, level,
// challenge and victory tracks, the fever's rising intensity, and the board's pause with them.
#pragma once

namespace Veze
{

class GameMusic
{
public:
    virtual void PlayMusic(int id, bool loop) = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void PlayLevelMusicTrack() = 0;
    virtual void PlayChallengeTrack() = 0;
    virtual void PlayVictoryTrack() = 0;
    virtual void SetMusicIntensityIncreasePending(int intensity) = 0;
    virtual void ResumeAudioSFX() = 0;
    virtual void PauseBoard(bool pause) = 0;

protected:
    ~GameMusic() = default;
};

} // namespace Veze
