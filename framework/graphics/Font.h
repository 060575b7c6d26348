// The framework's text interface: a font's vertical metrics, the widths of characters and
// strings in pixels, drawing a string into a drawing context, and copies of itself.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/util/StringUtil.h"

namespace Veze
{

class Graphics;

class Font
{
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font() = default;

    virtual int GetAscent() { return mAscent; }
    virtual int GetAscentPadding() { return mAscentPadding; }
    virtual int GetDescent() { return mHeight - mAscent; }
    virtual int GetHeight() { return mHeight; }
    virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
    virtual int GetLineSpacing() { return mHeight + mLineSpacingOffset; }
    // Half the part of the tallest glyph above the baseline, or half its height when none is.
    virtual int GetCenteredHeight();
    virtual int GetMaxCharHeight() { return mMaxCharHeight; }
    virtual int GetDecorationOffset();
    virtual int StringWidth(const VezeString& text) { return 0; }
    virtual int CharWidth(wchar_t c) { return StringWidth(VezeString(1, c)); }
    // The advance of c after previous (0 for the first character of a line).
    virtual int CharWidthKern(wchar_t c, wchar_t previous) { return CharWidth(c); }
    // Draws text with its first glyph at x and its baseline at y.
    virtual void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                            const TRect<int>& clipRect)
    {
    }
    // A new font of the same appearance and state, owned by the caller.
    virtual Font* Duplicate() = 0;

    int mAscent = 0;
    // Word-wrapped text puts its first baseline at the ascent minus this.
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
    int mMaxCharHeight = -1; // -1 while not known
    int mMaxCharOffsetY = 0;
};

} // namespace Veze
