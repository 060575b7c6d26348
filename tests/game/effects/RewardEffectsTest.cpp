// The results of play and the board objects' effects: the coin's spin and stop, the ribbons'
// pop-in, split, fly-off and small ribbons, the coin's caption, the level bumper's flash and the
// falling hat; and that every kind's drawing, the powers' too, leaves the graphics state as it
// found it.
#include "framework/graphics/Graphics.h"
#include "framework/util/MTRand.h"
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

using RewardEffectsTest = EffectsTest;

// Runs single coin updates with fixed numbers first, then whole lives from random starts.
TEST_F(RewardEffectsTest, CoinTurnsSkipsEdgeOnAnglesAndStopsOnItsFace)
{
    struct Case
    {
        int size;
        int ageAfter;
        int heads;
        int want;
    };
    // A tick turns the coin 9 degrees, modulo 360, so 355 gives 4. 80 would become 89, inside the
    // edge-on band 88 to 92, so it lands on 93, and 260 skips from 269 to 273 likewise. At tick
    // 150 a heads coin passing 0 or a tails coin passing 180 stops and stores -150. At 50 or 100
    // ticks it is too young to stop, and passing the other face never stops it.
    for (const Case& c :
         {Case{80, 5, 1, 93}, Case{260, 5, 1, 273}, Case{355, 150, 1, -150}, Case{355, 50, 1, 4},
          Case{175, 150, 0, -150}, Case{175, 100, 0, 184}, Case{355, 150, 0, 4}, Case{175, 150, 1, 184}})
    {
        Effect coin;
        coin.mType = EffectType::CoinFlip;
        coin.mDuration = 250;
        coin.mSize = c.size;
        coin.mColor = c.heads;
        // One less than the age wanted, because the update counts the tick before it uses the age.
        coin.mUpdateCnt = c.ageAfter - 1;
        ASSERT_TRUE(coin.Update(false));
        EXPECT_EQ(coin.mSize, c.want) << c.size << " at " << c.ageAfter;
    }

    // From any start (any whole degree), a coin never turns to an edge-on angle and, once
    // stopped, stays stopped.
    for (bool heads : {false, true})
    {
        // The start angle is random, so the run is repeated to cover many different starts.
        for (int i = 0; i < 40; ++i)
        {
            mMgr.Clear();
            Effect* coin = mMgr.AddCoinFlip(325, 280, heads);
            EXPECT_EQ(coin->mDuration, 250);
            EXPECT_EQ(coin->mColor, heads ? 1 : 0);
            EXPECT_TRUE(coin->mSize >= 0 && coin->mSize < 360) << coin->mSize;
            // Zero means the coin is still turning; otherwise it holds the tick of the stop.
            int stoppedAt = 0;
            for (int tick = 0; tick < 250; ++tick)
            {
                mMgr.Update(false);
                const int s = coin->mSize;
                // A stopped coin has a negative size and so passes this check without a special
                // case.
                EXPECT_FALSE((s >= 88 && s <= 92) || (s >= 268 && s <= 272)) << s;
                if (s < 0 && stoppedAt == 0)
                    stoppedAt = -s;
                // Once stopped, the size must keep the tick it first stored; a later tick that
                // turned the coin or stored a new age would show here.
                if (stoppedAt != 0)
                {
                    EXPECT_EQ(s, -stoppedAt);
                }
            }
            // A stop is not demanded, but one that comes must come after tick 100.
            if (stoppedAt != 0)
            {
                EXPECT_GT(stoppedAt, 100);
            }
        }
    }
}

