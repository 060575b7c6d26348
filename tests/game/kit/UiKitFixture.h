// The UI kit's test ground: an application object that records the sounds it is asked to play
// and the dialog clicks it receives, the kit's images, fonts and sounds installed as the game's
// resource handles (shapes on the recording GL), and what was drawn read back as quads and lines.
#pragma once

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/widgets/Widget.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/widgets/FakeFont.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Veze::Test
{

class KitApp : public TestApp
{
public:
    using TestApp::TestApp;

    void PlaySample(int id) override { mSounds.push_back(id); }
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mDialogClicks.emplace_back(dialogId, buttonId);
        TestApp::DialogButtonDepress(dialogId, buttonId);
    }

    std::vector<int> mSounds;
    std::vector<std::pair<int, int>> mDialogClicks;
};

// Sound ids the kit's sounds are bound to.
inline constexpr int kButtonClick = 41;
inline constexpr int kCheckboxClick = 42;
inline constexpr int kDialogMove = 43;

// Texture-less images of the kit's sizes and fixed-metric fonts, bound to the game's handles for
// the lifetime of the object; the handles are cleared again afterwards.
struct KitResources
{
    KitResources()
    {
        MakeTestImage(mDialogBox, 300, 300);
        MakeTestImage(mButton3, 200, 180);
        MakeTestImage(mButton1, 40, 160);
        MakeTestImage(mButton2, 60, 120);
        MakeTestImage(mSlider, 400, 40);
        MakeTestImage(mSliderHilight, 380, 20);
        MakeTestImage(mSliderOrb, 20, 20);
        IMAGE_DLG_DIALOGBOX = &mDialogBox;
        IMAGE_DLG_BUTTON3 = &mButton3;
        IMAGE_DLG_BUTTON1 = &mButton1;
        IMAGE_DLG_BUTTON2 = &mButton2;
        IMAGE_DLG_SLIDER = &mSlider;
        IMAGE_DLG_SLIDERHILIGHT = &mSliderHilight;
        IMAGE_DLG_SLIDERORB = &mSliderOrb;
        FONT_BUTTON = &mButtonFont;
        FONT_OVERLOAD24GRAD1 = &mHeaderFont;
        FONT_PLAINOUTLINE = &mLinesFont;
        FONT_PLAIN = &mLinesFont;
        SOUND_BUTTON1 = kButtonClick;
        SOUND_BUTTON2 = kCheckboxClick;
        SOUND_DIALOG_MOVE = kDialogMove;
        gPhysicalDisplayHeight = 768;
    }
    ~KitResources()
    {
        for (Image** image :
             {&IMAGE_DLG_DIALOGBOX, &IMAGE_DLG_BUTTON3, &IMAGE_DLG_BUTTON1, &IMAGE_DLG_BUTTON2,
              &IMAGE_DLG_SLIDER, &IMAGE_DLG_SLIDERHILIGHT, &IMAGE_DLG_SLIDERORB})
            *image = nullptr;
        for (Font** font : {&FONT_BUTTON, &FONT_OVERLOAD24GRAD1, &FONT_PLAINOUTLINE, &FONT_PLAIN})
            *font = nullptr;
    }
    KitResources(const KitResources&) = delete;
    KitResources& operator=(const KitResources&) = delete;

    Image mDialogBox;
    Image mButton3;
    Image mButton1;
    Image mButton2;
    Image mSlider;
    Image mSliderHilight;
    Image mSliderOrb;
    FakeFont mButtonFont{12, 16};
    FakeFont mHeaderFont{20, 24};
    FakeFont mLinesFont{12, 16};
};

// A widget that fills itself with one colour.
class SolidWidget : public Widget
{
public:
    explicit SolidWidget(const Color& color) : mFillColor(color) {}
    void Draw(Graphics* g) override
    {
        g->SetColor(mFillColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    Color mFillColor;
};

// A rectangle's fields, for comparisons.
inline std::vector<int> Fields(const TRect<int>& r)
{
    return {r.mX, r.mY, r.mWidth, r.mHeight};
}

// One rectangle of two triangles as drawn: bounds in logical units, the first vertex's colour
// (premultiplied 0xAABBGGRR), its texture (0 for none) and the texture fractions it starts at.
struct Quad
{
    float mLeft;
    float mTop;
    float mRight;
    float mBottom;
    uint32_t mColour;
    unsigned mTexture;
    float mU = 1e9f;
    float mV = 1e9f;
};

// Flushes the batch and reads every recorded triangle pair back as a quad.
inline std::vector<Quad> DrawnQuads(const RecordingGLDispatch& gl)
{
    FlushGraphics();
    std::vector<Quad> quads;
    for (const RecordingGLDispatch::Draw& draw : gl.mDraws)
    {
        if (draw.mMode != GL_TRIANGLES)
            continue;
        for (int first = 0; first + 6 <= draw.mCount; first += 6)
        {
            Quad q{1e9f, 1e9f, -1e9f, -1e9f, 0, draw.mTextured ? draw.mTexture : 0};
            for (int i = first; i < first + 6; ++i)
            {
                const float x = draw.mXY[size_t(2 * i)] / 8.0f;
                const float y = draw.mXY[size_t(2 * i + 1)] / 8.0f;
                q.mLeft = std::min(q.mLeft, x);
                q.mTop = std::min(q.mTop, y);
                q.mRight = std::max(q.mRight, x);
                q.mBottom = std::max(q.mBottom, y);
                if (!draw.mST.empty())
                {
                    q.mU = std::min(q.mU, (draw.mST[size_t(2 * i)] + 32768) / 2048.0f);
                    q.mV = std::min(q.mV, (draw.mST[size_t(2 * i + 1)] + 32768) / 2048.0f);
                }
            }
            q.mColour = draw.mColors.empty() ? draw.mColor : draw.mColors[size_t(first)];
            quads.push_back(q);
        }
    }
    return quads;
}

// Flushes the batch and reads every recorded line back as (x1, y1, x2, y2) in logical units.
inline std::vector<std::vector<int>> DrawnLines(const RecordingGLDispatch& gl)
{
    FlushGraphics();
    std::vector<std::vector<int>> lines;
    for (const RecordingGLDispatch::Draw& draw : gl.mDraws)
    {
        if (draw.mMode != GL_LINES)
            continue;
        for (size_t i = 0; i + 4 <= draw.mXY.size(); i += 4)
            lines.push_back({draw.mXY[i] / 8, draw.mXY[i + 1] / 8, draw.mXY[i + 2] / 8, draw.mXY[i + 3] / 8});
    }
    return lines;
}

} // namespace Veze::Test
