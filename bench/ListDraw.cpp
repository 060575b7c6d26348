// Cost of drawing the game's list into the recording GL, per frame: only the rows on its page
// are visited, so a list of 10 000 lines scrolled to its middle costs what one of 20 lines does.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaListWidget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using namespace Veze;

// Draws each line as one block of 8 pixels a character.
class BlockFont : public Font
{
public:
    BlockFont()
    {
        mAscent = 16;
        mHeight = 20;
    }
    int StringWidth(const VezeString& text) override { return 8 * static_cast<int>(text.size()); }
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clipRect) override
    {
        g->FillRect(x, y - mAscent, StringWidth(text), mHeight);
    }
};

void BM_DrawList(benchmark::State& state)
{
    RecordingGLDispatch gl;
    gl.mRecordCalls = false;
    gl.mCaptureVertices = false;
    GLDispatch* previous = SetGLDispatch(&gl);
    SetScreenSize(1024, 768);
    InitGraphics();
    DDImage frame;
    frame.mWidth = frame.mFullWidth = frame.mHeight = frame.mFullHeight = 30;
    frame.mTexture = 1;
    frame.mMaxU = frame.mMaxV = 1;
    IMAGE_DLG_GROUPRECT = &frame;
    {
        BlockFont font;
        ZozuvaListWidget list(1, &font, nullptr);
        const int lines = static_cast<int>(state.range(0));
        for (int i = 0; i < lines; ++i)
            list.AddLine(L"Player " + std::to_wstring(i), false);
        list.Resize(0, 0, 400, 408);
        list.ScrollPosition(0, lines / 2 > 5 ? lines / 2 - 5 : 0);
        list.SetSelect(lines / 2);
        Graphics g;
        for (auto _ : state)
        {
            list.Draw(&g);
            AutoCrit lock(GraphicsCritSect);
            FlushGraphics();
        }
    }
    IMAGE_DLG_GROUPRECT = nullptr;
    SetGLDispatch(previous);
}
// Target: the list of 10 000 lines costs no more than the one of 20 (only the rows on its page
// are drawn).
BENCHMARK(BM_DrawList)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