// A resting pair, kind 2, turns into two ribbons at count 81; one sent off earlier must never do
// so.
TEST_F(RewardEffectsTest, APairSplitsAtItsHoldUnlessTheTapSentItOff)
{
    EffectHost board(&mMgr);
    Effect* pair = mMgr.AddRibbon(325, 320, 2, 0);
    // The kind is checked before each update, so the split has to come in the 81st update and not
    // sooner.
    for (int tick = 1; tick <= 81; ++tick)
    {
        ASSERT_EQ(pair->mVariant, 2) << tick;
        mMgr.Update(false);
    }
    // The same effect becomes the aced ribbon, kind 1, with its count back at 0, so it goes
    // through a hold of its own. The cleared ribbon, kind 0, is a new effect 140 to the right, at
    // 325 + 140 = 465.
    EXPECT_EQ(pair->mVariant, 1);
    EXPECT_EQ(pair->mParam, 20);
    EXPECT_EQ(pair->mUpdateCnt, 0);
    EXPECT_TRUE(board.mClearedShown) << "the pair's hold";
    EXPECT_FALSE(board.mAcedShown) << "the aced ribbon's own hold is still to come";
    std::vector<Effect*> ribbons;
    mMgr.GetEffectsByType(ribbons, EffectType::Ribbon);
    ASSERT_EQ(ribbons.size(), 2u);
    EXPECT_EQ(ribbons[1]->mVariant, 0);
    EXPECT_EQ(ribbons[1]->mParam, 254);
    EXPECT_FLOAT_EQ(ribbons[1]->mX, 465);
    // The split set the count to 0, so another 81 updates bring the aced ribbon to its own hold.
    for (int tick = 0; tick < 81; ++tick)
        mMgr.Update(false);
    EXPECT_TRUE(board.mAcedShown);

    // Sent off before its hold, the pair leaves as it is, standing for both small ribbons.
    for (int sentAt : {0, 40, 80})
    {
        SCOPED_TRACE(sentAt);
        EffectHost sent(&mMgr);
        mMgr.Clear();
        Effect* tapped = mMgr.AddRibbon(325, 320, 2, 0);
        tapped->mUpdateCnt = sentAt;
        mMgr.SendOffReward(tapped, false);
        // Looked up again, so that the checks below do not rely on the old pointer after the
        // send-off.
        tapped = mMgr.GetEffectByType(EffectType::Ribbon);
        ASSERT_NE(tapped, nullptr);
        // The first update after the send-off already reports both small ribbons. For the pair
        // sent at 80 it is also the update that would have split it.
        mMgr.Update(false);
        EXPECT_EQ(tapped->mVariant, 2);
        EXPECT_TRUE(sent.mAcedShown && sent.mClearedShown);
        for (int tick = 0; tick < 20; ++tick)
            mMgr.Update(false);
        EXPECT_EQ(mMgr.GetEffectByType(EffectType::Ribbon), nullptr) << "no split: one ribbon, gone in 20 ticks";
    }
}

// Uses the small-ribbon flags of the host to find the exact update in which each kind reports,
// both at rest and after a send-off.
TEST_F(RewardEffectsTest, ARibbonShowsItsSmallRibbonsAtItsHold)
{
    for (int kind : {0, 1, 2})
    {
        for (bool sentOff : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (sentOff ? ", sent off" : ""));
            EffectHost board(&mMgr);
            Effect ribbon;
            ribbon.mType = EffectType::Ribbon;
            ribbon.mVariant = kind;
            // A duration of 0 is a ribbon at rest, which reports at count 81: 79 becomes 80, still
            // silent, then 81. With a duration set, it reports in the first update here, when 9
            // becomes 10.
            ribbon.mDuration = sentOff ? 50 : 0;
            ribbon.mUpdateCnt = sentOff ? 9 : 79;
            ribbon.Update(false);
            EXPECT_EQ(board.mAcedShown || board.mClearedShown, sentOff) << "resting";
            ribbon.Update(false);
            // A resting pair reports only the cleared ribbon, since its aced half still has a hold
            // to come. A pair sent off reports both, as it will not split.
            EXPECT_EQ(board.mAcedShown, kind == 1 || (kind == 2 && sentOff));
            EXPECT_EQ(board.mClearedShown, kind != 1);
        }
    }
}

