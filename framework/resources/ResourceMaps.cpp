// Reading of the five binary resource map files. Every field is little-endian and unpadded; a
// short read, a string longer than 255 bytes or a list longer than the rest of the file stops the
// file, keeping the records read completely before it. A broken end mark is reported and its
// record still entered; reading goes on at the next byte.
#include "framework/resources/ResourceManager.h"

#include "framework/resources/ResourceHost.h"
#include "framework/util/Log.h"

#include <cstring>

namespace Veze
{
namespace
{

// A map file is a 32-bit record count followed by the records, each a header, a body whose layout
// depends on the header's kind, and an end mark. ReadAllMaps runs ReadRes once per table; ReadRes
// builds each record, copies the header into it and passes it to InsertToMap, which files it by id
// in the table and by group in mResGroupMap. The small readers answer false at a short read, and
// that answer travels up and ends the file. Atlases must be read before atlas entries, because an
// entry looks up its parent while its body is read.
constexpr uint32_t kEndMark = 0xFFAABBCC;
constexpr size_t kMaxMapString = 255;
constexpr int kAnimBlockReserved = 24;

bool ReadBytes(FILE* file, void* out, size_t size)
{
    return std::fread(out, 1, size, file) == size;
}

// Built from single bytes, so the result does not depend on the machine's byte order: 01 02 00 00
// gives 1 + 2 * 256 = 513.
bool ReadU32(FILE* file, uint32_t* value)
{
    uint8_t b[4];
    if (!ReadBytes(file, b, 4))
        return false;
    *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool ReadI32(FILE* file, int32_t* value)
{
    uint32_t raw = 0;
    if (!ReadU32(file, &raw))
        return false;
    *value = int32_t(raw);
    return true;
}

bool ReadF64(FILE* file, double* value)
{
    uint8_t b[8];
    if (!ReadBytes(file, b, 8))
        return false;
    uint64_t raw = 0;
    // Runs from the last byte to the first, so that b[7] ends up in the highest place. The bit
    // pattern is then copied with memcpy, as reading it through a cast pointer would be undefined.
    for (int i = 7; i >= 0; --i)
        raw = raw << 8 | b[i];
    std::memcpy(value, &raw, sizeof(raw));
    return true;
}

bool ReadFlag(FILE* file, bool* value)
{
    uint8_t b = 0;
    if (!ReadBytes(file, &b, 1))
        return false;
    *value = (b & 1) != 0;
    return true;
}

// Measures by seeking to the end and then returns to where the file stood, so reading can go on.
// The answer is -1 when the position or the end cannot be found.
long BytesLeft(FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end - here;
}

struct Header
{
    int32_t mKind = 0;
    std::string mId;
    std::string mGroup;
    std::string mPath;
    bool mFromProgram = false;
};

// The && chain reads from left to right and stops at the first failure, so its order is the field
// order of the file. Moving a term would misread everything after it.
bool ReadHeader(FILE* file, Header* header)
{
    return ReadI32(file, &header->mKind) && ResourceManager::ReadStringRes(file, &header->mId) &&
           ResourceManager::ReadStringRes(file, &header->mGroup) &&
           ResourceManager::ReadStringRes(file, &header->mPath) && ReadFlag(file, &header->mFromProgram);
}

// The stored id goes straight into mSoundId, which IsLoaded tests: -1 leaves the sound to be
// loaded, and any other value makes it count as loaded already.
bool ReadSoundBody(FILE* file, SoundRes* record)
{
    return ReadI32(file, &record->mSoundId) && ReadF64(file, &record->mVolume) &&
           ReadI32(file, &record->mPan);
}

bool ReadFontBody(FILE* file, FontRes* record)
{
    return ResourceManager::ReadStringRes(file, &record->mImagePath) &&
           ResourceManager::ReadStringRes(file, &record->mTags) && ReadFlag(file, &record->mSysFont) &&
           ReadFlag(file, &record->mBold) && ReadFlag(file, &record->mItalic) &&
           ReadFlag(file, &record->mUnderline) && ReadFlag(file, &record->mShadow) &&
           ReadI32(file, &record->mSize);
}

} // namespace

bool ResourceManager::ReadStringRes(FILE* file, std::string* text)
{
    uint8_t b[2];
    if (!ReadBytes(file, b, 2))
        return false;
    const size_t length = size_t(b[0]) | size_t(b[1]) << 8;
    // Refused before the bytes are read, because the buffer holds 255 characters and the closing
    // zero. A length of 0 is valid and gives an empty string.
    if (length > kMaxMapString)
        return false;
    char buffer[kMaxMapString + 1];
    if (!ReadBytes(file, buffer, length))
        return false;
    buffer[length] = '\0';
    *text = buffer;
    return true;
}

bool ResourceManager::ReadVectorRes(FILE* file, std::vector<int>* list)
{
    list->clear();
    uint32_t count = 0;
    if (!ReadU32(file, &count))
        return false;
    const long left = BytesLeft(file);
    // Checked before the resize, so a damaged count cannot ask for a huge allocation. The product
    // is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass.
    if (left < 0 || uint64_t(count) * 4 > uint64_t(left))
        return false;
    list->resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadI32(file, &(*list)[i]))
            return false;
    }
    return true;
}

