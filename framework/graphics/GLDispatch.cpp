// The current GL dispatch and the one that stands in until the host installs a real one.
#include "framework/graphics/GLDispatch.h"

namespace Veze
{
namespace
{

// Lets graphics code make GL calls before a real library is attached. GL() reads gDispatch at each
// call and falls back to a static object whose methods drop their input and answer with zeros or
// an empty string. SetGLDispatch swaps the pointer and hands back the old one, so a caller can
// install a dispatch for a while and then restore the earlier one. No lock guards the pointer, so
// swap it while no other thread draws.
class NullGLDispatch : public GLDispatch
{
public:
    void EnableClientState(unsigned) override {}
    void DisableClientState(unsigned) override {}
    void Enable(unsigned) override {}
    void Disable(unsigned) override {}
    void VertexPointer(int, unsigned, int, const void*) override {}
    void ColorPointer(int, unsigned, int, const void*) override {}
    void TexCoordPointer(int, unsigned, int, const void*) override {}
    void MatrixMode(unsigned) override {}
    void LoadIdentity() override {}
    void Scalef(float, float, float) override {}
    void Translatef(float, float, float) override {}
    void Rotatef(float, float, float, float) override {}
    void Orthof(float, float, float, float, float, float) override {}
    void Viewport(int, int, int, int) override {}
    void Scissor(int, int, int, int) override {}
    void BlendFunc(unsigned, unsigned) override {}
    void Color4ub(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void DrawArrays(unsigned, int, int) override {}
    void ClearColor(float, float, float, float) override {}
    void Clear(unsigned) override {}
    void Flush() override {}
    // Empty but not null, so a caller can search the result without a null check.
    const char* GetString(unsigned) override { return ""; }
    void GetIntegerv(unsigned, int* values) override { values[0] = 0; }
    void PixelStorei(unsigned, int) override {}
    void ReadPixels(int, int, int, int, unsigned, unsigned, void*) override {}
    void GenTextures(int n, unsigned* names) override
    {
        // GL does not generate 0 as a name, so a caller testing for it can tell that no texture
        // was made; n of 0 writes nothing.
        for (int i = 0; i < n; ++i)
            names[i] = 0;
    }
    void DeleteTextures(int, const unsigned*) override {}
    void BindTexture(unsigned, unsigned) override {}
    void TexParameteri(unsigned, unsigned, int) override {}
    void TexImage2D(unsigned, int, int, int, int, int, unsigned, unsigned, const void*) override {}
    void TexSubImage2D(unsigned, int, int, int, int, int, unsigned, unsigned, const void*) override {}
    void GenFramebuffersOES(int n, unsigned* names) override
    {
        for (int i = 0; i < n; ++i)
            names[i] = 0;
    }
    void DeleteFramebuffersOES(int, const unsigned*) override {}
    void BindFramebufferOES(unsigned, unsigned) override {}
    void FramebufferTexture2DOES(unsigned, unsigned, unsigned, unsigned, int) override {}
    // 0 differs from GL_FRAMEBUFFER_COMPLETE_OES (0x8CD5), so a completeness test fails here.
    unsigned CheckFramebufferStatusOES(unsigned) override { return 0; }
    void GenRenderbuffersOES(int n, unsigned* names) override
    {
        for (int i = 0; i < n; ++i)
            names[i] = 0;
    }
    void DeleteRenderbuffersOES(int, const unsigned*) override {}
    void BindRenderbufferOES(unsigned, unsigned) override {}
    void RenderbufferStorageOES(unsigned, unsigned, int, int) override {}
    void FramebufferRenderbufferOES(unsigned, unsigned, unsigned, unsigned) override {}
};

NullGLDispatch gNullDispatch;
// The installed object must stay alive until it is replaced, since GL() dereferences this pointer.
GLDispatch* gDispatch = nullptr;

} // namespace

GLDispatch& GL()
{
    // Chosen anew per call; a reference kept across SetGLDispatch would still lead to the old
    // dispatch.
    return gDispatch ? *gDispatch : gNullDispatch;
}

GLDispatch* SetGLDispatch(GLDispatch* dispatch)
{
    GLDispatch* const previous = gDispatch;
    gDispatch = dispatch;
    return previous;
}

} // namespace Veze
