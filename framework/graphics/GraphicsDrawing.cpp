// Shape and image drawing of the drawing context: rectangles, outlines, lines and polygons become
// batch vertices here; images are positioned, clipped on the CPU where they are drawn unscaled,
// and handed to the blits of Image.
#include "framework/graphics/Graphics.h"

#include "framework/graphics/DrawLock.h"
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PointClipper.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/graphics/VertexList.h"

#include <cmath>

namespace Veze
{

namespace
{

// Maps (x, y) by the top of the transform stack when it holds a matrix.
void MapByTransformStack(float* x, float* y)
{
    const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    if (stack.empty())
        return;
    const VezeVector3 p = stack.back() * VezeVector3(*x, *y, 1);
    *x = p.x;
    *y = p.y;
}

bool IsEmpty(const TRect<int>& r)
{
    return r.mWidth <= 0 || r.mHeight <= 0;
}

} // namespace

void Graphics::FillRect(int x, int y, int w, int h)
{
    if (mColor.mAlpha == 0 || w <= 0 || h <= 0)
        return;
    const TRect<int> r =
        TRect<int>(int(float(x) + mTransX), int(float(y) + mTransY), w, h).Intersection(mClipRect);
    // Clipped before the transform stack maps the corners.
    float xs[2] = {float(r.mX), float(r.mX + r.mWidth)};
    float ys[2] = {float(r.mY), float(r.mY + r.mHeight)};
    DrawLock lock(*this);
    // An opaque colour replaces the pixels under it as blending would.
    SetupDraw(nullptr, mDrawMode, !mFastStretch, false, mDrawMode == 0 && mColor.mAlpha >= 255);
    BeginPrimitive(6, GL_TRIANGLES);
    const unsigned colour = PremultiplyColor(mColor);
    static constexpr int kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& corner : kCorners)
    {
        float px = xs[corner[0]];
        float py = ys[corner[1]];
        MapByTransformStack(&px, &py);
        AddVertex(px, py, colour, 0, 0);
    }
}

