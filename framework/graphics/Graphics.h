// The drawing context every Draw receives: translation, scale, clip rectangle, colour, font,
// draw mode, flags and the target (the screen or a render-target image), with a stack of saved
// states. Also the process-wide stack of transforms that the shape and image drawing apply.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VezeMatrix3.h"
#include "framework/util/StringUtil.h"

#include <vector>

namespace Veze
{

class Font;
class Image;
class MemoryImage;
class Transform;
class TriVertex;

class GraphicsState
{
public:
    void CopyStateFrom(const GraphicsState* other) { *this = *other; }

    float mTransX = 0;
    float mTransY = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mScaleOrigX = 0;
    float mScaleOrigY = 0;
    TRect<int> mClipRect; // target coordinates, translation already applied
    Color mColor;
    Font* mFont = nullptr; // not owned
    int mDrawMode = 0;     // 0 normal (premultiplied alpha), 1 additive
    bool mColorizeImages = false;
    bool mFastStretch = false;
    bool mWriteColoredString = true;
    bool mLinearBlend = false;
    MemoryImage* mDestImage = nullptr; // null: the screen; not owned
};

class Graphics : public GraphicsState
{
public:
    explicit Graphics(MemoryImage* dest = nullptr);
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    // A context on an image submits the batch, so all it drew reaches the image.
    virtual ~Graphics();

    // A heap copy of this context, owned by the caller.
    Graphics* Create() const { return new Graphics(*this); }

    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetDrawMode(int mode) { mDrawMode = mode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool on) { mColorizeImages = on; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool on) { mFastStretch = on; }
    void SetLinearBlend(bool on) { mLinearBlend = on; }
    bool GetLinearBlend() const { return mLinearBlend; }

