// Passes each dispatch call to OpenGL ES 1.1; the OES framebuffer functions come from the host's
// function lookup, since the GLES 1 library does not export them.
#include "framework/platform/host/GLESDispatch.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace Veze
{
namespace
{

// Forwards the framework's drawing calls to the GL context current on the calling thread.
// Fixed-function calls link straight to the GLES library, while framebuffer and renderbuffer calls
// go through ten function pointers that Load fills. CreateGLESDispatch hands an object out only
// after Load has found all ten, so the overrides call them without a null test. The object keeps
// no copy of GL state: bindings, matrices and array pointers live in the context, and GL errors
// stay there too, since no override asks for them.
class GLESDispatch : public GLDispatch
{
public:
    // Calls the lookup without testing it, so it must not be null. Every address is fetched before
    // the result is judged, which means a failed load can leave some pointers set; the caller then
    // drops the whole object.
    bool Load(GLProcLookup lookup)
    {
        // The lookup returns an untyped address, so the compiler cannot check that name and type
        // belong together. Keep the two in step when adding a function, and add its pointer to the
        // test at the end.
        mGenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(lookup("glGenFramebuffersOES"));
        mDeleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(lookup("glDeleteFramebuffersOES"));
        mBindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(lookup("glBindFramebufferOES"));
        mFramebufferTexture2D =
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(lookup("glFramebufferTexture2DOES"));
        mCheckFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(lookup("glCheckFramebufferStatusOES"));
        mGenRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSOESPROC>(lookup("glGenRenderbuffersOES"));
        mDeleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSOESPROC>(lookup("glDeleteRenderbuffersOES"));
        mBindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFEROESPROC>(lookup("glBindRenderbufferOES"));
        mRenderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEOESPROC>(lookup("glRenderbufferStorageOES"));
        mFramebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>(lookup("glFramebufferRenderbufferOES"));
        // One missing function fails the load: nine found and one null still gives false.
        return mGenFramebuffers && mDeleteFramebuffers && mBindFramebuffer && mFramebufferTexture2D &&
               mCheckFramebufferStatus && mGenRenderbuffers && mDeleteRenderbuffers && mBindRenderbuffer &&
               mRenderbufferStorage && mFramebufferRenderbuffer;
    }

    void EnableClientState(unsigned array) override { glEnableClientState(array); }
    void DisableClientState(unsigned array) override { glDisableClientState(array); }
    void Enable(unsigned cap) override { glEnable(cap); }
    void Disable(unsigned cap) override { glDisable(cap); }
    // With no array buffer bound, GL keeps the address and reads the vertices at draw time, so the
    // memory must stay valid until DrawArrays has returned. With one bound, the pointer is a byte
    // offset into it. A stride of 0 means tightly packed: two floats per vertex put the next
    // vertex 8 bytes on.
    void VertexPointer(int size, unsigned type, int stride, const void* ptr) override
    {
        glVertexPointer(size, type, stride, ptr);
    }
    void ColorPointer(int size, unsigned type, int stride, const void* ptr) override
    {
        glColorPointer(size, type, stride, ptr);
    }
    void TexCoordPointer(int size, unsigned type, int stride, const void* ptr) override
    {
        glTexCoordPointer(size, type, stride, ptr);
    }
    // Selects the matrix that the calls below change. Each multiplies onto what is there, so the
    // last one made acts on a vertex first: Translatef by 10 and then Scalef by 2 take x = 3 to
    // 16.
    void MatrixMode(unsigned mode) override { glMatrixMode(mode); }
    void LoadIdentity() override { glLoadIdentity(); }
    void Scalef(float x, float y, float z) override { glScalef(x, y, z); }
    void Translatef(float x, float y, float z) override { glTranslatef(x, y, z); }
    void Rotatef(float angle, float x, float y, float z) override { glRotatef(angle, x, y, z); }
    void Orthof(float l, float r, float b, float t, float n, float f) override { glOrthof(l, r, b, t, n, f); }
    void Viewport(int x, int y, int w, int h) override { glViewport(x, y, w, h); }
    void Scissor(int x, int y, int w, int h) override { glScissor(x, y, w, h); }
    void BlendFunc(unsigned src, unsigned dst) override { glBlendFunc(src, dst); }
    void Color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { glColor4ub(r, g, b, a); }
    void DrawArrays(unsigned mode, int first, int count) override { glDrawArrays(mode, first, count); }
    void ClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void Clear(unsigned mask) override { glClear(mask); }
    void Flush() override { glFlush(); }
    // The cast only changes the character type. The text belongs to GL and must not be freed; it
    // is null when GL reports an error.
    const char* GetString(unsigned name) override { return reinterpret_cast<const char*>(glGetString(name)); }
    void GetIntegerv(unsigned name, int* values) override { glGetIntegerv(name, values); }
    // Affects later uploads and reads. With an alignment of 4, a row of three RGB byte pixels
    // takes 12 bytes, not 9.
    void PixelStorei(unsigned name, int value) override { glPixelStorei(name, value); }
    // Rows arrive bottom first, and the buffer must have room for them with their alignment
    // padding.
    void ReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void* pixels) override
    {
        glReadPixels(x, y, w, h, format, type, pixels);
    }
    void GenTextures(int n, unsigned* names) override { glGenTextures(n, names); }
    void DeleteTextures(int n, const unsigned* names) override { glDeleteTextures(n, names); }
    void BindTexture(unsigned target, unsigned name) override { glBindTexture(target, name); }
    void TexParameteri(unsigned target, unsigned name, int value) override
    {
        glTexParameteri(target, name, value);
    }
    // Null pixels reserve the storage and leave its content undefined, as suits a texture that is
    // to be drawn into.
    void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, int border, unsigned format,
                    unsigned type, const void* pixels) override
    {
        glTexImage2D(target, level, internalFormat, w, h, border, format, type, pixels);
    }
    // Needs a level that already has storage, and the rectangle must lie within it.
    void TexSubImage2D(unsigned target, int level, int x, int y, int w, int h, unsigned format, unsigned type,
                       const void* pixels) override
    {
        glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
    }
    void GenFramebuffersOES(int n, unsigned* names) override { mGenFramebuffers(n, names); }
    void DeleteFramebuffersOES(int n, const unsigned* names) override { mDeleteFramebuffers(n, names); }
    // Name 0 stands for the surface's own framebuffer. A context made current without a surface
    // has none, so drawing there needs a framebuffer object bound.
    void BindFramebufferOES(unsigned target, unsigned name) override { mBindFramebuffer(target, name); }
    void FramebufferTexture2DOES(unsigned target, unsigned attachment, unsigned texTarget, unsigned texture,
                                 int level) override
    {
        mFramebufferTexture2D(target, attachment, texTarget, texture, level);
    }
    unsigned CheckFramebufferStatusOES(unsigned target) override { return mCheckFramebufferStatus(target); }
    void GenRenderbuffersOES(int n, unsigned* names) override { mGenRenderbuffers(n, names); }
    void DeleteRenderbuffersOES(int n, const unsigned* names) override { mDeleteRenderbuffers(n, names); }
    void BindRenderbufferOES(unsigned target, unsigned name) override { mBindRenderbuffer(target, name); }
    // Acts on the renderbuffer bound at the time, so BindRenderbufferOES comes first.
    void RenderbufferStorageOES(unsigned target, unsigned format, int w, int h) override
    {
        mRenderbufferStorage(target, format, w, h);
    }
    void FramebufferRenderbufferOES(unsigned target, unsigned attachment, unsigned renderbufferTarget,
                                    unsigned renderbuffer) override
    {
        mFramebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
    }

private:
    // Null until Load has run; the overrides that use these pointers rely on it having succeeded.
    PFNGLGENFRAMEBUFFERSOESPROC mGenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC mDeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC mBindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC mFramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC mCheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC mGenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC mDeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC mBindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC mRenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC mFramebufferRenderbuffer = nullptr;
};

} // namespace

std::unique_ptr<GLDispatch> CreateGLESDispatch(GLProcLookup lookup)
{
    auto dispatch = std::make_unique<GLESDispatch>();
    // The null test must come first, because Load calls the lookup at once.
    if (lookup == nullptr || !dispatch->Load(lookup))
        return nullptr;
    return dispatch;
}

} // namespace Veze
