// Image, line and rectangle drawing of the drawing context: each call becomes vertices of the
// process-wide batch (two triangles per image, a line pair per edge).
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/graphics/VertexBatch.h"

#include <cmath>

namespace Veze
{

namespace
{

// Turns the draw calls of a context into screen corners and texture coordinates for the shared
// vertex batch. The image methods work out four corners, directly, by rotation or through a
// matrix, and meet in DrawImageQuad, which adds the context's translation, so corners are passed
// to it untranslated. Lines fill the batch themselves and rectangles are built from lines. Both
// ways into the batch take GraphicsCritSect, then set destination, draw state and primitive before
// adding vertices, and that order has to be kept.
struct QuadCorner
{
    float x;
    float y;
};

// Draws SOURCE of IMAGE with its four corners (top-left, top-right, bottom-left, bottom-right)
// at CORNERS; MIRROR swaps the texture left to right.
void DrawImageQuad(const Graphics& g, Image* image, const QuadCorner (&corners)[4], const TRect<int>& source,
                   bool mirror)
{
    const unsigned colour = g.GetColorizeImages() ? PremultiplyColor(g.GetColor()) : 0xFFFFFFFFu;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
    image->GetTexCoord(source.mX, source.mY, &u0, &v0);
    // The far corner lies one past the last pixel: a 32 pixel wide source at x 64 runs from 64 to
    // 96.
    image->GetTexCoord(source.mX + source.mWidth, source.mY + source.mHeight, &u1, &v1);
    if (mirror)
        std::swap(u0, u1);
    AutoCrit lock(GraphicsCritSect);
    const_cast<Graphics&>(g).SetupDestContext();
    SetupDraw(image, g.GetDrawMode(), g.GetLinearBlend());
    BeginPrimitive(6, GL_TRIANGLES);
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v0, v0, v1, v1};
    // Corners 1 and 2 form the shared diagonal. The corner order has to match us and vs, where
    // index 1 is top-right and index 2 bottom-left.
    for (int index : {0, 1, 2, 1, 3, 2})
        AddVertex(corners[index].x + g.mTransX, corners[index].y + g.mTransY, colour, us[index], vs[index]);
}

void DrawPlain(const Graphics& g, Image* image, float x, float y, const TRect<int>& source, bool mirror)
{
    const float w = static_cast<float>(source.mWidth);
    const float h = static_cast<float>(source.mHeight);
    const QuadCorner corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    DrawImageQuad(g, image, corners, source, mirror);
}

TRect<int> WholeImage(const Image* image)
{
    return TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
}

} // namespace

void Graphics::DrawImage(Image* image, int x, int y)
{
    DrawPlain(*this, image, static_cast<float>(x), static_cast<float>(y), WholeImage(image), false);
}

void Graphics::DrawImage(Image* image, int x, int y, const TRect<int>& source)
{
    DrawPlain(*this, image, static_cast<float>(x), static_cast<float>(y), source, false);
}

void Graphics::DrawImageF(Image* image, float x, float y)
{
    DrawPlain(*this, image, x, y, WholeImage(image), false);
}

void Graphics::DrawImageF(Image* image, float x, float y, const TRect<int>& source)
{
    DrawPlain(*this, image, x, y, source, false);
}

// The pivot (cx, cy) counts from the top-left of the source and stays at (x + cx, y + cy) while
// the corners turn about it. The angle is in radians, and a null source means the whole image.
void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, float cx, float cy,
                                 const TRect<int>* source)
{
    const TRect<int> src = source != nullptr ? *source : WholeImage(image);
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    const float w = static_cast<float>(src.mWidth);
    const float h = static_cast<float>(src.mHeight);
    const float px = x + cx;
    const float py = y + cy;
    // Counter-clockwise on a screen whose y axis points down.
    const auto turn = [&](float dx, float dy) {
        // A quarter turn has c = 0 and s = 1, so a point 10 to the right of the pivot lands at
        // (px, py - 10), straight above it.
        return QuadCorner{px + dx * c + dy * s, py + dy * c - dx * s};
    };
    const QuadCorner corners[4] = {turn(-cx, -cy), turn(w - cx, -cy), turn(-cx, h - cy),
                                   turn(w - cx, h - cy)};
    DrawImageQuad(*this, image, corners, src, false);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, bool mirror)
{
    DrawPlain(*this, image, static_cast<float>(x), static_cast<float>(y), WholeImage(image), mirror);
}

// The corners go through the matrix as offsets from the image's centre, so (x, y) places the
// middle and not the top-left. The halves are floats: a width of 5 gives 2.5 to either side.
void Graphics::DrawImageTransformF(Image* image, const Transform& transform, float x, float y)
{
    const VezeTransform2D& m = transform.GetMatrix();
    const float hw = static_cast<float>(image->GetWidth()) / 2;
    const float hh = static_cast<float>(image->GetHeight()) / 2;
    const auto map = [&](float dx, float dy)
    {
        const VezeVector2 p = m * VezeVector2(dx, dy);
        return QuadCorner{x + p.x, y + p.y};
    };
    const QuadCorner corners[4] = {map(-hw, -hh), map(hw, -hh), map(-hw, hh), map(hw, hh)};
    DrawImageQuad(*this, image, corners, WholeImage(image), false);
}

// Uses mColor whether or not images are colorized.
void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    SetupDraw(nullptr, mDrawMode, false);
    BeginPrimitive(2, GL_LINES);
    const unsigned colour = PremultiplyColor(mColor);
    AddVertex(static_cast<float>(x1) + mTransX, static_cast<float>(y1) + mTransY, colour, 0, 0);
    AddVertex(static_cast<float>(x2) + mTransX, static_cast<float>(y2) + mTransY, colour, 0, 0);
}

// The edges run along x + w and y + h, so w = 10 at x = 5 spans 5 to 15. DrawLine takes the lock
// for each edge, so drawing from another thread can fall between two edges.
void Graphics::DrawRect(int x, int y, int w, int h)
{
    DrawLine(x, y, x + w, y);
    DrawLine(x + w, y, x + w, y + h);
    DrawLine(x + w, y + h, x, y + h);
    DrawLine(x, y + h, x, y);
}

} // namespace Veze
