// Font data: the layer records, their lookups, the character table of a layer and the shared
// ownership of the data.
#include "framework/graphics/FontData.h"

#include "framework/graphics/Image.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Veze
{

bool CompareCharData(const CharData& a, const CharData& b)
{
    return a.mChar < b.mChar;
}

bool CompareKerningPairs(const KernPair& a, const KernPair& b)
{
    return a.mKey < b.mKey;
}

bool CompareCharMap(const CharMapping& a, const CharMapping& b)
{
    return a.mFrom < b.mFrom;
}

CharData* FontLayer::GetCharData(wchar_t c)
{
    // Casting const away is legal here because this layer is itself non-const; both overloads thus
    // share one search.
    return const_cast<CharData*>(std::as_const(*this).GetCharData(c));
}

const CharData* FontLayer::GetCharData(wchar_t c) const
{
    return FindSorted(mCharData, uint16_t(c), [](const CharData& d) { return d.mChar; });
}

const KernPair* FontLayer::LookupKerningInfo(wchar_t second, wchar_t first) const
{
    return FindSorted(mKerningPairs, KerningKey(first, second), [](const KernPair& p) { return p.mKey; });
}

// The first call fixes the layer's character set. An empty string yields an entry for code 0.
void FontLayer::SetLayerCharacterMap(const std::vector<VezeString>& chars)
{
    if (!mCharData.empty())
        return;
    mCharData.reserve(chars.size() + 1);
    bool hasSpace = false;
    for (const VezeString& text : chars)
    {
        CharData entry;
        entry.mChar = text.empty() ? 0 : uint16_t(text[0]);
        hasSpace = hasSpace || entry.mChar == ' ';
        mCharData.push_back(entry);
    }
    if (!hasSpace)
    {
        CharData space;
        space.mChar = ' ';
        mCharData.push_back(space);
    }
    // GetCharData searches by halving, so the table must be in mChar order.
    std::stable_sort(mCharData.begin(), mCharData.end(), CompareCharData);
}

Image* FontLayer::GetImage() const
{
    // The legacy strip wins while it is set, so a shared image is used only once that pointer is
    // null.
    return mUnsharedImage != nullptr ? mUnsharedImage : static_cast<Image*>(mImage);
}

FontData::~FontData()
{
    // The map owns its values, which the define commands store as raw pointers.
    for (auto& [name, value] : mDefineMap)
        delete value;
    mDefineMap.clear();
}

// fetch_sub returns the count before the subtraction: a 1 there means the last holder left. The
// data must be heap-allocated, and a caller can't use it after giving up its reference.
void FontData::DeRef()
{
    // Acquire-release so the deleting thread sees what the other holders wrote.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0)
        delete this;
}

FontLayer* FontData::FindLayer(const std::string& name)
{
    const auto found = mLayerMap.find(name);
    return found == mLayerMap.end() ? nullptr : found->second;
}

} // namespace Veze
