// The screens' area particles (births, placement, ageing, guards) and the dream image's strips.
#include "game/effects/AreaParticleEffect.h"
#include "game/kit/ResourceIds.h"
#include "game/effects/MiscEffectUtil.h"
#include "game/kit/VisualRandom.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Veze::Test
{
namespace
{

class AreaParticleEffectTest : public ::testing::Test
{
protected:
    AreaParticleEffectTest()
    {
        // A fixed seed makes births and placements the same in every run.
        SeedVisualRandom(11);
        mEffect.mWidth = 25;
        mEffect.mHeight = 10;
        mEffect.mDensity = 0.001; // 0.25 births per tick at curve value 1
        mEffect.mEmitCurve = 1.0;
        mEffect.mDuration = 200;
        mEffect.AddParticleImageId(IMAGE_SPARKLE_ID);
    }

    AreaParticleEffect mEffect;
};

TEST_F(AreaParticleEffectTest, FractionsOfBirthsAddUp)
{
    // A quarter of a birth is carried over from tick to tick, so the sum reaches 1 on tick 4, 2 on
    // tick 8 and 3 on tick 12. Twelve ticks are too few for a particle to age out and disturb the
    // count.
    const size_t want[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (size_t tick = 0; tick < std::size(want); ++tick)
    {
        mEffect.Update();
        EXPECT_EQ(mEffect.mParticles.size(), want[tick]) << "tick " << tick + 1;
    }
}

TEST_F(AreaParticleEffectTest, ParticleMovesFortyTimesAndGoesAtAgeFortyOne)
{
    // Reset drops the fixture's image, which leaves the particle added by hand as the only one.
    // The duration has to be set again after it.
    mEffect.Reset();
    mEffect.mDuration = 200;
    auto* p = new ParticleData();
    p->mVelX = 1;
    // The effect takes over the particle and deletes it when it ages out, so p may be read only up
    // to the 40th update.
    mEffect.mParticles.push_back(p);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(mEffect.Update());
    ASSERT_EQ(mEffect.mParticles.size(), 1u);
    EXPECT_EQ(p->mX, 40);
    EXPECT_EQ(p->mAge, 40);
    mEffect.Update();
    EXPECT_TRUE(mEffect.mParticles.empty());
    // The emission still runs (no images, so no births): true until the curve's run ends.
    EXPECT_TRUE(mEffect.Update());
    // With no particles left, an age equal to the duration is enough for Update to report the end.
    mEffect.mAge = 200;
    EXPECT_FALSE(mEffect.Update());
}

TEST_F(AreaParticleEffectTest, NothingIsBornWithoutAreaBandImagesOrDuration)
{
    // Each row breaks one condition and keeps the others valid. A band of -1 means no band, while
    // 0 is a band without width.
    const struct
    {
        const char* what;
        int width;
        int height;
        int bandX;
        int bandY;
        bool images;
        int duration;
    } cases[] = {
        {"zero width", 0, 10, -1, -1, true, 200}, {"zero height", 25, 0, -1, -1, true, 200},
        {"zero band", 25, 10, 0, 3, true, 200},   {"no images", 25, 10, -1, -1, false, 200},
        {"no duration", 25, 10, -1, -1, true, 0},
    };
    for (const auto& c : cases)
    {
        // Clears the images of the row before, so "no images" really has none; all other settings
        // are then written afresh.
        mEffect.Reset();
        mEffect.mEmitCurve = 1.0;
        // At this density an area of 25 by 10 would give 250 births per tick, so a condition that
        // failed to hold births back would show at once.
        mEffect.mDensity = 1;
        mEffect.mWidth = c.width;
        mEffect.mHeight = c.height;
        mEffect.mEdgeBandX = c.bandX;
        mEffect.mEdgeBandY = c.bandY;
        mEffect.mDuration = c.duration;
        if (c.images)
            mEffect.AddParticleImageId(IMAGE_SPARKLE_ID);
        for (int i = 0; i < 20; ++i)
            mEffect.Update();
        EXPECT_TRUE(mEffect.mParticles.empty()) << c.what;
    }
}

TEST_F(AreaParticleEffectTest, PlacementStaysInTheRectangleItsBandsOrTheEllipse)
{
    mEffect.mCenter = VezeVector2(300, 200);
    mEffect.mWidth = 100;
    mEffect.mHeight = 40;
    // 100 * 40 * 0.02 gives 80 births in a single update, enough for the check of more than 50.
    mEffect.mDensity = 0.02;
    mEffect.mSpeedRangeX = 0;
    for (int shape = 0; shape < 3; ++shape)
    {
        // Unlike Reset, cleanup keeps the image list, which the next shape needs for its births.
        // The birth sum and the age are set back by hand.
        mEffect.cleanup();
        mEffect.mEmitted = 0;
        mEffect.mAge = 0;
        mEffect.mElliptic = shape == 2;
        mEffect.mEdgeBandX = shape == 1 ? 5 : -1;
        mEffect.mEdgeBandY = shape == 1 ? 4 : -1;
        mEffect.Update();
        ASSERT_GT(mEffect.mParticles.size(), 50u);
        for (const ParticleData* p : mEffect.mParticles)
        {
            const float dx = std::fabs(p->mX - 300);
            const float dy = std::fabs(p->mY - 200);
            EXPECT_LE(dx, 50) << shape;
            EXPECT_LE(dy, 20) << shape;
            if (shape == 1)
            {
                // The bands are 5 and 4 wide inside half sizes of 50 and 20, so a particle must
                // lie beyond 45 or beyond 16. One at x 347, y 203 passes by its dx of 47 alone.
                EXPECT_TRUE(dx > 45 || dy > 16) << p->mX << "," << p->mY;
            }
            if (shape == 2)
            {
                // Dividing by the half sizes turns the ellipse into a unit circle; the small
                // excess allows for float rounding.
                EXPECT_LE(std::hypot(dx / 50, dy / 20), 1.0001f);
            }
            EXPECT_EQ(p->mImage, IMAGE_SPARKLE);
        }
    }
}

class DreamImageTest : public RecordingFixture
{
protected:
    // The triangles' corners as drawn, gathered from GL and the batch.
    std::vector<BatchVert> Draw(double amplitude, int stripHeight)
    {
        MakeTestImage(mImage, 40, 20);
        CurvedVal amp;
        amp = amplitude;
        CurvedVal phase;
        phase = 0.0;
        // The batch's vertex count is global and the GL record lasts between calls, so both are
        // cleared to gather this drawing only.
        VertexCount = 0;
        mGL.ClearRecord();
        Graphics g;
        MiscEffectUtil::DrawDreamImage(&g, &mImage, 25, 20, 0.3, 100, 50, amp, phase, stripHeight, 2.5f);
        return DrawnVertices(mGL);
    }

    Image mImage;
};

TEST_F(DreamImageTest, ZeroCurvesGiveThePlainPictureInStrips)
{
    const std::vector<BatchVert> verts = Draw(0, 2);
    // A picture 20 high in strips of 2 gives 10 strips, each of two triangles with three corners.
    ASSERT_EQ(verts.size(), 10u * 2 * 3);
    const Box box = BoundsOf(verts, 0, verts.size());
    EXPECT_EQ(box.mLeft, 100);
    EXPECT_EQ(box.mRight, 140);
    EXPECT_EQ(box.mTop, 50);
    EXPECT_EQ(box.mBottom, 70);
}

TEST_F(DreamImageTest, AmplitudeWidensAndShiftsTheStrips)
{
    const std::vector<BatchVert> verts = Draw(1, 2);
    // Strip 0 has no shift (sine of 0) but is widened by 20 on both sides.
    const Box first = BoundsOf(verts, 0, 6);
    // The plain picture spans 100 to 140; widened by 20 on each side it spans 80 to 160.
    EXPECT_EQ(first.mLeft, 80);
    EXPECT_EQ(first.mRight, 160);
    const Box all = BoundsOf(verts, 0, verts.size());
    // The limits are strict: some later strip must be shifted left and some other one right,
    // beyond the widening.
    EXPECT_LT(all.mLeft, 80);
    EXPECT_GT(all.mRight, 160);
}

TEST_F(DreamImageTest, OnePixelStripsSubmitOnlyTheirFilledTriangle)
{
    // Here 20 strips give one triangle each, 60 corners in all. A strip height of 0 draws nothing.
    EXPECT_EQ(Draw(0, 1).size(), 20u * 3);
    EXPECT_TRUE(Draw(0, 0).empty());
}

} // namespace
} // namespace Veze::Test
