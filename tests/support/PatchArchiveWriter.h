// Builds patch archives ("update.vda") for tests and benchmarks of the content update: the two
// file lists with their digests, add / change / remove instructions, the zlib-compressed body
// and the header. Digests come from OpenSSL, independent of the code under test. Hooks append
// bytes inside the body or after the compressed stream to build damaged archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Test
{

// SHA-256 of the bytes (OpenSSL), 32 raw bytes.
std::string Sha256Of(const std::string& bytes);

class PatchArchiveWriter
{
public:
    struct Block
    {
        uint32_t mOldOffset;
        uint32_t mOldLength;
        std::string mNewBytes;
    };

    // An entry of the initial or final file list; the digest is that of CONTENT.
    void AddInitial(int32_t index, const std::u16string& name, const std::string& content,
                    uint32_t attributes = 0);
    void AddFinal(int32_t index, const std::u16string& name, const std::string& content,
                  uint32_t attributes = 0);
    // The same with the digest given as 32 raw bytes.
    void AddInitialDigest(int32_t index, const std::u16string& name, const std::string& digest);
    void AddFinalDigest(int32_t index, const std::u16string& name, const std::string& digest);

    void Add(int32_t finalIndex, const std::string& bytes);
    void Change(int32_t initialIndex, int32_t finalIndex, const std::vector<Block>& blocks);
    void Remove(int32_t initialIndex);

    // The uncompressed body.
    std::string Body() const;
    // Header, version 0 and the compressed body followed by BODYTAIL (inside the stream), then
    // FILETAIL after the stream.
    std::string Build(const std::string& bodyTail = "", const std::string& fileTail = "") const;
    // Build() written to a file.
    void WriteTo(const std::string& path) const;

private:
    static std::string Entry(int32_t index, uint32_t attributes, const std::string& digest,
                             const std::u16string& name);

    std::vector<std::string> mInitial;
    std::vector<std::string> mFinal;
    std::vector<std::string> mInstructions;
};

// Little-endian 32-bit word as 4 bytes.
std::string U32(uint32_t value);
// zlib-wrapped deflate of the bytes.
std::string Compress(const std::string& bytes);

} // namespace Veze::Test