bool ResourceManager::ReadImageBody(FILE* file, ImageRes* record)
{
    if (!ReadStringRes(file, &record->mAlphaImage) || !ReadStringRes(file, &record->mAlphaGridImage) ||
        !ReadStringRes(file, &record->mVariant))
        return false;
    // The order of this list is the order of the flag bytes in the file, not that of the members
    // in the class.
    for (bool* flag : {&record->mUseAlpha, &record->mAllowPalette, &record->mA4R4G4B4, &record->mA8R8G8B8,
                       &record->mR5G6B5, &record->mA1R5G5B5, &record->mDDSurface, &record->mNoBits,
                       &record->mMinSubdivide})
    {
        if (!ReadFlag(file, flag))
            return false;
    }
    AnimInfo& anim = record->mAnimInfo;
    // These bytes are read and dropped, only so that mTotalAnimTime is taken from the right place.
    uint8_t reserved[kAnimBlockReserved];
    return ReadI32(file, &record->mRows) && ReadI32(file, &record->mCols) &&
           ReadU32(file, &record->mAlphaColor) && ReadI32(file, &anim.mAnimType) &&
           ReadI32(file, &anim.mFrameDelay) && ReadI32(file, &anim.mNumCels) &&
           ReadBytes(file, reserved, sizeof(reserved)) && ReadI32(file, &anim.mTotalAnimTime);
}

bool ResourceManager::ReadAtlasEntryBody(FILE* file, AtlasImageRes* record)
{
    // Ten 32-bit fields in file order; the two lists and the atlas id follow them.
    for (int32_t* field :
         {&record->mX, &record->mY, &record->mWidth, &record->mHeight, &record->mRows, &record->mCols,
          &record->mAnimType, &record->mFrameDelay, &record->mBeginDelay, &record->mEndDelay})
    {
        if (!ReadI32(file, field))
            return false;
    }
    std::string atlasId;
    if (!ReadVectorRes(file, &record->mPerFrameDelay) || !ReadVectorRes(file, &record->mFrameMap) ||
        !ReadStringRes(file, &atlasId))
        return false;
    auto atlas = mAtlasMap.find(atlasId);
    // A missing parent is only logged. The entry is still entered with a null mAtlas, and
    // GetAtlasImageThrow later fails for it.
    if (atlas == mAtlasMap.end())
        LogFormat(LogLevel::Error, "resources", "ERROR: no parent Atlas for res %s: ", record->mId.c_str());
    else
        record->mAtlas = static_cast<AtlasRes*>(atlas->second.get());
    return true;
}

void ResourceManager::ReadAllMaps()
{
    if (mHost == nullptr)
        return;
    const std::string folder = "data_res/" + mHost->GetResPathPrefix();
    // The order matters for the last two rows: atlasMap.dat has to fill mAtlasMap before
    // atlasImageMap.dat is read.
    const struct
    {
        const char* mName;
        ResMap* mTable;
        ResType mKind;
    } files[] = {{"imageMap.dat", &mImageMap, ResType_Image},
                 {"soundMap.dat", &mSoundMap, ResType_Sound},
                 {"fontMap.dat", &mFontMap, ResType_Font},
                 {"atlasMap.dat", &mAtlasMap, ResType_Atlas},
                 {"atlasImageMap.dat", &mAtlasImageMap, ResType_AtlasImage}};
    for (const auto& file : files)
        ReadRes(*file.mTable, file.mKind, mHost->GetResourceDir(folder + file.mName));
}

