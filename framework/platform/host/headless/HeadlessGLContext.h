// An OpenGL ES 1.1 context without window or X server (EGL's surfaceless platform), with the
// portrait main framebuffer object the screen is drawn into. Tests and headless runs use it; it
// installs the real GL dispatch while it lives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Veze
{

class GLDispatch;

class HeadlessGLContext
{
public:
    static constexpr int kMainWidth = 768;
    static constexpr int kMainHeight = 1024;

    HeadlessGLContext();
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Makes the context current, installs the dispatch and the main framebuffer
    // (SetMainFrameBuffer). False when EGL or GLES 1.1 is not available.
    bool Create(int width = kMainWidth, int height = kMainHeight);

    unsigned MainFrameBuffer() const { return mFrameBuffer; }
    unsigned MainTexture() const { return mTexture; }

    // Pixels of a rectangle of a framebuffer as 0xAABBGGRR words, bottom row first (GL order).
    std::vector<uint32_t> ReadPixels(unsigned framebuffer, int x, int y, int w, int h) const;

private:
    struct Egl;
    std::unique_ptr<Egl> mEgl;
    std::unique_ptr<GLDispatch> mDispatch;
    GLDispatch* mPreviousDispatch = nullptr;
    unsigned mFrameBuffer = 0;
    unsigned mTexture = 0;
};

} // namespace Veze
