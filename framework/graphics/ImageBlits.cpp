// The blit family of Image: source rectangles of the texture become textured triangles in the
// vertex batch, directly on the fast path, through a matrix when a transform applies, and through
// the polygon clipper when a transformed quad leaves the clip rectangle.
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/Graphics.h"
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

// The smallest picture (in pixels) that a one-to-one draw samples nearest and draws opaque.
constexpr int kExactBlitMinPixels = 128 * 128;

// Everything the batch's 16-bit positions (eighths of a unit) can hold.
const TRect<int> kLargestClip(-4095, -4095, 8189, 8189);

// The polygon of the clipped path, reused so a blit allocates nothing.
VertexList& ClipPolygon()
{
    static VertexList polygon;
    return polygon;
}

// The left and top edges count as inside, the right and bottom ones do not: with a clip of (0, 0,
// 100, 50) a corner at x = 0 passes and one at x = 100 fails. A coordinate that is not a number
// fails every comparison.
bool Inside(const TRect<int>& clip, const VezeVector3& p)
{
    return float(clip.mX) <= p.x && p.x < float(clip.mX + clip.mWidth) && float(clip.mY) <= p.y &&
           p.y < float(clip.mY + clip.mHeight);
}

VezeMatrix3 Translation(float x, float y)
{
    VezeTransform2D t;
    t.Translate(x, y);
    return t;
}

} // namespace

// Draws the rectangle as it lies, without looking at the transform stack or at a clip; BltF and
// BltMirror come here only when the stack is empty.
void Image::FastBlt(float x, float y, const TRect<int>& src, const Color& color, int drawMode, bool mirror)
{
    const unsigned colour = PremultiplyColor(color);
    // Whole pixels under a world turned by quarter turns: each texel lands on one pixel centre. Only
    // large pictures take the cheaper way: switching the sampling ends the batch, which small
    // pictures drawn among others would pay for more than they gain.
    const bool exact = src.mWidth * src.mHeight >= kExactBlitMinPixels && x == std::floor(x) &&
                       y == std::floor(y) && std::fmod(WorldRotation, 90.0f) == 0.0f;
    // Going without blending needs a full tint alpha as well as opaque pixels, for a faded tint
    // must still mix with what lies beneath. The size limit inside exact is tested first, so small
    // pictures skip the search through the alpha blocks: 128 x 128 reaches the limit of 16384, 127
    // x 129 misses it by one.
    const bool opaque = exact && drawMode == 0 && (colour >> 24) == 0xFF && IsAreaOpaque(src);
    SetupDraw(this, drawMode, mLinearFilter, exact, opaque);
    BeginPrimitive(6, GL_TRIANGLES);
    const float x2 = x + float(src.mWidth);
    const float y2 = y + float(src.mHeight);
    float u1 = 0;
    float v1 = 0;
    float u2 = 0;
    float v2 = 0;
    GetTexCoord(src.mX, src.mY, &u1, &v1);
    // The second corner is one past the last pixel, so u2 and v2 mark the far edge: a source at 10
    // of width 5 spans 10 to 15.
    GetTexCoord(src.mX + src.mWidth, src.mY + src.mHeight, &u2, &v2);
    // Only the texture coordinates change sides; the positions stay, so the picture is reversed in
    // its own place.
    if (mirror)
        std::swap(u1, u2);
    // Two triangles share the diagonal from top right to bottom left. They wind in opposite
    // directions, so both show only while face culling is off.
    AddVertex(x, y, colour, u1, v1);
    AddVertex(x2, y, colour, u2, v1);
    AddVertex(x, y2, colour, u1, v2);
    AddVertex(x2, y, colour, u2, v1);
    AddVertex(x, y2, colour, u1, v2);
    AddVertex(x2, y2, colour, u2, v2);
}

void Image::Blt(int x, int y, const TRect<int>& src, const Color& color, int drawMode)
{
    BltF(float(x), float(y), src, color, drawMode);
}