TEST_F(RewardEffectsTest, ARewardSentOffBeforeItShowsGoesAtOnce)
{
    // Up to the tap that comes exactly its leaving time before it would show.
    for (int age : {-130, -21, -20, -19, -1})
    {
        // The ages -21, -20 and -19 lie on both sides of the leaving time of 20 ticks; all of them
        // must give the same result.
        for (int kind : {0, 1, 2})
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << age);
            EffectHost board(&mMgr);
            mMgr.Clear();
            Effect* ribbon = mMgr.AddRibbon(325, 320, kind, 0);
            // A negative count is the delay still to run, so at -130 the ribbon has 130 ticks left
            // before it shows.
            ribbon->mUpdateCnt = age;
            mMgr.SendOffReward(ribbon, false);
            EXPECT_EQ(mMgr.GetEffectByType(EffectType::Ribbon), nullptr);
            // The ribbon is removed without ever being shown, yet its small ribbons must still be
            // reported: aced for kinds 1 and 2, cleared for kinds 0 and 2.
            EXPECT_EQ(board.mAcedShown, kind != 0);
            EXPECT_EQ(board.mClearedShown, kind != 1);
        }
        mMgr.Clear();
        Effect* badge = mMgr.AddMasterBadge(325, 275, 0);
        badge->mUpdateCnt = age;
        mMgr.SendOffReward(badge, false);
        EXPECT_EQ(mMgr.GetEffectByType(EffectType::MasterBadge), nullptr);
    }
    // Shown, it lives on its 20 ticks, the badge where it is, a ribbon over everything.
    mMgr.Clear();
    // With a delay of 0 the count starts at 0, so the badge counts as shown and gets a leaving
    // time instead of being removed.
    Effect* badge = mMgr.AddMasterBadge(325, 275, 0);
    mMgr.SendOffReward(badge, false);
    EXPECT_EQ(badge->mDuration, 20);
    EXPECT_EQ(badge->GetPriority(), 0);
    mMgr.SendOffReward(mMgr.AddRibbon(325, 320, 1, 0), true);
    const Effect* ribbon = mMgr.GetEffectByType(EffectType::Ribbon);
    EXPECT_EQ(ribbon->GetPriority(), 2);
    // 255 is the mark for flying home, which the drawing test for the aced ribbon sets by hand.
    EXPECT_EQ(ribbon->mParam, 255);
    EXPECT_EQ(ribbon->mDuration, 20);
}

// Hitting a bumper that is already flashing reuses its effect. The count restarts each time, but
// the sound plays again only if the flash had run long enough.
TEST_F(RewardEffectsTest, BumperFlashRestartsAndSoundsOnlyWhenOldEnough)
{
    EffectHost board(&mMgr);
    const int savedSound = SOUND_SCORECOUNTER;
    // A known number lets the host count how often this one sound was played.
    SOUND_SCORECOUNTER = 619;
    SmartPtr<PhysObj> bumper(new PhysObj());
    SmartPtr<PhysObj> overlay(new PhysObj());
    // The flash finds its second object among the board's objects; this one carries the id and
    // image name it is expected to pick.
    overlay->mId = "lbump";
    overlay->mImageName = "IMAGE_LBUMP";
    board.mObjects = {bumper.get(), overlay.get()};

    Effect* flash = mMgr.AddLevelBumper(bumper.get());
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->mDuration, 40);
    EXPECT_EQ(flash->mObj2.get(), overlay.get());
    EXPECT_EQ(board.Played(619), 1);
    // At count 35 the flash is too young for a second sound, though it still restarts at 0. The 36
    // updates further down are just enough, and both stay below the duration of 40, so the effect
    // is still alive to be reused.
    for (int i = 0; i < 35; ++i)
        mMgr.Update(false);
    EXPECT_EQ(mMgr.AddLevelBumper(bumper.get()), flash);
    EXPECT_EQ(flash->mUpdateCnt, 0);
    EXPECT_EQ(board.Played(619), 1);
    for (int i = 0; i < 36; ++i)
        mMgr.Update(false);
    EXPECT_EQ(mMgr.AddLevelBumper(bumper.get()), flash);
    EXPECT_EQ(board.Played(619), 2);
    // Three hits have left one effect in the list, not three.
    EXPECT_EQ(mMgr.mLists[1].size(), 1u);
    SOUND_SCORECOUNTER = savedSound;
}

TEST_F(RewardEffectsTest, HatEndsOnceBelowTheBoard)
{
    Effect* hat = mMgr.AddEffect(EffectType::Hat, 300, 600, 0, false);
    hat->mDuration = 0;
    hat->mVelY = -3;
    hat->mGravity = 0.1f;
    int ticks = 0;
    // The hat is read only while the lookup still finds one, as the update that ends it also takes
    // it from the manager. The limit of 1000 ticks turns a hat that never ends into a failure
    // rather than an endless loop.
    while (mMgr.GetEffectByType(EffectType::Hat) != nullptr && ticks < 1000)
    {
        // A hat still alive at the start of a tick may be at 640 at most; the update that takes it
        // further down must end it.
        EXPECT_LE(hat->mY, 640);
        mMgr.Update(false);
        ++ticks;
    }
    EXPECT_LT(ticks, 1000);
}

