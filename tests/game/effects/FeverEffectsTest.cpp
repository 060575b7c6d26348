// The fever finale's effects: the blasts' particles and their draws from the game's generator,
// the hole bursts, the stars' edges, the rainbow's end, and the letter banner's layout, sounds
// and fading behind balls.
#include "framework/util/MTRand.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/app/TestApp.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/effects/EffectHostSupport.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veze::Test
{
namespace
{

// Runs the fever effects through an EffectMgr, one Update per tick, and inspects the records left
// in its layer lists, where priority p is list p + 1. An EffectHost plays the board: it supplies
// balls, goal pegs and strings and records shakes and sounds, and the blasts and the banner add
// nothing until one exists. Random draws are checked by copying gCommonMTRand before a call and
// advancing the copy by the expected count. The pointers collected here follow list order and
// point into the list itself, so they are good only while their effects stay in it.
std::vector<const Effect*> OfType(const std::list<Effect>& list, EffectType type)
{
    std::vector<const Effect*> out;
    for (const Effect& e : list)
        if (e.mType == type)
            out.push_back(&e);
    return out;
}

using FeverEffectsTest = EffectsTest;

TEST_F(FeverEffectsTest, BlastsAddTheirParticlesWithFixedDraws)
{
    {
        // No board: nothing, not even a draw.
        MTRand expected = gCommonMTRand;
        mMgr.AddFeverBlast(300, 200);
        EXPECT_TRUE(mMgr.mLists[1].empty());
        EXPECT_TRUE(DrewExactly(expected, 0));
    }
    EffectHost board(&mMgr);
    // DrewExactly takes a draw from the game's generator itself, so the copy made before the last
    // check is already behind and a new one is needed.
    MTRand expected = gCommonMTRand;
    mMgr.AddFeverBlast(300, 200);
    EXPECT_EQ(board.mShake, 20);
    EXPECT_EQ(CountType(mMgr.mLists[1], EffectType::Streak), 80);
    EXPECT_EQ(CountType(mMgr.mLists[1], EffectType::FeverCrackle), 150);
    // Four draws per streak and five per crackle, 320 + 750 = 1070 in all. Changing the number of
    // draws would shift the random numbers of whatever comes after the blast.
    EXPECT_TRUE(DrewExactly(expected, 80 * 4 + 150 * 5));
    for (const Effect* c : OfType(mMgr.mLists[1], EffectType::FeverCrackle))
    {
        EXPECT_TRUE(c->mParam >= 3 && c->mParam < 48) << c->mParam;
        // With mParam from 3 to 47, a crackle's duration runs from 33 to 77 ticks.
        EXPECT_EQ(c->mDuration, c->mParam + 30);
        EXPECT_NEAR(c->mX, 300, 20);
    }
    for (const Effect* s : OfType(mMgr.mLists[1], EffectType::Streak))
    {
        EXPECT_EQ(s->mVariant, 3);
        EXPECT_EQ(s->mDuration, 45);
        EXPECT_FLOAT_EQ(s->mGravity, PhysObj::mGravity);
    }

    mMgr.Clear();
    expected = gCommonMTRand;
    mMgr.AddFeverPointsBlast(300, 200);
    // The first blast left 20 here, so 0 shows that the value has been set again since.
    EXPECT_EQ(board.mShake, 0);
    EXPECT_EQ(CountType(mMgr.mLists[1], EffectType::Streak), 12);
    EXPECT_EQ(CountType(mMgr.mLists[1], EffectType::FeverCrackle), 12);
    EXPECT_TRUE(DrewExactly(expected, 12 * 4 + 12 * 5));
}

TEST_F(FeverEffectsTest, HoleBurstsFollowTheirPresets)
{
    // What one hole must produce: the number of rays and their duration, the attempts made for
    // stars and again for streaks, and the longest duration allowed to either kind.
    struct Case
    {
        int hole;
        int rays;
        int life;
        int attempts;
        int starCap;
        int streakCap;
    };
    for (const Case& c :
         {Case{1, 8, 120, 96, 90, 60}, Case{0, 4, 100, 50, 75, 50}, Case{5, 12, 140, 154, 105, 70}})
    {
        SCOPED_TRACE(c.hole);
        mMgr.Clear();
        MTRand expected = gCommonMTRand;
        mMgr.AddFeverHoleEffect(300, 500, c.hole);
        const std::vector<const Effect*> rays = OfType(mMgr.mLists[2], EffectType::FeverRay);
        const std::vector<const Effect*> stars = OfType(mMgr.mLists[2], EffectType::FeverStar);
        const std::vector<const Effect*> streaks = OfType(mMgr.mLists[2], EffectType::Streak);
        ASSERT_EQ(static_cast<int>(rays.size()), c.rays);
        for (const Effect* r : rays)
        {
            EXPECT_EQ(r->mDuration, c.life);
            // The rays start up to four ticks apart, as a count below zero is a delay.
            EXPECT_TRUE(r->mUpdateCnt <= 0 && r->mUpdateCnt > -5);
            EXPECT_FLOAT_EQ(r->mY, 520);
        }
        // Every attempt draws its delay; only those that live longer than 10 ticks draw more:
        // 7 more for a star, 5 more for a streak.
        EXPECT_LT(static_cast<int>(stars.size()), c.attempts);
        // For hole 1 the fixed part is 8 * 4 + 2 * 96 = 224 draws, with one delay per star attempt
        // and one per streak attempt. The rest depends on how many attempts passed, so it is
        // computed from the effects found.
        EXPECT_TRUE(DrewExactly(expected, c.rays * 4 + 2 * c.attempts + 7 * static_cast<int>(stars.size()) +
                                              5 * static_cast<int>(streaks.size())));
        for (const Effect* s : stars)
        {
            EXPECT_GT(s->mDuration, 10);
            EXPECT_LE(s->mDuration, c.starCap);
            EXPECT_TRUE(s->mVariant == 0 || s->mColor == 0xFFFFFF);
            if (c.hole == 5)
            {
                // Hole 5 has black stars in place of coloured ones; white still occurs.
                EXPECT_TRUE(s->mColor == 0 || s->mColor == 0xFFFFFF);
            }
        }
        for (const Effect* s : streaks)
        {
            EXPECT_GT(s->mDuration, 10);
            EXPECT_LE(s->mDuration, c.streakCap);
            if (c.hole == 5)
            {
                EXPECT_EQ(s->mColor, 0);
            }
        }
    }
}

TEST_F(FeverEffectsTest, StarsTurnAtTheRightEdgeAndEndBelowTheBoard)
{
    // The pointer stays usable across updates because std::list does not move its elements.
    Effect* star = mMgr.AddEffect(EffectType::FeverStar, 649, 300, 1, false);
    star->mVelX = 2;
    mMgr.Update(false);
    EXPECT_FLOAT_EQ(star->mX, 651);
    // The star is past the edge at 651 after the first tick; the turn shows in its velocity after
    // the second.
    mMgr.Update(false);
    EXPECT_FLOAT_EQ(star->mVelX, -2);

    star->mY = 629;
    star->mVelY = 2;
    mMgr.Update(false);
    mMgr.Update(false);
    ASSERT_EQ(mMgr.mLists[2].size(), 1u) << "ends in the tick after it is found below";
    mMgr.Update(false);
    EXPECT_TRUE(mMgr.mLists[2].empty());
}

TEST_F(FeverEffectsTest, FinishingTheRainbowShortensTheFinale)
{
    // With no finale running the call must cope with finding nothing to shorten.
    mMgr.FinishFeverRainbow();
    Effect* banner = mMgr.AddFeverScoreText();
    Effect* rainbow = mMgr.AddFeverRainbow(100000);
    Effect* spark = mMgr.AddEffect(EffectType::RainbowSpark, 0, 0, 2, false);
    banner->mUpdateCnt = 30;
    rainbow->mUpdateCnt = 30;
    spark->mUpdateCnt = 30;
    mMgr.FinishFeverRainbow();
    // At age 30 the new durations leave the banner 60 more ticks, the rainbow 100 and the spark
    // 80, so the three do not vanish together.
    EXPECT_EQ(banner->mDuration, 90);
    EXPECT_EQ(rainbow->mDuration, 130);
    EXPECT_EQ(spark->mDuration, 110);
}

TEST_F(FeverEffectsTest, CrackleLeavesATrailStarOnlyWhenTheGoalPegsAreGone)
{
    EffectHost board(&mMgr);
    for (bool gone : {false, true})
    {
        mMgr.Clear();
        board.mGoalPegsGone = gone;
        Effect* crackle = mMgr.AddEffect(EffectType::FeverCrackle, 300, 300, 0, false);
        // The same relation as in a blast, duration = mParam + 30. Five ticks go past the 3 in
        // mParam but stay well short of the end at 33.
        crackle->mParam = 3;
        crackle->mDuration = 33;
        for (int i = 0; i < 5; ++i)
            mMgr.Update(false);
        EXPECT_EQ(CountType(mMgr.mLists[1], EffectType::FeverTrail), gone ? 1 : 0);
    }
}

// Gives the three banner sounds distinct ids so that the board's record of played sounds can tell
// them apart, and puts the old ids back afterwards.
class ExtremeFeverTest : public FeverEffectsTest
{
protected:
    void SetUp() override
    {
        FeverEffectsTest::SetUp();
        mSounds = {SOUND_WHISTLE, SOUND_FEVERHIT, SOUND_WOOSH};
        SOUND_WHISTLE = 1;
        SOUND_FEVERHIT = 2;
        SOUND_WOOSH = 3;
    }
    void TearDown() override
    {
        SOUND_WHISTLE = mSounds[0];
        SOUND_FEVERHIT = mSounds[1];
        SOUND_WOOSH = mSounds[2];
        FeverEffectsTest::TearDown();
    }

    // The banner lives on layer 3, hence list 4; the letters come in reading order, so an index
    // names a place in the text.
    std::vector<const Effect*> Letters() const { return OfType(mMgr.mLists[4], EffectType::ExtremeFever); }
    // The fourth letter of a two-line banner, old enough to notice balls, and where it is.
    const Effect* WatchingLetter(float& x, float& y)
    {
        // Needs a live EffectHost with no balls near: without a board there are no letters to
        // index, and a ball would already have started the fade.
        mMgr.AddExtremeFever(325, 100, false, 0);
        const Effect* letter = Letters()[3];
        for (int i = 0; i < 60; ++i)
            mMgr.Update(false);
        letter->GetExtremeFeverPos(x, y);
        return letter;
    }

    std::vector<int> mSounds;
};

TEST_F(ExtremeFeverTest, TwoLineBannerLayout)
{
    mMgr.AddExtremeFever(325, 100, false, 0);
    EXPECT_TRUE(Letters().empty()) << "no board, no banner";

    EffectHost board(&mMgr);
    mMgr.AddExtremeFever(325, 100, false, 0);
    const std::vector<const Effect*> letters = Letters();
    ASSERT_EQ(letters.size(), 12u);
    EXPECT_EQ(mMgr.mLists[4].size(), 12u);

    // The untranslated kerning text reads as one 0: the first entry of the table is 0.
    const float xs[] = {91, 165, 245, 319, 390, 464, 545, 151, 230, 311, 390, 472};
    const int glyphs[] = {5, 6, 2, 3, 5, 7, 5, 8, 5, 9, 5, 3};
    for (size_t i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        const Effect& e = *letters[i];
        const bool first = i < 7;
        EXPECT_FLOAT_EQ(e.mX, xs[i]);
        EXPECT_FLOAT_EQ(e.mY, (first ? 120.0f : 190.0f) * 768.0f / 600.0f);
        EXPECT_EQ(e.mVariant, glyphs[i]);
        // The second line starts 15 ticks late and lives 15 ticks less, 15 + 285 = 300, so both
        // lines end on the same tick.
        EXPECT_EQ(e.mDuration, first ? 300 : 285);
        EXPECT_EQ(e.mUpdateCnt, first ? 0 : -15);
        // mSize holds the sideways distance a letter starts from and mAngle the ticks its slide
        // takes: the first line comes from 500 to the left in 20 ticks, the second from the right
        // in 10.
        EXPECT_EQ(e.mSize, first ? -500 : 500);
        EXPECT_FLOAT_EQ(e.mAngle, first ? 20.0f : 10.0f);
        EXPECT_TRUE(e.mIgnoreSlowMo);
        // Marks the first letter of the upper line with 2 and the last letter of the lower line
        // with 3; these outer letters carry the whooshes.
        EXPECT_EQ(e.mParam, i == 0 ? 2 : (i == 11 ? 3 : 0));
    }
}

TEST_F(ExtremeFeverTest, UltraBannerAndTranslatedKerning)
{
    TempDir dir;
    TestApp app(dir.File("prefs"));
    EffectHost board(&mMgr);
    // The banner's text and kerning are read from the app's strings, 92 and 93. The app is
    // declared before the board so that it outlives this pointer.
    board.mApp = &app;
    mMgr.AddExtremeFever(325, 100, true, 5);
    std::vector<const Effect*> letters = Letters();
    ASSERT_EQ(letters.size(), 17u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(letters[i]->mParam, 1);
        // The extra word has five letters, 20 ticks apart after the delay of 5: -5, -25 and so on
        // to -85. The other two lines wait 115 and 130 ticks, keeping their gap of 15.
        EXPECT_EQ(letters[i]->mUpdateCnt, -5 - 20 * static_cast<int>(i));
    }
    EXPECT_EQ(letters[5]->mUpdateCnt, -5 - 115);
    EXPECT_EQ(letters[12]->mUpdateCnt, -5 - 130);
    EXPECT_EQ(letters[16]->mParam, 3);

    // Kerning "5, ,-3": entries 0 and 1 change, the blank token is skipped.
    mMgr.Clear();
    app.mLocalizedStrings.SetString(93, L"5, ,-3", true);
    mMgr.AddExtremeFever(325, 100, false, 0);
    letters = Letters();
    ASSERT_EQ(letters.size(), 12u);
    // A kerning entry moves its own letter and those after it. The 5 shifts the first letter from
    // 91 to 96; the -3 adds 1 more from the second on, so 165 becomes 171 and 245 becomes 251.
    EXPECT_FLOAT_EQ(letters[0]->mX, 96);
    EXPECT_FLOAT_EQ(letters[1]->mX, 171);
    EXPECT_FLOAT_EQ(letters[2]->mX, 251);

    // Letters the alphabet lacks are left out.
    mMgr.Clear();
    app.mLocalizedStrings.SetString(92, L"eqe\nfever", true);
    mMgr.AddExtremeFever(325, 100, false, 0);
    // The q is dropped, leaving two letters on the first line and five on the second.
    EXPECT_EQ(Letters().size(), 7u);
}

TEST_F(ExtremeFeverTest, SoundsAndShakeAtTheirTicks)
{
    EffectHost board(&mMgr);
    mMgr.AddExtremeFever(325, 100, true, 10);
    std::vector<std::pair<int, int>> heard;
    std::vector<int> shakes;
    for (int tick = 1; tick <= 320; ++tick)
    {
        board.mPlayed.clear();
        // A value no shake is expected to set: whatever is zero or more after the update was
        // written during this tick.
        board.mShake = -1;
        // Slow motion does not hold the banner back.
        mMgr.Update(true);
        mMgr.UpdateSlowMo(0.25f);
        for (int s : board.mPlayed)
            heard.emplace_back(tick, s);
        if (board.mShake >= 0)
            shakes.push_back(tick);
    }
    // Each "ultra" letter whistles on arrival and thumps 15 ticks later; the outer letters of
    // the other lines whoosh 20 ticks after they start and 20 ticks before they all end.
    std::vector<std::pair<int, int>> want;
    for (int i = 0; i < 5; ++i)
    {
        want.emplace_back(10 + 20 * i, 1);
        want.emplace_back(25 + 20 * i, 2);
    }
    // The outer lines start at 10 + 115 = 125 and 10 + 130 = 140 and whoosh 20 ticks later. Both
    // end at 10 + 300 = 310, so both whoosh at 290, which is why that entry appears twice.
    want.emplace_back(145, 3);
    want.emplace_back(160, 3);
    want.emplace_back(290, 3);
    want.emplace_back(290, 3);
    // Sorting leaves the order of sounds within one tick untested, while repeats still count.
    std::sort(want.begin(), want.end());
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, want);
    // The shakes fall on the ticks of the thumps, 25 + 20 * i.
    EXPECT_EQ(shakes, (std::vector<int>{25, 45, 65, 85, 105}));
    EXPECT_TRUE(Letters().empty());
}

TEST_F(ExtremeFeverTest, BallBehindALetterFadesItAndItComesBack)
{
    EffectHost board(&mMgr);
    float px = 0;
    float py = 0;
    const Effect* letter = WatchingLetter(px, py);
    // mColor is the letter's alpha here, with 0 standing for fully opaque.
    ASSERT_EQ(letter->mColor, 0);
    board.mBalls = {{px + 10, py - 10}};
    int ticks = 0;
    while (letter->mColor != 100 && ticks < 100)
    {
        mMgr.Update(false);
        ++ticks;
    }
    // From 255 down to 100 is 155, which makes 5 per tick over 31 ticks. The limit of 100 ticks in
    // the loop keeps a letter that never fades from hanging the test.
    EXPECT_EQ(ticks, 31);
    for (int i = 0; i < 20; ++i)
        mMgr.Update(false);
    // 100 is the floor: a ball that stays put does not fade the letter further.
    EXPECT_EQ(letter->mColor, 100);

    // Back to opaque: alpha 255, or 0 once it would pass 255.
    board.mBalls.clear();
    ticks = 0;
    while (letter->mColor != 255 && letter->mColor != 0 && ticks < 100)
    {
        mMgr.Update(false);
        ++ticks;
    }
    EXPECT_EQ(ticks, 31);
}

TEST_F(ExtremeFeverTest, LettersLeaveTheWayTheyCame)
{
    // A bare effect is enough, since the position follows from its own fields and age without a
    // manager or board.
    Effect e;
    e.mType = EffectType::ExtremeFever;
    e.mX = 100;
    e.mY = 200;
    e.mDuration = 300;
    struct Case
    {
        int role;
        int size;
        float slide;
        int age;
        float x;
        float y;
    };
    for (const Case& c :
         {Case{1, 0, 0, 300, 100, 0}, Case{1, 0, 0, 295, 100, 100}, Case{2, -500, 20, 300, 100 - 500, 200},
          Case{3, 500, 10, 300, 600, 200}, Case{2, -500, 20, 0, 100 - 500, 200},
          Case{2, -500, 20, 10, 100 - 250, 200}, Case{3, 500, 10, 150, 100, 200}})
    {
        // Role 1 moves vertically: five ticks before the end its y is 100, half of 200, and at the
        // end 0. Roles 2 and 3 move sideways by mSize within mAngle ticks of either end, so at age
        // 10 of a 20-tick slide half of -500 remains and x is -150. In between, a letter rests at
        // its own place.
        e.mParam = c.role;
        e.mSize = c.size;
        e.mAngle = c.slide;
        e.mUpdateCnt = c.age;
        float x = 0;
        float y = 0;
        e.GetExtremeFeverPos(x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.role << " " << c.age;
        EXPECT_FLOAT_EQ(y, c.y) << c.role << " " << c.age;
    }
}

TEST_F(ExtremeFeverTest, UnderMagnificationTheBallIsLookedForWhereItShows)
{
    EffectHost board(&mMgr);
    float px = 0;
    float py = 0;
    const Effect* letter = WatchingLetter(px, py);
    // Twice the size about (100, 500) of the board widget, where the play field's corner is at
    // (75, 40): a ball at b shows at ((b + corner) - centre) x 2 + centre - corner. The banner
    // itself is not magnified.
    board.mMagnification = 1;
    board.mCentre = {100, 500};
    const TRect<int> play = board.GetPlayRect();
    // Inverts the mapping above for one axis. With corner 75 and centre 100, a letter at 319 needs
    // a ball at (319 + 75 - 100) / 2 + 100 - 75 = 172, and (172 + 75 - 100) * 2 + 100 - 75 gives
    // 319 again.
    const auto shownAt = [&](float letterPos, float corner, float centre)
    { return (letterPos + corner - centre) / 2 + centre - corner; };
    // A ball at the letter's own place shows far from it.
    board.mBalls = {{px, py}};
    for (int i = 0; i < 10; ++i)
        mMgr.Update(false);
    // Ten ticks would be enough for a visible change, as the fade takes 5 per tick.
    EXPECT_EQ(letter->mColor, 0);
    board.mBalls = {
        {shownAt(px, static_cast<float>(play.mX), 100), shownAt(py, static_cast<float>(play.mY), 500)}};
    for (int i = 0; i < 31; ++i)
        mMgr.Update(false);
    EXPECT_EQ(letter->mColor, 100);
}

} // namespace
} // namespace Veze::Test