void Image::BltF(float x, float y, const TRect<int>& src, const Color& color, int drawMode)
{
    if (color.mAlpha == 0)
        return;
    if (Graphics::GetTransformStack().empty())
    {
        FastBlt(x, y, src, color, drawMode, false);
        return;
    }
    // The position goes into the matrix and the offset passed on is 0, so BltTransformed can put
    // the top of the stack straight before m.
    VezeTransform2D m;
    m.Translate(x, y);
    BltTransformed(nullptr, color, drawMode, src, m, true, 0, 0, false);
}

void Image::BltMirror(int x, int y, const TRect<int>& src, const Color& color, int drawMode)
{
    if (color.mAlpha == 0)
        return;
    if (Graphics::GetTransformStack().empty())
    {
        FastBlt(float(x), float(y), src, color, drawMode, true);
        return;
    }
    VezeTransform2D m;
    // The steps apply in the order written. With a source 10 wide and x = 50, the left edge goes
    // 0, -10, 10, 60 and the right edge 10, 0, 0, 50: the same span, reversed.
    m.Translate(float(-src.mWidth), 0);
    m.Scale(-1, 1);
    m.Translate(float(x), float(y));
    BltTransformed(nullptr, color, drawMode, src, m, true, 0, 0, false);
}

void Image::StretchBlt(const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip,
                       const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    // An empty source has no scale factor.
    if (color.mAlpha == 0 || src.mWidth == 0 || src.mHeight == 0)
        return;
    // A negative destination width makes sx negative: a source 20 wide drawn to width -40 at x =
    // 100 gets sx = -2 and covers 60 to 100, mirrored. Together with the mirror flag the two
    // reversals cancel.
    const float sx = float(dest.mWidth) / float(src.mWidth);
    const float sy = float(dest.mHeight) / float(src.mHeight);
    VezeTransform2D m;
    if (mirror)
    {
        // The shift is in source pixels, so it has to come before the scale. From 20 to 40 wide,
        // the left edge goes 0, -20, 40 and the right edge 20, 0, 0, which keeps the result
        // between 0 and the destination width.
        m.Translate(float(-src.mWidth), 0);
        m.Scale(-sx, sy);
    }
    else
        m.Scale(sx, sy);
    m.Translate(float(dest.mX), float(dest.mY));
    BltTransformed(&clip, color, drawMode, src, m, !fastStretch, 0, 0, false);
}

void Image::BltRotated(float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                       int drawMode, double rot, float cx, float cy, bool)
{
    if (color.mAlpha == 0)
        return;
    VezeTransform2D m;
    // The pivot is brought to the origin, turned there and put back at (x + cx, y + cy), so it is
    // the one point the angle does not move. With rot = 0 the two moves add up to (x, y).
    m.Translate(-cx, -cy);
    m.RotateRad(float(rot));
    m.Translate(x + cx, y + cy);
    BltTransformed(&clip, color, drawMode, src, m, true, 0, 0, false);
}

void Image::BltMatrix(float x, float y, const VezeMatrix3& m, const TRect<int>& clip, const Color& color,
                      int drawMode, const TRect<int>& src, bool blend)
{
    // The blend flag arrives as linearFilter: it chooses the sampling, not the blending, which
    // follows drawMode.
    BltTransformed(&clip, color, drawMode, src, m, blend, x, y, true);
}

void Image::BltTransformed(const TRect<int>* clip, const Color& color, int drawMode, const TRect<int>& src,
                           const VezeMatrix3& m, bool linearFilter, float x, float y, bool centre)
{
    if (color.mAlpha == 0)
        return;
    const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    if (stack.empty())
    {
        TexBltTransformed(m, src, color, drawMode, linearFilter, clip, x, y, centre);
        return;
    }
    // Without an offset the centring can be left to TexBltTransformed, since it happens before the
    // matrix in either case.
    if (x == 0 && y == 0)
    {
        TexBltTransformed(stack.back() * m, src, color, drawMode, linearFilter, clip, x, y, centre);
        return;
    }
    // Read from right to left: centring, m, the offset, then the stack. TexBltTransformed adds its
    // x and y after the whole matrix, where the stack would not act on them: under a stack that
    // doubles sizes, an offset of 10 must move the picture by 20. So the offset is built in here,
    // and zeros and no centring are passed on.
    VezeMatrix3 full = stack.back() * Translation(x, y) * m;
    if (centre)
        full = full * Translation(-float(src.mWidth) / 2, -float(src.mHeight) / 2);
    TexBltTransformed(full, src, color, drawMode, linearFilter, clip, 0, 0, false);
}

