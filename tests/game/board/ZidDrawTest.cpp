// Zid and polygon drawing read back from the recording renderer's batch: peg images by type,
// lit state and colour-blind table, the blink and glow passes, the hit pulse and flower bloom,
// and polygon fills, tiles and flashes.
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/PhysicsTestSupport.h"

#include "game/board/Ball.h"
#include "game/board/Poly.h"
#include "game/kit/GameUtil.h"

namespace Veze::Test
{
namespace
{

// Draws zids and polygons through a recording renderer and reads the vertices back, so an image is
// recognised by its measured size. Global image handles are swapped for test images and put back
// afterwards, because the globals outlive the fixture and would otherwise point at destroyed
// images. Vertices wait in a global batch until a change of draw mode flushes them into the
// recorded draws. A test of a single pass can therefore read the batch count alone, while a test
// of several passes has to add up both places and clear both between steps.
class ZidDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        RegisterPhysicsClasses();
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600;
        for (int i = 0; i < 4; ++i)
        {
            // The widths 20, 22, 24 and 26 tell the four images apart in the drawn vertices.
            MakeTestImage(mPegs[i], 20 + 2 * i, 20);
            mSaved[i] = Swap(i, &mPegs[i]);
        }
        // Four columns in one row, so a cel is 10 pixels wide and a quarter of the texture.
        MakeTestImage(mPulse, 40, 10, 4, 1);
        mSavedPulse = IMAGE_02_PULSE_GOAL;
        IMAGE_02_PULSE_GOAL = &mPulse;
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i)
            Swap(i, mSaved[i]);
        IMAGE_02_PULSE_GOAL = mSavedPulse;
        gPhysicalDisplayHeight = mSavedHeight;
        RecordingFixture::TearDown();
    }

    // The handles of the test images: normal goal (0), lit goal (1), colour-blind goal (2),
    // colour-blind lit goal (3).
    static Image* Swap(int which, Image* image)
    {
        // Works in both directions: SetUp passes a test image and keeps the returned handle, and
        // TearDown passes that handle back.
        Image** handles[4] = {&IMAGE_BALLPEG1, &IMAGE_BALLPEG5, &IMAGE_BALLPEGCB1, &IMAGE_BALLPEGCB5};
        Image* old = *handles[which];
        *handles[which] = image;
        return old;
    }

    // Vertices drawn since the last Restart, flushed or still in the batch (a change of draw mode
    // flushes the batch).
    int Drawn() const
    {
        int n = VertexCount;
        for (const RecordingGLDispatch::Draw& draw : mGL.mDraws)
            n += draw.mCount;
        return n;
    }
    void Restart()
    {
        // Both places must be emptied, or Drawn would still count flushed vertices from an earlier
        // step.
        VertexCount = 0;
        mGL.ClearRecord();
    }

    float FirstWidth() const
    {
        // An image is drawn as two triangles, so its first six vertices bound the whole of it.
        const Box b = BoundsOf(BatchVertices(), 0, 6);
        return b.mRight - b.mLeft;
    }

    Graphics mG;
    Image mPegs[4];
    Image* mSaved[4] = {};
    Image mPulse;
    Image* mSavedPulse = nullptr;
    int mSavedHeight = 0;
};

TEST_F(ZidDrawTest, PegImagesFollowTheTypeTheLitStateAndTheColourBlindTable)
{
    SmartPtr<Ball> peg(MakePeg(100, 50));
    peg->mZidInfo->mType = ZID_GOAL;
    struct Case
    {
        bool hit, colourblind;
        float width;
    };
    // Being lit adds 2 to the expected width and the colour-blind table adds 4, so a wrong choice
    // of image shows up as a wrong width.
    for (const Case& c :
         {Case{false, false, 20}, Case{true, false, 22}, Case{false, true, 24}, Case{true, true, 26}})
    {
        // Drops the previous case's vertices from the batch, so the new image starts at index 0
        // where FirstWidth looks.
        VertexCount = 0;
        peg->mZidInfo->mHit = c.hit;
        const ScopedValue colourblind(ZidInfo::mColorblind, c.colourblind);
        peg->mZidInfo->DrawBall(peg.get(), &mG, false);
        ASSERT_EQ(VertexCount, 6);
        EXPECT_EQ(FirstWidth(), c.width);
        const Box b = BoundsOf(BatchVertices(), 0, 6);
        EXPECT_EQ(b.mTop, 40); // centred on the peg at whole pixels
    }
    // A type outside the four kinds draws nothing.
    VertexCount = 0;
    peg->mZidInfo->mType = ZID_NONE;
    peg->mZidInfo->DrawBall(peg.get(), &mG, false);
    EXPECT_EQ(VertexCount, 0);
}

