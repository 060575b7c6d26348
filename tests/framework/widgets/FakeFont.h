// A font of fixed metrics for widget tests: every character is 10 pixels wide; instead of
// drawing it writes down what it was asked to draw (copies share the record).
#pragma once

#include "framework/graphics/Font.h"

#include <string>
#include <vector>

namespace Veze::Test
{

class FakeFont : public Font
{
public:
    FakeFont(int ascent, int height, int ascentPadding = 0)
    {
        mAscent = ascent;
        mHeight = height;
        mAscentPadding = ascentPadding;
    }

    int StringWidth(const VezeString& text) override { return 10 * static_cast<int>(text.size()); }
    int CharWidth(wchar_t c) override { return 10; }
    Font* Duplicate() const override { return new FakeFont(*this); }
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clipRect) override
    {
        if (mDraws)
            mDraws->push_back(std::string(text.begin(), text.end()) + " " + std::to_string(x) + "," +
                              std::to_string(y) + " #" + std::to_string(color.mRed));
        if (mAlphas)
            mAlphas->push_back(color.mAlpha);
    }

    std::vector<std::string>* mDraws = nullptr;
    // The alpha of each text drawn, when set.
    std::vector<int>* mAlphas = nullptr;
};

} // namespace Veze::Test
