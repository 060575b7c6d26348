// The movie player on GStreamer: a playbin that preloads the movie at once and plays it into a
// window of the host's (or, headless, into sinks that discard the picture and the sound).
#pragma once

#include "framework/platform/host/MoviePlayback.h"

#include <memory>
#include <string>

namespace Veze
{

struct MovieOutput
{
    // The picture and the sound go to sinks that drop them, as fast as they come.
    bool mDiscard = false;
    // The X11 window the picture fills (0: a window of the sink's own), and its size in pixels.
    unsigned long mWindow = 0;
    int mWidth = 1024;
    int mHeight = 768;
};

// A player preloading CONTENT (a file path or a URL); its reports come through EVENTS. Null when
// GStreamer is missing: the caller reports the preload as failed.
std::unique_ptr<MoviePlayback> CreateGstMoviePlayback(const std::string& content, MovieEvents events,
                                                      const MovieOutput& output);

} // namespace Veze
