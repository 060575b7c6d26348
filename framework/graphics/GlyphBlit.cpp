// Glyph drawing for the fonts: one textured quad into the vertex batch. It places the glyph by
// the context's translation and clip (text is not scaled or transformed), which is all text
// drawing needs.
#include "framework/graphics/GlyphBlit.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/graphics/VertexBatch.h"

namespace Veze
{

void DrawGlyph(Graphics* g, Image* image, int x, int y, const TRect<int>& src)
{
    if (src.mWidth <= 0 || src.mHeight <= 0)
        return;
    const TRect<int> dest(int(float(x) + g->mTransX), int(float(y) + g->mTransY), src.mWidth, src.mHeight);
    const TRect<int> visible = dest.Intersection(g->mClipRect);
    if (visible.mWidth <= 0 || visible.mHeight <= 0)
        return;
    const int srcX = src.mX + visible.mX - dest.mX;
    const int srcY = src.mY + visible.mY - dest.mY;
    float u1, v1, u2, v2;
    image->GetTexCoord(srcX, srcY, &u1, &v1);
    image->GetTexCoord(srcX + visible.mWidth, srcY + visible.mHeight, &u2, &v2);
    const unsigned colour = PremultiplyColor(g->mColorizeImages ? g->mColor : Color::White);
    const float left = float(visible.mX);
    const float top = float(visible.mY);
    const float right = float(visible.mX + visible.mWidth);
    const float bottom = float(visible.mY + visible.mHeight);

    AutoCrit lock(GraphicsCritSect);
    g->SetupDestContext();
    SetupDraw(image, g->mDrawMode, g->mLinearBlend);
    BeginPrimitive(6, GL_TRIANGLES);
    AddVertex(left, top, colour, u1, v1);
    AddVertex(right, top, colour, u2, v1);
    AddVertex(left, bottom, colour, u1, v2);
    AddVertex(right, top, colour, u2, v1);
    AddVertex(left, bottom, colour, u1, v2);
    AddVertex(right, bottom, colour, u2, v2);
}

} // namespace Veze
