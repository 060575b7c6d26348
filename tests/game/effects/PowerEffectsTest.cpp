// The powers' effects: the space blast's kinds, lives and draws from the game's generator, its
// cracks hidden with the background and drawn from it, and the spooky ball's watcher, sparkles
// and ghosts.
#include "framework/graphics/Graphics.h"
#include "framework/util/MTRand.h"
#include "game/app/GameUtil.h"
#include "game/app/ResourceIds.h"
#include "game/board/Ball.h"
#include "game/effects/EffectMgr.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/effects/EffectHostSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze::Test
{
namespace
{

bool DrewExactly(MTRand expected, int draws)
{
    for (int i = 0; i < draws; ++i)
        expected.Next();
    return expected.Next() == Rand();
}

class PowerEffectsTest : public BoardTest
{
protected:
    GeneratorScope mScope;
    EffectMgr mMgr;
};

TEST_F(PowerEffectsTest, SpaceBlastKindsLivesAndDraws)
{
    mMgr.AddEffect(EffectType::Sparkle, 0, 0, -1, false);
    MTRand expected = gCommonMTRand;
    mMgr.AddSpaceBlast(300, 200, 7);
    EXPECT_TRUE(DrewExactly(expected, 25 * 3));
    ASSERT_EQ(mMgr.mLists[0].size(), 2u);
    const Effect& cracks = mMgr.mLists[0].front();
    EXPECT_EQ(cracks.mType, EffectType::SpaceCracks) << "in front of the layer's others";
    EXPECT_EQ(cracks.mDuration, 40);
    EXPECT_EQ(cracks.mUpdateCnt, -7);
    ASSERT_EQ(mMgr.mLists[1].size(), 28u);
    auto it = mMgr.mLists[1].begin();
    const struct
    {
        EffectType type;
        int life;
        int start;
    } heads[] = {{EffectType::SpaceBurst, 30, -7}, {EffectType::SpaceBubble, 40, -12}, {EffectType::SpaceHalo, 40, -12}};
    for (const auto& h : heads)
    {
        EXPECT_EQ(it->mType, h.type);
        EXPECT_EQ(it->mDuration, h.life);
        EXPECT_EQ(it->mUpdateCnt, h.start);
        ++it;
    }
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
    expected = gCommonMTRand;
    mMgr.Update(false);
    EXPECT_TRUE(DrewExactly(expected, 25));
}

TEST_F(PowerEffectsTest, SpookyWatcherTrailsEverySpookyBallAndEndsAfterTheLastMark)
{
    EffectHost board(&mMgr);
    mMgr.AddSpookyBall(300, 200, true);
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
    a->mSpooky = true;
    b->mWrapped = true;
    board.mBallObjs = {a.get(), b.get()};
    mMgr.Update(false);
    std::vector<Effect*> sparkles;
    mMgr.GetEffectsByType(sparkles, EffectType::SpookySparkle);
    ASSERT_EQ(sparkles.size(), 2u) << "two sparkles a tick";
    EXPECT_NEAR(sparkles[0]->mX, 500, 6) << "the later ball's in front";
    EXPECT_NEAR(sparkles[1]->mX, 100, 6);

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
    mMgr.GetEffectsByType(ghosts = {}, EffectType::SpookyGhost);
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_EQ(ghosts[0]->mVariant, 1);
    EXPECT_EQ(ghosts[1]->mVariant, 0);
    EXPECT_EQ(ghosts[0]->mDuration, 80);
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

    size_t Drawn(Effect& e)
    {
        VertexCount = 0;
        ColorsCount = 0;
        Graphics g;
        e.Draw(&g);
        EXPECT_EQ(g.GetDrawMode(), 0);
        EXPECT_FALSE(g.GetColorizeImages());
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
    const size_t glowOnly = Drawn(cracks);
    EXPECT_GT(glowOnly, 0u);

    board.mBackground = &mBackground;
    mGL.ClearRecord();
    const MTRand before = gCommonMTRand;
    EXPECT_GE(Drawn(cracks), glowOnly + 80 * 2 * 3) << "two wedges a spoke";
    EXPECT_TRUE(DrewExactly(before, 0)) << "drawing leaves the game's generator alone";
}

} // namespace
} // namespace Veze::Test