// Points the global images and the caption font at the fixture's own test image and font, so
// drawings can be measured without loaded resources.
class RewardDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        gPhysicalDisplayHeight = 768;
        mImages = {&IMAGE_BLUERIBBON,    &IMAGE_DLG_ACEDRIBBON, &IMAGE_MASTERBADGE,  &IMAGE_COINHEADS,
                   &IMAGE_COINTAILS,     &IMAGE_COINHILIGHT,    &IMAGE_FEVERRAY,     &IMAGE_FEVERGLOWSTAR,
                   &IMAGE_FEVERSTAR_RED, &IMAGE_STREAK,         &IMAGE_FEVERTRAIL,   &IMAGE_SPACESTAR,
                   &IMAGE_FEVERSCORE,    &IMAGE_FEVERSCORETOP,  &IMAGE_FEVERRAINBOW, &IMAGE_XFEVER,
                   &IMAGE_XFEVERGLOW,    &IMAGE_FLAMETRAIL,     &IMAGE_HAT,          &IMAGE_SPACEBURST,
                   &IMAGE_SPACEBUBBLE,   &IMAGE_SPACEHALO,      &IMAGE_SPOOKYPOOF1,  &IMAGE_SPOOKYPOOF2,
                   &IMAGE_SPOOKYGHOST,   &IMAGE_SPOOKYTRAIL};
        for (Image** slot : mImages)
        {
            // Saved in the order of the slot list, because the teardown pairs the two lists by
            // index.
            mSaved.push_back(*slot);
            *slot = &mImage;
        }
        MakeTestImage(mImage, 64, 32, 2, 1);
        mSavedFont = FONT_OVERLOAD24GRAD2;
        FONT_OVERLOAD24GRAD2 = &mFont;
    }
    // The globals outlive the fixture while its image and font do not, so the old pointers have to
    // go back before it is destroyed.
    void TearDown() override
    {
        for (size_t i = 0; i < mImages.size(); ++i)
            *mImages[i] = mSaved[i];
        FONT_OVERLOAD24GRAD2 = mSavedFont;
        RecordingFixture::TearDown();
    }

    // Gives the horizontal extent of the drawn vertices. It needs at least one vertex, since both
    // iterators would otherwise be the end of the list.
    static float Width(const std::vector<BatchVert>& v)
    {
        const auto [lo, hi] = std::minmax_element(
            v.begin(), v.end(), [](const BatchVert& a, const BatchVert& b) { return a.mX < b.mX; });
        return hi->mX - lo->mX;
    }

    Image mImage;
    BlockFont mFont;
    Font* mSavedFont = nullptr;
    std::vector<Image**> mImages;
    std::vector<Image*> mSaved;
    GeneratorScope mScope;
};

TEST_F(RewardDrawTest, RibbonPopsInAndRestsAtTwice)
{
    EffectMgr mgr;
    mgr.AddRibbon(325, 320, 0, 130);
    // One tick short of the delay: the count goes from -130 to -1.
    for (int i = 0; i < 129; ++i)
        mgr.Update(false);
    // Drops what was recorded before, so the empty check sees this draw alone.
    VertexCount = 0;
    Graphics g;
    mgr.Draw(&g, 0);
    EXPECT_TRUE(BatchVertices().empty()) << "hidden through its delay";

    Effect& ribbon = mgr.mLists[1].front();
    struct Case
    {
        int age;
        float scale;
    };
    // The scale grows from 0.2 by 0.15 a tick, giving 1.7 at age 10 and 3.2 at 20, then shrinks by
    // 0.12 a tick through 2.6 at 25 to 2.0 at 30, where it stays.
    for (const Case& c :
         {Case{1, 0.35f}, Case{10, 1.7f}, Case{20, 3.2f}, Case{25, 2.6f}, Case{30, 2.0f}, Case{500, 2.0f}})
    {
        ribbon.mUpdateCnt = c.age;
        const std::vector<BatchVert> v = DrawOne(ribbon);
        ASSERT_FALSE(v.empty());
        EXPECT_NEAR(Width(v), 64 * c.scale, 1.0f) << c.age;
    }
    // Beside an aced ribbon it rests smaller.
    ribbon.mParam = 254;
    EXPECT_NEAR(Width(DrawOne(ribbon)), 64 * 1.7f, 1.0f);
}

