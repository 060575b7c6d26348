// A portrait 768 x 1024 logical screen drawn by headless Mesa, for the checks that read pixels
// back: set up with a fresh renderer, read one pixel or the whole frame (top row first).
#pragma once

#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Veze::Test
{

class HeadlessScreen
{
public:
    HeadlessScreen() = default;
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
    ~HeadlessScreen() { ResetRenderer(); }

    // False when EGL or GLES 1.1 is not available.
    bool Start()
    {
        ResetRenderer();
        if (!mContext.Create())
            return false;
        SetScreenSize(768, 1024);
        SetWorldRotation(0);
        InitGraphics();
        return true;
    }

    // 0xAABBGGRR at (x, y), y counted from the top.
    uint32_t Pixel(int x, int y) const
    {
        return mContext.ReadPixels(mContext.MainFrameBuffer(), x, HeadlessGLContext::kMainHeight - 1 - y, 1,
                                   1)[0];
    }

    // The whole frame as 0xAABBGGRR, top row first.
    std::vector<uint32_t> Frame() const
    {
        const int w = HeadlessGLContext::kMainWidth;
        const int h = HeadlessGLContext::kMainHeight;
        const std::vector<uint32_t> glOrder = mContext.ReadPixels(mContext.MainFrameBuffer(), 0, 0, w, h);
        std::vector<uint32_t> rows(glOrder.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(glOrder.begin() + (h - 1 - y) * w, w, rows.begin() + y * w);
        return rows;
    }

    HeadlessGLContext mContext;
};

} // namespace Veze::Test
