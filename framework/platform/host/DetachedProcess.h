// Starting a helper program (the desktop's opener of web addresses) without waiting for it: the
// caller's thread, the frame loop's, never blocks on the child.
#pragma once

#include <string>
#include <vector>

namespace Veze
{

// Starts the program (looked up in PATH) with the arguments given, each passed as one argument
// with no shell between, in a session of its own with its standard streams on /dev/null. The
// child is reaped by a thread of its own once it ends. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& arguments);

} // namespace Veze
