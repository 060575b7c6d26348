// The GL view: owns the main OpenGL ES 1.1 context and the main framebuffer object, whose colour
// buffer the host's present pass shows in the window. GameView is the root view controller's
// view: it keeps the full-screen geometry and forwards touches and shakes to its event delegate.
#pragma once

#include <string>

namespace Veze
{

class AppController;
class EAGLView;
class Host;

// The 16-bit colour format of the drawable (the format name the view keeps).
inline constexpr const char* kEAGLColorFormatRGB565 = "RGB565";

struct ViewSize
{
    float width = 0.0f;
    float height = 0.0f;
};

struct ViewRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class EAGLViewDelegate
{
public:
    virtual ~EAGLViewDelegate() = default;
    virtual void didResizeEAGLSurfaceForView(EAGLView* view) = 0;
};

class EAGLView
{
public:
    // The full initialiser; check context() afterwards: null when no context could be made
    // (the platform's "none").
    EAGLView(Host& host, const ViewRect& frame, const char* format = kEAGLColorFormatRGB565,
             unsigned depthFormat = 0, bool preserveBackbuffer = false);
    virtual ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Builds the framebuffer of w by h pixels; true on success.
    bool createSurface(ViewSize size);
    void _destroySurface();
    // Shows the colour buffer in the window.
    bool swapBuffers();
    void setCurrentContext();
    bool isCurrentContext() const;
    void clearCurrentContext();
    ViewSize convertPointFromViewToSurface(float x, float y) const;
    ViewRect convertRectFromViewToSurface(const ViewRect& rect) const;
    void setAutoresizesEAGLSurface(bool autoresize) { _autoresize = autoresize; }
    void layoutSubviews() {}

    unsigned framebuffer() const { return _framebuffer; }
    // The colour buffer: a texture here, so that the present pass can draw it.
    unsigned colourBuffer() const { return _renderbuffer; }
    const char* pixelFormat() const { return _format; }
    unsigned depthFormat() const { return _depthFormat; }
    unsigned depthBuffer() const { return _depthBuffer; }
    void* context() const { return _context; }
    ViewSize surfaceSize() const { return _size; }
    bool autoresizesSurface() const { return _autoresize; }
    EAGLViewDelegate* delegate() const { return _delegate; }
    void setDelegate(EAGLViewDelegate* delegate) { _delegate = delegate; }
    const ViewRect& bounds() const { return mBounds; }

protected:
    Host& mHost;
    ViewRect mBounds;

private:
    // Deletes the depth buffer, colour buffer and framebuffer that exist, and forgets them.
    void deleteBuffers();

    const char* _format = nullptr;
    unsigned _depthFormat = 0;
    bool _autoresize = false;
    void* _context = nullptr;
    unsigned _framebuffer = 0;
    unsigned _renderbuffer = 0;
    unsigned _depthBuffer = 0;
    ViewSize _size;
    bool _hasBeenCurrent = false;
    EAGLViewDelegate* _delegate = nullptr;
};

class GameView : public EAGLView
{
public:
    GameView(Host& host, const ViewRect& frame, const char* format);

    // Refused while the bounds are locked.
    void setBounds(const ViewRect& bounds);
    // The centre always stays in the middle of the bounds: the point is ignored.
    void setCenter(float x, float y) {}
    void setLockBounds(bool lock) { mLockBounds = lock; }
    void setEventDelegate(AppController* delegate) { mEventDelegate = delegate; }
    AppController* eventDelegate() const { return mEventDelegate; }
    bool canBecomeFirstResponder() const { return true; }
    bool canResignFirstResponder() const { return true; }

private:
    AppController* mEventDelegate = nullptr;
    bool mLockBounds = false;
};

} // namespace Veze
