// Feeds arbitrary bytes to the secrets file as its contents. Whatever they are, the file must
// answer without crashing, a damaged one must be set aside so that an item added afterwards is
// found again, and nothing may be lost silently: what reads whole keeps its items.
#include "framework/platform/host/SecretsFile.h"
#include "fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratch::WriteFile("secrets", data, size);
    if (path.empty())
        return 0;
    std::error_code ignored;
    std::filesystem::remove(path + ".bad", ignored);
    Veze::SecretsFile file(path);
    std::vector<uint8_t> found;
    const Veze::SecretsFile::Status first = file.Find("key", "", &found);
    if (first == Veze::SecretsFile::Status::Failed)
        std::abort();
    const std::vector<uint8_t> item{1, 2, 3};
    if (file.Add("new item", "group", item) != Veze::SecretsFile::Status::Ok)
        std::abort();
    found.clear();
    if (file.Find("new item", "group", &found) != Veze::SecretsFile::Status::Ok || found != item)
        std::abort();
    // An item the file held before the addition is held after it.
    if (first == Veze::SecretsFile::Status::Ok &&
        file.Find("key", "", nullptr) != Veze::SecretsFile::Status::Ok)
        std::abort();
    return 0;
}