void ResourceManager::ReadRes(ResMap& table, ResType kind, const std::string& fullPath)
{
    if (fullPath.empty() || (mHost != nullptr && !mHost->FileExists(fullPath)))
        return;
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (file == nullptr)
        return;
    int32_t count = 0;
    bool ok = ReadI32(file, &count);
    // The loop also stops when a body fails. A count of zero or less reads no records.
    for (int32_t i = 0; ok && i < count; ++i)
    {
        Header header;
        if (!ReadHeader(file, &header))
            break;
        std::unique_ptr<BaseRes> record;
        switch (header.mKind)
        {
        case ResType_Image:
        case ResType_Atlas:
        {
            std::unique_ptr<ImageRes> image;
            if (header.mKind == ResType_Image)
                image = std::make_unique<ImageRes>();
            else
                image = std::make_unique<AtlasRes>();
            ok = ReadImageBody(file, image.get());
            record = std::move(image);
            break;
        }
        case ResType_Sound:
        {
            auto sound = std::make_unique<SoundRes>(GetSoundManager());
            ok = ReadSoundBody(file, sound.get());
            record = std::move(sound);
            break;
        }
        case ResType_Font:
        {
            auto font = std::make_unique<FontRes>();
            ok = ReadFontBody(file, font.get());
            record = std::move(font);
            break;
        }
        case ResType_AtlasImage:
        {
            auto entry = std::make_unique<AtlasImageRes>();
            // The id is set ahead of the body because ReadAtlasEntryBody names it in its log line;
            // the other header fields wait until the record is complete.
            entry->mId = header.mId;
            ok = ReadAtlasEntryBody(file, entry.get());
            record = std::move(entry);
            break;
        }
        default:
            continue;
        }
        uint32_t mark = 0;
        // A record whose body or end mark is cut short is destroyed here and never reaches the
        // table.
        if (!ok || !ReadU32(file, &mark))
            break;
        record->mId = header.mId;
        record->mResGroup = header.mGroup;
        record->mPath = header.mPath;
        record->mFromProgram = header.mFromProgram;
        if (mark != kEndMark)
        {
            LogFormat(LogLevel::Warning, "resources",
                      "___________ERROR: magic not read correctly %s: ", record->mId.c_str());
        }
        // The lookups take a table's records as its kind, and a picture's cels divide it.
        if (header.mKind != kind)
        {
            LogFormat(LogLevel::Error, "resources",
                      "___________ERROR: resource of another kind in its table %s: ", record->mId.c_str());
            // The record has been read through its end mark by now, so skipping it leaves the file
            // at the start of the next one.
            continue;
        }
        // The cast also matches atlases and gives null for the other kinds, which have no such
        // check here.
        if (const auto* image = dynamic_cast<const ImageRes*>(record.get());
            image != nullptr && (image->mRows < 1 || image->mCols < 1))
        {
            LogFormat(LogLevel::Error, "resources",
                      "___________ERROR: image without cels %s: ", record->mId.c_str());
            continue;
        }
        InsertToMap(table, std::move(record));
    }
    // Every exit from the loop is a break, so the file is closed in this one place. A return
    // inside the loop would leak it.
    std::fclose(file);
}

bool ResourceManager::InsertToMap(ResMap& table, std::unique_ptr<BaseRes> record)
{
    // Kept because the unique_ptr is empty after the move below, while the group list and the
    // atlas still need the address.
    BaseRes* raw = record.get();
    // Makes an empty slot only if the id is new. For a taken id the first record stays, and the
    // new one is destroyed when this call returns.
    auto [it, inserted] = table.try_emplace(raw->mId);
    if (!inserted)
    {
        LogFormat(LogLevel::Error, "resources",
                  "___________ERROR: resource already defined %s: ", raw->mId.c_str());
        return false;
    }
    it->second = std::move(record);
    if (raw->mType == ResType_AtlasImage)
    {
        AtlasImageRes* entry = static_cast<AtlasImageRes*>(raw);
        // Linked only after the record was accepted, so a refused duplicate never leaves a
        // dangling pointer in the atlas's mEntries.
        if (entry->mAtlas != nullptr)
            entry->mAtlas->mEntries.push_back(entry);
    }
    // The cursor stays valid (at the list's end) until StartLoadResources points it at a group.
    mCurResGroupList = &mResGroupMap[raw->mResGroup];
    // Entering a record in the middle of step-by-step loading ends that load, because the next
    // LoadNextResource finds the cursor at the end.
    mCurResGroupListItr = mCurResGroupList->end();
    // Appending makes the load order within a group the order in which its records were entered.
    mCurResGroupList->push_back(raw);
    return true;
}

} // namespace Veze
