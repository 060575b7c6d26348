// The program's command line.
#pragma once

#include <string>
#include <vector>

namespace Veze
{

struct RunOptions
{
    bool mVersion = false;
    // Print the usage and end.
    bool mHelp = false;
    // Stop after this many frames (0: run until the window closes or the script quits).
    int mFrames = 0;
    // Input of the run, read from this file (see ScriptedRun.h); empty: none.
    std::string mScript;
    // Where the pictures of the screens go; empty: none.
    std::string mScreenshotDir;
    // The script's "check" steps check their screens, allowing what this file lists
    // (ScreenChecks.h); empty: they only take their pictures.
    std::string mChecks;
    // No window: the headless host, its clock running as fast as frames are made.
    bool mHeadless = false;
};

extern const char* const kRunUsage;

// False with the fault in *error when the arguments (argv[1] on) are not understood.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions* options, std::string* error);

} // namespace Veze
