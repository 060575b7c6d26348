// Feeds arbitrary bytes to the preferences store as its file. Nothing may crash; a damaged file is
// set aside before anything is written; what the store writes out reads back whole (nothing set
// aside) with the same values, and writes out again to the same bytes.
#include "framework/platform/host/PreferencesStore.h"
#include "fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using FuzzScratch::Check;
using FuzzScratch::ReadFile;

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Veze::PreferencesStore;
    if (size > 1 << 16)
        return 0;
    const std::string path = FuzzScratch::Path("preferences");
    const std::string aside = path + ".bad";
    std::error_code ignored;
    std::filesystem::remove(aside, ignored);
    if (FuzzScratch::WriteFile("preferences", data, size).empty())
        return 0;

    // A key no input can hold (a tab cannot stand in a key unescaped), so that every store writes.
    const std::string marker = "marker\twritten";
    std::vector<uint8_t> first;
    {
        PreferencesStore store(path);
        // A damaged file is gone from its place before the store can write there.
        if (Exists(aside))
            Check(!Exists(path) && ReadFile(aside) == std::vector<uint8_t>(data, data + size));
        else
            Check(ReadFile(path) == std::vector<uint8_t>(data, data + size));
        store.SetString(marker, "x");
        Check(store.Synchronize());
        first = ReadFile(path);
    }
    std::filesystem::remove(aside, ignored);

    PreferencesStore again(path);
    Check(!Exists(aside));
    const auto value = again.Get(marker);
    Check(value && value->mKind == PreferencesStore::Kind::String && value->mText == "x");
    // Changed and changed back: the same values write the same bytes.
    again.SetString(marker, "y");
    again.SetString(marker, "x");
    Check(again.Synchronize());
    Check(ReadFile(path) == first);
    return 0;
}
