// Curved values: constants, the default ease, curve strings with tables and tangents, the range
// modes, driven and time-driven values, and the shared cache.
#include "game/curves/CurvedVal.h"

#include "framework/util/UpdateClock.h"

#include <gtest/gtest.h>

#include <string>

namespace Veze::Test
{
namespace
{

const std::string kNineSpaces(9, ' ');

TEST(CurvedValTest, DefaultIsTheEaseWithItsShortPi)
{
    CurvedVal v;
    EXPECT_EQ(v.mCurveKind, CurvedVal::kKindEase);
    EXPECT_NEAR(v.GetOutVal(0.5), 0.4999993366, 1e-10);
    EXPECT_DOUBLE_EQ(v.GetOutVal(0), 0);
}

TEST(CurvedValTest, AConstantReadsItselfEverywhereAndNeverFinishes)
{
    CurvedVal v;
    v = 5.0;
    EXPECT_TRUE(v.IsLinear());
    EXPECT_EQ(v.GetOutVal(), 5.0);
    EXPECT_EQ(v.GetOutVal(17.0), 5.0);
    EXPECT_TRUE(v.IncInVal());
    EXPECT_FALSE(v.IsFinished());
}

TEST(CurvedValTest, TangentCurveFollowsItsHermite)
{
    CurvedVal v;
    v.SetCurve("b+0,1,0,1,####" + kNineSpaces + "~~###");
    EXPECT_TRUE(v.mTangents);
    EXPECT_FALSE(v.IsLinear());
    const struct
    {
        double in;
        double out;
    } cases[] = {{0.25, 0.15625}, {0.5, 0.5}, {1, 1}, {3, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(v.GetOutVal(c.in), c.out, 1e-6) << c.in;
    // The cubic before the first point (5 at -1) is clamped into the out-range.
    EXPECT_EQ(v.GetOutVal(-1), 1);
}

TEST(CurvedValTest, PlainCurveReadsItsTable)
{
    CurvedVal v;
    v.SetCurve("b#2,4,0,1,#" + kNineSpaces + "~~");
    ASSERT_NE(v.mTable, nullptr);
    // A straight line through (0, 0) and (1, 1): both coordinates run the same smoothstep.
    EXPECT_NEAR(v.GetOutVal(0.25), 2.5, 1e-3);
    EXPECT_NEAR(v.GetOutVal(0.5), 3.0, 1e-3);
    EXPECT_EQ(v.mTable[CurvedVal::kTableSize - 1], 1.0f);
    EXPECT_EQ(v.GetOutVal(1), 4.0);
    EXPECT_EQ(v.GetOutVal(7), 4.0);
    // Below the in-start the table's first sample holds.
    EXPECT_EQ(v.GetOutVal(-0.5), 2.0);
}

TEST(CurvedValTest, ClampModeReportsTheEndOnceOrAlwaysWithFlagTwo)
{
    for (const bool reportOnce : {false, true})
    {
        CurvedVal v;
        v.SetCurve(std::string("b") + (reportOnce ? "%" : "#") + "0,1,0.3,1,#~");
        const bool want[] = {true, true, true, false, reportOnce};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(v.IncInVal(), want[i]) << "step " << i << " flag " << reportOnce;
        EXPECT_EQ(v.GetInVal(), 1.0);
        EXPECT_TRUE(v.IsFinished());
        EXPECT_TRUE(v.HasBeenTriggered());
    }
}

TEST(CurvedValTest, WrapModeWrapsWithoutClamping)
{
    CurvedVal v;
    v.SetCurve("b#0,1,0,1,#~");
    v.SetMode(CurvedVal::kRangeWrap);
    EXPECT_TRUE(v.SetInVal(1.25));
    EXPECT_DOUBLE_EQ(v.GetInVal(), 0.25);
    EXPECT_TRUE(v.SetInVal(-0.25));
    EXPECT_DOUBLE_EQ(v.GetInVal(), 0.75);
    v.SetMode(CurvedVal::kRangeClamp);
    EXPECT_FALSE(v.SetInVal(1.25));
    EXPECT_TRUE(v.mEndReached);
}

TEST(CurvedValTest, StepZeroDoesNothingAndFormatZeroKeepsTheInRange)
{
    CurvedVal v;
    v = 3.0;
    v.SetCurve("a0,1,0,#" + kNineSpaces + "~~");
    EXPECT_FALSE(v.IsLinear());
    EXPECT_EQ(v.mInEnd, 0);
    EXPECT_EQ(v.GetOutVal(0.5), 0.0);
    EXPECT_FALSE(v.IncInVal());
    v.mInEnd = 1;
    EXPECT_GT(v.GetOutVal(0.5), 0.0);
}

// A clock that moves only when told to.
struct TestClock : UpdateClock
{
    int GetUpdateCount() const override { return mUpdateCount; }
    int mUpdateCount = 0;
};

TEST(CurvedValTest, TimeDrivenValueFollowsTheUpdateCount)
{
    TestClock clock;
    clock.mUpdateCount = 1000;
    CurvedVal v;
    // Flag 16; the step 0.01 rounds down in single precision, so the end comes a tick late.
    v.SetCurve("b30,1,0.01,2,#~", nullptr, &clock);
    EXPECT_TRUE(v.mTimeDriven);
    clock.mUpdateCount = 1200;
    EXPECT_LT(v.GetInVal(), 2.0);
    EXPECT_FALSE(v.HasBeenTriggered());
    clock.mUpdateCount = 1201;
    EXPECT_EQ(v.GetInVal(), 2.0);
    EXPECT_TRUE(v.HasBeenTriggered());
    clock.mUpdateCount = 5000;
    EXPECT_EQ(v.GetInVal(), 2.0);

    // Without a clock the value stays at its in-start.
    CurvedVal still;
    still.SetCurve("b30,1,0.01,2,#~");
    clock.mUpdateCount = 9000;
    EXPECT_EQ(still.GetInVal(), 0.0);
    EXPECT_FALSE(still.HasBeenTriggered());
}

TEST(CurvedValTest, DriverSuppliesItsInOrItsOutValue)
{
    CurvedVal driver;
    driver.SetCurve("b#0,10,0,1,#" + kNineSpaces + "~~");
    driver.SetInVal(0.5);
    CurvedVal follower;
    follower.SetCurve("b#0,1,0,1,#~", &driver);
    EXPECT_EQ(follower.GetInVal(), 0.5);
    driver.mDriverGivesOut = true;
    EXPECT_NEAR(follower.GetInVal(), 5.0, 1e-2);
}

TEST(CurvedValTest, EqualPointTextsShareOneRecordAndKeepTheFirstBuild)
{
    CurvedVal a;
    a.SetCurve("b$0,1,0,1,#J~J#");
    CurvedVal b;
    b.SetCurve("b#5,9,0.2,4,#J~J#");
    EXPECT_EQ(a.mTable, b.mTable);
    EXPECT_EQ(a.mHermite, b.mHermite);
    EXPECT_EQ(b.mOutStart, 5);
    EXPECT_EQ(b.mInEnd, 4);
    EXPECT_FALSE(b.mUnclamped);
    EXPECT_TRUE(a.mUnclamped);
}

TEST(CurvedValTest, KeptTextIsTheWholeString)
{
    CurvedVal v;
    v.SetCurve("b#0,1,0,1,#~");
    EXPECT_TRUE(v.mCurveText.empty());
    v.mKeepText = true;
    v.SetCurve("b#0,1,0,1,#~");
    EXPECT_EQ(v.mCurveText, "b#0,1,0,1,#~");
}

TEST(CurvedValTest, PartExampleParsesFourTangentPoints)
{
    CurvedVal v;
    v.SetCurve("b+0,1,0,1,####J~###yyl4>        [####");
    ASSERT_NE(v.mHermite, nullptr);
    ASSERT_EQ(v.mHermite->mPoints.size(), 4u);
    EXPECT_EQ(v.mHermite->mPoints[3].mX, 1.0f);
    EXPECT_EQ(v.mHermite->mPoints[1].mY, 1.0f);
    EXPECT_NEAR(v.mHermite->mPoints[1].mX, 39.0f / 90 * 0.1f, 1e-6f);
}

TEST(CurvedValTest, MalformedStringsReadSafely)
{
    // No comma: tangents on, no table.
    CurvedVal noComma;
    noComma.SetCurve("b#nothing");
    EXPECT_TRUE(noComma.mTangents);
    EXPECT_EQ(noComma.GetOutVal(0.5), 0.0);

    // An angle cut short ends the points: an empty curve reads its out start.
    CurvedVal cut;
    cut.SetCurve("b+7,9,0,1,#~#");
    EXPECT_EQ(cut.GetOutVal(0.5), 7.0);

    // Two points on one table index: the pair adds nothing, the points' own values stand.
    CurvedVal zero;
    zero.SetCurve("b#0,1,0,1,##~");
    EXPECT_EQ(zero.GetOutVal(0), 1.0);
    EXPECT_EQ(zero.GetOutVal(0.5), 0.0);

    // A huge point text (as a level file may hold) is read only up to its first hundred points.
    CurvedVal huge;
    std::string text = "b#0,1,0,1,";
    for (int i = 0; i < 20000; ++i)
        text += i < 100 ? "~#" : "##";
    huge.SetCurve(text);
    EXPECT_EQ(huge.mHermite->mPoints.size(), 100u);
    EXPECT_EQ(huge.GetOutVal(0), 1.0);

    // The backslash reads like '['; rejected numbers read 0.
    CurvedVal slash;
    slash.SetCurve("b#x,1,0,1,\\");
    EXPECT_EQ(slash.mOutStart, 0);
    EXPECT_NEAR(slash.GetOutVal(0), 56.0 / 90, 1e-6);
}

} // namespace
} // namespace Veze::Test
