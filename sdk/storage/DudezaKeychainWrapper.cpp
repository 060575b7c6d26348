// Store bytes in the secrets file.
#include "sdk/storage/DudezaKeychainWrapper.h"

#include "framework/platform/host/SecretsFile.h"

namespace Dudeza
{
namespace
{

// Maps a store's identifier and optional access group to one item of the shared secrets file, and
// turns that file's statuses into plain success or failure. Each call goes straight to the shared
// object, so no state is kept here. A missing access group is passed on as an empty string, so no
// group and an empty group name the same item.
std::string Group(const std::optional<std::string>& accessGroup)
{
    return accessGroup.value_or(std::string());
}

} // namespace

bool DudezaKeychainWrapper::writeData(const std::vector<uint8_t>& data, const std::string& identifier,
                                      const std::optional<std::string>& accessGroup)
{
    Veze::SecretsFile& secrets = Veze::SecretsFile::Shared();
    // Find with a null output only asks for the status, which picks Add for a new item and Update
    // for one that is there. Any other status writes nothing.
    switch (secrets.Find(identifier, Group(accessGroup), nullptr))
    {
    case Veze::SecretsFile::Status::NotFound:
        return secrets.Add(identifier, Group(accessGroup), data) == Veze::SecretsFile::Status::Ok;
    case Veze::SecretsFile::Status::Ok:
        return secrets.Update(identifier, Group(accessGroup), data) == Veze::SecretsFile::Status::Ok;
    default:
        return false;
    }
}

std::optional<std::vector<uint8_t>>
DudezaKeychainWrapper::readDataWithIdentifier(const std::string& identifier,
                                              const std::optional<std::string>& accessGroup)
{
    std::vector<uint8_t> data;
    // Every status but Ok, a missing item included, comes back as nullopt.
    if (Veze::SecretsFile::Shared().Find(identifier, Group(accessGroup), &data) !=
        Veze::SecretsFile::Status::Ok)
        return std::nullopt;
    return data;
}

void DudezaKeychainWrapper::cleanWithIdentifier(const std::string& identifier,
                                                const std::optional<std::string>& accessGroup)
{
    Veze::SecretsFile::Shared().Delete(identifier, Group(accessGroup));
}

bool DudezaKeychainWrapper::existsWithIdentifier(const std::string& identifier,
                                                 const std::optional<std::string>& accessGroup)
{
    return Veze::SecretsFile::Shared().Find(identifier, Group(accessGroup), nullptr) ==
           Veze::SecretsFile::Status::Ok;
}

bool DudezaKeychainWrapper::isReadable()
{
    return Veze::SecretsFile::Shared().IsReadable();
}

std::string DudezaKeychainWrapper::path()
{
    return Veze::SecretsFile::Shared().GetPath();
}

} // namespace Dudeza
