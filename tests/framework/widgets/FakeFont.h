// A font of fixed metrics for widget tests: every character is 10 pixels wide; it draws nothing.
#pragma once

#include "framework/graphics/Font.h"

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
    Font* Duplicate() override { return new FakeFont(*this); }
};

} // namespace Veze::Test
