// The window-sized scene of the end-to-end widget tests: a dark blue backdrop holding a button
// (id 7) and a slider with a green thumb, with listeners that record what reaches them.
#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/Widget.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <cstdint>
#include <vector>

namespace Veze::Test
{

// Window pixels as read back, 0xAABBGGRR.
inline constexpr uint32_t kSceneBlue = 0xFF800000;
inline constexpr uint32_t kSceneFace = 0xFFD4D4D4;
inline constexpr uint32_t kSceneGreen = 0xFF00FF00;

class Backdrop : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0, 0, 128));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

class SliderValues : public SliderListener
{
public:
    void SliderVal(int id, double value) override { mValues.push_back(value); }
    std::vector<double> mValues;
};

// The backdrop covers width by height; the button stands at (100, 100) 200 by 80 and the slider
// at (400, 300) 300 by 40 with a 20 by 40 thumb.
struct ButtonSliderScene
{
    ButtonSliderScene(int width, int height)
        : mThumbPixels(20 * 40, kSceneGreen), mThumb(PixelFormat_RGBA8888, 20, 40, mThumbPixels.data()),
          mButtonListener(&mLog), mButton(7, &mButtonListener), mSlider(nullptr, &mThumb, 3, &mSliderListener)
    {
        mScreen.Resize(0, 0, width, height);
        mButton.Resize(100, 100, 200, 80);
        mSlider.Resize(400, 300, 300, 40);
        mScreen.AddWidget(&mButton);
        mScreen.AddWidget(&mSlider);
    }

    std::vector<uint32_t> mThumbPixels;
    DDImage mThumb;
    EventLog mLog;
    LoggingButtonListener mButtonListener;
    SliderValues mSliderListener;
    Backdrop mScreen;
    ButtonWidget mButton;
    Slider mSlider;
};

} // namespace Veze::Test
