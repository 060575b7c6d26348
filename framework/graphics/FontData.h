// The description of a layered bitmap font, shared by every font made from it: its layers (each
// one set of glyphs cut from one image, with colours, offsets, spacing, kerning, metrics and the
// point sizes and tags it serves), the character mapping and the default point size. Filled by
// the font descriptor language, a compiled font file or a legacy metrics file.
#pragma once

#include "framework/data/DescParser.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/graphics/TRect.h"
#include "framework/util/StringUtil.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Veze
{

class FontData;
class Image;
class VezeAppBase;

// No metric, offset or size of a font lies further than this many pixels from 0.
constexpr int kMaxFontMetric = 32767;

struct CharData
{
    uint16_t mChar = 0;
    TRect<int> mImageRect; // where the glyph lies in the layer image
    TPoint<int> mOffset;   // added to the pen position
    int mWidth = 0;        // advance to the next character
    int mOrder = 0;        // added to the layer's base order
};

struct KernPair
{
    uint32_t mKey = 0; // (first << 16) | second
    int16_t mOffset = 0;
};

struct CharMapping
{
    uint16_t mFrom = 0;
    uint16_t mTo = 0;
};

bool CompareCharData(const CharData& a, const CharData& b);
bool CompareKerningPairs(const KernPair& a, const KernPair& b);
bool CompareCharMap(const CharMapping& a, const CharMapping& b);

// The key of the kerning pair (first, second), both reduced to 16 bits.
inline uint32_t KerningKey(wchar_t first, wchar_t second)
{
    return (uint32_t(uint16_t(first)) << 16) | uint16_t(second);
}

// Binary search over a table sorted by key; null when no entry has the key.
template <typename Entry, typename Key, typename KeyOf>
const Entry* FindSorted(const std::vector<Entry>& table, Key key, KeyOf keyOf)
{
    int low = 0;
    int high = int(table.size()) - 1;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        const Key found = keyOf(table[size_t(middle)]);
        if (found == key)
            return &table[size_t(middle)];
        if (key < found)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

class FontLayer
{
public:
    explicit FontLayer(FontData* owner) : mFontData(owner) {}

    // The character's entry (low 16 bits), or null.
    CharData* GetCharData(wchar_t c);
    const CharData* GetCharData(wchar_t c) const;
    // The pair (first, second); note that the later character of the text comes first.
    const KernPair* LookupKerningInfo(wchar_t second, wchar_t first) const;
    // Creates the character table from one-character strings, plus a space when the list has
    // none. Does nothing once the layer has characters.
    void SetLayerCharacterMap(const std::vector<VezeString>& chars);
    // The image the glyphs are cut from: the given legacy image, else the shared one.
    Image* GetImage() const;

    FontData* mFontData; // not owned
    std::map<VezeString, VezeString> mExtendedInfo;
    std::string mName; // upper case
    std::vector<std::string> mRequiredTags;
    std::vector<std::string> mExcludedTags;
    std::vector<CharData> mCharData;     // sorted by mChar
    std::vector<KernPair> mKerningPairs; // sorted by mKey
    Color mColorMult = Color(255, 255, 255, 255);
    Color mColorAdd = Color(0, 0, 0, 0);
    SharedImageRef mImage;
    // The strip of a legacy font, kept alive by whoever made the font; not owned.
    Image* mUnsharedImage = nullptr;
    std::string mImagePath;
    int mDrawMode = -1; // -1 keeps the context's mode
    TPoint<int> mOffset;
    int mSpacing = 0;
    int mMinPointSize = -1;
    int mMaxPointSize = -1; // -1: no upper limit
    int mPointSize = 0;     // 0: any
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0; // 0: use mDefaultHeight
    int mDefaultHeight = 0;
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
    bool mUseAlphaCorrection = true;
    int mMaxCharHeight = -1;
    int mMaxCharOffsetY = 0;
    int mMaxCharIndex = -1;
    std::string mMaxCharLayerName;
};

class FontData : public DescParser
{
public:
    FontData() = default;
    ~FontData() override;

    // One more font shares the data.
    void Ref() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    // One font less; the last one deletes the data.
    void DeRef();

    // Reads a font descriptor; false only when the data was loaded already. Success is in
    // mInitialized.
    bool Load(VezeAppBase* app, const std::string& path);
    // Reads a compiled font file; the result is also in mInitialized.
    bool LoadBinary(VezeAppBase* app, const std::string& path);
    // Builds a one-layer font from an image strip (not owned) and its metrics text.
    bool LoadLegacy(Image* image, const std::string& path);

    bool Error(const std::wstring& text) override;
    // Whether every metric, offset, size, order, draw mode and colour of the loaded data lies in
    // its range (a report through Error names the first that does not). Both loaders of font
    // files call it; a font that fails is not initialized.
    bool CheckValues();
    bool HandleCommand(const ListDataElement& command) override;
    bool DataToLayer(DataElement* value, FontLayer** layer);
    bool GetColorFromDataElement(DataElement* value, Color* color);

    // The layer registered under the name as written (descriptor layers are upper case).
    FontLayer* FindLayer(const std::string& name);

    bool mInitialized = false;
    std::atomic<int> mRefCount{0};
    VezeAppBase* mApp = nullptr; // not owned
    int mDefaultPointSize = 0;
    std::vector<CharMapping> mCharMap; // sorted by mFrom
    std::list<FontLayer> mLayers;
    std::map<std::string, FontLayer*> mLayerMap;
    std::string mSourceFile;
    VezeString mErrorHeader;

private:
    struct CommandArgs;
    FontLayer& AddLayer(const std::string& name, const FontLayer* source);
    bool DoDefine(CommandArgs& args);
    bool DoCreateHorzSpanRectList(CommandArgs& args);
    bool DoSetCharMap(CommandArgs& args);
    bool DoLayerSetImage(CommandArgs& args, FontLayer* layer);
    bool DoLayerSetImageMap(CommandArgs& args, FontLayer* layer);
    void DoLayerSetCharOffsets(CommandArgs& args, FontLayer* layer);
    void DoLayerSetKerningPairs(CommandArgs& args, FontLayer* layer);
    void DoLayerSetCharValues(CommandArgs& args, FontLayer* layer, bool orders);
    void DoLayerSetExInfo(CommandArgs& args, FontLayer* layer);
    // Commands whose first parameter is a layer; false stops the reading at once.
    bool DoLayerCommand(const std::wstring& name, CommandArgs& args);
};

} // namespace Veze
