// Cost of drawing through the vertex batch: 10000 textured quads a frame, into the recording GL
// (the renderer's own CPU cost per quad) and into headless Mesa (the whole frame).
#include "framework/graphics/VertexBatch.h"
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int kQuadsPerFrame = 10000;

// One frame as a widget tree draws it: each quad sets up its draw and announces its vertices.
void DrawFrame(Veze::Image& image)
{
    using namespace Veze;
    BeginFrame();
    Graphics screen;
    AutoCrit lock(GraphicsCritSect);
    screen.SetupDestContext();
    float u1, v1, u2, v2;
    image.GetTexCoord(0, 0, &u1, &v1);
    image.GetTexCoord(image.mWidth, image.mHeight, &u2, &v2);
    for (int i = 0; i < kQuadsPerFrame; ++i)
    {
        const float x = float((i * 37) % 1000);
        const float y = float((i * 53) % 740);
        const unsigned colour = PremultiplyColor(Color(255, 255, 255, 128 + (i & 127)));
        SetupDraw(&image, 0, true);
        BeginPrimitive(6, GL_TRIANGLES);
        AddVertex(x, y, colour, u1, v1);
        AddVertex(x + 24, y, colour, u2, v1);
        AddVertex(x, y + 24, colour, u1, v2);
        AddVertex(x + 24, y, colour, u2, v1);
        AddVertex(x, y + 24, colour, u1, v2);
        AddVertex(x + 24, y + 24, colour, u2, v2);
    }
    EndFrame();
}

void ReportPerQuad(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kQuadsPerFrame);
    // Shown in seconds per quad with an SI prefix, e.g. "30ns".
    state.counters["time_per_quad"] = benchmark::Counter(
        double(kQuadsPerFrame), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_QuadsIntoRecordingGL(benchmark::State& state)
{
    Veze::RecordingGLDispatch gl;
    gl.mRecordCalls = false;
    gl.mCaptureVertices = false;
    Veze::GLDispatch* const previous = Veze::SetGLDispatch(&gl);
    Veze::SetScreenSize(1024, 768);
    Veze::SetWorldRotation(90);
    Veze::InitGraphics();
    Veze::Image image;
    image.mWidth = image.mFullWidth = 64;
    image.mHeight = image.mFullHeight = 64;
    image.mTexture = 1;
    image.mMaxU = image.mMaxV = 1;
    for (auto _ : state)
        DrawFrame(image);
    ReportPerQuad(state);
    state.counters["draws_per_frame"] = double(gl.mDrawCount) / double(state.iterations());
    Veze::SetGLDispatch(previous);
}
// Target: under 2 ms for 10 000 quads (the renderer's CPU share of a 33 ms frame).
BENCHMARK(BM_QuadsIntoRecordingGL)->Unit(benchmark::kMicrosecond);

void BM_QuadsIntoHeadlessMesa(benchmark::State& state)
{
    Veze::HeadlessGLContext context;
    if (!context.Create())
    {
        state.SkipWithError("no EGL surfaceless GLES 1.1 context");
        return;
    }
    Veze::SetScreenSize(1024, 768);
    Veze::SetWorldRotation(90);
    Veze::InitGraphics();
    std::vector<uint32_t> pixels(64 * 64, 0x80808080);
    Veze::DDImage image(Veze::PixelFormat_RGBA8888, 64, 64, pixels.data());
    for (auto _ : state)
    {
        DrawFrame(image);
        // Reading a pixel waits until the frame has been rendered.
        benchmark::DoNotOptimize(context.ReadPixels(context.MainFrameBuffer(), 0, 0, 1, 1));
    }
    ReportPerQuad(state);
}
// Target: under 33 ms, one frame at 30 frames per second, on llvmpipe.
BENCHMARK(BM_QuadsIntoHeadlessMesa)->Unit(benchmark::kMillisecond);

} // namespace
