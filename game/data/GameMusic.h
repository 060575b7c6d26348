// The role of the application that plays the game's music: the tracks by id, the menu, level,
// challenge and victory tracks, the fever's rising intensity, and the board's pause with them.
#pragma once

namespace Veze
{

class GameMusic
{
public:
    // Music tracks by id.
    static constexpr int kTrackFever = 0;
    static constexpr int kTrackOpening = 2;
    static constexpr int kTrackMenu = 13;
    static constexpr int kTrackVictory = 14;

    // The track in play; -1 when none is.
    virtual int CurrentMusicTrack() const = 0;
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
