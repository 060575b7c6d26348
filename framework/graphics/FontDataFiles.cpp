// The two file forms of font data besides the descriptor language: the compiled font file, a
// binary image of the finished layers, and the legacy pair of an image strip with a metrics text.
#include "framework/graphics/FontData.h"

#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/Image.h"
#include "framework/util/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Veze
{
namespace
{

// Fills a FontData's layers, character map and metrics from one of two file forms. LoadBinary
// pulls a whole file through a CompiledFontReader, whose failure flag is shared by the helpers, so
// they need no return value and the loader tests the flag at a few points. The helpers must run in
// file order, since the format has no tags or offsets to resynchronise on. LoadLegacy instead
// scans text and builds a single layer over an image strip. Both set mInitialized only at their
// successful end.
constexpr uint32_t kCompiledFontMagic = 0xFF0000BB;
constexpr size_t kMaxFontString = 255;
// Two bytes of character code, two skipped bytes and eight 32-bit values: 2 + 2 + 32 = 36. It must
// change together with the reads in ReadCharacters.
constexpr size_t kCharRecordSize = 36;
constexpr size_t kKernRecordSize = 8;

// Little-endian reads over the whole file in memory; every read checks what remains and a
// failed read leaves the reader failed for good.
class CompiledFontReader
{
public:
    explicit CompiledFontReader(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

    bool Failed() const { return mFailed; }
    // The subtraction cannot wrap, because Take moves mPos only after this check has passed, so
    // mPos never exceeds the size. After a failure even a request for 0 bytes is refused.
    bool CanRead(size_t n) const { return !mFailed && mBytes.size() - mPos >= n; }
    // Room for count records of the given size, checked before anything is allocated.
    bool CanReadRecords(size_t count, size_t size)
    {
        if (CanRead(count * size))
            return true;
        mFailed = true;
        return false;
    }

    uint32_t ReadU32()
    {
        if (!Take(4))
            return 0;
        const uint8_t* p = &mBytes[mPos - 4];
        // The lowest byte comes first, so the bytes BB 00 00 FF give 0xFF0000BB on a machine of
        // either byte order. The casts come before the shifts to keep the top byte out of a signed
        // int.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    int32_t ReadI32() { return int32_t(ReadU32()); }
    uint16_t ReadU16()
    {
        if (!Take(2))
            return 0;
        const uint8_t* p = &mBytes[mPos - 2];
        return uint16_t(p[0] | (p[1] << 8));
    }
    uint8_t ReadU8() { return Take(1) ? mBytes[mPos - 1] : 0; }

    // A 16-bit length and that many bytes; longer than 255 bytes is a malformed file.
    std::string ReadString()
    {
        const uint16_t length = ReadU16();
        // When the length itself could not be read it arrives as 0, and Take(0) still refuses
        // because the reader has already failed.
        if (length > kMaxFontString || !Take(length))
        {
            mFailed = true;
            return std::string();
        }
        return std::string(reinterpret_cast<const char*>(&mBytes[mPos - length]), length);
    }
    std::vector<std::string> ReadStringVector()
    {
        std::vector<std::string> strings;
        const uint16_t count = ReadU16();
        // Every string takes at least its two length bytes.
        if (!CanReadRecords(count, 2))
            return strings;
        // The check above covers only the length bytes, so a string's text can still run out
        // midway; the failure flag then ends the loop, leaving a last empty string in the list.
        for (uint16_t i = 0; i < count && !mFailed; ++i)
            strings.push_back(ReadString());
        return strings;
    }

private:
    bool Take(size_t n)
    {
        if (!CanRead(n))
        {
            mFailed = true;
            return false;
        }
        mPos += n;
        return true;
    }

    std::vector<uint8_t> mBytes;
    size_t mPos = 0;
    bool mFailed = false;
};

Color ReadColor(CompiledFontReader& in)
{
    // Separate statements fix the order of the four reads; as arguments of one call they could be
    // evaluated in any order.
    Color color;
    color.mRed = in.ReadI32();
    color.mGreen = in.ReadI32();
    color.mBlue = in.ReadI32();
    color.mAlpha = in.ReadI32();
    return color;
}

void ReadCharacters(CompiledFontReader& in, FontLayer& layer)
{
    const uint16_t count = in.ReadU16();
    if (!in.CanReadRecords(count, kCharRecordSize))
        return;
    // The whole table is known to fit here, so no read in the loop can fail as long as each pass
    // takes exactly kCharRecordSize bytes.
    layer.mCharData.resize(count);
    for (CharData& entry : layer.mCharData)
    {
        entry.mChar = in.ReadU16();
        // The value is dropped, but the two bytes must be consumed or each later field would be
        // read from the wrong place.
        in.ReadU16();
        entry.mImageRect.mX = in.ReadI32();
        entry.mImageRect.mY = in.ReadI32();
        entry.mImageRect.mWidth = in.ReadI32();
        entry.mImageRect.mHeight = in.ReadI32();
        entry.mOffset.mX = in.ReadI32();
        entry.mOffset.mY = in.ReadI32();
        entry.mWidth = in.ReadI32();
        entry.mOrder = in.ReadI32();
    }
}

void ReadKerningPairs(CompiledFontReader& in, FontLayer& layer)
{
    const uint16_t count = in.ReadU16();
    if (!in.CanReadRecords(count, kKernRecordSize))
        return;
    layer.mKerningPairs.resize(count);
    for (KernPair& pair : layer.mKerningPairs)
    {
        pair.mKey = in.ReadU32();
        // The cast restores the sign: a stored 0xFFFE becomes an offset of -2.
        pair.mOffset = int16_t(in.ReadU16());
        in.ReadU16();
    }
}

void ReadLayerValues(CompiledFontReader& in, FontLayer& layer)
{
    layer.mDrawMode = in.ReadI32();
    layer.mOffset.mX = in.ReadI32();
    layer.mOffset.mY = in.ReadI32();
    layer.mSpacing = in.ReadI32();
    layer.mMinPointSize = in.ReadI32();
    layer.mMaxPointSize = in.ReadI32();
    layer.mPointSize = in.ReadI32();
    layer.mAscent = in.ReadI32();
    layer.mAscentPadding = in.ReadI32();
    layer.mHeight = in.ReadI32();
    layer.mDefaultHeight = in.ReadI32();
    layer.mLineSpacingOffset = in.ReadI32();
    layer.mBaseOrder = in.ReadI32();
    // This flag takes a single byte, so the two values after it start at an odd distance from the
    // start of the block: 13 * 4 + 1 = 53 bytes in.
    layer.mUseAlphaCorrection = in.ReadU8() != 0;
    layer.mMaxCharHeight = in.ReadI32();
    layer.mMaxCharOffsetY = in.ReadI32();
}

} // namespace

bool FontData::LoadBinary(VezeAppBase* app, const std::string& path)
{
    mInitialized = false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    CompiledFontReader in(std::move(bytes));
    // A file shorter than four bytes reads as 0 here and is turned away by the same comparison.
    if (in.ReadU32() != kCompiledFontMagic)
        return false;

    mDefaultPointSize = in.ReadI32();
    const uint32_t mappingCount = in.ReadU32();
    // Each mapping takes two 16-bit codes. Checking the count against the remaining bytes keeps a
    // damaged count from causing a huge resize.
    if (!in.CanReadRecords(mappingCount, 4))
        return false;
    mCharMap.resize(mappingCount);
    for (CharMapping& mapping : mCharMap)
    {
        mapping.mFrom = in.ReadU16();
        mapping.mTo = in.ReadU16();
    }

    // The count is signed, so 0x8000 and above become negative and the loop below does not run at
    // all.
    const int16_t layerCount = int16_t(in.ReadU16());
    const std::string resourceDir = GetFontResourceDir(app);
    for (int i = 0; i < layerCount && !in.Failed(); ++i)
    {
        FontLayer& layer = mLayers.emplace_back(this);
        layer.mName = in.ReadString();
        // The map keeps the element's address, so mLayers must not move its elements as it grows.
        // A repeated name makes the map point to the later layer, while both stay in mLayers.
        mLayerMap[layer.mName] = &layer;
        layer.mRequiredTags = in.ReadStringVector();
        layer.mExcludedTags = in.ReadStringVector();
        ReadCharacters(in, layer);
        ReadKerningPairs(in, layer);
        layer.mColorMult = ReadColor(in);
        layer.mColorAdd = ReadColor(in);
        const std::string imageName = in.ReadString();
        // Stops before the image lookup, so that a name from a failed read is never requested.
        if (in.Failed())
            break;
        layer.mImagePath = resourceDir + imageName;
        // The comparison ignores case and uses the name as stored, before the resource folder is
        // put in front. Only this one image is requested with PixelFormat(1).
        const bool wide = strcasecmp(imageName.c_str(), "fonts/1024x768/Overload24-Gradient") == 0;
        layer.mImage = GetFontSharedImage(app, layer.mImagePath, wide ? PixelFormat(1) : PixelFormat(2));
        ReadLayerValues(in, layer);
    }

    // A file cut anywhere before its closing magic number fails like one with a wrong number.
    const uint32_t closing = in.ReadU32();
    mErrorHeader = L"Compiled Font Error in " + StringToWString(path) + L"\r\n";
    // The order matters: CheckValues runs only on a complete file, and mErrorHeader is already set
    // when its checks report through Error.
    mInitialized = !in.Failed() && closing == kCompiledFontMagic && CheckValues();
    return mInitialized;
}

bool FontData::LoadLegacy(Image* image, const std::string& path)
{
    if (mInitialized)
        return false;
    const int imageHeight = image != nullptr ? image->mHeight : 0;
    FontLayer& layer = mLayers.emplace_back(this);
    layer.mName = "MAIN";
    mLayerMap[layer.mName] = &layer;
    layer.mUnsharedImage = image;
    layer.mDefaultHeight = imageHeight;
    // Stands in as the ascent until the second number of the file, if there is one, replaces it.
    layer.mAscent = imageHeight;

    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    mSourceFile = path;

    CharData space;
    space.mChar = ' ';
    int spaceWidth = 0;
    int ascent = 0;
    // The text opens with the width of the space and then the ascent. When a letter stands there
    // instead, the scan fails without consuming it, and the loop below still sees it.
    if (std::fscanf(file, "%d", &spaceWidth) == 1)
        space.mWidth = spaceWidth;
    if (std::fscanf(file, "%d", &ascent) == 1)
        layer.mAscent = ascent;
    layer.mCharData.push_back(space);

    int x = 0;
    for (;;)
    {
        unsigned char c = 0;
        // The blank in the format skips white space, so the space character cannot be named here
        // and gets its width only from the first number. A digit can be named: "1 7" gives the
        // character 1 a width of 7.
        if (std::fscanf(file, " %c", reinterpret_cast<char*>(&c)) != 1)
            break;
        int width = 0;
        if (std::fscanf(file, "%d", &width) != 1)
            width = 0;
        // A byte stands for the character of the same code (Latin-1); a character named again
        // takes the later values.
        CharData* entry = layer.GetCharData(wchar_t(c));
        if (entry == nullptr)
        {
            CharData added;
            added.mChar = c;
            // Inserting at the upper bound keeps the list in CompareCharData order whatever the
            // order in the file.
            const auto at =
                std::upper_bound(layer.mCharData.begin(), layer.mCharData.end(), added, CompareCharData);
            // The pointer is taken from insert's result, since an insertion may move the existing
            // entries.
            entry = &*layer.mCharData.insert(at, added);
        }
        entry->mImageRect = TRect<int>(x, 0, width, imageHeight);
        entry->mWidth = width;
        // Glyphs lie side by side in file order: widths 10 and 8 put the first at x 0 and the
        // second at x 10. A repeated character also advances x, so it takes the later cell.
        x += width;
    }
    std::fclose(file);

    std::vector<CharMapping> mappings;
    // A letter present in one case only also serves for the other: with "a" (97) but no "A" (65),
    // 65 maps to 97. Letters with both forms or neither get no mapping.
    for (wchar_t capital = L'A'; capital <= L'Z'; ++capital)
        if (layer.GetCharData(capital) == nullptr && layer.GetCharData(capital + 32) != nullptr)
            mappings.push_back(CharMapping{uint16_t(capital), uint16_t(capital + 32)});
    for (wchar_t small = L'a'; small <= L'z'; ++small)
        if (layer.GetCharData(small) == nullptr && layer.GetCharData(small - 32) != nullptr)
            mappings.push_back(CharMapping{uint16_t(small), uint16_t(small - 32)});
    std::stable_sort(mappings.begin(), mappings.end(), CompareCharMap);
    mCharMap = std::move(mappings);

    mInitialized = true;
    return true;
}

} // namespace Veze