// Sets up the aced ribbon as a split leaves it, kind 1 with parameter 20, and follows it to its
// corner and away.
TEST_F(RewardDrawTest, AcedRibbonOfAPairGlidesToTheCornerAndFliesHomeFromThere)
{
    Effect ribbon;
    ribbon.mType = EffectType::Ribbon;
    ribbon.mVariant = 1;
    ribbon.mX = 325;
    ribbon.mY = 320;
    ribbon.mParam = 20;
    const auto centreX = [](const std::vector<BatchVert>& v)
    {
        const auto [lo, hi] = std::minmax_element(
            v.begin(), v.end(), [](const BatchVert& a, const BatchVert& b) { return a.mX < b.mX; });
        return (lo->mX + hi->mX) / 2;
    };
    // At age 20 the glide is already over, and at 60 nothing has moved: both expect x 175 and
    // scale 1.7.
    for (int age : {20, 60})
    {
        ribbon.mUpdateCnt = age;
        const std::vector<BatchVert> v = DrawOne(ribbon);
        ASSERT_FALSE(v.empty());
        EXPECT_NEAR(Width(v), 64 * 1.7f, 1.0f) << age;
        EXPECT_NEAR(centreX(v), BoardToScreen(175), 1.0f) << age;
    }
    // The tap marks it to fly home: it starts from the corner at 1.7 and shrinks toward x -50.
    ribbon.mParam = 255;
    ribbon.mDuration = 80;
    // As if tapped at age 60 with 20 ticks to leave: at 61 one twentieth of the way is done. The
    // scale is 0.95 * 1.7 + 0.05 * 0.1 = 1.62, and x is 0.95 * 175 - 0.05 * 50 = 163.75.
    ribbon.mUpdateCnt = 61;
    std::vector<BatchVert> v = DrawOne(ribbon);
    EXPECT_NEAR(Width(v), 64 * (0.95f * 1.7f + 0.05f * 0.1f), 1.0f);
    EXPECT_NEAR(centreX(v), BoardToScreen(0.95f * 175 + 0.05f * -50), 1.5f);
    ribbon.mUpdateCnt = 80;
    EXPECT_TRUE(DrawOne(ribbon).empty()) << "gone at the end of its life";
}

TEST_F(RewardDrawTest, CoinCaptionFadesOutBeforeTheCoinCanStop)
{
    Effect coin;
    coin.mType = EffectType::CoinFlip;
    coin.mDuration = 250;
    coin.mX = 325;
    coin.mY = 280;
    coin.mSize = 10;
    for (int age : {5, 100, 110, 111, 200})
    {
        // Cleared for each age, so the size below counts the caption of this draw only. The coin
        // itself must be drawn at every age, while the caption is last drawn at 110.
        mFont.mDraws.clear();
        coin.mUpdateCnt = age;
        EXPECT_FALSE(DrawOne(coin).empty());
        EXPECT_EQ(mFont.mDraws.size(), age <= 110 ? 1u : 0u) << age;
    }
}

// Draws 23 kinds with 4 variants, 6 parameters and 5 ages, 2760 effects in all. The vertices are
// ignored, as some combinations may rightly draw nothing.
TEST_F(RewardDrawTest, EveryKindRestoresTheGraphicsState)
{
    for (EffectType type : {EffectType::FeverRay,     EffectType::FeverStar,    EffectType::FeverSpark,
                            EffectType::FeverTrail,   EffectType::FeverCrackle, EffectType::FeverScoreText,
                            EffectType::FeverRainbow, EffectType::RainbowSpark, EffectType::ExtremeFever,
                            EffectType::Ribbon,       EffectType::MasterBadge,  EffectType::CoinFlip,
                            EffectType::Hat,          EffectType::LevelBumper,  EffectType::StyleSpin,
                            EffectType::SpaceCracks,  EffectType::SpaceBurst,   EffectType::SpaceBubble,
                            EffectType::SpaceHalo,    EffectType::SpaceStar,    EffectType::SpookyPoof,
                            EffectType::SpookyGhost,  EffectType::SpookySparkle})
    {
        for (int variant : {0, 1, 4, 5})
        {
            // Kinds read the parameter in their own ways, so the values mix small numbers with
            // marks such as the ribbon's 255.
            for (int param : {0, 1, 2, 3, 30, 255})
            {
                for (int age : {0, 5, 25, 60, 95})
                {
                    Effect e;
                    e.mType = type;
                    e.mX = 300;
                    e.mY = 200;
                    e.mSize = 10;
                    e.mAngle = 10;
                    e.mDuration = 100;
                    e.mVariant = variant;
                    e.mParam = param;
                    e.mUpdateCnt = age;
                    e.mVelX = 1;
                    DrawOne(e);
                }
            }
        }
    }
}

} // namespace
} // namespace Veze::Test
