// Polygon drawing: its image (once, tiled, growing or shrinking, with the grey flash), or a
// filled and outlined shape when it has none, its shadow and light layers, the standard
// rectangle queries and the "poly_" named properties.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/board/Poly.h"
#include "game/kit/GameUtil.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Draws a polygon and answers the queries that depend on its shape. Draw picks one route per call:
// no image leads to DrawPoly, a tiled image on an unrotated rectangle fills that rectangle, and
// anything else is a single image at the centre. Positions are kept in board units and pass
// through BoardToScreen only when pixels are needed. Shape coordinates come from mLines, so
// EnsureLines must run before they are read, because moving or turning leaves the lines out of
// date. The property hook sends changes of size, facing, angle and scale through the polygon's own
// setters.
constexpr int kMaxFillPoints = 100;

} // namespace

void Poly::Draw(Graphics* g)
{
    if (mImage == nullptr)
    {
        DrawPoly(g, static_cast<int>(mSolidColor), static_cast<int>(mOutlineColor));
        return;
    }
    TRect<int> rect;
    // A tiled image on a turned or non-rectangular polygon fails this test and is drawn once at
    // the centre instead.
    if (mImageTile && GetStandardRect(rect))
    {
        const int w = mImage->GetWidth();
        const int h = mImage->GetHeight();
        // An image without width or height would leave the loop steps below at zero, and they
        // would never end.
        if (w < 1 || h < 1)
            return;
        // The last column and row are cut to fit: with a 100 pixel image and a 250 pixel wide
        // rectangle, tiles start at 0, 100 and 200, and the last one uses only 50 pixels of the
        // image.
        for (int x = 0; x < rect.mWidth; x += w)
            for (int y = 0; y < rect.mHeight; y += h)
                g->DrawImage(mImage, rect.mX + x, rect.mY + y,
                             TRect<int>(0, 0, std::min(w, rect.mWidth - x), std::min(h, rect.mHeight - y)));
        return;
    }
    const bool smooth = !mBackground;
    if (mGrowCount == 0 || mGrowType == 0)
    {
        DrawImage(g, mCenterX, mCenterY, mDrawRotation, smooth, mImageMirror);
        // The flash blinks in steps of 20 counts: 1 to 19 draws the second pass, 20 to 39 skips
        // it, 40 to 59 draws it again.
        if (mFlashCount > 0 && (mFlashCount / 20) % 2 == 0)
        {
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Color(0x808080));
            DrawImage(g, mCenterX, mCenterY, mDrawRotation, smooth, mImageMirror);
            // Colouring and draw mode are put back so that whatever is drawn next is not affected.
            g->SetColorizeImages(false);
            g->SetDrawMode(0);
        }
        return;
    }
    // The last argument is the fraction of the growth, so a mGrowCount of 5 passes 0.25.
    DrawImage(g, mCenterX, mCenterY, mDrawRotation, smooth, mGrowType,
              static_cast<float>(mGrowCount) / 20.0f);
}

void Poly::DrawPoly(Graphics* g, int fillColor, int outlineColor)
{
    EnsureLines();
    if (fillColor != 0)
    {
        g->SetColor(Color(fillColor));
        TRect<int> rect;
        if (GetStandardRect(rect))
        {
            g->FillRect(rect);
        }
        else if (mLines.size() >= 2)
        {
            // One buffer for every polygon: fills run on the main thread only.
            static TPoint<int> points[kMaxFillPoints];
            // Points past the buffer's end are dropped, so an outline of 120 lines is filled from
            // its first 100 start points.
            const int count = std::min(static_cast<int>(mLines.size()), kMaxFillPoints);
            for (int i = 0; i < count; ++i)
                points[i] = TPoint<int>(static_cast<int>(BoardToScreen(mLines[i]->mX1)),
                                        static_cast<int>(BoardToScreen(mLines[i]->mY1)));
            g->PolyFill(points, count);
        }
    }
    if (outlineColor != 0)
    {
        g->SetColor(Color(outlineColor));
        for (const SmartPtr<Line>& line : mLines)
            g->DrawLine(
                static_cast<int>(BoardToScreen(line->mX1)), static_cast<int>(BoardToScreen(line->mY1)),
                static_cast<int>(BoardToScreen(line->mX2)), static_cast<int>(BoardToScreen(line->mY2)));
    }
}

