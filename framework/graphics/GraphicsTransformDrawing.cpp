// Rotated, matrix and transform drawing of images, and textured triangles, for the drawing
// context. Clipping is left to the blits, which receive the context's clip rectangle.
#include "framework/graphics/Graphics.h"

#include "framework/graphics/DrawLock.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"

#include <algorithm>

namespace Veze
{

namespace
{

// 2698 triangles are 8094 vertices, the most one batch can take.
constexpr int kMaxTrianglesPerBlit = 2698;

TRect<int> SourceOrWhole(const Image* img, const TRect<int>* src)
{
    return src != nullptr ? *src : TRect<int>(0, 0, img->mWidth, img->mHeight);
}

} // namespace

void Graphics::DrawImageRotated(Image* img, int x, int y, double angle, const TRect<int>* src)
{
    DrawImageRotatedF(img, float(x), float(y), angle, src);
}

void Graphics::DrawImageRotatedF(Image* img, float x, float y, double angle, const TRect<int>* src)
{
    const TRect<int> s = SourceOrWhole(img, src);
    // Integer halves put the default pivot on a whole pixel: 2 for a source 5 pixels wide. src
    // goes on unresolved, since the overload with a pivot handles null itself.
    DrawImageRotatedF(img, x, y, angle, float(s.mWidth / 2), float(s.mHeight / 2), src);
}

void Graphics::DrawImageRotated(Image* img, int x, int y, double angle, int cx, int cy, const TRect<int>* src)
{
    DrawImageRotatedF(img, float(x), float(y), angle, float(cx), float(cy), src);
}

void Graphics::DrawImageRotatedF(Image* img, float x, float y, double angle, float cx, float cy,
                                 const TRect<int>* src)
{
    // The lock lives to the end of the method and so covers the blit. The position is translated
    // here, whereas mClipRect and the pivot go on as they are.
    DrawLock lock(*this);
    img->BltRotated(x + mTransX, y + mTransY, SourceOrWhole(img, src), mClipRect, ImageTint(*this), mDrawMode,
                    angle, cx, cy, mFastStretch);
}

void Graphics::DrawImageMatrix(Image* img, const VezeMatrix3& m, float x, float y)
{
    DrawImageMatrix(img, m, TRect<int>(0, 0, img->mWidth, img->mHeight), x, y);
}

void Graphics::DrawImageMatrix(Image* img, const VezeMatrix3& m, const TRect<int>& src, float x, float y)
{
    DrawLock lock(*this);
    img->BltMatrix(x + mTransX, y + mTransY, m, mClipRect, ImageTint(*this), mDrawMode, src, mLinearBlend);
}

void Graphics::DrawImageTransform(Image* img, const Transform& t, float x, float y)
{
    // Passing false allows blits at whole pixels; DrawImageTransformF passes true, which takes the
    // matrix path and keeps the fractions of x and y.
    DrawImageTransformHelper(img, t, TRect<int>(0, 0, img->mWidth, img->mHeight), x, y, false);
}

void Graphics::DrawImageTransformF(Image* img, const Transform& t, float x, float y)
{
    DrawImageTransformHelper(img, t, TRect<int>(0, 0, img->mWidth, img->mHeight), x, y, true);
}

void Graphics::DrawImageTransform(Image* img, const Transform& t, const TRect<int>& src, float x, float y)
{
    DrawImageTransformHelper(img, t, src, x, y, false);
}

void Graphics::DrawImageTransformF(Image* img, const Transform& t, const TRect<int>& src, float x, float y)
{
    DrawImageTransformHelper(img, t, src, x, y, true);
}

// Picks the path from the transform's flags, in the order complex, rotated, scaled, moved. The
// rotated path reads no scale factors, so a transform with both has to carry mComplex for its
// scale to count.
void Graphics::DrawImageTransformHelper(Image* img, const Transform& t, const TRect<int>& src, float x,
                                        float y, bool useFloat)
{
    if (useFloat || t.mComplex)
    {
        DrawImageMatrix(img, t.GetMatrix(), src, x, y);
        return;
    }
    // Every path puts the middle of src at (x, y) before the transform's own translation. The
    // truncations are toward zero, so + 0.5 rounds to nearest only for positive sums.
    const float hw = float(src.mWidth) / 2;
    const float hh = float(src.mHeight) / 2;
    if (t.mHaveRot)
    {
        // The translation made before the turn shifts the pivot. With a source 32 wide, mTransX1 =
        // 4, mTransX2 = 10 and x = 100, cx is 12 and the left edge int(98.5) = 98, so the pivot
        // lands at 110, which is x + mTransX2.
        const float cx = hw - t.mTransX1;
        const float cy = hh - t.mTransY1;
        DrawImageRotated(img, int(x + t.mTransX2 - cx + 0.5), int(y + t.mTransY2 - cy + 0.5), double(t.mRot),
                         int(cx), int(cy), &src);
    }
    else if (t.mHaveScale)
    {
        // A plain left-right flip keeps the size, so it needs a position but no destination
        // rectangle.
        if (t.mScaleX == -1 && t.mScaleY == 1)
        {
            DrawImageMirror(img, int(x + t.mTransX1 + t.mTransX2 - hw + 0.5),
                            int(y + t.mTransY1 + t.mTransY2 - hh + 0.5), src, true);
            return;
        }
        // A negative horizontal factor gives a negative width, which the stretching blit draws
        // mirrored about the same centre (also when the vertical factor is not 1).
        const float sw = hw * t.mScaleX;
        const float sh = hh * t.mScaleY;
        // For a source 32 wide, a scale of -2, x = 100 and no translation, sw is -32: the
        // rectangle starts at 132 with width -64 and reaches back to 68.
        const TRect<int> dest(int(x + t.mTransX2 - sw), int(y + t.mTransY2 - sh), int(sw * 2), int(sh * 2));
        DrawImageMirror(img, dest, src, false);
    }
    else
    {
        // With no turn or scale between them the two translations add up. A source 33 wide at x =
        // 100 starts at int(100 - 16.5 + 0.5) = 84.
        DrawImage(img, int(x + t.mTransX1 + t.mTransX2 - hw + 0.5),
                  int(y + t.mTransY1 + t.mTransY2 - hh + 0.5), src);
    }
}

// tx and ty are used as given, without adding the context's translation. One lock spans all
// batches. A count of 6000 goes out as 2698, 2698 and 604, and a count of zero or less draws
// nothing.
void Graphics::DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& tint, int drawMode,
                                Image* img, float tx, float ty, bool blend)
{
    DrawLock lock(*this);
    while (count > 0)
    {
        const int n = std::min(count, kMaxTrianglesPerBlit);
        img->BltTrianglesTex(triangles, n, mClipRect, tint, drawMode, tx, ty, blend);
        // The pointer is to arrays of three vertices, so this steps over n whole triangles.
        triangles += n;
        count -= n;
    }
}

void Graphics::DrawTrianglesTex(Image* img, const TriVertex (*triangles)[3], int count)
{
    DrawTrianglesTex(triangles, count, ImageTint(*this), mDrawMode, img, mTransX, mTransY, mLinearBlend);
}

// Tint, draw mode and blend come from the caller, but the translation comes from the context.
void Graphics::DrawTriangleTex(const TriVertex& a, const TriVertex& b, const TriVertex& c, const Color& tint,
                               int drawMode, Image* img, bool blend)
{
    const TriVertex triangle[1][3] = {{a, b, c}};
    DrawTrianglesTex(triangle, 1, tint, drawMode, img, mTransX, mTransY, blend);
}

void Graphics::DrawTriangleTex(Image* img, const TriVertex& a, const TriVertex& b, const TriVertex& c)
{
    DrawTriangleTex(a, b, c, ImageTint(*this), mDrawMode, img, mLinearBlend);
}

} // namespace Veze
