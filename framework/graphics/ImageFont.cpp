// The layered bitmap font: active layers and metrics, measuring, and drawing through the shared
// pool of glyph draws sorted into order buckets.
#include "framework/graphics/ImageFont.h"
#include "framework/util/Log.h"

#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Veze
{

// One fixed pool serves every font. DrawStringEx fills it from the start on each call and links
// its entries into the bucket lists, so the pool, heads and tails may be touched only under
// gRenderCritSec.
RenderCommand gRenderCommandPool[kRenderCommandPoolSize];
RenderCommand* gRenderHead[kRenderOrderBuckets];
// The last command of each bucket, kept so that appending needs no walk along the list.
RenderCommand* gRenderTail[kRenderOrderBuckets];
CritSect gRenderCritSec;

namespace
{

// Glyphs whose place lies further out than this are not drawn (no screen or render target
// reaches it), so that nothing drawing them adds up beyond the int range.
constexpr int64_t kMaxGlyphCoordinate = int64_t{1} << 20;

// V without its fraction, held to the int range (a huge scale or point size can give anything);
// 0 for a value that is not a number.
int SaturateInt(double v)
{
    // Only a value that is not a number differs from itself. It must be caught before the clamp,
    // which would let it through to an undefined conversion.
    if (!(v == v))
        return 0;
    return int(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

int SaturateInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Rounds half away from zero with a small bias, as the font metrics always have.
int RoundMetric(double v)
{
    // For example 2.5 becomes 3.001 and gives 3, -2.5 gives -3, and 2.4995 already rounds up to 3
    // because of the bias.
    return SaturateInt(v >= 0 ? v + 0.501 : v - 0.501);
}

// A glyph colour channel: the layer's multiplier applied to the drawing colour, plus the
// layer's addition, at most 255 (counted in 64 bits whatever the caller's colour).
int MixChannel(int multiplier, int colour, int addition)
{
    // With multiplier 128, colour 200 and addition 10: 25600 / 255 is 100 in whole numbers, plus
    // 10 gives 110.
    return int(std::min<int64_t>(255, int64_t{multiplier} * colour / 255 + addition));
}

bool HasExtension(const std::string& path, const char* extension)
{
    // The comparison starts at the last dot, so the extension is passed with its dot; case does
    // not matter.
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, extension) == 0;
}

bool Contains(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The factor from a layer's glyph size to the font's current size.
double LayerFactor(const FontLayer& layer, int pointSize, double scale)
{
    // A layer with point size 0 has no size of its own to compare with, and dividing by it must be
    // avoided. Otherwise a layer made at 20 in a font set to 30 at scale 1 gets 1.5.
    if (layer.mPointSize == 0)
        return scale;
    return scale * (double(pointSize) / double(layer.mPointSize));
}

} // namespace

void ActiveFontLayer::GetRectForChar(wchar_t c, TRect<int>* rect) const
{
    // Expects a character that has already been through GetMappedChar; one the layer lacks gives a
    // default rectangle.
    const CharData* entry = mBaseLayer->GetCharData(c);
    *rect = entry != nullptr ? entry->mImageRect : TRect<int>();
}

ImageFont::ImageFont() : mFontData(new FontData())
{
    // Each font holds one reference, released in the destructor. The loading constructors delegate
    // here, so they must not add another.
    mFontData->Ref();
}

ImageFont::ImageFont(VezeAppBase* app, const std::string& path) : ImageFont()
{
    if (HasExtension(path, ".txt"))
        mFontData->Load(app, path);
    else if (HasExtension(path, ".dat"))
        mFontData->LoadBinary(app, path);
    // The size has to be set before the layers are generated, because it decides which layers are
    // chosen. A path with neither extension loads nothing.
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveLayersValid = true;
}

ImageFont::ImageFont(Image* image, const std::string& path) : ImageFont()
{
    mFontData->LoadLegacy(image, path);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveLayersValid = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTags(other.mTags),
      mActiveLayersValid(other.mActiveLayersValid), mScale(other.mScale)
{
    // The copy shares the font data. The copied active layers point at layers inside it, and this
    // reference keeps them alive even after the other font is gone.
    mFontData->Ref();
    // If the other font's layers are out of date, the list stays empty here and the flag copied as
    // false makes Prepare build it on first use.
    if (other.mActiveLayersValid)
        mActiveLayers = other.mActiveLayers;
}

ImageFont::~ImageFont()
{
    mFontData->DeRef();
}

Font* ImageFont::Duplicate() const
{
    return new ImageFont(*this);
}

// Chooses the layers that fit the current point size and tags, and merges their metrics into those
// of the font. Depends on mPointSize, mTags and mScale, so whatever changes one of them must clear
// mActiveLayersValid.
void ImageFont::GenerateActiveFontLayers()
{
    if (!mFontData->mInitialized)
        return;
    mActiveLayers.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;
    mMaxCharOffsetY = 0;
    mMaxCharHeight = -1;
    bool first = true;
    for (FontLayer& layer : mFontData->mLayers)
    {
        // Both ends of the size range are included, and a maximum of -1 means no upper limit.
        if (layer.mMinPointSize > mPointSize ||
            (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize))
            continue;
        // Every required tag must be set; a layer that requires none passes. Tags of the font are
        // kept in upper case and compared exactly, so a layer's tags match only in upper case.
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(),
                         [this](const std::string& tag) { return Contains(mTags, tag); }))
            continue;
        if (std::any_of(mTags.begin(), mTags.end(),
                        [&layer](const std::string& tag) { return Contains(layer.mExcludedTags, tag); }))
            continue;

        ActiveFontLayer& active = mActiveLayers.emplace_back();
        // Points into the font data's own list of layers, which must stay in place while this
        // entry is in use.
        active.mBaseLayer = &layer;
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize))
            active.mImage = layer.GetImage();
        else
        {
            LogFormat(LogLevel::Error, "graphics", "**** UNSUPPORTED ****");
            std::fflush(stdout);
        }

        const int ascent = RoundMetric(layer.mAscent * mScale);
        const int height = RoundMetric((layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight) * mScale);
        const int padding = RoundMetric(layer.mAscentPadding * mScale);
        const int lineSpacing = RoundMetric(layer.mLineSpacingOffset * mScale);
        const int maxCharHeight = RoundMetric(layer.mMaxCharHeight * mScale);
        mAscent = std::max(mAscent, ascent);
        mHeight = std::max(mHeight, height);
        // The smallest padding wins, so the first layer has to set it: with paddings 3 and 5 the
        // result is 3, while starting the minimum from 0 would always leave 0. The line spacing
        // below needs the same care, as a negative offset would lose to a starting 0.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? lineSpacing : std::max(mLineSpacingOffset, lineSpacing);
        // Height and vertical offset are taken from the same layer, the one with the tallest
        // character; on a tie the earlier layer stays.
        if (first || maxCharHeight > mMaxCharHeight)
        {
            mMaxCharHeight = maxCharHeight;
            mMaxCharOffsetY = RoundMetric(layer.mMaxCharOffsetY * mScale);
        }
        first = false;
    }
}

