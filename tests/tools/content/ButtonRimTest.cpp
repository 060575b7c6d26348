// A button picture ends at its rim, and a speech bubble is one piece.
// A button picture ends at its rim: past the dark outline round its face there is nothing but
// the outline's own soft edge, in every face of every button of the bundle, so no light of the
// face (its highlight band, its fill) shows beside the button where the menus and the help draw it.
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

int Alpha(uint32_t pixel)
{
    return static_cast<int>(pixel >> 24);
}

int Brightest(uint32_t pixel)
{
    return std::max({int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int((pixel >> 16) & 0xFF)});
}

// A cel of a painted picture.
struct Cel
{
    const std::vector<uint32_t>& mPixels;
    int mStride, mX, mY, mW, mH;
    uint32_t At(int x, int y) const { return mPixels[size_t(mY + y) * size_t(mStride) + size_t(mX + x)]; }
};

// The pixels outside the cel's outline: those reached from its border through pixels less than
// half opaque.
std::vector<bool> Outside(const Cel& cel)
{
    std::vector<bool> outside(size_t(cel.mW) * size_t(cel.mH), false);
    std::vector<std::pair<int, int>> todo;
    const auto visit = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= cel.mW || y >= cel.mH || outside[size_t(y) * cel.mW + x] ||
            Alpha(cel.At(x, y)) >= 128)
            return;
        outside[size_t(y) * cel.mW + x] = true;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < cel.mW; ++x)
        visit(x, 0), visit(x, cel.mH - 1);
    for (int y = 0; y < cel.mH; ++y)
        visit(0, y), visit(cel.mW - 1, y);
    while (!todo.empty())
    {
        const auto [x, y] = todo.back();
        todo.pop_back();
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    return outside;
}

// Paints every picture of PAINT and hands each of its cels to CHECK; the number of cels checked.
int ForEachCel(Paint paint, const std::function<void(const ImageSpec&, int, const Cel&)>& check)
{
    int cels = 0;
    for (const ImageSpec& spec : AllImageSpecs())
    {
        if (spec.mPaint != paint)
            continue;
        SCOPED_TRACE(spec.mId);
        const std::vector<uint32_t> pixels = PaintImage(spec);
        EXPECT_EQ(pixels.size(), size_t(spec.mWidth) * size_t(spec.mHeight));
        if (pixels.size() != size_t(spec.mWidth) * size_t(spec.mHeight))
            continue;
        const int w = spec.mWidth / spec.mCols;
        const int h = spec.mHeight / spec.mRows;
        for (int face = 0; face < spec.mRows * spec.mCols; ++face)
        {
            check(spec, face,
                  Cel{pixels, spec.mWidth, (face % spec.mCols) * w, (face / spec.mCols) * h, w, h});
            ++cels;
        }
    }
    return cels;
}

// The light of a button's face past its rim, in one cel of a button picture.
void ExpectNothingPastTheRim(const ImageSpec& spec, int face, const Cel& cel)
{
    // The lit face of a glowing button is a ring of light alone, with no rim.
    if (spec.mParam == 1 && face == 1)
        return;
    const int w = cel.mW, h = cel.mH;
    // The rim: the first opaque pixel of the face's middle row, from the left.
    int rim = -1;
    for (int x = 0; x < w && rim < 0; ++x)
        if (Alpha(cel.At(x, h / 2)) >= 128)
            rim = Brightest(cel.At(x, h / 2));
    ASSERT_GE(rim, 0) << "face " << face << " has no rim";
    const std::vector<bool> outside = Outside(cel);
    int stray = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (outside[size_t(y) * w + x] && Alpha(cel.At(x, y)) > 16 &&
                Brightest(cel.At(x, y)) > rim + 48 && stray++ == 0)
                firstX = x, firstY = y;
    EXPECT_EQ(stray, 0) << "face " << face << ": light past the rim, first at (" << firstX << ", " << firstY
                        << ")";
}

TEST(ButtonRim, NothingOfAButtonShowsPastItsRim)
{
    EXPECT_GT(ForEachCel(Paint::Button, ExpectNothingPastTheRim), 20) << "the bundle's buttons";
}

// A clear hole inside one cel of a bubble picture.
void ExpectNoHole(const ImageSpec&, int face, const Cel& cel)
{
    const std::vector<bool> outside = Outside(cel);
    int holes = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < cel.mH; ++y)
        for (int x = 0; x < cel.mW; ++x)
            if (!outside[size_t(y) * cel.mW + x] && Alpha(cel.At(x, y)) < 128 && holes++ == 0)
                firstX = x, firstY = y;
    EXPECT_EQ(holes, 0) << "face " << face << ": a clear hole inside, first at (" << firstX << ", " << firstY
                        << ")";
}

// A speech bubble is one piece: its tail opens into its body, with no clear sliver between
// them where the sky would show through, in every bubble picture of the bundle.
TEST(BubbleOutline, NoBubbleHasAHoleWhereItsTailMeetsItsBody)
{
    EXPECT_GE(ForEachCel(Paint::Bubble, ExpectNoHole), 4) << "the bundle's bubbles";
}

} // namespace
} // namespace Veze::Content
