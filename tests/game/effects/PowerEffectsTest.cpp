// The powers' effects: the space blast's kinds, lives and draws from the game's generator, its
// cracks hidden with the background and drawn from it; the spooky ball's watcher, sparkles and
// ghosts; the pyramid's ray and the bucket's glow that need their objects, the bucket's motes;
// and Pelko's exclamations, his early exit and his two records in step.
#include "framework/graphics/Graphics.h"
#include "framework/util/MTRand.h"
#include "game/board/Ball.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/effects/EffectHostSupport.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/effects/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veze::Test
{
namespace
{

using PowerEffectsTest = EffectsTest;

TEST_F(PowerEffectsTest, SpaceBlastKindsLivesAndDraws)
{
    // Puts an effect into the back layer beforehand; without it the check that the cracks go in
    // front of the others would prove nothing.
    mMgr.AddEffect(EffectType::Sparkle, 0, 0, -1, false);
    MTRand expected = gCommonMTRand;
    mMgr.AddSpaceBlast(300, 200, 7);
    // 25 stars at three draws each; the cracks, burst, bubble and halo take none.
    EXPECT_TRUE(DrewExactly(expected, 25 * 3));
    ASSERT_EQ(mMgr.mLists[0].size(), 2u);
    const Effect& cracks = mMgr.mLists[0].front();
    EXPECT_EQ(cracks.mType, EffectType::SpaceCracks) << "in front of the layer's others";
    EXPECT_EQ(cracks.mDuration, 40);
    EXPECT_EQ(cracks.mUpdateCnt, -7);
    // The burst, the bubble and the halo, followed by 25 stars.
    ASSERT_EQ(mMgr.mLists[1].size(), 28u);
    auto it = mMgr.mLists[1].begin();
    // Starts are negative counts, that is, ticks to wait. The burst begins with the blast's delay
    // of 7, and the bubble and the halo five ticks later, at -12.
    const struct
    {
        EffectType type;
        int life;
        int start;
    } heads[] = {{EffectType::SpaceBurst, 30, -7},
                 {EffectType::SpaceBubble, 40, -12},
                 {EffectType::SpaceHalo, 40, -12}};
    for (const auto& h : heads)
    {
        EXPECT_EQ(it->mType, h.type);
        EXPECT_EQ(it->mDuration, h.life);
        EXPECT_EQ(it->mUpdateCnt, h.start);
        ++it;
    }
    // The iterator goes on from the three heads, so this loop sees the stars alone.
    for (; it != mMgr.mLists[1].end(); ++it)
    {
        EXPECT_EQ(it->mType, EffectType::SpaceStar);
        EXPECT_EQ(it->mDuration, 60);
        EXPECT_EQ(it->mUpdateCnt, -7);
        EXPECT_NEAR(it->mX, 300, 60);
        EXPECT_FLOAT_EQ(it->mGravity, 0.15f * PhysObj::mGravity);
    }

    // Once started, each star jitters with one draw a tick.
    for (int i = 0; i < 7; ++i)
        mMgr.Update(false);
    // Seven updates have brought the stars from -7 to 0. The snapshot is taken here so that the
    // waiting ticks do not count towards the 25 draws.
    expected = gCommonMTRand;
    mMgr.Update(false);
    EXPECT_TRUE(DrewExactly(expected, 25));
}

TEST_F(PowerEffectsTest, SpookyWatcherTrailsEverySpookyBallAndEndsAfterTheLastMark)
{
    EffectHost board(&mMgr);
    mMgr.AddSpookyBall(300, 200, true);
    // The second call adds its own ghosts but must find the watcher that is already running; two
    // of them would trail each ball twice.
    mMgr.AddSpookyBall(300, 200, false);
    std::vector<Effect*> watchers;
    mMgr.GetEffectsByType(watchers, EffectType::SpookyEyes);
    ASSERT_EQ(watchers.size(), 1u) << "one watcher";
    std::vector<Effect*> ghosts;
    mMgr.GetEffectsByType(ghosts, EffectType::SpookyGhost);
    EXPECT_EQ(ghosts.size(), 6u);

    SmartPtr<Ball> a(new Ball(false));
    SmartPtr<Ball> b(new Ball(false));
    a->SetPos(100, 100);
    b->SetPos(500, 400);
    // One ball is marked spooky and the other wrapped, because either mark has to be enough to
    // leave sparkles.
    a->mSpooky = true;
    b->mWrapped = true;
    board.mBallObjs = {a.get(), b.get()};
    mMgr.Update(false);
    std::vector<Effect*> sparkles;
    mMgr.GetEffectsByType(sparkles, EffectType::SpookySparkle);
    ASSERT_EQ(sparkles.size(), 2u) << "two sparkles a tick";
    // Sparkles go to the front of their list, so the ball handled last comes first here. Each lies
    // within 6 units of its ball, which the distance between the two balls keeps apart.
    EXPECT_NEAR(sparkles[0]->mX, 500, 6) << "the later ball's in front";
    EXPECT_NEAR(sparkles[1]->mX, 100, 6);

    // With both marks gone the watcher outlives two updates and ends on the third, so a short gap
    // between marks does not stop the trail.
    a->mSpooky = false;
    b->mWrapped = false;
    mMgr.Update(false);
    EXPECT_NE(mMgr.GetEffectByType(EffectType::SpookyEyes), nullptr);
    mMgr.Update(false);
    EXPECT_NE(mMgr.GetEffectByType(EffectType::SpookyEyes), nullptr);
    mMgr.Update(false);
    EXPECT_EQ(mMgr.GetEffectByType(EffectType::SpookyEyes), nullptr) << "two updates after the last mark";

    mMgr.Clear();
    mMgr.AddSpookyBallWrap(200, 10, 200, 600);
    mMgr.AddSpookyBallWrap(400, 10, 400, 600);
    // The vector still holds pointers to effects that Clear has removed, so it is emptied before
    // it is filled again.
    mMgr.GetEffectsByType(ghosts = {}, EffectType::SpookyGhost);
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_EQ(ghosts[0]->mVariant, 1);
    EXPECT_EQ(ghosts[1]->mVariant, 0);
    EXPECT_EQ(ghosts[0]->mDuration, 80);
}

TEST_F(PowerEffectsTest, RayAndGlowNeedTheirObjects)
{
    EffectHost board(&mMgr);
    SmartPtr<PhysObj> bumper(new PhysObj());
    // The name differs from the wanted "bumperc" by one letter, so a loose match would wrongly
    // make a ray.
    bumper->mImageName = "bumper";
    board.mObjects = {bumper.get()};
    mMgr.AddPyramid(100, 100, false);
    MTRand expected = gCommonMTRand;
    mMgr.AddCatcherGlow(10, true);
    EXPECT_TRUE(mMgr.mLists[3].empty() && mMgr.mLists[1].empty()) << "no \"bumperc\", no bucket";
    // A missing bucket has to be noticed before the first mote is rolled, or the generator would
    // move on with nothing to show for it.
    EXPECT_TRUE(DrewExactly(expected, 0));

    bumper->mImageName = "bumperc";
    SmartPtr<PhysObj> bucket(new PhysObj());
    // The bucket is known by its kind together with the id "freeball".
    bucket->mKind = KIND_HOLE;
    bucket->mId = "freeball";
    bucket->SetPos(325, 560);
    board.mObjects.push_back(bucket.get());
    mMgr.AddPyramid(100, 100, false);
    ASSERT_EQ(mMgr.mLists[3].size(), 1u);
    EXPECT_EQ(mMgr.mLists[3].front().mType, EffectType::Pyramid2);
    EXPECT_EQ(mMgr.mLists[3].front().mObj1.get(), bumper.get());
    expected = gCommonMTRand;
    mMgr.AddCatcherGlow(10, true);
    // Twenty motes at six draws each; with the glow in front of them they make the 21 effects
    // counted next.
    EXPECT_TRUE(DrewExactly(expected, 20 * 6));
    ASSERT_EQ(mMgr.mLists[1].size(), 21u);
    EXPECT_EQ(mMgr.mLists[1].front().mType, EffectType::CatcherGlow);
    EXPECT_EQ(mMgr.mLists[1].front().mUpdateCnt, -10);
    for (const Effect& mote : mMgr.mLists[1])
    {
        if (mote.mType != EffectType::CatcherMote)
            continue;
        // The motes hold offsets from the bucket, not board positions: with the bucket at (325,
        // 560) the values still run from -29 to 30 across and -19 to 20 down.
        EXPECT_TRUE(mote.mX >= -29 && mote.mX <= 30 && mote.mY >= -19 && mote.mY <= 20);
        EXPECT_TRUE(mote.mDuration >= 70 && mote.mDuration < 120);
        EXPECT_TRUE(mote.mVariant >= 1 && mote.mVariant <= 3);
    }
}

TEST_F(PowerEffectsTest, PelkoDucksAwayFromABallAndBothRecordsAgeTogether)
{
    EffectHost board(&mMgr);
    Image picture;
    MakeTestImage(picture, 64, 64);
    Image* saved = IMAGE_PELKO;
    IMAGE_PELKO = &picture;
    // A ball that comes before update ballAt makes the count jump ahead to after. In a life of 150
    // ticks, as the drawing test below uses, early on this leaves as many ticks as he has been
    // out, 5 at update 5, while at update 100 it leaves 20.
    struct Case
    {
        int ballAt;
        int after;
    };
    for (const Case& c : {Case{5, 145}, Case{100, 130}})
    {
        mMgr.Clear();
        board.mBalls.clear();
        mMgr.AddPelko(false, 13, 0);
        std::vector<Effect*> pelkos;
        mMgr.GetEffectsByType(pelkos, EffectType::Pelko);
        // One appearance is two records, at priorities -1 and 2, drawn in different layers. They
        // have to jump together or his parts would come apart. The phrase number travels in
        // mColor.
        ASSERT_EQ(pelkos.size(), 2u);
        EXPECT_EQ(pelkos[0]->mPriority, -1);
        EXPECT_EQ(pelkos[1]->mPriority, 2);
        EXPECT_EQ(pelkos[0]->mColor, 13);
        // Slow motion does not hold him back.
        for (int tick = 1; tick < c.ballAt && tick < 200; ++tick)
        {
            mMgr.Update(true);
            mMgr.UpdateSlowMo(0.25f);
        }
        ASSERT_EQ(pelkos[0]->mUpdateCnt, c.ballAt - 1);
        board.mBalls = {{30, 590}};
        mMgr.Update(false);
        EXPECT_EQ(pelkos[0]->mUpdateCnt, c.after);
        EXPECT_EQ(pelkos[1]->mUpdateCnt, c.after);
    }
    IMAGE_PELKO = saved;
}

class SpaceCracksDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        gPhysicalDisplayHeight = 768;
        mSaved = IMAGE_SPACEBURST;
        MakeTestImage(mImage, 64, 64);
        MakeTestImage(mBackground, 128, 128);
        IMAGE_SPACEBURST = &mImage;
    }
    void TearDown() override
    {
        IMAGE_SPACEBURST = mSaved;
        RecordingFixture::TearDown();
    }

    // Counts what the record holds after the draw. Tests that compare counts clear the record
    // before calling this.
    size_t Drawn(Effect& e)
    {
        DrawOne(e);
        return DrawnVertices(mGL).size();
    }

    Image mImage;
    Image mBackground;
    Image* mSaved = nullptr;
    GeneratorScope mScope;
};

