// The compiled font file writer: little-endian fields between two magic numbers, layer by layer.
#include "tools/fonts/CompiledFontWriter.h"

#include "framework/graphics/FontData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace Veze
{
namespace
{

// Builds a whole FontData as one byte buffer in memory and only then puts it on disk.
// WriteCompiledFont emits the header and the sorted character map, then passes the same ByteWriter
// to WriteLayer for each layer in turn. Fields carry no names or offsets, so their order and width
// are the format, and a reader must take them in exactly this sequence. A string or count over its
// limit ends the work before a file is opened.
constexpr uint32_t kMagic = 0xFF0000BB;

class ByteWriter
{
public:
    void U32(uint32_t v)
    {
        // Shifting puts the low byte first on any host: 0xFF0000BB is stored as BB 00 00 FF.
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void U16(uint16_t v)
    {
        mBytes.push_back(uint8_t(v));
        mBytes.push_back(uint8_t(v >> 8));
    }
    void U8(uint8_t v) { mBytes.push_back(v); }
    bool String(const std::string& s)
    {
        if (s.size() > 255)
            return false;
        // The length takes two bytes and no terminator follows: "MAIN" becomes 04 00 and its four
        // letters.
        U16(uint16_t(s.size()));
        mBytes.insert(mBytes.end(), s.begin(), s.end());
        return true;
    }
    bool Strings(const std::vector<std::string>& strings)
    {
        if (strings.size() > 0xFFFF)
            return false;
        U16(uint16_t(strings.size()));
        return std::all_of(strings.begin(), strings.end(),
                           [this](const std::string& s) { return String(s); });
    }
    void Colour(const Color& c)
    {
        I32(c.mRed);
        I32(c.mGreen);
        I32(c.mBlue);
        I32(c.mAlpha);
    }

    std::vector<uint8_t> mBytes;
};

bool WriteLayer(ByteWriter& out, const FontLayer& layer)
{
    if (!out.String(layer.mName) || !out.Strings(layer.mRequiredTags) || !out.Strings(layer.mExcludedTags))
        return false;
    // Checked before the casts to 16 bits below, where a count of 65536 would turn into 0.
    if (layer.mCharData.size() > 0xFFFF || layer.mKerningPairs.size() > 0xFFFF)
        return false;
    // Sorts a copy, as the layer is const; the stable sort keeps entries that compare equal in
    // their given order.
    std::vector<CharData> chars = layer.mCharData;
    std::stable_sort(chars.begin(), chars.end(), CompareCharData);
    out.U16(uint16_t(chars.size()));
    for (const CharData& c : chars)
    {
        out.U16(c.mChar);
        // Two zero bytes fill the record up to 36 bytes: 2 + 2 + 8 fields of 4.
        out.U16(0);
        for (int v : {c.mImageRect.mX, c.mImageRect.mY, c.mImageRect.mWidth, c.mImageRect.mHeight,
                      c.mOffset.mX, c.mOffset.mY, c.mWidth, c.mOrder})
            out.I32(v);
    }
    std::vector<KernPair> pairs = layer.mKerningPairs;
    std::stable_sort(pairs.begin(), pairs.end(), CompareKerningPairs);
    out.U16(uint16_t(pairs.size()));
    for (const KernPair& p : pairs)
    {
        out.U32(p.mKey);
        out.U16(uint16_t(p.mOffset));
        out.U16(0);
    }
    out.Colour(layer.mColorMult);
    out.Colour(layer.mColorAdd);
    if (!out.String(layer.mImagePath))
        return false;
    for (int v : {layer.mDrawMode, layer.mOffset.mX, layer.mOffset.mY, layer.mSpacing, layer.mMinPointSize,
                  layer.mMaxPointSize, layer.mPointSize, layer.mAscent, layer.mAscentPadding, layer.mHeight,
                  layer.mDefaultHeight, layer.mLineSpacingOffset, layer.mBaseOrder})
        out.I32(v);
    out.U8(layer.mUseAlphaCorrection ? 1 : 0);
    out.I32(layer.mMaxCharHeight);
    out.I32(layer.mMaxCharOffsetY);
    return true;
}

} // namespace

bool WriteCompiledFont(const FontData& data, const std::string& path)
{
    if (data.mLayers.size() > 0x7FFF)
        return false;
    ByteWriter out;
    out.U32(kMagic);
    out.I32(data.mDefaultPointSize);
    std::vector<CharMapping> mappings = data.mCharMap;
    std::stable_sort(mappings.begin(), mappings.end(), CompareCharMap);
    out.U32(uint32_t(mappings.size()));
    for (const CharMapping& m : mappings)
    {
        out.U16(m.mFrom);
        out.U16(m.mTo);
    }
    out.U16(uint16_t(data.mLayers.size()));
    for (const FontLayer& layer : data.mLayers)
        if (!WriteLayer(out, layer))
            return false;
    out.U32(kMagic);

    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.mBytes.data()), std::streamsize(out.mBytes.size()));
        // Closing flushes the stream, so the test below also sees a write that fails only at the
        // end, as on a full disk.
        file.close();
        if (!file)
        {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // On POSIX this replaces an existing file in one step, so a reader finds either the old font
    // or the whole new one.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Veze
