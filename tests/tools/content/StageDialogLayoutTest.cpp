// The stage dialog over the board with the generated pictures: the launcher's head, pointing
// down as a level begins, ends above the dialog's text rectangle (the dialog writes its lines
// beside the launcher, which the board draws behind it).
#include "game/kit/LayoutConstants.h"
#include "tests/tools/content/LoadedBundle.h"

#include <gtest/gtest.h>

namespace Veze::Test
{
namespace
{

// The launcher turns about board point (400, 70) (board units of 600 to the screen's height).
constexpr double kPivotY = 70 * 768.0 / 600.0;

class StageDialogLayout : public LoadedBundle
{
protected:
    void SetUp() override { LoadAll(); }
};

TEST_F(StageDialogLayout, TheLauncherAtRestEndsAboveTheDialogsText)
{
    Image* head = IMAGE_IP_SHOOTER;
    ASSERT_NE(head, nullptr);
    const PicturePixels pixels(Manager(), "IMAGE_IP_SHOOTER");
    // The idle pose (the first cel row), drawn with its middle one more than the offset below the
    // pivot; the last row of the cel is not drawn.
    const int celH = head->GetCelHeight();
    const int top = static_cast<int>(kPivotY + CHAR_MGR_SHOOTER_TRANS_OFFEST_Y + 1 - (celH - 1) / 2.0 + 0.5);
    int lowest = -1;
    for (int y = 0; y < celH - 1; ++y)
        for (int x = 0; x < head->GetCelWidth(); ++x)
            if (pixels.Alpha(x, y) > 0)
                lowest = y;
    ASSERT_GE(lowest, 0) << "the head is drawn";
    EXPECT_LT(top + lowest, BOARD_STAGE_DIALOG_Y + STAGE_DIALOG_TEXT_RECT_Y)
        << "the launcher reaches into the stage dialog's text";
}

} // namespace
} // namespace Veze::Test
