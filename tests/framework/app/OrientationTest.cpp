/*
 * Checks how the app turns between orientations and maps points and touches between screen and
 * logical space. Tests set mOrientation, mWidth and mHeight by hand before calling a mapping, or
 * send a turn or a touch and read back what changed. Orientation and size have to agree, because
 * the landscape and upside-down mappings subtract from the logical width or height.
 */
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// The host state is global, so it is put in landscape right before each test and reset after it.
// An app built inside a test starts in that orientation.
class OrientationTest : public testing::Test
{
protected:
    OrientationTest() { Veze::Test::ResetHost(UI_ORIENTATION_LANDSCAPE_RIGHT); }
    ~OrientationTest() override { Veze::Test::ResetHost(); }

    Veze::Test::TempDir mDir{"orientation"};
};

TEST_F(OrientationTest, LogicalSizeForEachOrientationOfA768By1024Display)
{
    // Value 0 gets the landscape size here, although the predicates tested below count it as
    // neither portrait nor landscape.
    struct Case
    {
        int orientation, width, height;
    } cases[] = {{1, 768, 1024}, {2, 768, 1024}, {3, 1024, 768}, {4, 1024, 768}, {0, 1024, 768}};
    for (const Case& c : cases)
    {
        int width = 0;
        int height = 0;
        GetWidthHeightForOrientation(static_cast<UI_ORIENTATION>(c.orientation), &width, &height);
        EXPECT_EQ(width, c.width) << c.orientation;
        EXPECT_EQ(height, c.height) << c.orientation;
    }
}

TEST_F(OrientationTest, PortraitAndLandscapeTests)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    for (int o : {0, 1, 2, 3, 4, 5})
    {
        const auto orientation = static_cast<UI_ORIENTATION>(o);
        EXPECT_EQ(app.OrientationIsPortrait(orientation), o == 1 || o == 2) << o;
        EXPECT_EQ(app.OrientationIsLandscape(orientation), o == 3 || o == 4) << o;
    }
}

// Screen point, logical point, for each orientation with the logical size it has there.
TEST_F(OrientationTest, ScreenAndLogicalPointsMapBothWays)
{
    // Worked from (100, 200): 4 gives (1024 - 200, 100), 3 gives (200, 768 - 100), 2 gives (768 -
    // 100, 1024 - 200) and 1 leaves the point as it is.
    struct Case
    {
        int orientation, width, height;
        float sx, sy, lx, ly;
    } cases[] = {
        {4, 1024, 768, 100, 200, 824, 100},
        {3, 1024, 768, 100, 200, 200, 668},
        {2, 768, 1024, 100, 200, 668, 824},
        {1, 768, 1024, 100, 200, 100, 200},
    };
    Veze::Test::TestApp app(mDir.File("prefs"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        app.mOrientation = static_cast<UI_ORIENTATION>(c.orientation);
        app.mWidth = c.width;
        app.mHeight = c.height;
        // The outputs start as the screen point, so row 1 passes whether the call writes them or
        // leaves them alone. The way back starts from 0 and has to be written.
        float lx = c.sx;
        float ly = c.sy;
        app.MapScreenPointToLogicalPoint(c.sx, c.sy, &lx, &ly);
        EXPECT_EQ(lx, c.lx);
        EXPECT_EQ(ly, c.ly);
        float sx = 0;
        float sy = 0;
        app.MapLogicalPointToScreenPoint(c.lx, c.ly, &sx, &sy);
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
    }
}

TEST_F(OrientationTest, UnknownOrientationLeavesScreenPointsAndGivesNoScreenPoint)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    // The two directions treat an unknown value differently: the first call leaves its outputs at
    // 5 and 6, the second overwrites them with -1.
    app.mOrientation = static_cast<UI_ORIENTATION>(7);
    float lx = 5;
    float ly = 6;
    app.MapScreenPointToLogicalPoint(100, 200, &lx, &ly);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(ly, 6);
    float sx = 0;
    float sy = 0;
    app.MapLogicalPointToScreenPoint(100, 200, &sx, &sy);
    EXPECT_EQ(sx, -1.0f);
    EXPECT_EQ(sy, -1.0f);
}

TEST_F(OrientationTest, TurningKeepsTheTwoSidesAndSwapsThemForPortrait)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    ASSERT_EQ(app.mOrientation, UI_ORIENTATION_LANDSCAPE_RIGHT);
    // One app takes all four turns, so each starts from the size the last one left. The turn to 3
    // keeps the sides, and each later one swaps them.
    struct Step
    {
        int orientation, width, height;
    } steps[] = {{3, 1024, 768}, {1, 768, 1024}, {4, 1024, 768}, {2, 768, 1024}};
    for (const Step& step : steps)
    {
        app.InterfaceOrientationChanged(static_cast<UI_ORIENTATION>(step.orientation));
        EXPECT_EQ(app.mOrientation, step.orientation);
        EXPECT_EQ(app.mWidth, step.width) << step.orientation;
        EXPECT_EQ(app.mHeight, step.height) << step.orientation;
    }
}

TEST_F(OrientationTest, TouchesAreMappedInPlaceWithTheSameOrientationForBothLocations)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    _Touch touch;
    // In landscape right x becomes 1024 - y and y becomes the old x, so the previous location
    // (110, 190) ends as (834, 110).
    touch.mLocation = {100, 200};
    touch.mPreviousLocation = {110, 190};
    app.TouchBegan(&touch);
    EXPECT_EQ(touch.mLocation.x, 824);
    EXPECT_EQ(touch.mLocation.y, 100);
    EXPECT_EQ(touch.mPreviousLocation.x, 834);
    EXPECT_EQ(touch.mPreviousLocation.y, 110);
}

TEST_F(OrientationTest, TouchTransformModeAppliesTheMatrixFirstAndKeepsTheSize)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    app.mTouchTransformMode = true;
    // Scale x by 2, then move by (10, 20).
    float matrix[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
    std::copy(std::begin(matrix), std::end(matrix), app.mTouchTransform);
    _Touch touch;
    // The matrix gives (2 * 45 + 10, 180 + 20) = (100, 200), and the landscape mapping then gives
    // (1024 - 200, 100).
    touch.mLocation = {45, 180};
    app.TouchMoved(&touch);
    EXPECT_EQ(touch.mLocation.x, 824);
    EXPECT_EQ(touch.mLocation.y, 100);
    // In this mode a turn to portrait leaves the sides unswapped.
    app.InterfaceOrientationChanged(UI_ORIENTATION_PORTRAIT);
    EXPECT_EQ(app.mWidth, 1024);
    EXPECT_EQ(app.mHeight, 768);
}

} // namespace
} // namespace Veze
