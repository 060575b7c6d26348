// The drawing context every Draw receives: translation, scale, clip rectangle, colour, font,
// draw mode, flags and the target (the screen or a render-target image), with a stack of saved
// states. Also the process-wide stack of transforms that the shape and image drawing apply.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/VezeMatrix3.h"

#include <vector>

namespace Veze
{

class Font;
class Image;
class MemoryImage;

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

    // Image, line and rectangle drawing into the vertex batch, in the current colour (images
    // colourised only while SetColorizeImages is on) and draw mode, offset by the translation.
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, const TRect<int>& source);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageF(Image* image, float x, float y, const TRect<int>& source);
    // SOURCE (the whole image when null) with its top-left corner at (x, y), turned by ANGLE
    // (radians, counter-clockwise on the screen) about the point (cx, cy) of the image.
    void DrawImageRotatedF(Image* image, float x, float y, double angle, float cx, float cy,
                           const TRect<int>* source);
    void DrawImageMirror(Image* image, int x, int y, bool mirror);
    // The whole image through TRANSFORM with its centre at (x, y).
    void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int w, int h);

    std::vector<GraphicsState> mStateStack;
};

} // namespace Veze