// Brings the layers up to date before measuring or drawing. The setters only clear the flag, so
// several changes in a row cost one rebuild.
void ImageFont::Prepare()
{
    if (mActiveLayersValid)
        return;
    GenerateActiveFontLayers();
    mActiveLayersValid = true;
}

wchar_t ImageFont::GetMappedChar(wchar_t c) const
{
    // The search relies on the map being sorted by mFrom. The mapping is a single step: if A maps
    // to B and B to C, A still gives B. An unmapped character is returned as it is.
    const CharMapping* mapping =
        FindSorted(mFontData->mCharMap, uint16_t(c), [](const CharMapping& m) { return m.mFrom; });
    return mapping != nullptr ? wchar_t(mapping->mTo) : c;
}

// Gives the advance of c when it follows previous, as the widest over the active layers that have
// the character; 0 for previous means c comes first. A character that no layer has measures 0.
int ImageFont::CharWidthKern(wchar_t c, wchar_t previous)
{
    Prepare();
    c = GetMappedChar(c);
    if (previous != 0)
        previous = GetMappedChar(previous);
    // Needed because a strong negative kerning can make a total negative, and the starting 0 of
    // widest would then win wrongly.
    bool found = false;
    int widest = 0;
    for (const ActiveFontLayer& active : mActiveLayers)
    {
        const FontLayer& layer = *active.mBaseLayer;
        const CharData* entry = layer.GetCharData(c);
        if (entry == nullptr)
            continue;
        const double f = LayerFactor(layer, mPointSize, mScale);
        const int w = RoundMetric(entry->mWidth * f);
        int s = 0;
        if (previous != 0)
        {
            // Spacing belongs between two characters, so the first gets none. Only the kerning is
            // scaled: width 10, spacing 1, kerning -2 and factor 1.5 give 15 and 1 - 3 = -2, a
            // total of 13.
            s = layer.mSpacing;
            if (const KernPair* pair = layer.LookupKerningInfo(c, previous))
                s = SaturateInt(layer.mSpacing + pair->mOffset * f);
        }
        const int total = SaturateInt(int64_t{w} + s);
        widest = found ? std::max(widest, total) : total;
        found = true;
    }
    return widest;
}

