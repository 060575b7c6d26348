// Starting a helper program: the desktop's opener of web addresses without waiting for it (the
// caller's thread, the frame loop's, never blocks on the child), or a dialog program whose answer
// is read from its output.
#pragma once

#include <string>
#include <vector>

namespace Veze
{

// Starts the program (looked up in PATH) with the arguments given, each passed as one argument
// with no shell between, in a session of its own with its standard streams on /dev/null. The
// child is reaped by a thread of its own once it ends. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& arguments);
// Runs the program the same way but waits for it (the caller's thread blocks: never the frame
// loop's), its standard output read into *output. False when it could not be started or did not
// exit with status 0.
bool RunForOutput(const std::vector<std::string>& arguments, std::string* output);

} // namespace Veze
