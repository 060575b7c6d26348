// Text output of the drawing context: measuring, drawing runs of text between inline colour
// codes with justification, and word wrapping into a rectangle with its measured height.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Veze
{
namespace
{

// Draws and measures text through one routine, WriteString, which gathers characters in a shared
// buffer and hands them to the font whenever a colour code or the end cuts the run. Measuring is
// the same walk with drawing switched off. WriteWordWrapped finds the line breaks and passes lines
// on as an offset and length into the whole string, so a colour set in one written line carries
// over to the next until mColor is restored at the end. Measuring and wrapping need a font to be
// set.
constexpr int kSharedCharBufSize = 4096;
// A caret, six characters and a closing character that is skipped without being looked at.
constexpr int kColorCodeLength = 8;

// The current run of text between two colour codes. Main thread only.
wchar_t SharedCharBuf[kSharedCharBufSize];

// A character that is no hex digit counts as 0, so a malformed code still gives a colour.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

// The colour of the code starting at the caret s[p]; the code is known to be complete.
Color DecodeColorCode(const VezeString& s, size_t p, int oldColor, int alpha)
{
    // An o is no hex digit, so it marks a named code: oldclr gives back oldColor, other names give
    // black. The alpha is the caller's in either case.
    if (s[p + 1] == L'o')
    {
        const Color old = s.compare(p + 1, 6, L"oldclr") == 0 ? Color(oldColor) : Color::Black;
        return Color(old.mRed, old.mGreen, old.mBlue, alpha);
    }
    int channels[3];
    // For ^FF8000^ the pairs give 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
    for (int i = 0; i < 3; ++i)
        channels[i] = HexDigit(s[p + 1 + 2 * i]) * 16 + HexDigit(s[p + 2 + 2 * i]);
    return Color(channels[0], channels[1], channels[2], alpha);
}

// One line of wrapped text, cut at the character limit; -1 when nothing of it is left.
int WriteWordWrappedHelper(Graphics* g, const VezeString& s, int x, int y, int width, int justification,
                           bool drawString, int offset, int length, int oldColor, int maxChars)
{
    if (offset + length > maxChars)
    {
        // With offset 10, length 8 and maxChars 15 the line is cut to 5 characters.
        length = maxChars - offset;
        if (length < 1)
            return -1;
    }
    return g->WriteString(s, x, y, width, justification, drawString, offset, length, oldColor);
}

} // namespace

int Graphics::StringWidth(const VezeString& s)
{
    return mFont->StringWidth(s);
}

void Graphics::DrawString(const wchar_t* s, int x, int y)
{
    if (mFont == nullptr)
        return;
    const int baseline = int(float(y) + mTransY);
    // Skips text whose baseline is above the clip rectangle or whose ascent starts below it. The
    // translation is added for this test only; the font gets x and y as given.
    if (mClipRect.mY <= baseline && baseline - mFont->GetAscent() < mClipRect.mY + mClipRect.mHeight)
        mFont->DrawString(this, x, y, s, mColor, mClipRect);
}

void Graphics::DrawString(const VezeString& s, int x, int y)
{
    DrawString(s.c_str(), x, y);
}

// Returns the width of the text, drawn or not. Justification 0 centres within width and 1 aligns
// right; other values start at x and leave width unused. A negative length means up to the end of
// the string. After drawing, mColor keeps the colour of the last code.
int Graphics::WriteString(const VezeString& s, int x, int y, int width, int justification, bool drawString,
                          int offset, int length, int oldColor)
{
    if (oldColor == -1)
        oldColor = mColor.ToInt();
    if (drawString && (justification == 0 || justification == 1))
    {
        // Justification -1 and drawString false keep this call from measuring again and from
        // changing mColor. A text 60 wide in a width of 100 then moves by 40 for the right edge or
        // by 20 for the centre.
        const int measured = WriteString(s, x, y, width, -1, false, offset, length, -1);
        x += justification == 1 ? width - measured : (width - measured) / 2;
    }
    const int size = int(s.size());
    const int end = length >= 0 && offset + length <= size ? offset + length : size;
    int runWidth = 0;
    int runLength = 0;
    // Ends the run: draws it after what came before and adds its width.
    auto flushRun = [&]()
    {
        SharedCharBuf[runLength] = 0;
        if (drawString)
            DrawString(SharedCharBuf, x + runWidth, y);
        runWidth += mFont->StringWidth(VezeString(SharedCharBuf, size_t(runLength)));
        runLength = 0;
    };
    auto addToRun = [&](wchar_t c)
    {
        // A run longer than the shared buffer goes out in pieces rather than past its end.
        if (runLength == kSharedCharBufSize - 1)
            flushRun();
        SharedCharBuf[runLength++] = c;
    };

    int p = std::max(offset, 0);
    while (p < end)
    {
        if (mWriteColoredString && s[size_t(p)] == L'^')
        {
            if (p + 1 < size && s[size_t(p) + 1] == L'^')
            {
                addToRun(L'^');
                p += 2;
                continue;
            }
            // A code has to fit before end: with end 10, one at 2 is read, while one at 3 ends the
            // loop and the rest is dropped.
            if (p > end - kColorCodeLength)
                break;
            const Color color = DecodeColorCode(s, size_t(p), oldColor, mColor.mAlpha);
            // The pending run goes out before mColor changes, because DrawString draws with
            // mColor.
            flushRun();
            if (drawString)
                mColor = color;
            p += kColorCodeLength;
            continue;
        }
        addToRun(s[size_t(p)]);
        ++p;
    }
    flushRun();
    return runWidth;
}

int Graphics::DrawStringColor(const VezeString& s, int x, int y, int oldColor)
{
    return WriteString(s, x, y, -1, -1, true, 0, -1, oldColor);
}

int Graphics::WriteWordWrapped(const TRect<int>& rect, const VezeString& s, int lineSpacing,
                               int justification, int* maxWidth, int maxChars, int* lastWidth, int* lineCount)
{
    const Color savedColor = mColor;
    int oldColor = mColor.ToInt();
    // 0xFFFFFFFF would equal -1, which WriteString takes as a request for the current colour, and
    // an earlier line may have changed that. The top byte can go because DecodeColorCode takes its
    // alpha from mColor.
    if ((unsigned(oldColor) & 0xFF000000u) == 0xFF000000u)
        oldColor &= 0x00FFFFFF;
    const int size = int(s.size());
    if (maxChars < 0)
        maxChars = size;
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();
    int curY = mFont->GetAscent() - mFont->GetAscentPadding();
    // Lets the text go on behind an earlier piece: only the first line is shifted by *lastWidth.
    int xOffset = lastWidth != nullptr ? *lastWidth : 0;
    int running = xOffset;

    int lineStart = 0;
    int p = 0;
    wchar_t previous = 0;
    int candidate = -1;
    int widest = 0;
    int wraps = 0;
    wchar_t lastExamined = 0;
    while (p < size)
    {
        wchar_t c = s[size_t(p)];
        lastExamined = c;
        if (mWriteColoredString && c == L'^' && p + 1 < size)
        {
            if (s[size_t(p) + 1] != L'^')
            {
                p += kColorCodeLength;
                continue;
            }
            ++p;
        }
        if (c == L' ')
            candidate = p;
        else if (c == L'\n')
        {
            candidate = p;
            // Forces an overflow, so that a newline goes through the same wrapping steps as a full
            // line.
            running = rect.mWidth + 1;
            ++p;
        }
        running += mFont->CharWidthKern(c, previous);
        previous = c;
        if (running <= rect.mWidth)
        {
            ++p;
            continue;
        }

        if (p < maxChars)
            ++wraps;
        int recorded = 0;
        if (candidate != -1)
        {
            recorded = running + xOffset;
            const int lineY = int(float(rect.mY + curY) + mTransY);
            // Lines outside the clip rectangle are not written but still advance curY, so the
            // returned height includes them.
            if (lineY >= mClipRect.mY && lineY < mClipRect.mY + mClipRect.mHeight + lineSpacing &&
                WriteWordWrappedHelper(this, s, rect.mX + xOffset, rect.mY + curY, rect.mWidth, justification,
                                       true, lineStart, candidate - lineStart, oldColor, maxChars) < 0)
                break;
            const bool afterSpace = s[size_t(candidate)] == L' ';
            p = candidate + 1;
            // Spaces after a wrap at a space are swallowed; after a newline they stay as
            // indentation.
            while (afterSpace && p < size && s[size_t(p)] == L' ')
                ++p;
        }
        else
        {
            // A single character wider than the rectangle still gets a line of its own, or p would
            // never move on.
            if (p == lineStart)
                ++p;
            recorded =
                WriteWordWrappedHelper(this, s, rect.mX + xOffset, rect.mY + curY, rect.mWidth, justification,
                                       true, lineStart, p - lineStart, oldColor, maxChars);
            if (recorded < 0)
                break;
            if (lastWidth != nullptr)
                *lastWidth = recorded;
        }
        widest = std::max(widest, recorded);
        lineStart = p;
        candidate = -1;
        running = 0;
        previous = 0;
        xOffset = 0;
        curY += lineSpacing;
    }

    // If the loop stopped at the character limit, this call gets -1 as well and adds no line.
    if (lineStart < size)
    {
        const int last =
            WriteWordWrappedHelper(this, s, rect.mX + xOffset, rect.mY + curY, rect.mWidth, justification,
                                   true, lineStart, size - lineStart, oldColor, maxChars);
        if (last >= 0)
        {
            widest = std::max(widest, last);
            if (lastWidth != nullptr)
                *lastWidth = last;
            curY += lineSpacing;
        }
    }
    else if (lastExamined == L'\n')
    {
        // A newline at the very end adds one empty line, and text that follows on starts at its
        // left edge.
        curY += lineSpacing;
        if (lastWidth != nullptr)
            *lastWidth = 0;
    }

    mColor = savedColor;
    if (maxWidth != nullptr)
        *maxWidth = widest;
    if (lineCount != nullptr)
        *lineCount = wraps + 1;
    // curY is already one line too far. With ascent 20, padding 2, descent 5, spacing 24 and two
    // lines it goes 18, 42, 66, and the result is 66 + 5 - 24 = 47.
    return curY + mFont->GetDescent() - lineSpacing;
}

int Graphics::GetWordWrappedHeight(int width, const VezeString& s, int lineSpacing, int* maxWidth,
                                   int maxChars)
{
    // Wrapping on a separate context leaves the state of this one alone. The rectangle can have
    // height 0 because WriteWordWrapped reads only its position and width.
    Graphics measure(nullptr);
    measure.mFont = mFont;
    measure.mClipRect = TRect<int>(0, 0, 0, 0);
    return measure.WriteWordWrapped(TRect<int>(0, 0, width, 0), s, lineSpacing, -1, maxWidth, maxChars,
                                    nullptr, nullptr);
}

} // namespace Veze
