// A GL dispatch that draws nothing and records every call with its arguments, and what each
// glDrawArrays would have drawn. Tests read the record; the benchmarks use it to measure the
// renderer's own cost.
#pragma once

#include "framework/graphics/GLDispatch.h"

#include <string>
#include <vector>

namespace Veze
{

class RecordingGLDispatch : public GLDispatch
{
public:
    struct Call
    {
        std::string mName; // without the "gl" prefix, e.g. "BindTexture"
        std::vector<double> mArgs;
    };

    // What one glDrawArrays read from the client arrays.
    struct Draw
    {
        unsigned mMode = 0;
        int mCount = 0;
        std::vector<int16_t> mXY;      // x, y pairs as stored (eighths of a unit)
        std::vector<int16_t> mST;      // s, t pairs, only while the texture array is enabled
        std::vector<uint32_t> mColors; // only while the colour array is enabled
        uint32_t mColor = 0;           // the last glColor4ub, as 0xAABBGGRR
        bool mTextured = false;
        unsigned mTexture = 0;
    };

    // Readable form of call i, e.g. "BindTexture(3553, 5)".
    std::string Describe(size_t i) const;
    // All calls in readable form.
    std::vector<std::string> Describe() const;
    // Readable calls named name.
    std::vector<std::string> Calls(const std::string& name) const;
    void ClearRecord()
    {
        mCalls.clear();
        mDraws.clear();
    }

    std::vector<Call> mCalls;
    std::vector<Draw> mDraws;
    std::string mExtensions = "GL_OES_framebuffer_object GL_OES_rgb8_rgba8 GL_OES_texture_npot";
    bool mRecordCalls = true;     // off: only the draws are kept (and only counted, see below)
    bool mCaptureVertices = true; // off: draws are counted in mDrawCount without copying data
    long mDrawCount = 0;

    // Client-side state the recorder tracks to know what a draw reads
    const void* mVertexPtr = nullptr;
    const void* mColorPtr = nullptr;
    const void* mTexCoordPtr = nullptr;
    bool mColorArray = false;
    bool mTexCoordArray = false;
    bool mTexture2D = false;
    unsigned mBoundTexture = 0;
    uint32_t mCurrentColor = 0xFFFFFFFF;
    unsigned mNextTexture = 1;
    unsigned mNextFramebuffer = 1;
    unsigned mNextRenderbuffer = 1;

    void EnableClientState(unsigned array) override;
    void DisableClientState(unsigned array) override;
    void Enable(unsigned cap) override;
    void Disable(unsigned cap) override;
    void VertexPointer(int size, unsigned type, int stride, const void* ptr) override;
    void ColorPointer(int size, unsigned type, int stride, const void* ptr) override;
    void TexCoordPointer(int size, unsigned type, int stride, const void* ptr) override;
    void MatrixMode(unsigned mode) override;
    void LoadIdentity() override;
    void Scalef(float x, float y, float z) override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float angle, float x, float y, float z) override;
    void Orthof(float l, float r, float b, float t, float n, float f) override;
    void Viewport(int x, int y, int w, int h) override;
    void Scissor(int x, int y, int w, int h) override;
    void BlendFunc(unsigned src, unsigned dst) override;
    void Color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    void DrawArrays(unsigned mode, int first, int count) override;
    void ClearColor(float r, float g, float b, float a) override;
    void Clear(unsigned mask) override;
    void Flush() override;
    const char* GetString(unsigned name) override;
    void GetIntegerv(unsigned name, int* values) override;
    void PixelStorei(unsigned name, int value) override;
    void ReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void* pixels) override;
    void GenTextures(int n, unsigned* names) override;
    void DeleteTextures(int n, const unsigned* names) override;
    void BindTexture(unsigned target, unsigned name) override;
    void TexParameteri(unsigned target, unsigned name, int value) override;
    void TexImage2D(unsigned target, int level, int internalFormat, int w, int h, int border, unsigned format,
                    unsigned type, const void* pixels) override;
    void TexSubImage2D(unsigned target, int level, int x, int y, int w, int h, unsigned format, unsigned type,
                       const void* pixels) override;
    void GenFramebuffersOES(int n, unsigned* names) override;
    void DeleteFramebuffersOES(int n, const unsigned* names) override;
    void BindFramebufferOES(unsigned target, unsigned name) override;
    void FramebufferTexture2DOES(unsigned target, unsigned attachment, unsigned texTarget, unsigned texture,
                                 int level) override;
    unsigned CheckFramebufferStatusOES(unsigned target) override;
    void GenRenderbuffersOES(int n, unsigned* names) override;
    void DeleteRenderbuffersOES(int n, const unsigned* names) override;
    void BindRenderbufferOES(unsigned target, unsigned name) override;
    void RenderbufferStorageOES(unsigned target, unsigned format, int w, int h) override;
    void FramebufferRenderbufferOES(unsigned target, unsigned attachment, unsigned renderbufferTarget,
                                    unsigned renderbuffer) override;

private:
    void Record(const char* name, std::initializer_list<double> args);
};

} // namespace Veze
