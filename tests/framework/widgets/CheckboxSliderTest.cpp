/*
 * Calls the mouse methods of a checkbox and a slider directly, without a manager, and compares
 * what their listeners collected. The slider needs only the size of its thumb image, so an image
 * without pixels is enough. Its expected values follow from the slider's width and the thumb's.
 */
#include "framework/graphics/Image.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace Veze
{
namespace
{

class CheckLog : public CheckboxListener
{
public:
    void CheckboxChecked(int id, bool checked) override { mCalls.emplace_back(id, checked); }
    std::vector<std::pair<int, bool>> mCalls;
};

class SliderLog : public SliderListener
{
public:
    void SliderVal(int id, double value) override { mValues.push_back(value); }
    std::vector<double> mValues;
};

// An image of the given size with no pixels.
class SizedImage : public Image
{
public:
    SizedImage(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
};

TEST(CheckboxTest, EachPressTogglesAndReportsOnce)
{
    CheckLog log;
    Checkbox box(nullptr, nullptr, 4, &log);
    box.MouseDown(1, 1, 1);
    box.MouseUp(1, 1, 1);
    // The press toggles and the release does nothing, so this second press turns the box off
    // again. A third argument of 3 toggles just as 1 does.
    box.MouseDown(1, 1, 3);
    EXPECT_FALSE(box.IsChecked());
    box.SetChecked(true, true);
    // Setting the same state again still reports; with false as the second argument the change is
    // silent. That makes four calls in the log.
    box.SetChecked(true, true);
    box.SetChecked(false, false);
    EXPECT_EQ(log.mCalls, (std::vector<std::pair<int, bool>>{{4, true}, {4, false}, {4, true}, {4, true}}));

    Checkbox silent(nullptr, nullptr, 5, nullptr);
    silent.MouseDown(0, 0, 1);
    EXPECT_TRUE(silent.IsChecked());
}

// A 20 wide thumb in a 200 wide slider has 180 pixels of travel.
class SliderTest : public testing::Test
{
protected:
    SliderTest() { mSlider.Resize(0, 0, 200, 30); }

    SizedImage mThumb{20, 30};
    SliderLog mLog;
    Slider mSlider{nullptr, &mThumb, 2, &mLog};
};

TEST_F(SliderTest, DraggingTheThumbReportsEachChange)
{
    mSlider.SetValue(0.5);
    // At 0.5 the thumb starts at 90, so a press at 95 grabs it 5 pixels in.
    mSlider.MouseDown(95, 10, 1);
    EXPECT_TRUE(mSlider.mDragging);
    EXPECT_EQ(mSlider.mGrabOffsetX, 5);
    mSlider.MouseDrag(95, 10);
    EXPECT_TRUE(mLog.mValues.empty()) << "no change, no report";
    // 185 less the grab offset of 5 is 180, the full travel, hence 1.0. The next two drags are
    // pinned there and report nothing.
    mSlider.MouseDrag(185, 10);
    mSlider.MouseDrag(190, 10);
    mSlider.MouseDrag(250, 10);
    EXPECT_EQ(mLog.mValues, (std::vector<double>{1.0})) << "pinned at the end";
    mSlider.MouseDrag(-100, 0);
    mSlider.MouseUp(-100, 0, 1);
    EXPECT_EQ(mLog.mValues, (std::vector<double>{1.0, 0.0, 0.0})) << "the release reports once more";
    EXPECT_FALSE(mSlider.mDragging);
}

TEST_F(SliderTest, APressBesideTheThumbJumpsAndReportsOnRelease)
{
    mSlider.SetValue(0.5);
    mSlider.MouseDown(20, 10, 1);
    // Off the thumb the value is the press position over the full width: 20 / 200 = 0.1.
    EXPECT_DOUBLE_EQ(mSlider.mValue, 0.1);
    EXPECT_FALSE(mSlider.mDragging);
    mSlider.MouseDrag(150, 10);
    EXPECT_TRUE(mLog.mValues.empty());
    mSlider.MouseUp(20, 10, 1);
    EXPECT_EQ(mLog.mValues, (std::vector<double>{0.1}));
    mSlider.SetValue(7);
    EXPECT_EQ(mSlider.mValue, 1.0);
}

TEST_F(SliderTest, ASliderNoWiderThanItsThumbOrWithoutListenerIsSafe)
{
    // Slider and thumb are equally wide, so the travel is 0 and must not be divided by.
    mSlider.Resize(0, 0, 20, 30);
    mSlider.MouseDown(5, 5, 1);
    mSlider.MouseDrag(15, 5);
    EXPECT_TRUE(std::isfinite(mSlider.mValue));
    EXPECT_EQ(mSlider.mValue, 0.0);

    Slider silent(nullptr, &mThumb, 3, nullptr);
    silent.Resize(0, 0, 100, 30);
    silent.MouseDown(5, 5, 1);
    silent.MouseDrag(60, 5);
    silent.MouseUp(60, 5, 1);
    // Travel is 100 - 20 = 80 and the grab offset 5, so (60 - 5) / 80 = 0.6875.
    EXPECT_DOUBLE_EQ(silent.mValue, 0.6875);
}

} // namespace
} // namespace Veze