int ImageFont::CharWidth(wchar_t c)
{
    return CharWidthKern(c, 0);
}

int ImageFont::StringWidth(const VezeString& text)
{
    int64_t width = 0;
    wchar_t previous = 0;
    for (wchar_t c : text)
    {
        // The characters go in unmapped, since CharWidthKern maps both itself. The sum is held to
        // the int range only at the end.
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return SaturateInt(width);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                           const TRect<int>& clipRect)
{
    DrawStringEx(g, x, y, text, color, &clipRect, nullptr, nullptr);
}

// Works in two passes: the first places every glyph of every layer and queues it in the bucket of
// its order, the second draws the buckets from lowest to highest. The lock is held through both,
// since the queue is shared by all fonts.
void ImageFont::DrawStringEx(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                             const TRect<int>* clipRect, std::list<TRect<int>>* drawnAreas, int* width)
{
    AutoCrit lock(gRenderCritSec);
    // Clearing the heads and tails is enough to empty the queue; pool entries are overwritten as
    // they are taken.
    std::fill(std::begin(gRenderHead), std::end(gRenderHead), nullptr);
    std::fill(std::begin(gRenderTail), std::end(gRenderTail), nullptr);
    if (drawnAreas != nullptr)
        drawnAreas->clear();
    if (!mFontData->mInitialized)
    {
        if (width != nullptr)
            *width = 0;
        return;
    }
    Prepare();
    const bool colorizeBefore = g->GetColorizeImages();
    // Lets the colour set for each command tint its glyph; the caller's setting is put back at the
    // end.
    g->SetColorizeImages(true);

    // The pen and every place are counted in 64 bits: widths and offsets scaled up by a large
    // point size or scale, summed over a long text, may pass the int range.
    int64_t pen = x;
    int used = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = GetMappedChar(text[i]);
        const wchar_t next = i + 1 < text.size() ? GetMappedChar(text[i + 1]) : 0;
        // Every layer of a character starts from the same pen, and the next character starts where
        // the farthest of them ends. Since this begins at the pen, kerning can never move the pen
        // backwards.
        int64_t farthest = pen;
        for (const ActiveFontLayer& active : mActiveLayers)
        {
            const FontLayer& layer = *active.mBaseLayer;
            const CharData* entry = layer.GetCharData(c);
            if (entry == nullptr)
                continue;
            const double f = LayerFactor(layer, mPointSize, mScale);
            // The later character is the first argument, as in CharWidthKern. The last character
            // has no next one and so gets neither kerning nor spacing.
            const KernPair* pair = next != 0 ? layer.LookupKerningInfo(next, c) : nullptr;
            int64_t destX, destY, advance, spacing = 0;
            if (f == 1.0)
            {
                destX = pen + layer.mOffset.mX + entry->mOffset.mX;
                // y is the baseline: with y = 100, an ascent of 20, a layer offset of 0 and a
                // glyph offset of 5, the glyph's top lies at 85.
                destY = y - (int64_t{layer.mAscent} - layer.mOffset.mY - entry->mOffset.mY);
                advance = entry->mWidth;
                if (next != 0)
                    spacing = layer.mSpacing + (pair != nullptr ? pair->mOffset : 0);
            }
            else
            {
                // Floor rounds in one direction on both sides of zero, where truncation would pull
                // negative offsets the other way: -3 at factor 1.5 is -4.5 and gives -5.
                destX = pen + SaturateInt(std::floor((double(layer.mOffset.mX) + entry->mOffset.mX) * f));
                destY = y - int64_t{SaturateInt(std::floor(
                                (double(layer.mAscent) - layer.mOffset.mY - entry->mOffset.mY) * f))};
                advance = SaturateInt(entry->mWidth * f);
                if (next != 0)
                    spacing = layer.mSpacing + (pair != nullptr ? SaturateInt(pair->mOffset * f) : 0);
            }
            if (destX < -kMaxGlyphCoordinate || destX > kMaxGlyphCoordinate || destY < -kMaxGlyphCoordinate ||
                destY > kMaxGlyphCoordinate)
            {
                // A glyph that is too far out is not queued but still advances the pen, so the
                // width stays right and later glyphs can come into range.
                farthest = std::max(farthest, pen + advance + spacing);
                continue;
            }
            // This leaves the loop over the layers only. Later glyphs within range find the pool
            // full as well, so they are neither queued nor move the pen.
            if (used == kRenderCommandPoolSize)
                break;

            RenderCommand& command = gRenderCommandPool[used++];
            command.mImage = active.mImage;
            command.mDestX = int(destX);
            command.mDestY = int(destY);
            active.GetRectForChar(c, &command.mSrcRect);
            command.mMode = layer.mDrawMode;
            command.mColor.mRed = MixChannel(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed);
            command.mColor.mGreen = MixChannel(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen);
            command.mColor.mBlue = MixChannel(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue);
            command.mColor.mAlpha = MixChannel(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha);
            command.mUseAlphaCorrection = layer.mUseAlphaCorrection;
            command.mNext = nullptr;
            // The shift by 128 makes room for negative orders: a sum of 0 lands in bucket 128 and
            // -128 in bucket 0. Orders beyond either end share the outermost bucket.
            const int bucket = std::clamp(layer.mBaseOrder + entry->mOrder + 128, 0, kRenderOrderBuckets - 1);
            // Appending at the tail keeps glyphs of equal order in the order of the text, and of
            // the layers within one character.
            if (gRenderTail[bucket] != nullptr)
                gRenderTail[bucket]->mNext = &command;
            else
                gRenderHead[bucket] = &command;
            gRenderTail[bucket] = &command;
            if (drawnAreas != nullptr)
                drawnAreas->emplace_back(int(destX), int(destY), command.mSrcRect.mWidth,
                                         command.mSrcRect.mHeight);
            farthest = std::max(farthest, pen + advance + spacing);
        }
        pen = farthest;
    }
    if (width != nullptr)
        *width = SaturateInt(pen - x);

    const Color colorBefore = g->GetColor();
    // Drawing waits until all glyphs are queued, so that a low-order layer, such as a shadow, of a
    // later character goes beneath a high-order layer of an earlier one.
    for (RenderCommand* head : gRenderHead)
        for (RenderCommand* command = head; command != nullptr; command = command->mNext)
        {
            const int modeBefore = g->GetDrawMode();
            // A mode of -1 keeps the caller's draw mode. That is why the mode is put back after
            // each command: the next one may rely on it.
            if (command->mMode != -1)
                g->SetDrawMode(command->mMode);
            g->SetColor(command->mColor);
            // A layer without a picture has taken its part in the advance but draws nothing.
            if (command->mImage != nullptr)
                g->DrawImage(command->mImage, command->mDestX, command->mDestY, command->mSrcRect);
            g->SetDrawMode(modeBefore);
        }
    g->SetColor(colorBefore);
    g->SetColorizeImages(colorizeBefore);
}

