#include "framework/util/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

TEST(MathUtilTest, RotationTurnsCounterClockwiseOnScreen)
{
    float x = 11.0f;
    float y = 20.0f;
    RotateXY(x, y, 10.0f, 20.0f, 1.5707964f);
    EXPECT_NEAR(x, 10.0f, 1e-6f);
    EXPECT_NEAR(y, 19.0f, 1e-6f); // one unit above the centre
    RotateXY(x, y, 10.0f, 20.0f, -1.5707964f);
    EXPECT_NEAR(x, 11.0f, 1e-6f);
    EXPECT_NEAR(y, 20.0f, 1e-6f);
}

TEST(MathUtilTest, CanonicalAngles)
{
    const struct
    {
        float in;
        float out;
    } degrees[] = {{370.0f, 10.0f},  {-90.0f, 270.0f}, {360.0f, 0.0f},   {-360.0f, 360.0f},
                   {-1e-6f, 360.0f}, {0.0f, 0.0f},     {359.5f, 359.5f}, {725.0f, 5.0f}};
    for (const auto& c : degrees)
        EXPECT_EQ(GetCanonicalAngleDeg(c.in), c.out) << c.in;
    EXPECT_EQ(GetCanonicalAngleRad(-6.2831855f), 6.2831855f);
    EXPECT_EQ(GetCanonicalAngleRad(6.2831855f), 0.0f);
    EXPECT_FLOAT_EQ(GetCanonicalAngleRad(-1.0f), 6.2831855f - 1.0f);
    EXPECT_FLOAT_EQ(GetCanonicalAngleRad(7.2831855f), 1.0f);
}

TEST(MathUtilTest, Pulses)
{
    const struct
    {
        int time;
        float value;
    } plain[] = {{0, 0.0f}, {5, 0.5f}, {10, 1.0f}, {15, 0.5f}, {20, 0.0f}, {25, 0.5f}, {-5, -0.5f}};
    for (const auto& c : plain)
        EXPECT_FLOAT_EQ(PulseVal(c.time, 10), c.value) << c.time;
    for (int t = 0; t < 30; ++t)
        EXPECT_EQ(PulseVal(t, 10, 30), 0.0f) << t;
    EXPECT_FLOAT_EQ(PulseVal(35, 10, 30), 0.5f);
    EXPECT_FLOAT_EQ(PulseVal(40, 10, 30), 1.0f);
    EXPECT_FLOAT_EQ(PulseVal(50, 10, 30), 0.0f);
    EXPECT_FLOAT_EQ(PulseVal(90, 10, 30), 1.0f);
    // Periods no pulse can have, and periods whose cycle passes the int range.
    for (const int period : {0, -1, INT_MIN})
    {
        EXPECT_EQ(PulseVal(7, period), 0.0f) << period;
        EXPECT_EQ(PulseVal(7, period, 3), 0.0f) << period;
    }
    EXPECT_EQ(PulseVal(7, 10, -20), 0.0f);
    EXPECT_FLOAT_EQ(PulseVal(INT_MAX, INT_MAX), 1.0f);
    EXPECT_EQ(PulseVal(INT_MAX, INT_MAX, INT_MAX), 0.0f);
}

TEST(MathUtilTest, Interpolation)
{
    const struct
    {
        int time;
        float value;
    } one[] = {{0, 2.0f}, {50, 3.0f}, {100, 4.0f}, {500, 4.0f}, {-50, 1.0f}};
    for (const auto& c : one)
        EXPECT_FLOAT_EQ(InterpValF(c.time, 100, 2.0f, 4.0f), c.value) << c.time;

    const struct
    {
        int time;
        float value;
    } two[] = {{0, 0.0f}, {5, 5.0f}, {10, 10.0f}, {20, 5.0f}, {30, 0.0f}, {99, 0.0f}};
    for (const auto& c : two)
        EXPECT_FLOAT_EQ(InterpValF(c.time, 10, 20, 0.0f, 10.0f, 0.0f), c.value) << c.time;

    EXPECT_EQ(LinearCombineF(0.0f, 3.0f, 7.0f), 7.0f);
    EXPECT_EQ(LinearCombineF(1.0f, 3.0f, 7.0f), 3.0f);
    EXPECT_FLOAT_EQ(LinearCombineF(0.25f, 4.0f, 8.0f), 7.0f);
}

// A drawing context that records what it draws, with a packed-colour type like the real one.
struct FakeColor
{
    explicit FakeColor(int packed) : mPacked(packed) {}
    int mPacked;
};

struct RecordingContext
{
    const FakeColor& GetColor() const { return mColor; }
    void SetColor(const FakeColor& color) { mColor = color; }
    void DrawString(const VezeString& text, int x, int y)
    {
        mDrawn.push_back(std::to_wstring(mColor.mPacked) + L"@" + std::to_wstring(x) + L"," +
                         std::to_wstring(y) + L":" + text);
    }
    FakeColor mColor{7};
    std::vector<std::wstring> mDrawn;
};

TEST(MathUtilTest, ShadowIsDrawnFirstAndTheColourRestored)
{
    RecordingContext g;
    DrawStringWithShadow(g, L"Fever!", 10, 20, 0x404040, 2);
    EXPECT_EQ(g.mDrawn, (std::vector<std::wstring>{L"4210752@12,22:Fever!", L"7@10,20:Fever!"}));
    EXPECT_EQ(g.GetColor().mPacked, 7);
}

} // namespace
} // namespace Veze