TEST_F(SpaceCracksDrawTest, HiddenBackgroundDrawsNothingAndWedgesNeedAPicture)
{
    EffectHost board;
    Effect cracks;
    cracks.mType = EffectType::SpaceCracks;
    cracks.mX = 300;
    cracks.mY = 250;
    cracks.mDuration = 40;
    cracks.mUpdateCnt = 10;

    board.mBackgroundShown = false;
    mGL.ClearRecord();
    EXPECT_EQ(Drawn(cracks), 0u) << "no cracks, no glow";

    board.mBackgroundShown = true;
    mGL.ClearRecord();
    // Without a background picture there is nothing to cut wedges from, so this count is the glow
    // alone and serves as the base for the next check.
    const size_t glowOnly = Drawn(cracks);
    EXPECT_GT(glowOnly, 0u);

    board.mBackground = &mBackground;
    mGL.ClearRecord();
    const MTRand before = gCommonMTRand;
    // 80 spokes with two wedges of three vertices add 480 to the glow.
    EXPECT_GE(Drawn(cracks), glowOnly + 80 * 2 * 3) << "two wedges a spoke";
    EXPECT_TRUE(DrewExactly(before, 0)) << "drawing leaves the game's generator alone";
}

TEST_F(SpaceCracksDrawTest, PhraseThirteenIsTubularAndBigMotesAreFaint)
{
    EffectHost board;
    BlockFont font;
    Font* savedFont = FONT_OVERLOAD16OUTLINE;
    Image* savedPelko = IMAGE_PELKO;
    Image* savedSpeech = IMAGE_PELKOSPEECH;
    Image* savedStar = IMAGE_SPACESTAR;
    FONT_OVERLOAD16OUTLINE = &font;
    // One picture serves for all three images, since the checks look at the text, the size and the
    // colour, not at what is pictured.
    IMAGE_PELKO = IMAGE_PELKOSPEECH = IMAGE_SPACESTAR = &mImage;
    Effect pelko;
    pelko.mType = EffectType::Pelko;
    pelko.mDuration = 150;
    pelko.mColor = 13;
    pelko.mUpdateCnt = 50;
    Drawn(pelko);
    ASSERT_EQ(font.mDraws.size(), 1u);
    // Nine characters take in the space after the exclamation mark, so the phrase must begin with
    // exactly this word; the rest of the text is left open.
    EXPECT_EQ(font.mDraws[0].substr(0, 9), "Tubular! ");

    SmartPtr<PhysObj> bucket(new PhysObj());
    bucket->SetPos(300, 500);
    Effect mote;
    mote.mType = EffectType::CatcherMote;
    mote.mObj1 = bucket.get();
    mote.mVariant = 3;
    mote.mDuration = 100;
    mote.mUpdateCnt = 50;
    const std::vector<BatchVert> v = DrawOne(mote);
    ASSERT_FALSE(v.empty());
    const auto [lo, hi] = std::minmax_element(
        v.begin(), v.end(), [](const BatchVert& a, const BatchVert& b) { return a.mX < b.mX; });
    EXPECT_FLOAT_EQ(hi->mX - lo->mX, 6) << "6 pixels whatever the display";
    // Alpha sits in the top byte. 55 x 0.9 is 49.5, cut down to 49.
    EXPECT_EQ(v[0].mColour >> 24, 49u) << "alpha 55 x 0.9";

    // The font and the image end with this test, so the globals have to let go of them before it
    // returns.
    FONT_OVERLOAD16OUTLINE = savedFont;
    IMAGE_PELKO = savedPelko;
    IMAGE_PELKOSPEECH = savedSpeech;
    IMAGE_SPACESTAR = savedStar;
}

} // namespace
} // namespace Veze::Test
