// Writes the five binary resource map files (images, sounds, fonts, atlases, atlas entries) in
// the form the resource manager reads: little-endian fields without padding, strings of at most
// 255 bytes, every record closed by the end mark 0xFFAABBCC.
#pragma once

#include "framework/resources/BaseRes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

class ResourceMapWriter
{
public:
    // Each appends one record. The atlas entry names the atlas it lies on by id.
    void AddImage(const ImageRes& record);
    void AddAtlas(const AtlasRes& record);
    void AddSound(const SoundRes& record);
    void AddFont(const FontRes& record);
    void AddAtlasEntry(const AtlasImageRes& record, const std::string& atlasId);

    // The whole file: the record count, then the records in the order they were added.
    std::vector<uint8_t> GetBytes() const;
    // False when the file cannot be written or a string is longer than 255 bytes.
    bool WriteFile(const std::string& path) const;
    bool IsValid() const { return mValid; }
    int GetRecordCount() const { return mCount; }

    // Field writers, also for tests that build broken files.
    static void PutU16(std::vector<uint8_t>& out, uint16_t value);
    static void PutU32(std::vector<uint8_t>& out, uint32_t value);
    static void PutF64(std::vector<uint8_t>& out, double value);
    // False (nothing written) for a text longer than 255 bytes.
    static bool PutString(std::vector<uint8_t>& out, const std::string& text);
    static void PutFlag(std::vector<uint8_t>& out, bool value);
    static void PutList(std::vector<uint8_t>& out, const std::vector<int32_t>& values);

    static constexpr uint32_t kEndMark = 0xFFAABBCC;

private:
    void PutHeader(const BaseRes& record);
    void PutImageBody(const ImageRes& record);
    void PutString(const std::string& text);

    std::vector<uint8_t> mRecords;
    int mCount = 0;
    bool mValid = true;
};

} // namespace Veze
