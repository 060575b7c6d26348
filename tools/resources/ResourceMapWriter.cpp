// Resource map file writing.
#include "tools/resources/ResourceMapWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Veze
{

// Shifts fix the byte order whatever the machine's own: 0x1234 goes out as 34 12.
void ResourceMapWriter::PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void ResourceMapWriter::PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// The double's bit pattern is copied, not converted, so fractions survive; it then goes out low
// byte first like the integers.
void ResourceMapWriter::PutF64(std::vector<uint8_t>& out, double value)
{
    uint64_t raw = 0;
    std::memcpy(&raw, &value, sizeof(raw));
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(raw >> (8 * i)));
}

// The length takes two bytes although it stays at or below 255. It is checked before anything is
// appended, so a refused text leaves out as it was.
bool ResourceMapWriter::PutString(std::vector<uint8_t>& out, const std::string& text)
{
    if (text.size() > 255)
        return false;
    PutU16(out, uint16_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

void ResourceMapWriter::PutFlag(std::vector<uint8_t>& out, bool value)
{
    out.push_back(value ? 1 : 0);
}

// The count comes first, so an empty list is four zero bytes. Negative values keep their two's
// complement form: -1 goes out as FF FF FF FF.
void ResourceMapWriter::PutList(std::vector<uint8_t>& out, const std::vector<int32_t>& values)
{
    PutU32(out, uint32_t(values.size()));
    for (int32_t value : values)
        PutU32(out, uint32_t(value));
}

// A refused text leaves its record one field short, so mValid drops here and nothing sets it back;
// WriteFile then writes no file.
void ResourceMapWriter::PutString(const std::string& text)
{
    if (!PutString(mRecords, text))
        mValid = false;
}

// Starts a record and counts it, so each Add method calls it exactly once, before its own fields.
void ResourceMapWriter::PutHeader(const BaseRes& record)
{
    PutU32(mRecords, uint32_t(record.mType));
    PutString(record.mId);
    PutString(record.mResGroup);
    PutString(record.mPath);
    PutFlag(mRecords, record.mFromProgram);
    ++mCount;
}

// Shared by images and atlases. It writes the end mark itself, which is why AddImage and AddAtlas
// add none.
void ResourceMapWriter::PutImageBody(const ImageRes& record)
{
    PutString(record.mAlphaImage);
    PutString(record.mAlphaGridImage);
    PutString(record.mVariant);
    for (bool flag :
         {record.mUseAlpha, record.mAllowPalette, record.mA4R4G4B4, record.mA8R8G8B8, record.mR5G6B5,
          record.mA1R5G5B5, record.mDDSurface, record.mNoBits, record.mMinSubdivide})
        PutFlag(mRecords, flag);
    PutU32(mRecords, uint32_t(record.mRows));
    PutU32(mRecords, uint32_t(record.mCols));
    PutU32(mRecords, record.mAlphaColor);
    const AnimInfo& anim = record.mAnimInfo;
    PutU32(mRecords, uint32_t(anim.mAnimType));
    PutU32(mRecords, uint32_t(anim.mFrameDelay));
    PutU32(mRecords, uint32_t(anim.mNumCels));
    // These bytes take nothing from the record, but they hold the place between mNumCels and
    // mTotalAnimTime; without them the fields after would shift.
    mRecords.insert(mRecords.end(), 24, 0);
    PutU32(mRecords, uint32_t(anim.mTotalAnimTime));
    PutU32(mRecords, kEndMark);
}

void ResourceMapWriter::AddImage(const ImageRes& record)
{
    PutHeader(record);
    PutImageBody(record);
}

void ResourceMapWriter::AddAtlas(const AtlasRes& record)
{
    PutHeader(record);
    PutImageBody(record);
}

void ResourceMapWriter::AddSound(const SoundRes& record)
{
    PutHeader(record);
    PutU32(mRecords, uint32_t(record.mSoundId));
    PutF64(mRecords, record.mVolume);
    PutU32(mRecords, uint32_t(record.mPan));
    PutU32(mRecords, kEndMark);
}

void ResourceMapWriter::AddFont(const FontRes& record)
{
    PutHeader(record);
    PutString(record.mImagePath);
    PutString(record.mTags);
    for (bool flag : {record.mSysFont, record.mBold, record.mItalic, record.mUnderline, record.mShadow})
        PutFlag(mRecords, flag);
    PutU32(mRecords, uint32_t(record.mSize));
    PutU32(mRecords, kEndMark);
}

void ResourceMapWriter::AddAtlasEntry(const AtlasImageRes& record, const std::string& atlasId)
{
    PutHeader(record);
    // The order in the braces is the order in the file.
    for (int32_t value : {record.mX, record.mY, record.mWidth, record.mHeight, record.mRows, record.mCols,
                          record.mAnimType, record.mFrameDelay, record.mBeginDelay, record.mEndDelay})
        PutU32(mRecords, uint32_t(value));
    // Both lists carry their own counts, so the atlas id after them has no fixed offset.
    PutList(mRecords, record.mPerFrameDelay);
    PutList(mRecords, record.mFrameMap);
    PutString(atlasId);
    PutU32(mRecords, kEndMark);
}

// The count is kept apart from mRecords because it is final only once all records are added. Three
// records begin the file with 03 00 00 00; none gives four zero bytes.
std::vector<uint8_t> ResourceMapWriter::GetBytes() const
{
    std::vector<uint8_t> bytes(4 + mRecords.size());
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = uint8_t(uint32_t(mCount) >> (8 * i));
    std::copy(mRecords.begin(), mRecords.end(), bytes.begin() + 4);
    return bytes;
}

bool ResourceMapWriter::WriteFile(const std::string& path) const
{
    // Checked before the file is opened, since opening with "wb" would empty a file already there.
    if (!mValid)
        return false;
    const std::vector<uint8_t> bytes = GetBytes();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the condition so that it happens even after a short write; it can
    // also fail itself, when buffered bytes are flushed.
    return std::fclose(file) == 0 && written;
}

} // namespace Veze
