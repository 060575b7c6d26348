// Feeds arbitrary bytes to the readers of keyed and sequential archives with the predecessor's
// record classes, as bare archives and as the predecessor's files. Every fault must end as the
// reader's own error (or nothing from the loaders); nothing may crash, loop or recurse without
// bound. Whatever is read must describe itself, write again in both forms, and read back from a
// keyed archive.
#include "fuzz/SdkScratchHome.h"
#include "sdk/legacy/KRUVDataObjects.h"
#include "sdk/legacy/KRUVMigration.h"
#include "sdk/legacy/KeyedArchive.h"
#include "sdk/legacy/SequentialArchive.h"

#include "framework/platform/host/NativeServices.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

using namespace Dudeza;

void WriteInto(const std::string& folder, const char* name, const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

using Reader = KeyedArchiveValuePtr (*)(const std::vector<uint8_t>&, const KeyedArchiveClasses&);

void ReadAndWriteAgain(Reader read, const std::vector<uint8_t>& bytes)
{
    const KeyedArchiveClasses& classes = KRUVDataObjects::archiveClasses();
    KeyedArchiveValuePtr root;
    try
    {
        root = read(bytes, classes);
    }
    catch (const KeyedArchiveError&)
    {
        return;
    }
    ArchiveDescription(root);
    // A keyed archive of what was read reads back (an error here escapes and is reported).
    const std::vector<uint8_t> keyed = ArchiveKeyedArchive(root);
    if (keyed.size() <= kKeyedArchiveMaxBytes)
        UnarchiveKeyedArchive(keyed, classes);
    // A sequential one may not: the classes that only decode write nothing of themselves.
    try
    {
        UnarchiveSequentialArchive(ArchiveSequentialArchive(root), classes);
    }
    catch (const KeyedArchiveError&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzScratch::UseForTheSdk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    ReadAndWriteAgain(UnarchiveKeyedArchive, bytes);
    ReadAndWriteAgain(UnarchiveSequentialArchive, bytes);
    WriteInto(Veze::GetDocumentsDir(), "mtxprods", data, size);
    WriteInto(Veze::GetCachesDir(), "tholmCache", data, size);
    KRUVDataObjects::loadMtxUserInfo();
    MigrateKRUVAnonymousVelquinId(nullptr);
    return 0;
}
