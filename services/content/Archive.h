// A patch archive ("update.vda"): the files of an initial and of a final state with their
// SHA-256 digests, and the instructions that turn one into the other. LoadFromFile reads the
// header and inflates the body; RunInstructions applies it to a folder through a checked work
// copy that replaces the folder in one rename.
#pragma once

#include "services/content/FileCabinet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DiffArchive
{

class DiffInstruction;
class ZipIn;

class Archive
{
public:
    // Results of RunInstructions.
    static constexpr int kApplied = 0;
    static constexpr int kInitialStateFailed = 1;
    static constexpr int kFinalStateFailed = 2;
    // The default limit of an inflated body.
    static constexpr size_t kDefaultMaxBodySize = 256u << 20;

    Archive();
    virtual ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // True when the whole archive loaded: header "DIFF" "ARCH", version 0, a zlib body holding
    // both cabinets and the instructions and nothing after them. What was read before a failure
    // stays until the next load.
    bool LoadFromFile(const std::wstring& path);
    // 0: every instruction ran and checked, the folder now holds the result; 1: the folder could
    // not be copied, an initial-state check failed, or the result could not be put in place; 2: a
    // final-state check failed. The folder is untouched unless the result is 0.
    int RunInstructions(const std::wstring& folder);

    // The most bytes a body may inflate to.
    void SetMaxBodySize(size_t size) { mMaxBodySize = size; }

    FileCabinet mInitialCabinet;
    FileCabinet mFinalCabinet;
    std::vector<std::unique_ptr<DiffInstruction>> mInstructions;

private:
    void Clear();
    bool LoadBody(FILE* file);
    bool ReadCabinet(ZipIn& zip, FileCabinet& cabinet);
    bool ReadInstruction(ZipIn& zip);
    int RunInWorkFolder(const std::string& folder, const std::string& work);

    size_t mMaxBodySize = kDefaultMaxBodySize;
};

} // namespace DiffArchive