void Poly::DrawShadow(Graphics* g)
{
    // A polygon without an image casts no shadow here, even when it has a fill colour.
    if (!mDrawShadow || mZidInfo == nullptr || mImage == nullptr)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 255));
    DrawImage(g, mCenterX - 3, mCenterY + 3, mDrawRotation, true, mImageMirror);
    g->SetColorizeImages(false);
}

void Poly::DrawLight(Graphics* g)
{
    PhysObj::DrawLight(g);
}

bool Poly::GetStandardRect(TRect<int>& rect)
{
    if (!mIsRect || mLines.size() != 4 || mRotation != 0)
        return false;
    EnsureLines();
    const Line& a = *mLines[0].get();
    const Line& b = *mLines[2].get();
    rect = TRect<int>(static_cast<int>(BoardToScreen(a.mX1)), static_cast<int>(BoardToScreen(a.mY1)),
                      static_cast<int>(BoardToScreen(b.mX1 - a.mX1)),
                      static_cast<int>(BoardToScreen(b.mY1 - a.mY1)));
    return true;
}

bool Poly::GetStandardRectF(TRect<double>& rect)
{
    if (!mIsRect || mLines.size() != 4 || mRotation != 0)
        return false;
    EnsureLines();
    const Line& a = *mLines[0].get();
    const Line& b = *mLines[2].get();
    rect = TRect<double>(a.mX1, a.mY1, b.mX1 - a.mX1, b.mY1 - a.mY1);
    return true;
}

bool Poly::EditGetSetValHook(const std::string& key, bool set)
{
    // Noted before the base class runs, since handling a "mover_" key may create the mover. Only a
    // newly created one takes over the polygon's angle; an existing mover keeps its own.
    const bool hadMover = mMover != nullptr;
    if (PhysObj::EditGetSetValHook(key, set))
    {
        if (EditKeyPrefix(key, "mover_") && !hadMover && mMover != nullptr)
            mMover->mRotation = mRotation;
        return true;
    }
    if (key == "poly_convex")
        return EditValSyncBool(mConvex);
    if (key == "poly_imagetile")
        return EditValSyncBool(mImageTile);
    if (key == "poly_imagemirror")
        return EditValSyncBool(mImageMirror);
    if (key == "poly_growtype")
        return EditValSyncNum(mGrowType);
    if (key == "poly_width" || key == "poly_height")
    {
        // Five points are the four corners with the first repeated at the end, which makes points
        // 0 and 2 opposite corners.
        if (!mIsRect || mPoints.size() != 5)
            return false;
        // Without a value to exchange, the call only reports that the key is known.
        if (mEditVal == nullptr)
            return true;
        const bool isWidth = key == "poly_width";
        // Sizes count both end units, so corners 29 apart read as a width of 30.
        float w = std::fabs(mPoints[2].x - mPoints[0].x) + 1;
        float h = std::fabs(mPoints[2].y - mPoints[0].y) + 1;
        if (!set)
            return SetEditValNum(isWidth ? w : h);
        const float value = static_cast<float>(ClampRange(EditValToInt(mEditVal->ToNum()), 1, 100000));
        (isWidth ? w : h) = value;
        // Half of the size less one is taken off each side to keep the centre in place: centre 100
        // and width 30 give a left edge of 85.5 and a right edge of 114.5.
        InitFromRect(mCenterX - (w - 1) / 2, mCenterY - (h - 1) / 2, w, h);
        return true;
    }
    if (key == "poly_normaldir")
    {
        if (mEditVal == nullptr)
            return true;
        if (!set)
            return SetEditValNum(mNormalDir);
        SetNormalDir(ClampRange(EditValToInt(mEditVal->ToNum()), -1, 1));
        return true;
    }
    if (key == "poly_rotation")
    {
        if (mEditVal == nullptr)
            return true;
        // Degrees outside, radians inside: a property value of 90 is stored as about 1.571.
        if (!set)
            return SetEditValNum(RadToDeg(mRotation));
        SetRotation(DegToRad(static_cast<float>(mEditVal->ToNum())));
        return true;
    }
    if (key == "poly_scale")
    {
        if (mEditVal == nullptr)
            return true;
        if (!set)
            return SetEditValNum(mScale);
        SetScale(static_cast<float>(mEditVal->ToNum()));
        return true;
    }
    return false;
}

} // namespace Veze
