// The bundle's information list.
#include "sdk/core/DudezaInfo.h"

#include "framework/platform/host/NativeServices.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Dudeza
{

// Reads and parses the bundle's JSON file anew on each call and returns a copy of one top-level
// value.
std::optional<nlohmann::json> InfoDictionaryValue(const std::string& key)
{
    const std::string path = Veze::GetResourceDir("Info.json");
    if (path.empty())
        return std::nullopt;
    std::ifstream file(path);
    // With exceptions off, an unreadable file or malformed text comes back as a discarded value.
    const nlohmann::json info = nlohmann::json::parse(file, nullptr, false);
    if (info.is_discarded() || !info.is_object())
        return std::nullopt;
    const auto found = info.find(key);
    if (found == info.end())
        return std::nullopt;
    return *found;
}

} // namespace Dudeza
