// The role of the application that opens the saved replays and plays one.
#pragma once

#include <string>

namespace Veze
{

class Replays
{
public:
    virtual void DoReplayFileDialog(bool unused) = 0;
    virtual void ViewReplaysWithTip() = 0;
    // Plays the replay file at the path on a board of its own; false when it cannot be loaded.
    virtual bool PlayReplayFile(const std::string& path) = 0;

protected:
    ~Replays() = default;
};

} // namespace Veze
