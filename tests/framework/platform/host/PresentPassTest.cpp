#include "framework/platform/host/PresentPass.h"

#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/RecordingGLDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Veze
{
namespace
{

TEST(PresentPassTest, ThePictureFitsTheWindowWithBarsOnTheLongerSide)
{
    struct Case
    {
        int windowWidth, windowHeight;
        float x, y, width, height, scale;
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768, 1},    // the picture's own size
        {1280, 768, 128, 0, 1024, 768, 1},  // wider: bars left and right
        {1024, 1024, 0, 128, 1024, 768, 1}, // taller: bars above and below
        {512, 384, 0, 0, 512, 384, 0.5f},   // smaller: scaled down
    };
    for (const Case& c : cases)
    {
        const PresentGeometry g = ComputePresentGeometry(c.windowWidth, c.windowHeight, 768, 1024, 3);
        EXPECT_FLOAT_EQ(g.mX, c.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_FLOAT_EQ(g.mY, c.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_FLOAT_EQ(g.mWidth, c.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_FLOAT_EQ(g.mHeight, c.height) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_FLOAT_EQ(g.mScale, c.scale) << c.windowWidth << "x" << c.windowHeight;
    }
}

// Laid one to one on whole pixels the picture is sampled nearest (the same pixels, less work);
// scaled, or half a pixel off, linearly.
TEST(PresentPassTest, ThePictureIsSampledNearestOnlyOneToOneOnWholePixels)
{
    struct Case
    {
        int windowWidth, windowHeight;
        bool nearest;
    };
    const Case cases[] = {{1024, 768, true}, {1280, 768, true}, {1025, 768, false}, {512, 384, false}};
    RecordingGLDispatch gl;
    GLDispatch* previous = SetGLDispatch(&gl);
    for (const Case& c : cases)
    {
        gl.ClearRecord();
        DrawPresentPass(7, 768, 1024, c.windowWidth, c.windowHeight, 3);
        const auto calls = gl.Describe();
        const auto has = [&](const std::string& call)
        { return std::count(calls.begin(), calls.end(), call) > 0; };
        EXPECT_EQ(has("TexParameteri(3553, 10241, 9728)"), c.nearest)
            << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(has("TexParameteri(3553, 10241, 9729)"), !c.nearest)
            << c.windowWidth << "x" << c.windowHeight;
    }
    SetGLDispatch(previous);
}

TEST(PresentPassTest, WindowPointsMapToTheViewAsTheApplicationMapsItBack)
{
    // The window's top-left corner shows logical (0, 0): for orientation 3 that is the view's
    // top-right corner, for 4 its bottom-left; portrait windows show the view as it is.
    struct Case
    {
        int orientation;
        int windowWidth, windowHeight;
        float wx, wy, vx, vy;
    };
    const Case cases[] = {
        {3, 1024, 768, 0, 0, 768, 0},       {3, 1024, 768, 1024, 768, 0, 1024},
        {3, 1024, 768, 150, 100, 668, 150}, {4, 1024, 768, 0, 0, 0, 1024},
        {4, 1024, 768, 150, 100, 100, 874}, {3, 2048, 1536, 300, 200, 668, 150},
        {1, 768, 1024, 10, 20, 10, 20},     {2, 768, 1024, 10, 20, 758, 1004},
    };
    for (const Case& c : cases)
    {
        const PresentGeometry g =
            ComputePresentGeometry(c.windowWidth, c.windowHeight, 768, 1024, c.orientation);
        float vx = 0;
        float vy = 0;
        WindowPointToView(g, c.wx, c.wy, &vx, &vy);
        EXPECT_FLOAT_EQ(vx, c.vx) << c.orientation << " " << c.wx << "," << c.wy;
        EXPECT_FLOAT_EQ(vy, c.vy) << c.orientation << " " << c.wx << "," << c.wy;
    }
}

} // namespace
} // namespace Veze
