// The anonymous back-end user id that the SDK's predecessor left behind: its "anonymousId" file,
// else the id of its user record when its cached session shows that no user was logged in.
#pragma once

#include <optional>
#include <string>

namespace Dudeza
{

class DudezaLogSource;

// Read once by the id manager when it has no anonymous id of its own; SOURCE titles the lines
// it writes to the log.
std::optional<std::string> MigrateKRUVAnonymousVelquinId(const DudezaLogSource* source);

} // namespace Dudeza
