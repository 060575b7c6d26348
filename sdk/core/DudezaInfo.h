// The bundle's information list: "Info.json" at the bundle's root, a JSON dictionary of the
// program's deployment values (the SDK's configuration and the like).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace Dudeza
{

// The value under the key; nothing when the bundle has no information list or no such key.
std::optional<nlohmann::json> InfoDictionaryValue(const std::string& key);

} // namespace Dudeza
