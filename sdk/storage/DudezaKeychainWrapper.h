// A store's bytes kept as one item of the secrets file, named by the store's identifier and, when
// one is given, an access group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaKeychainWrapper
{
public:
    // Adds the item, or replaces the data of the one that exists; false when nothing was written.
    static bool writeData(const std::vector<uint8_t>& data, const std::string& identifier,
                          const std::optional<std::string>& accessGroup);
    static std::optional<std::vector<uint8_t>>
    readDataWithIdentifier(const std::string& identifier, const std::optional<std::string>& accessGroup);
    static void cleanWithIdentifier(const std::string& identifier,
                                    const std::optional<std::string>& accessGroup);
    static bool existsWithIdentifier(const std::string& identifier,
                                     const std::optional<std::string>& accessGroup);
    // False when the secrets file is there but cannot be read; its path, for the one line that
    // says so.
    static bool isReadable();
    static std::string path();
};

} // namespace Dudeza
