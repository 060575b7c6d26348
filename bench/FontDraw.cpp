// Cost of text: measuring and drawing a 200-character string with inline colour codes through a
// two-layer image font (shadow and fill, with kerning), per call, into the recording GL.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace
{

using namespace Veze;

// Printable ASCII in a 16 x 6 grid of 16 x 20 cells, in two layers drawn in one image.
void FillLayer(FontLayer& layer, const std::string& name, Image* image, int offset)
{
    layer.mName = name;
    layer.mUnsharedImage = image;
    layer.mAscent = 16;
    layer.mHeight = 20;
    layer.mOffset = TPoint<int>(offset, offset);
    for (wchar_t c = L' '; c <= L'~'; ++c)
    {
        CharData entry;
        entry.mChar = uint16_t(c);
        const int cell = int(c - L' ');
        entry.mImageRect = TRect<int>((cell % 16) * 16, (cell / 16) * 20, 12, 20);
        entry.mWidth = 8 + cell % 5;
        layer.mCharData.push_back(entry);
    }
    for (const char* pair : {"AV", "AW", "To", "Te", "Ty", "Vo", "We", "LT", "Yo", "r."})
        layer.mKerningPairs.push_back(KernPair{KerningKey(wchar_t(pair[0]), wchar_t(pair[1])), -2});
    std::sort(layer.mKerningPairs.begin(), layer.mKerningPairs.end(), CompareKerningPairs);
}

// 200 characters: text in four colours, restored twice, with a doubled caret.
std::wstring ColouredText()
{
    std::wstring text;
    const wchar_t* const pieces[] = {L"^FFCC00^Score ",    L"12,345 ", L"^oldclr^Wave To Yonder ",
                                     L"^33FF66^AV bonus ", L"^^ x2 ",  L"^oldclr^Level complete. "};
    for (int i = 0; text.size() < 200; ++i)
        text += pieces[i % 6];
    return text.substr(0, 200);
}

class FontBench
{
public:
    FontBench() : mFont(static_cast<VezeAppBase*>(nullptr), std::string("bench"))
    {
        mGL.mRecordCalls = false;
        mGL.mCaptureVertices = false;
        mPrevious = SetGLDispatch(&mGL);
        SetScreenSize(1024, 768);
        InitGraphics();
        mImage.mWidth = mImage.mFullWidth = 256;
        mImage.mHeight = mImage.mFullHeight = 128;
        mImage.mTexture = 1;
        mImage.mMaxU = mImage.mMaxV = 1;
        FontData& data = *mFont.mFontData;
        FillLayer(data.mLayers.emplace_back(&data), "SHADOW", &mImage, 2);
        FillLayer(data.mLayers.emplace_back(&data), "FILL", &mImage, 0);
        data.mLayers.front().mColorMult = Color(0, 0, 0, 128);
        data.mLayers.back().mBaseOrder = 1;
        data.mInitialized = true;
        mFont.SetPointSize(0);
        mFont.Prepare();
        mGraphics.SetFont(&mFont);
        mGraphics.SetColor(Color::White);
    }
    ~FontBench() { SetGLDispatch(mPrevious); }

    RecordingGLDispatch mGL;
    GLDispatch* mPrevious = nullptr;
    DDImage mImage;
    ImageFont mFont;
    Graphics mGraphics;
    std::wstring mText = ColouredText();
};

void BM_MeasureColouredString(benchmark::State& state)
{
    FontBench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.mGraphics.WriteString(bench.mText, 0, 0, 0, -1, false, 0, -1, -1));
    state.SetItemsProcessed(state.iterations() * int64_t(bench.mText.size()));
}
// Target: under 50 us, so that texts measured in a frame cost little of its 33 ms.
BENCHMARK(BM_MeasureColouredString)->Unit(benchmark::kMicrosecond);

void BM_DrawColouredString(benchmark::State& state)
{
    FontBench bench;
    for (auto _ : state)
    {
        bench.mGraphics.SetColor(Color::White);
        benchmark::DoNotOptimize(bench.mGraphics.DrawStringColor(bench.mText, 10, 300, -1));
        AutoCrit lock(GraphicsCritSect);
        FlushGraphics();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(bench.mText.size()));
    state.counters["draws_per_call"] = double(bench.mGL.mDrawCount) / double(state.iterations());
}
// Target: under 200 us, so that a screen of text fits easily in a 33 ms frame.
BENCHMARK(BM_DrawColouredString)->Unit(benchmark::kMicrosecond);

} // namespace