TEST_F(ZidDrawTest, BlinkDrawsTheLitImageAdditivelyAndGlowOnlyWhenNotBlinking)
{
    SmartPtr<Ball> peg(MakePeg(100, 50));
    peg->mZidInfo->mType = ZID_GOAL;
    peg->mZidInfo->DoFlashBlink(2);
    peg->mZidInfo->mFlashCount = 40; // 30 ticks into the rise of a cycle: PulseVal 1
    peg->mZidInfo->DrawBall(peg.get(), &mG, false);
    // Six vertices for the plain image and six for the lit one. The switch to additive drawing
    // flushes the first six, so VertexCount alone would miss them.
    EXPECT_EQ(Drawn(), 12);
    EXPECT_EQ(CurrentDrawingMode, 1); // the pending batch is the additive pass
    // The draw mode and colourising must be back to normal, or whatever is drawn next would
    // inherit them.
    EXPECT_EQ(mG.GetDrawMode(), 0);
    EXPECT_FALSE(mG.GetColorizeImages());
    const Box last = BoundsOf(BatchVertices(), VertexCount - 6, 6);
    EXPECT_EQ(last.mRight - last.mLeft, 22); // the lit image, drawn last
    // Blinking only borrows the lit image; the zid itself must stay unlit.
    EXPECT_FALSE(peg->mZidInfo->mHit);

    // A lit zid skips the blink: only the glow pass can apply.
    Restart();
    // The blink count is still 40, so only mHit holds the blink back. The 12 vertices are the
    // image and its glow, and with the glow at 0 just the image's 6 remain.
    peg->mZidInfo->mHit = true;
    peg->mZidInfo->mGlow = 0.5f;
    peg->mZidInfo->DrawBall(peg.get(), &mG, false);
    EXPECT_EQ(Drawn(), 12);
    Restart();
    peg->mZidInfo->mGlow = 0;
    peg->mZidInfo->DrawBall(peg.get(), &mG, false);
    EXPECT_EQ(Drawn(), 6);
}

TEST_F(ZidDrawTest, HitPulseShowsTwoTicksACelAndRunsBackwardsForKindTwo)
{
    SmartPtr<Ball> peg(MakePeg(100, 50));
    peg->mZidInfo->mType = ZID_GOAL;
    struct Case
    {
        int frame, kind;
        int vertices;
        float u;
    };
    // The cel is the count halved and rounded down: 5 gives cel 2, at u = 2/4. Kind 2 counts from
    // the other end, 3 - 2 = 1, at u = 1/4. A count of 8 gives cel 4, past the last one, so
    // nothing is drawn.
    const Case cases[] = {{1, 0, 6, 0}, {5, 0, 6, 0.5f}, {5, 2, 6, 0.25f}, {8, 0, 0, 0}};
    for (const Case& c : cases)
    {
        VertexCount = 0;
        peg->mZidInfo->mFlashCount = c.frame;
        peg->mZidInfo->mFlashKind = c.kind;
        peg->mZidInfo->DrawLight(peg.get(), &mG);
        ASSERT_EQ(VertexCount, c.vertices) << c.frame;
        if (c.vertices > 0)
        {
            EXPECT_NEAR(BatchVertices()[0].mU, c.u, 1e-3) << c.frame;
            EXPECT_EQ(BatchVertices()[0].mX, 95); // the 10-pixel cel centred on x 100
        }
    }
}

// Shares the batch helpers and the saving and restoring of globals with the zid tests.
class PolyDrawTest : public ZidDrawTest
{
};

TEST_F(PolyDrawTest, PolygonsWithoutImagesFillAndOutline)
{
    SmartPtr<Poly> rect(new Poly());
    rect->InitFromRect(10, 20, 101, 51);
    rect->mSolidColor = 0xFF0000;
    // A colour of 0 turns that part off, so here only the fill is drawn.
    rect->mOutlineColor = 0;
    rect->Draw(&mG);
    ASSERT_EQ(VertexCount, 6); // one FillRect
    Box b = BoundsOf(BatchVertices(), 0, 6);
    EXPECT_EQ(b.mLeft, 10);
    // A width of 101 spans 100 units, so the right edge is at 10 + 100.
    EXPECT_EQ(b.mRight, 110);

    VertexCount = 0;
    rect->mSolidColor = 0;
    rect->mOutlineColor = 0xFFFFFF;
    rect->Draw(&mG);
    EXPECT_GT(VertexCount, 0); // outline only

    VertexCount = 0;
    rect->mSolidColor = 0xFF0000;
    rect->mOutlineColor = 0;
    rect->SetRotation(0.3f);
    rect->Draw(&mG);
    ASSERT_EQ(VertexCount, 6); // a turned rectangle is a polygon fill of its four corners
    b = BoundsOf(BatchVertices(), 0, 6);
    // Turned by 0.3, a 100 by 50 rectangle is about 100 * 0.955 + 50 * 0.296 = 110 wide, so the
    // bounds show that the corners really moved.
    EXPECT_GT(b.mRight - b.mLeft, 100);
}