    void Translate(int dx, int dy);
    // The centre is fixed in translated coordinates at the time of the call.
    void SetScale(float sx, float sy, float ox, float oy);
    void ClearClipRect();
    void SetClipRect(int x, int y, int w, int h);
    void SetClipRect(const TRect<int>& r) { SetClipRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    // Narrows the clip; it can only shrink.
    void ClipRect(int x, int y, int w, int h);
    void ClipRect(const TRect<int>& r) { ClipRect(r.mX, r.mY, r.mWidth, r.mHeight); }

    void PushState();
    void PopState();

    // The global transform stack: pushing with concatenation stores m x top.
    static void PushTransform(const VezeMatrix3& m, bool concatenate);
    static void PopTransform();
    static std::vector<VezeMatrix3>& GetTransformStack();

    // Makes GL draw into this context's target; called under the graphics lock.
    void SetupDestContext();
    // The whole target becomes transparent black.
    void Clear();
    bool Is3D() const { return true; }

    // Shapes in the context's colour and draw mode; all but DrawLine stay inside the clip.
    void FillRect(int x, int y, int w, int h);
    void FillRect(const TRect<int>& r) { FillRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    // An outline covering w + 1 by h + 1 pixels.
    void DrawRect(int x, int y, int w, int h);
    void DrawRect(const TRect<int>& r) { DrawRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void PolyFill(const TPoint<int>* points, int count);
    // Unclipped; its ends are mapped by the transform stack as the fills' corners are.
    void DrawLine(int x1, int y1, int x2, int y2);

    // Images, tinted by the colour when colourising is on. src is in the image's pixels, dest in
    // the context's coordinates.
    void DrawImage(Image* img, int x, int y);
    void DrawImage(Image* img, int x, int y, const TRect<int>& src);
    void DrawImage(Image* img, const TRect<int>& dest, const TRect<int>& src);
    // Stretched into (x, y, w, h); the context's scale does not apply.
    void DrawImage(Image* img, int x, int y, int w, int h);
    void DrawImageF(Image* img, float x, float y);
    void DrawImageF(Image* img, float x, float y, const TRect<int>& src);
    void DrawImageMirror(Image* img, int x, int y, bool mirror);
    void DrawImageMirror(Image* img, int x, int y, const TRect<int>& src, bool mirror);
    void DrawImageMirror(Image* img, const TRect<int>& dest, const TRect<int>& src, bool mirror);
    void DrawImageCel(Image* img, int x, int y, int cel);
    void DrawImageCel(Image* img, int x, int y, int column, int row);
    void DrawImageCel(Image* img, const TRect<int>& dest, int cel);
    void DrawImageCel(Image* img, const TRect<int>& dest, int column, int row);
    // A nine-part box: corners at their size, edges and centre tiled to fill dest.
    void DrawImageBox(const TRect<int>& dest, Image* img);
    void DrawImageBox(const TRect<int>& dest, const TRect<int>& src, Image* img);

    // Rotated about (cx, cy) from the image's top-left corner (by default its middle), angles in
    // radians; src null means the whole image. The context's scale does not apply.
    void DrawImageRotated(Image* img, int x, int y, double angle, const TRect<int>* src = nullptr);
    void DrawImageRotatedF(Image* img, float x, float y, double angle, const TRect<int>* src = nullptr);
    void DrawImageRotated(Image* img, int x, int y, double angle, int cx, int cy,
                          const TRect<int>* src = nullptr);
    void DrawImageRotatedF(Image* img, float x, float y, double angle, float cx, float cy,
                           const TRect<int>* src = nullptr);
    // m acts about the middle of the image (or src), which lands at (x, y).
    void DrawImageMatrix(Image* img, const VezeMatrix3& m, float x, float y);
    void DrawImageMatrix(Image* img, const VezeMatrix3& m, const TRect<int>& src, float x, float y);
    // The middle of the image (or src) at (x, y), then t; simple transforms take cheaper paths
    // unless the F forms ask for the exact matrix.
    void DrawImageTransform(Image* img, const Transform& t, float x, float y);
    void DrawImageTransformF(Image* img, const Transform& t, float x, float y);
    void DrawImageTransform(Image* img, const Transform& t, const TRect<int>& src, float x, float y);
    void DrawImageTransformF(Image* img, const Transform& t, const TRect<int>& src, float x, float y);
    void DrawImageTransformHelper(Image* img, const Transform& t, const TRect<int>& src, float x, float y,
                                  bool useFloat);
    // Textured triangles, unclipped; corner u and v are fractions of the image.
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& tint, int drawMode,
                          Image* img, float tx, float ty, bool blend);
    void DrawTrianglesTex(Image* img, const TriVertex (*triangles)[3], int count);
    void DrawTriangleTex(const TriVertex& a, const TriVertex& b, const TriVertex& c, const Color& tint,
                         int drawMode, Image* img, bool blend);
    void DrawTriangleTex(Image* img, const TriVertex& a, const TriVertex& b, const TriVertex& c);

    // Text output in the context's font (GraphicsText.cpp). Inline colour codes: "^RRGGBB" and
    // one more character set red, green and blue and keep the alpha; "^oldclr^" restores the
    // old colour; "^^" is one caret.
    int StringWidth(const VezeString& s);
    // Draws s with its baseline at y; lines wholly above or below the clip are skipped.
    void DrawString(const wchar_t* s, int x, int y);
    void DrawString(const VezeString& s, int x, int y);
    // Draws (or only measures) the characters offset .. offset + length - 1 with colour codes;
    // justification 0 centres in width, 1 right-aligns, others left-align. oldColor is packed
    // 0xAARRGGBB, -1 for the current colour. Returns the width of the text.
    int WriteString(const VezeString& s, int x, int y, int width, int justification, bool drawString,
                    int offset, int length, int oldColor);
    int DrawStringColor(const VezeString& s, int x, int y, int oldColor);
    // Draws s wrapped at spaces and newlines into rect; maxChars (-1: all) limits the characters
    // drawn, lastWidth continues a line drawn before. Returns the height used.
    int WriteWordWrapped(const TRect<int>& rect, const VezeString& s, int lineSpacing, int justification,
                         int* maxWidth, int maxChars, int* lastWidth, int* lineCount);
    int GetWordWrappedHeight(int width, const VezeString& s, int lineSpacing, int* maxWidth, int maxChars);

    std::vector<GraphicsState> mStateStack;
};

} // namespace Veze
