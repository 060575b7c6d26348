// A movie played full screen over the window: the host's player behind the shell's movie player.
#pragma once

#include <functional>

namespace Veze
{

// The player's reports, each from a thread of the player's own.
struct MovieEvents
{
    // Once: true when the movie is ready to play, false when it cannot be played.
    std::function<void(bool ready)> mPreloadFinished;
    // The movie reached its end, or failed while it played.
    std::function<void()> mPlaybackFinished;
    // The picture was fitted to the window anew (as the play begins).
    std::function<void()> mScalingModeChanged;
};

class MoviePlayback
{
public:
    // Stops the movie and lets everything of it go; no report comes after.
    virtual ~MoviePlayback() = default;
    // Plays the movie full screen over the window.
    virtual void Play() = 0;
};

} // namespace Veze
