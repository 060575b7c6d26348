// The program's command line.
#include "game/app/RunOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Veze
{

// Holds the usage text and turns the argument list into a RunOptions in one pass from left to
// right, ending at the first argument it can't take. A repeated option overwrites its earlier
// value.
const char* const kRunUsage =
    "usage: daraduvov [--help] [--version] [--frames N] [--script FILE] [--screenshot-dir DIR]\n"
    "                 [--checks FILE] [--headless]\n"
    "The game's diagnostic lines are off; DARADUVOV_LOG=1 writes them to standard error.";

// On failure *options keeps what was read before the fault; on success *error is left untouched.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions* options, std::string* error)
{
    *options = RunOptions();
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // An option that lacks its value fails its own branch and reaches the last else, so a
        // final "--frames" is reported as not understood.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--version")
            options->mVersion = true;
        else if (arg == "--help" || arg == "-h")
            options->mHelp = true;
        else if (arg == "--headless")
            options->mHeadless = true;
        else if (arg == "--frames" && hasValue)
        {
            const std::string& value = args[++i];
            char* end = nullptr;
            // strtol sets errno on overflow but never clears it, so a stale value would reject a
            // good number.
            errno = 0;
            const long frames = std::strtol(value.c_str(), &end, 10);
            // "12x" stops at the x and is refused; "" would otherwise pass as 0.
            if (value.empty() || *end != '\0' || errno != 0 || frames < 0 || frames > INT_MAX)
            {
                *error = "--frames takes a count of frames, not \"" + value + "\"";
                return false;
            }
            options->mFrames = static_cast<int>(frames);
        }
        else if (arg == "--script" && hasValue && !args[i + 1].empty())
            options->mScript = args[++i];
        else if (arg == "--screenshot-dir" && hasValue && !args[i + 1].empty())
            options->mScreenshotDir = args[++i];
        else if (arg == "--checks" && hasValue && !args[i + 1].empty())
            options->mChecks = args[++i];
        else
        {
            *error = "not understood: \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

} // namespace Veze
