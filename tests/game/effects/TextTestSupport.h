// A font for the floating-text tests, installed as the plain font (id 18): 25 pixels high, "W"
// 18 wide and every other character 10. It writes down what it draws and, on a real target,
// draws each character as a solid block in the text's colour.
#pragma once

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/kit/ResourceIds.h"

#include <string>
#include <vector>

namespace Veze::Test
{

class BlockFont : public Font
{
public:
    static constexpr int kId = 18;

    BlockFont()
    {
        mAscent = 20;
        mHeight = 25;
    }

    int CharWidth(wchar_t c) override { return c == L'W' ? 18 : 10; }
    int StringWidth(const VezeString& text) override
    {
        int width = 0;
        for (wchar_t c : text)
            width += CharWidth(c);
        return width;
    }
    Font* Duplicate() const override { return new BlockFont(*this); }
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>&) override
    {
        if (text.empty())
            return;
        mDraws.push_back(std::string(text.begin(), text.end()) + " " + std::to_string(x) + "," +
                         std::to_string(y) + " #" + std::to_string(color.mRed) + "," +
                         std::to_string(color.mGreen) + "," + std::to_string(color.mBlue) + "," +
                         std::to_string(color.mAlpha));
        if (!mFill)
            return;
        const Color saved = g->GetColor();
        g->SetColor(color);
        for (wchar_t c : text)
        {
            if (c != L' ')
                g->FillRect(x + 1, y - mAscent + 2, CharWidth(c) - 2, mAscent - 4);
            x += CharWidth(c);
        }
        g->SetColor(saved);
    }

    std::vector<std::string> mDraws;
    bool mFill = false;
};

// Installs a BlockFont as the plain font for the scope.
class PlainFontScope
{
public:
    PlainFontScope() : mSaved(FONT_PLAIN) { FONT_PLAIN = &mFont; }
    ~PlainFontScope() { FONT_PLAIN = mSaved; }
    PlainFontScope(const PlainFontScope&) = delete;
    PlainFontScope& operator=(const PlainFontScope&) = delete;

    BlockFont mFont;

private:
    Font* mSaved;
};

} // namespace Veze::Test