TEST_F(PolyDrawTest, TilesClipTheLastRowAndColumn)
{
    // Declared before the polygon that points to it, so it is destroyed after it.
    Image tile;
    MakeTestImage(tile, 64, 32);
    SmartPtr<Poly> rect(new Poly());
    // The area is 100 by 50 and a tile 64 by 32, which leaves 36 for the second column and 18 for
    // the second row: four tiles of six vertices.
    rect->InitFromRect(0, 0, 101, 51);
    rect->mImage = &tile;
    rect->mImageTile = true;
    rect->Draw(&mG);
    ASSERT_EQ(VertexCount, 24);
    const std::vector<BatchVert> v = BatchVertices();
    // Tiles run down a column before moving right, so the heights alternate while the widths
    // change after two.
    const float widths[4] = {64, 64, 36, 36};
    const float heights[4] = {32, 18, 32, 18};
    for (int i = 0; i < 4; ++i)
    {
        const Box b = BoundsOf(v, 6 * i, 6);
        EXPECT_EQ(b.mRight - b.mLeft, widths[i]) << i;
        EXPECT_EQ(b.mBottom - b.mTop, heights[i]) << i;
    }
}

TEST_F(PolyDrawTest, FlashAddsAGreyPassOnAlternateTwentyTicks)
{
    Image picture;
    MakeTestImage(picture, 30, 30);
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 31, 31);
    poly->mImage = &picture;
    // The counts fall in neighbouring blocks of twenty: 85 adds the second pass of six vertices
    // and 70 does not.
    for (int count : {85, 70})
    {
        Restart();
        poly->mFlashCount = count;
        poly->Draw(&mG);
        EXPECT_EQ(Drawn(), count == 85 ? 12 : 6) << count;
    }
}

TEST_F(PolyDrawTest, PropertiesClampWidthNormalAndWrapRotation)
{
    SmartPtr<Poly> rect(new Poly());
    rect->InitFromRect(0, 0, 11, 21);
    EditVal zero(0.0);
    // The first flag chooses between writing (true) and reading (false) the property.
    rect->EditGetSetVal("poly_width", zero, true, false);
    EditVal width;
    rect->EditGetSetVal("poly_width", width, false, false);
    EXPECT_EQ(width.ToNum(), 1);
    // Resizing keeps the centre: the rectangle ran from 0 to 10, so its middle stays at 5.
    EXPECT_FLOAT_EQ(rect->mCenterX, 5);
    EditVal huge(200000.0);
    rect->EditGetSetVal("poly_width", huge, true, false);
    rect->EditGetSetVal("poly_width", width, false, false);
    EXPECT_EQ(width.ToNum(), 100000);

    EditVal five(5.0);
    rect->EditGetSetVal("poly_normaldir", five, true, false);
    EXPECT_EQ(rect->mNormalDir, 1);
    // The fraction is cut off towards zero, so -0.7 gives 0 and not -1.
    EditVal small(-0.7);
    rect->EditGetSetVal("poly_normaldir", small, true, false);
    EXPECT_EQ(rect->mNormalDir, 0);
    // Given in degrees: 450 - 360 = 90, stored as pi / 2 radians.
    EditVal turn(450.0);
    rect->EditGetSetVal("poly_rotation", turn, true, false);
    EXPECT_NEAR(rect->mRotation, 3.1415927f / 2, 1e-4);

    SmartPtr<Poly> shape(new Poly());
    shape->AddPoint(0, 0);
    shape->AddPoint(10, 0);
    shape->AddPoint(0, 10);
    shape->Close();
    // A polygon made from points is no rectangle, so it has no width to offer and the call reports
    // false.
    EXPECT_FALSE(shape->EditGetSetVal("poly_width", width, false, false));
}

TEST_F(PolyDrawTest, DraggingARectangleCornerPastTheOppositeOneSwapsThem)
{
    SmartPtr<Poly> rect(new Poly());
    rect->InitFromRect(100, 100, 51, 31);
    // One unit off the top left corner at (100, 100), close enough to pick it.
    rect->EditGetDragMode(101, 99);
    EXPECT_EQ(rect->mEditDragMode, 1);
    // The opposite corner (150, 130) stays put while the dragged one passes it, so the rectangle
    // now runs from there to (200, 160) with a positive size.
    rect->EditDoPointDrag(200, 160);
    TRect<double> r;
    ASSERT_TRUE(rect->GetStandardRectF(r));
    EXPECT_EQ(r.mX, 150);
    EXPECT_EQ(r.mY, 130);
    EXPECT_EQ(r.mWidth, 50);
    EXPECT_EQ(r.mHeight, 30);
    // An edge middle is picked from any distance.
    rect->EditGetDragMode(175, 500);
    EXPECT_EQ(rect->mEditDragMode, 7);
    EXPECT_TRUE(rect->EditContains(175, 130, false));
    EXPECT_FALSE(rect->EditContains(400, 400, true));
}

} // namespace
} // namespace Veze::Test
