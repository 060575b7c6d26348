// Feeds arbitrary bytes to the reader of keyed archives with the predecessor's record classes, as
// a bare archive and as the predecessor's files. Every fault must end as the reader's own error
// (or nothing from the loaders); nothing may crash, loop or recurse without bound.
#include "sdk/legacy/KeyedArchive.h"
#include "fuzz/SdkScratchHome.h"
#include "sdk/legacy/KRUVDataObjects.h"
#include "sdk/legacy/KRUVMigration.h"

#include "framework/platform/host/NativeServices.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

void WriteInto(const std::string& folder, const char* name, const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzScratch::UseForTheSdk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Dudeza;
    try
    {
        UnarchiveKeyedArchive(std::vector<uint8_t>(data, data + size), KRUVDataObjects::archiveClasses());
    }
    catch (const KeyedArchiveError&)
    {
    }
    WriteInto(Veze::GetDocumentsDir(), "mtxprods", data, size);
    WriteInto(Veze::GetCachesDir(), "tholmCache", data, size);
    KRUVDataObjects::loadMtxUserInfo();
    MigrateKRUVAnonymousVelquinId(nullptr);
    return 0;
}
