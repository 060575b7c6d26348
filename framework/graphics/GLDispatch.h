// The one door through which the renderer reaches OpenGL ES 1.1: every GL call of the graphics
// code goes through the current GLDispatch. The host installs the real one; tests install a
// recording one. Until one is installed, calls go to a dispatch that does nothing and answers 0.
#pragma once

#include <cstdint>

namespace Veze
{

class GLDispatch
{
public:
    virtual ~GLDispatch() = default;

    // Client arrays and capabilities
    virtual void EnableClientState(unsigned array) = 0;
    virtual void DisableClientState(unsigned array) = 0;
    virtual void Enable(unsigned cap) = 0;
    virtual void Disable(unsigned cap) = 0;
    virtual void VertexPointer(int size, unsigned type, int stride, const void* ptr) = 0;
    virtual void ColorPointer(int size, unsigned type, int stride, const void* ptr) = 0;
    virtual void TexCoordPointer(int size, unsigned type, int stride, const void* ptr) = 0;

    // Matrices and viewport
    virtual void MatrixMode(unsigned mode) = 0;
    virtual void LoadIdentity() = 0;
    virtual void Scalef(float x, float y, float z) = 0;
    virtual void Translatef(float x, float y, float z) = 0;
    virtual void Rotatef(float angle, float x, float y, float z) = 0;
    virtual void Orthof(float l, float r, float b, float t, float n, float f) = 0;
    virtual void Viewport(int x, int y, int w, int h) = 0;
    virtual void Scissor(int x, int y, int w, int h) = 0;

    // Drawing state and submission
    virtual void BlendFunc(unsigned src, unsigned dst) = 0;
    virtual void Color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual void DrawArrays(unsigned mode, int first, int count) = 0;
    virtual void ClearColor(float r, float g, float b, float a) = 0;
    virtual void Clear(unsigned mask) = 0;
    virtual void Flush() = 0;
    virtual const char* GetString(unsigned name) = 0;
    virtual void GetIntegerv(unsigned name, int* values) = 0;
    virtual void PixelStorei(unsigned name, int value) = 0;
    virtual void ReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void* pixels) = 0;

    // Textures
    virtual void GenTextures(int n, unsigned* names) = 0;
    virtual void DeleteTextures(int n, const unsigned* names) = 0;
    virtual void BindTexture(unsigned target, unsigned name) = 0;
    virtual void TexParameteri(unsigned target, unsigned name, int value) = 0;
    virtual void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, int border,
                            unsigned format, unsigned type, const void* pixels) = 0;
    virtual void TexSubImage2D(unsigned target, int level, int x, int y, int w, int h, unsigned format,
                               unsigned type, const void* pixels) = 0;

    // Framebuffer objects (OES extension)
    virtual void GenFramebuffersOES(int n, unsigned* names) = 0;
    virtual void DeleteFramebuffersOES(int n, const unsigned* names) = 0;
    virtual void BindFramebufferOES(unsigned target, unsigned name) = 0;
    virtual void FramebufferTexture2DOES(unsigned target, unsigned attachment, unsigned texTarget,
                                         unsigned texture, int level) = 0;
    virtual unsigned CheckFramebufferStatusOES(unsigned target) = 0;
    virtual void GenRenderbuffersOES(int n, unsigned* names) = 0;
    virtual void DeleteRenderbuffersOES(int n, const unsigned* names) = 0;
    virtual void BindRenderbufferOES(unsigned target, unsigned name) = 0;
    virtual void RenderbufferStorageOES(unsigned target, unsigned format, int w, int h) = 0;
    virtual void FramebufferRenderbufferOES(unsigned target, unsigned attachment, unsigned renderbufferTarget,
                                            unsigned renderbuffer) = 0;
};

// The dispatch in use; never null.
GLDispatch& GL();
// Installs a dispatch (not owned); null goes back to the one that does nothing. Returns the
// previous one, or null when none was installed.
GLDispatch* SetGLDispatch(GLDispatch* dispatch);

} // namespace Veze