void ImageFont::SetPointSize(int size)
{
    // The layers and the merged metrics keep their old values until the next Prepare.
    mPointSize = size;
    mActiveLayersValid = false;
}

int ImageFont::GetPointSize()
{
    return mPointSize;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveLayersValid = false;
}

int ImageFont::GetDefaultPointSize()
{
    return mFontData->mDefaultPointSize;
}

bool ImageFont::AddTag(const std::string& tag)
{
    // Refusing a tag that is already set keeps the list free of duplicates, so RemoveTag needs to
    // erase only one entry. Storing upper case makes tags independent of the caller's spelling.
    if (HasTag(tag))
        return false;
    mTags.push_back(StringToUpper(tag));
    mActiveLayersValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto found = std::find(mTags.begin(), mTags.end(), StringToUpper(tag));
    // Nothing changes for an unknown tag, so the active layers stay valid.
    if (found == mTags.end())
        return false;
    mTags.erase(found);
    mActiveLayersValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return Contains(mTags, StringToUpper(tag));
}

VezeString ImageFont::GetDefine(const VezeString& name)
{
    const DataElement* value = mFontData->Dereference(name);
    // A name without a definition gives an empty string instead of an error.
    return value != nullptr ? mFontData->DataElementToString(value, true) : VezeString();
}

} // namespace Veze
