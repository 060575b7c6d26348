// The range check of a loaded font: metrics, offsets, sizes, orders, draw modes and colours that
// no font can have make the whole font fail to load, with the reason on the error channel, so
// that drawing only ever meets values it can compute with.
#include "framework/graphics/FontData.h"

#include <string>

namespace Veze
{
namespace
{

// Tests the numbers of a loaded font against fixed limits and reports the first one that fails.
// CheckValues starts with the default point size and then takes each layer in turn; CheckLayer
// tests the layer's own values before those of its characters. The helpers share one RangeCheck,
// which holds a reference to the FontData and sends the report through its Error method. Each
// result is joined by && or an early return, so a font with several bad values yields one report.
// The layers must be filled before the check begins.
class RangeCheck
{
public:
    explicit RangeCheck(FontData& data) : mData(data) {}

    // False (after reporting) when VALUE lies outside LOW..HIGH.
    bool operator()(const std::string& what, int value, int low, int high)
    {
        // Both ends are allowed. A draw mode of 2 in a layer named MAIN is reported as "layer MAIN
        // draw mode 2 is outside -1..1".
        if (value >= low && value <= high)
            return true;
        mData.Error(StringToWString(what + " " + std::to_string(value) + " is outside " +
                                    std::to_string(low) + ".." + std::to_string(high)));
        return false;
    }
    bool Metric(const std::string& what, int value)
    {
        // The limit is symmetric because offsets, spacing and the other values tested here may be
        // negative.
        return (*this)(what, value, -kMaxFontMetric, kMaxFontMetric);
    }
    // Callers pass a low of -1 for fields where that value has to be accepted besides 0 and up.
    bool Size(const std::string& what, int value, int low = 0)
    {
        return (*this)(what, value, low, kMaxFontMetric);
    }
    bool Colour(const std::string& what, const Color& color)
    {
        // Components are tested in the order red, green, blue, alpha, and testing stops at the
        // first outside 0..255.
        return (*this)(what + " red", color.mRed, 0, 255) && (*this)(what + " green", color.mGreen, 0, 255) &&
               (*this)(what + " blue", color.mBlue, 0, 255) && (*this)(what + " alpha", color.mAlpha, 0, 255);
    }

private:
    FontData& mData;
};

bool CheckCharacter(RangeCheck& check, const std::string& layer, const CharData& entry)
{
    // The character appears as its numeric code, so "A" in layer MAIN is reported as "layer MAIN
    // character 65", which stays readable for codes that cannot be printed.
    const std::string what = layer + " character " + std::to_string(entry.mChar);
    return check.Size(what + " image x", entry.mImageRect.mX) &&
           check.Size(what + " image y", entry.mImageRect.mY) &&
           check.Size(what + " image width", entry.mImageRect.mWidth) &&
           check.Size(what + " image height", entry.mImageRect.mHeight) &&
           check.Metric(what + " offset x", entry.mOffset.mX) &&
           check.Metric(what + " offset y", entry.mOffset.mY) &&
           check.Metric(what + " width", entry.mWidth) && check.Metric(what + " order", entry.mOrder);
}

bool CheckLayer(RangeCheck& check, const FontLayer& layer)
{
    const std::string what = "layer " + layer.mName;
    // Both point size bounds and the largest character height may be -1, while the point size
    // itself starts at 0. A new numeric layer field needs its own line in this chain, or it
    // reaches drawing unchecked.
    if (!(check(what + " draw mode", layer.mDrawMode, -1, 1) &&
          check.Metric(what + " offset x", layer.mOffset.mX) &&
          check.Metric(what + " offset y", layer.mOffset.mY) &&
          check.Metric(what + " spacing", layer.mSpacing) &&
          check.Size(what + " minimum point size", layer.mMinPointSize, -1) &&
          check.Size(what + " maximum point size", layer.mMaxPointSize, -1) &&
          check.Size(what + " point size", layer.mPointSize) &&
          check.Metric(what + " ascent", layer.mAscent) &&
          check.Metric(what + " ascent padding", layer.mAscentPadding) &&
          check.Metric(what + " height", layer.mHeight) &&
          check.Metric(what + " default height", layer.mDefaultHeight) &&
          check.Metric(what + " line spacing offset", layer.mLineSpacingOffset) &&
          check.Metric(what + " base order", layer.mBaseOrder) &&
          check.Size(what + " largest character height", layer.mMaxCharHeight, -1) &&
          check.Metric(what + " largest character offset y", layer.mMaxCharOffsetY) &&
          check.Colour(what + " colour multiplier", layer.mColorMult) &&
          check.Colour(what + " colour addition", layer.mColorAdd)))
        return false;
    // The layer's label is passed on as the start of each character's label. An empty character
    // list passes.
    for (const CharData& entry : layer.mCharData)
        if (!CheckCharacter(check, what, entry))
            return false;
    return true;
}

} // namespace

bool FontData::CheckValues()
{
    // The report names no descriptor line: the values are checked after the whole file.
    mCurrentLine.clear();
    RangeCheck check(*this);
    // A default point size of 0 is accepted; a negative one fails the font before any layer is
    // looked at.
    if (!check.Size("default point size", mDefaultPointSize))
        return false;
    for (const FontLayer& layer : mLayers)
        if (!CheckLayer(check, layer))
            return false;
    return true;
}

} // namespace Veze
