// The GL view's context, framebuffer object and present.
#include "framework/platform/EAGLView.h"
#include "framework/util/Log.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/MainFrameBuffer.h"
#include "framework/platform/host/Host.h"

#include <cstdio>

namespace Veze
{

// Owns a GL context and draws into an offscreen framebuffer whose colour buffer is a texture that
// the host presents. The constructor makes the context, createSurface builds the buffers and
// registers the framebuffer as the main one, and swapBuffers hands the texture and its size to the
// host. A null _context marks a view that could not start: createSurface then refuses and the
// destructor has nothing to free. The convert functions scale from the view's bounds to the
// surface size.
EAGLView::EAGLView(Host& host, const ViewRect& frame, const char* format, unsigned depthFormat,
                   bool preserveBackbuffer)
    : mHost(host), mBounds(frame), _format(format), _depthFormat(depthFormat)
{
    _hasBeenCurrent = false;
    _context = mHost.CreateGLContext(nullptr);
    if (_context == nullptr)
        return;
    // A context that cannot be made current is destroyed at once, so a null context() covers both
    // ways of failing.
    if (!mHost.MakeCurrent(_context))
    {
        mHost.DestroyGLContext(_context);
        _context = nullptr;
    }
}

EAGLView::~EAGLView()
{
    if (_context == nullptr)
        return;
    // The buffers go first, because deleting GL objects needs their context to exist.
    _destroySurface();
    mHost.DestroyGLContext(_context);
    _context = nullptr;
}

bool EAGLView::createSurface(ViewSize size)
{
    if (_context == nullptr || !mHost.MakeCurrent(_context))
        return false;
    GLDispatch& gl = GL();
    int oldTexture = 0;
    int oldFrameBuffer = 0;
    int oldRenderBuffer = 0;
    // Building the surface changes these three bindings, so they are read first and can be put
    // back.
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &oldFrameBuffer);
    gl.GetIntegerv(GL_RENDERBUFFER_BINDING_OES, &oldRenderBuffer);
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);

    // The colour buffer's storage: a texture of the surface's size.
    gl.GenTextures(1, &_renderbuffer);
    gl.BindTexture(GL_TEXTURE_2D, _renderbuffer);
    // GL's default minifying filter expects mipmaps. This texture has level 0 only and would count
    // as incomplete without a plain filter.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexImage2D(GL_TEXTURE_2D, 0, int(GL_RGBA), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    gl.GenFramebuffersOES(1, &_framebuffer);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, _framebuffer);
    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, _renderbuffer, 0);
    // A depth format of 0 means a surface without a depth buffer.
    if (_depthFormat != 0)
    {
        gl.GenRenderbuffersOES(1, &_depthBuffer);
        gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, _depthBuffer);
        gl.RenderbufferStorageOES(GL_RENDERBUFFER_OES, _depthFormat, width, height);
        gl.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                      _depthBuffer);
    }
    if (gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
    {
        // On failure the partly built buffers are deleted and the old bindings restored; _size and
        // the main framebuffer stay as they were.
        deleteBuffers();
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, unsigned(oldFrameBuffer));
        gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, unsigned(oldRenderBuffer));
        gl.BindTexture(GL_TEXTURE_2D, unsigned(oldTexture));
        return false;
    }
    _size = size;
    // The first surface stays bound, with viewport and scissor covering it. A later one leaves the
    // viewport alone and gives the binding back to the earlier framebuffer.
    if (!_hasBeenCurrent)
    {
        gl.Viewport(0, 0, width, height);
        gl.Scissor(0, 0, width, height);
        _hasBeenCurrent = true;
    }
    else
    {
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, unsigned(oldFrameBuffer));
    }
    gl.BindRenderbufferOES(GL_RENDERBUFFER_OES, unsigned(oldRenderBuffer));
    gl.BindTexture(GL_TEXTURE_2D, unsigned(oldTexture));
    SetMainFrameBuffer(_framebuffer);
    // Told last, so the delegate already sees the new size and framebuffer.
    if (_delegate != nullptr)
        _delegate->didResizeEAGLSurfaceForView(this);
    return true;
}

void EAGLView::_destroySurface()
{
    void* previous = mHost.GetCurrentContext();
    // GL deletes names in the current context, so the view's own is switched in for the deletion
    // and the caller's put back afterwards.
    if (previous != _context)
        mHost.MakeCurrent(_context);
    if (_framebuffer != 0 || _renderbuffer != 0)
        SetMainFrameBuffer(0);
    deleteBuffers();
    if (previous != _context)
        mHost.MakeCurrent(previous);
    // The next createSurface counts as a first one again and sets viewport and scissor.
    _hasBeenCurrent = false;
}

void EAGLView::deleteBuffers()
{
    GLDispatch& gl = GL();
    if (_depthBuffer != 0)
        gl.DeleteRenderbuffersOES(1, &_depthBuffer);
    // Despite the field's name this is a texture, so it needs the texture call.
    if (_renderbuffer != 0)
        gl.DeleteTextures(1, &_renderbuffer);
    if (_framebuffer != 0)
        gl.DeleteFramebuffersOES(1, &_framebuffer);
    _depthBuffer = 0;
    _renderbuffer = 0;
    _framebuffer = 0;
}

bool EAGLView::swapBuffers()
{
    // The host presents from a context of its own and makes this thread's context current
    // again afterwards.
    return mHost.Present(_renderbuffer, static_cast<int>(_size.width), static_cast<int>(_size.height));
}

void EAGLView::setCurrentContext()
{
    mHost.MakeCurrent(_context);
}

bool EAGLView::isCurrentContext() const
{
    // Without the null test, a view with no context would count as current whenever the host
    // reports none.
    return _context != nullptr && mHost.GetCurrentContext() == _context;
}

void EAGLView::clearCurrentContext()
{
    mHost.MakeCurrent(nullptr);
}

ViewSize EAGLView::convertPointFromViewToSurface(float x, float y) const
{
    // The result is a position: width holds x and height holds y. With bounds of 320x480 at the
    // origin and a 640x960 surface, (80, 120) becomes (160, 240). The bounds must not have a zero
    // side.
    return ViewSize{(x - mBounds.x) / mBounds.width * _size.width,
                    (y - mBounds.y) / mBounds.height * _size.height};
}

ViewRect EAGLView::convertRectFromViewToSurface(const ViewRect& rect) const
{
    const ViewSize corner = convertPointFromViewToSurface(rect.x, rect.y);
    // Only the corner is moved by the bounds' origin; the size is just scaled.
    return ViewRect{corner.width, corner.height, rect.width * _size.width / mBounds.width,
                    rect.height * _size.height / mBounds.height};
}

GameView::GameView(Host& host, const ViewRect& frame, const char* format) : EAGLView(host, frame, format) {}

void GameView::setBounds(const ViewRect& bounds)
{
    if (mLockBounds)
        return;
    LogFormat(LogLevel::Debug, "platform", "Setting Bounds: %dx%d", static_cast<int>(bounds.width),
              static_cast<int>(bounds.height));
    // Changes the scale of the convert functions, but the surface keeps its size.
    mBounds = bounds;
}

} // namespace Veze