void Graphics::DrawRect(int x, int y, int w, int h)
{
    if (mColor.mAlpha == 0)
        return;
    FillRect(x, y, w + 1, 1);
    FillRect(x, y + h, w + 1, 1);
    FillRect(x, y + 1, 1, h - 1);
    FillRect(x + w, y + 1, 1, h - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // The ends follow the transform stack as the fills' corners do: the board's shapes outline
    // their fills with lines, and under the board's zoom an outline that stayed in place would
    // stand apart from the shape it belongs to.
    float xs[2] = {float(x1) + mTransX, float(x2) + mTransX};
    float ys[2] = {float(y1) + mTransY, float(y2) + mTransY};
    for (int i = 0; i < 2; ++i)
        MapByTransformStack(&xs[i], &ys[i]);
    DrawLock lock(*this);
    SetupDraw(nullptr, mDrawMode, !mFastStretch);
    const unsigned colour = PremultiplyColor(mColor);
    BeginPrimitive(2, GL_LINES);
    AddVertex(xs[0], ys[0], colour, 0, 0);
    AddVertex(xs[1], ys[1], colour, 0, 0);
}

void Graphics::PolyFill(const TPoint<int>* points, int count)
{
    // The packed colour of the clipper reads alpha 0 as opaque, so a transparent colour would
    // fill solid; like the rectangles it draws nothing.
    if (count < 3 || mColor.mAlpha == 0)
        return;
    VertexList polygon;
    const unsigned colour = unsigned(mColor.ToInt());
    for (int i = 0; i < count; ++i)
    {
        float x = float(points[i].mX) + mTransX;
        float y = float(points[i].mY) + mTransY;
        MapByTransformStack(&x, &y);
        polygon.push_back({x, y, colour, 0, 0});
    }
    DrawLock lock(*this);
    SetupDraw(nullptr, mDrawMode, !mFastStretch);
    DrawPolyClipped(&mClipRect, polygon);
}

namespace
{

bool IsUnscaled(const Graphics& g)
{
    return g.mScaleX == 1 && g.mScaleY == 1;
}

// A rectangle at (X, Y) with the source's size, put through the context's scale about its centre.
TRect<int> Scaled(const Graphics& g, int x, int y, int w, int h)
{
    // The products are float, the floor, ceiling and sums double.
    const float px = (float(x) - g.mScaleOrigX) * g.mScaleX;
    const float py = (float(y) - g.mScaleOrigY) * g.mScaleY;
    const float pw = float(w) * g.mScaleX;
    const float ph = float(h) * g.mScaleY;
    return TRect<int>(int(double(g.mScaleOrigX) + std::floor(double(px))),
                      int(double(g.mScaleOrigY) + std::floor(double(py))), int(std::ceil(double(pw))),
                      int(std::ceil(double(ph))));
}

} // namespace

void Graphics::DrawImage(Image* img, int x, int y)
{
    if (!IsUnscaled(*this))
    {
        DrawImage(img, x, y, TRect<int>(0, 0, img->mWidth, img->mHeight));
        return;
    }
    const int px = int(float(x) + mTransX);
    const int py = int(float(y) + mTransY);
    const TRect<int> r = TRect<int>(px, py, img->mWidth, img->mHeight).Intersection(mClipRect);
    if (IsEmpty(r))
        return;
    DrawLock lock(*this);
    img->Blt(r.mX, r.mY, TRect<int>(r.mX - px, r.mY - py, r.mWidth, r.mHeight), ImageTint(*this), mDrawMode);
}

void Graphics::DrawImage(Image* img, int x, int y, const TRect<int>& src)
{
    const int px = int(float(x) + mTransX);
    const int py = int(float(y) + mTransY);
    if (!IsUnscaled(*this))
    {
        const TRect<int> dest = Scaled(*this, px, py, src.mWidth, src.mHeight);
        DrawLock lock(*this);
        img->StretchBlt(dest, src, mClipRect, ImageTint(*this), mDrawMode, mFastStretch, false);
        return;
    }
    const TRect<int> r = TRect<int>(px, py, src.mWidth, src.mHeight).Intersection(mClipRect);
    if (IsEmpty(r))
        return;
    DrawLock lock(*this);
    img->Blt(r.mX, r.mY, TRect<int>(src.mX + r.mX - px, src.mY + r.mY - py, r.mWidth, r.mHeight),
             ImageTint(*this), mDrawMode);
}

void Graphics::DrawImage(Image* img, const TRect<int>& dest, const TRect<int>& src)
{
    TRect<int> d(int(float(dest.mX) + mTransX), int(float(dest.mY) + mTransY), dest.mWidth, dest.mHeight);
    if (!IsUnscaled(*this))
        d = Scaled(*this, d.mX, d.mY, d.mWidth, d.mHeight);
    DrawLock lock(*this);
    img->StretchBlt(d, src, mClipRect, ImageTint(*this), mDrawMode, mFastStretch, false);
}

void Graphics::DrawImage(Image* img, int x, int y, int w, int h)
{
    const TRect<int> dest(int(float(x) + mTransX), int(float(y) + mTransY), w, h);
    DrawLock lock(*this);
    img->StretchBlt(dest, TRect<int>(0, 0, img->mWidth, img->mHeight), mClipRect, ImageTint(*this), mDrawMode,
                    mFastStretch, false);
}

namespace
{

// The part of (px, py, w, h) inside the clip, in double precision.
TRect<double> VisibleF(const Graphics& g, float px, float py, int w, int h)
{
    const TRect<int>& c = g.mClipRect;
    return TRect<double>(px, py, w, h).Intersection(TRect<double>(c.mX, c.mY, c.mWidth, c.mHeight));
}

} // namespace

void Graphics::DrawImageF(Image* img, float x, float y)
{
    const float px = x + mTransX;
    const float py = y + mTransY;
    const TRect<double> r = VisibleF(*this, px, py, img->mWidth, img->mHeight);
    // The whole-image form rounds the visible size to nearest.
    const TRect<int> src(int(r.mX - px), int(r.mY - py), int(r.mWidth + 0.5), int(r.mHeight + 0.5));
    if (IsEmpty(src))
        return;
    DrawLock lock(*this);
    img->BltF(float(r.mX), float(r.mY), src, ImageTint(*this), mDrawMode);
}

void Graphics::DrawImageF(Image* img, float x, float y, const TRect<int>& src)
{
    const float px = x + mTransX;
    const float py = y + mTransY;
    const TRect<double> r = VisibleF(*this, px, py, src.mWidth, src.mHeight);
    // The part form truncates the visible size.
    const TRect<int> visible(int(src.mX + r.mX - px), int(src.mY + r.mY - py), int(r.mWidth), int(r.mHeight));
    if (IsEmpty(visible))
        return;
    DrawLock lock(*this);
    img->BltF(float(r.mX), float(r.mY), visible, ImageTint(*this), mDrawMode);
}

void Graphics::DrawImageMirror(Image* img, int x, int y, bool mirror)
{
    DrawImageMirror(img, x, y, TRect<int>(0, 0, img->mWidth, img->mHeight), mirror);
}

void Graphics::DrawImageMirror(Image* img, int x, int y, const TRect<int>& src, bool mirror)
{
    if (src.mX + src.mWidth > img->mWidth || src.mY + src.mHeight > img->mHeight)
        return;
    if (!mirror)
    {
        DrawImage(img, x, y, src);
        return;
    }
    const int px = int(float(x) + mTransX);
    const int py = int(float(y) + mTransY);
    const TRect<int> r = TRect<int>(px, py, src.mWidth, src.mHeight).Intersection(mClipRect);
    if (IsEmpty(r))
        return;
    // The screen side that is cut away shows the other side of the source.
    const TRect<int> visible(src.mX + (src.mWidth - r.mWidth) - (r.mX - px), src.mY + r.mY - py, r.mWidth,
                             r.mHeight);
    DrawLock lock(*this);
    img->BltMirror(r.mX, r.mY, visible, ImageTint(*this), mDrawMode);
}

void Graphics::DrawImageMirror(Image* img, const TRect<int>& dest, const TRect<int>& src, bool mirror)
{
    if (!mirror)
    {
        DrawImage(img, dest, src);
        return;
    }
    const TRect<int> d(int(float(dest.mX) + mTransX), int(float(dest.mY) + mTransY), dest.mWidth,
                       dest.mHeight);
    DrawLock lock(*this);
    img->StretchBlt(d, src, mClipRect, ImageTint(*this), mDrawMode, mFastStretch, true);
}

namespace
{

bool CelExists(const Image* img, int column, int row)
{
    return row >= 0 && row < img->mNumRows && column >= 0 && column < img->mNumCols;
}

TRect<int> CelRect(const Image* img, int column, int row)
{
    const int cw = img->mWidth / img->mNumCols;
    const int ch = img->mHeight / img->mNumRows;
    return TRect<int>(cw * column, ch * row, cw, ch);
}

} // namespace

void Graphics::DrawImageCel(Image* img, int x, int y, int cel)
{
    DrawImageCel(img, x, y, cel % img->mNumCols, cel / img->mNumCols);
}

void Graphics::DrawImageCel(Image* img, int x, int y, int column, int row)
{
    if (CelExists(img, column, row))
        DrawImage(img, x, y, CelRect(img, column, row));
}

void Graphics::DrawImageCel(Image* img, const TRect<int>& dest, int cel)
{
    DrawImageCel(img, dest, cel % img->mNumCols, cel / img->mNumCols);
}

void Graphics::DrawImageCel(Image* img, const TRect<int>& dest, int column, int row)
{
    if (!CelExists(img, column, row))
        return;
    const TRect<int> cel = CelRect(img, column, row);
    if (dest.mWidth == cel.mWidth && dest.mHeight == cel.mHeight)
        DrawImage(img, dest.mX, dest.mY, cel);
    else
        DrawImage(img, dest, cel);
}

void Graphics::DrawImageBox(const TRect<int>& dest, Image* img)
{
    DrawImageBox(dest, TRect<int>(0, 0, img->mWidth, img->mHeight), img);
}

void Graphics::DrawImageBox(const TRect<int>& dest, const TRect<int>& src, Image* img)
{
    const int cw = src.mWidth / 3;
    const int ch = src.mHeight / 3;
    const int mw = src.mWidth - 2 * cw;
    const int mh = src.mHeight - 2 * ch;
    if (mw == 0 || mh == 0)
        return;
    const int right = dest.mX + dest.mWidth - cw;
    const int bottom = dest.mY + dest.mHeight - ch;
    const int srcRight = src.mX + cw + mw;
    const int srcBottom = src.mY + ch + mh;
    DrawImage(img, dest.mX, dest.mY, TRect<int>(src.mX, src.mY, cw, ch));
    DrawImage(img, right, dest.mY, TRect<int>(srcRight, src.mY, cw, ch));
    DrawImage(img, dest.mX, bottom, TRect<int>(src.mX, srcBottom, cw, ch));
    DrawImage(img, right, bottom, TRect<int>(srcRight, srcBottom, cw, ch));

    // Edges and centre are tiled at their own size and cut by a narrowed clip in a copy.
    const int columns = (dest.mWidth - 2 * cw + mw - 1) / mw;
    const int rows = (dest.mHeight - 2 * ch + mh - 1) / mh;
    Graphics horizontal(*this);
    horizontal.ClipRect(dest.mX + cw, dest.mY, dest.mWidth - 2 * cw, dest.mHeight);
    for (int i = 0; i < columns; ++i)
    {
        const int x = dest.mX + cw + i * mw;
        horizontal.DrawImage(img, x, dest.mY, TRect<int>(src.mX + cw, src.mY, mw, ch));
        horizontal.DrawImage(img, x, bottom, TRect<int>(src.mX + cw, srcBottom, mw, ch));
    }
    Graphics vertical(*this);
    vertical.ClipRect(dest.mX, dest.mY + ch, dest.mWidth, dest.mHeight - 2 * ch);
    for (int j = 0; j < rows; ++j)
    {
        const int y = dest.mY + ch + j * mh;
        vertical.DrawImage(img, dest.mX, y, TRect<int>(src.mX, src.mY + ch, cw, mh));
        vertical.DrawImage(img, right, y, TRect<int>(srcRight, src.mY + ch, cw, mh));
    }
    // A middle that is all transparent leaves the pixels under it as they are.
    if (img->IsAreaClear(TRect<int>(src.mX + cw, src.mY + ch, mw, mh)))
        return;
    Graphics centre(*this);
    centre.ClipRect(dest.mX + cw, dest.mY + ch, dest.mWidth - 2 * cw, dest.mHeight - 2 * ch);
    for (int i = 0; i < columns; ++i)
    {
        for (int j = 0; j < rows; ++j)
            centre.DrawImage(img, dest.mX + cw + i * mw, dest.mY + ch + j * mh,
                             TRect<int>(src.mX + cw, src.mY + ch, mw, mh));
    }
}

} // namespace Veze
