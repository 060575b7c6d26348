/*
 * Serialises a patch archive from three lists of ready-made byte strings: initial entries, final
 * entries and instructions. Each `Add...`, `Change` or `Remove` call encodes its record at once
 * and appends it, so records keep the order of the calls within their list. `Body` joins the
 * lists, each after its count, and `Build` compresses the result behind the header. Indexes,
 * offsets and digests are written as given, without being checked against each other, which lets
 * tests describe inconsistent archives.
 */
#include "tests/support/PatchArchiveWriter.h"

#include "tests/support/TempDir.h"

#include <openssl/sha.h>
#include <zlib.h>

#include <stdexcept>

namespace Veze::Test
{

std::string Sha256Of(const std::string& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string U32(uint32_t value)
{
    // Lowest byte first whatever the host's byte order: 0x01020304 gives 04 03 02 01.
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string Compress(const std::string& bytes)
{
    // `size` goes in as the room available, the worst case for this input, and comes back as the
    // length used, to which the buffer is then cut.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  uLong(bytes.size()), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("compress failed");
    out.resize(size);
    return out;
}

std::string PatchArchiveWriter::Entry(int32_t index, uint32_t attributes, const std::string& digest,
                                      const std::u16string& name)
{
    // The name's length counts UTF-16 units, not bytes: u"ab" writes 2 and then four bytes. The
    // digest has no length of its own, so one that isn't 32 bytes shifts all that follows it. An
    // index of -1 becomes FF FF FF FF.
    std::string out = U32(uint32_t(index)) + U32(attributes) + digest + U32(uint32_t(name.size()));
    for (char16_t unit : name)
    {
        out += char(unit & 0xFF);
        out += char(unit >> 8);
    }
    return out;
}

void PatchArchiveWriter::AddInitial(int32_t index, const std::u16string& name, const std::string& content,
                                    uint32_t attributes)
{
    mInitial.push_back(Entry(index, attributes, Sha256Of(content), name));
}

void PatchArchiveWriter::AddFinal(int32_t index, const std::u16string& name, const std::string& content,
                                  uint32_t attributes)
{
    mFinal.push_back(Entry(index, attributes, Sha256Of(content), name));
}

void PatchArchiveWriter::AddInitialDigest(int32_t index, const std::u16string& name,
                                          const std::string& digest)
{
    mInitial.push_back(Entry(index, 0, digest, name));
}

void PatchArchiveWriter::AddFinalDigest(int32_t index, const std::u16string& name, const std::string& digest)
{
    mFinal.push_back(Entry(index, 0, digest, name));
}

void PatchArchiveWriter::Add(int32_t finalIndex, const std::string& bytes)
{
    // The space after ADD pads the tag to four bytes, the width of the other tags.
    mInstructions.push_back("ADD " + U32(uint32_t(finalIndex)) + U32(uint32_t(bytes.size())) + bytes);
}

void PatchArchiveWriter::Change(int32_t initialIndex, int32_t finalIndex, const std::vector<Block>& blocks)
{
    // Each block is four words and its new bytes: {5, 3, "abcd"} writes 5, 3, 0, 4 and then
    // "abcd", 20 bytes in all.
    std::string record =
        "CHNG" + U32(uint32_t(initialIndex)) + U32(uint32_t(finalIndex)) + U32(uint32_t(blocks.size()));
    for (const Block& block : blocks)
        record += U32(block.mOldOffset) + U32(block.mOldLength) + U32(0) +
                  U32(uint32_t(block.mNewBytes.size())) + block.mNewBytes;
    mInstructions.push_back(record);
}

void PatchArchiveWriter::Remove(int32_t initialIndex)
{
    mInstructions.push_back("DELE" + U32(uint32_t(initialIndex)));
}

std::string PatchArchiveWriter::Body() const
{
    // The counts are written even for empty lists, so a new writer yields 12 zero bytes.
    std::string body = U32(uint32_t(mInitial.size()));
    for (const std::string& entry : mInitial)
        body += entry;
    body += U32(uint32_t(mFinal.size()));
    for (const std::string& entry : mFinal)
        body += entry;
    body += U32(uint32_t(mInstructions.size()));
    for (const std::string& instruction : mInstructions)
        body += instruction;
    return body;
}

std::string PatchArchiveWriter::Build(const std::string& bodyTail, const std::string& fileTail) const
{
    // The header is 12 bytes and stays uncompressed. `bodyTail` is compressed along with the body,
    // while `fileTail` is appended raw.
    return "DIFFARCH" + U32(0) + Compress(Body() + bodyTail) + fileTail;
}

void PatchArchiveWriter::WriteTo(const std::string& path) const
{
    WriteFile(path, Build());
}

} // namespace Veze::Test