void Image::TexBltTransformed(const VezeMatrix3& m, const TRect<int>& src, const Color& color, int drawMode,
                              bool linearFilter, const TRect<int>* clip, float x, float y, bool centre)
{
    const float w = float(src.mWidth);
    const float h = float(src.mHeight);
    const float ox = centre ? -w / 2 : 0;
    const float oy = centre ? -h / 2 : 0;
    float u1 = 0;
    float v1 = 0;
    float u2 = 0;
    float v2 = 0;
    GetTexCoord(src.mX, src.mY, &u1, &v1);
    GetTexCoord(src.mX + src.mWidth, src.mY + src.mHeight, &u2, &v2);

    // Corner order is top left, top right, bottom left, bottom right; both paths below rely on it.
    VezeVector3 p[4] = {m * VezeVector3(ox, oy, 1), m * VezeVector3(ox + w, oy, 1),
                        m * VezeVector3(ox, oy + h, 1), m * VezeVector3(ox + w, oy + h, 1)};
    for (VezeVector3& corner : p)
    {
        corner.x += x;
        corner.y += y;
    }
    // Even an unclipped draw is tested against a rectangle, because positions are stored in 16
    // bits as eighths. The largest clip ends at -4095 + 8189 = 4094, and 4094 * 8 = 32752 still
    // fits.
    const TRect<int>& clipRect = (clip == nullptr || IsFullScreenClip(clip)) ? kLargestClip : *clip;

    SetupDraw(this, drawMode, linearFilter);
    // The clip rectangle is convex, so four corners inside mean that the whole quad is inside and
    // needs no cutting.
    if (Inside(clipRect, p[0]) && Inside(clipRect, p[1]) && Inside(clipRect, p[2]) && Inside(clipRect, p[3]))
    {
        const unsigned colour = PremultiplyColor(color);
        BeginPrimitive(6, GL_TRIANGLES);
        AddVertex(p[0].x, p[0].y, colour, u1, v1);
        AddVertex(p[1].x, p[1].y, colour, u2, v1);
        AddVertex(p[2].x, p[2].y, colour, u1, v2);
        AddVertex(p[1].x, p[1].y, colour, u2, v1);
        AddVertex(p[2].x, p[2].y, colour, u1, v2);
        AddVertex(p[3].x, p[3].y, colour, u2, v2);
        return;
    }
    const unsigned packed = unsigned(color.ToInt());
    VertexList& polygon = ClipPolygon();
    polygon.clear();
    // The corners go round the outline, hence 3 before 2; in the order of p the polygon would
    // cross itself.
    polygon.push_back({p[0].x, p[0].y, packed, u1, v1});
    polygon.push_back({p[1].x, p[1].y, packed, u2, v1});
    polygon.push_back({p[3].x, p[3].y, packed, u2, v2});
    polygon.push_back({p[2].x, p[2].y, packed, u1, v2});
    DrawPolyClipped(&clipRect, polygon);
}

void Image::BltTrianglesTex(const TriVertex (*triangles)[3], int count, const TRect<int>&, const Color& color,
                            int drawMode, float tx, float ty, bool blend)
{
    // As in BltMatrix, blend is handed over as the filter choice.
    SetupDraw(this, drawMode, blend);
    BeginPrimitive(count * 3, GL_TRIANGLES);
    const unsigned defaultColour = PremultiplyColor(color);
    for (int i = 0; i < count; ++i)
    {
        for (const TriVertex& corner : triangles[i])
        {
            float u = 0;
            float v = 0;
            GetTexCoordF(corner.u, corner.v, &u, &v);
            // A corner colour of 0 stands for "none given" and takes the tint of the call; any
            // other value replaces the tint instead of being multiplied by it.
            const unsigned colour = corner.color != 0 ? PremultiplyColor(corner.color) : defaultColour;
            AddVertex(corner.x + tx, corner.y + ty, colour, u, v);
        }
    }
}

} // namespace Veze
