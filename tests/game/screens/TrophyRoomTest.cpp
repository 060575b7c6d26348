// The first edition's trophy room: which awards count, the order and timing of the reveals with
// their sounds, the link, and the stars, rays and halo drawn over a reveal.
#include "game/screens/TrophyRoom.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace Veze
{
namespace
{

using Veze::Test::Quad;

// Runs the trophy room tick by tick over a player whose progress each test chooses, and checks
// what it draws and which sounds it plays. Earning sets the progress and the number of badges
// already seen, Open builds a room for that player, Tick updates it and notes the sounds, and
// DrawRoom returns the quads of one drawing. Earning has to come before Open, because the room
// stores the new badge count as it opens. Every picture has its own texture number, by which the
// tests tell the quads apart.
constexpr unsigned kAwardTexture = 50;
// The fourteen awards take textures 50 to 63, one each, so the numbers from 70 on cannot be
// mistaken for an award.
constexpr unsigned kHaloTexture = 70;
constexpr unsigned kRayTexture = 71;
constexpr unsigned kStarTexture = 72;
constexpr unsigned kCoverTexture = 73;

class TrophyRoomTest : public Veze::Test::PickerFixture
{
protected:
    TrophyRoomTest()
    {
        // The order matters: a handle's place in this list is the award's index and, added to 50,
        // its texture. The loop below runs to mAwards.size(), so list and array must be equally
        // long.
        Image** awards[] = {&IMAGE_TR_BADGE00,
                            &IMAGE_TR_BADGE01,
                            &IMAGE_TR_BADGE02,
                            &IMAGE_TR_BADGE03,
                            &IMAGE_TR_BADGE04,
                            &IMAGE_TR_BADGE05,
                            &IMAGE_TR_BADGE06,
                            &IMAGE_TR_BADGE07,
                            &IMAGE_TR_BADGE08,
                            &IMAGE_TR_BADGE09,
                            &IMAGE_TR_BADGE10_TROPHY_STAGES,
                            &IMAGE_TR_BADGE11_TROPHY_CHALLENGES,
                            &IMAGE_TR_BADGE12_TROPHY_GRANDMASTER,
                            &IMAGE_DLG_TROPHY_ACED};
        for (size_t i = 0; i < mAwards.size(); ++i)
            Use(mAwards[i], awards[i], 50, 60, kAwardTexture + unsigned(i));
        Use(mHalo, &IMAGE_STORY_TROPHYREVEAL, 100, 100, kHaloTexture);
        Use(mRay, &IMAGE_FEVERRAY, 20, 200, kRayTexture);
        Use(mStar, &IMAGE_SPACESTAR, 8, 8, kStarTexture);
        Use(mCover, &IMAGE_DLG_TROPHY_COVER, 400, 300, kCoverTexture);
    }
    // The room is deleted in the destructor's body, while the images its handles point to still
    // exist; members go only afterwards.
    ~TrophyRoomTest() override { delete mRoom; }

    void Use(Image& image, Image** handle, int w, int h, unsigned texture)
    {
        Veze::Test::MakeTestImage(image, w, h);
        image.mTexture = texture;
        *handle = &image;
        mHandles.push_back(handle);
        // Kept so that Open can bind every handle again for the next room.
        mBound.push_back({handle, &image});
    }

    // A player of the first edition at STAGE with WON challenges and CLEARED levels.
    PlayerInfo* Earning(int stage, int won, int cleared, int badges)
    {
        // The badge count is what the player has already seen, and awards earned beyond it are
        // new. Stage 5 with 3 badges leaves awards 3 and 4 to reveal.
        PlayerInfo* player = Player(stage, 0, 0, 0);
        for (int i = 0; i < won; ++i)
            player->GetmTrophySet().insert(i);
        for (int i = 0; i < cleared; ++i)
            player->GetmClearedLevelSet().insert("level" + std::to_string(i));
        player->mBadgeCount = badges;
        return player;
    }

    TrophyRoom& Open(int destination = 1)
    {
        // A room that goes unbinds its pictures.
        delete mRoom;
        for (auto [handle, image] : mBound)
            *handle = image;
        mRoom = new TrophyRoom(mApp, mApp, mApp, mApp.Position(), destination);
        mRoom->Resize(0, 0, 1024, 768);
        // Sounds played while the room is built are dropped, so Tick hears those of its updates
        // only. mTick and mSounds are not reset here and run on across the rooms of one test.
        mApp.mSamples.clear();
        return *mRoom;
    }

    // Runs N ticks, noting the sounds with the tick they came on.
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            ++mTick;
            // Samples past this size were added by the one Update that follows, so they all belong
            // to the current tick.
            const size_t before = mApp.mSamples.size();
            mRoom->Update();
            for (size_t s = before; s < mApp.mSamples.size(); ++s)
                mSounds.push_back({mTick, mApp.mSamples[s]});
        }
    }

    // The quads of award I drawn in its own colours.
    static size_t AwardQuads(const std::vector<Quad>& quads, unsigned i)
    {
        // Only quads in plain opaque white count, which leaves out a copy that is tinted or still
        // fading.
        size_t count = 0;
        for (const Quad& quad : WithTexture(quads, kAwardTexture + i))
            count += quad.mColour == 0xFFFFFFFFu ? 1 : 0;
        return count;
    }

    std::vector<Quad> DrawRoom()
    {
        Drawn();
        Graphics g;
        mRoom->Draw(&g);
        return Drawn();
    }

    std::array<Image, 14> mAwards;
    Image mHalo;
    Image mRay;
    Image mStar;
    Image mCover;
    std::vector<std::pair<Image**, Image*>> mBound;
    TrophyRoom* mRoom = nullptr;
    int mTick = 0;
    std::vector<std::pair<int, int>> mSounds;
};

TEST_F(TrophyRoomTest, ChallengesCountOnlyWhenAllAreWonAndClearedLevelsOnlyAfterThem)
{
    // All 40 challenges add one award, and 55 cleared levels add another only on top of that: 39
    // won with 55 cleared stays at 4, while 40 won gives 5, then 6. Stage 13 earns no more than
    // stage 11, which has 11 + 1 + 1 = 13.
    const struct
    {
        int mStage;
        int mWon;
        int mCleared;
        int mEarned;
    } cases[] = {
        {4, 39, 55, 4}, {4, 40, 54, 5}, {4, 40, 55, 6}, {0, 0, 0, 0}, {11, 40, 55, 13}, {13, 40, 55, 13},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mStage * 1000 + c.mWon * 100 + c.mCleared);
        Earning(c.mStage, c.mWon, c.mCleared, 0);
        EXPECT_EQ(TrophyRoom::CountEarned(mApp.Position(), mApp), c.mEarned);
    }
}

TEST_F(TrophyRoomTest, BadgeAlphaRisesFromTick134ToOpaqueAt236)
{
    // The alpha climbs 2.5 a tick from tick 134, cut to a whole number: 41 ticks give 102, 66 give
    // 165 and 102 give 255. It then stays at 255.
    const std::pair<int, int> cases[] = {{0, 0}, {134, 0}, {175, 102}, {200, 165}, {236, 255}, {250, 255}};
    for (auto [b, alpha] : cases)
        EXPECT_EQ(TrophyRoom::BadgeAlpha(b), alpha) << b;
}

TEST_F(TrophyRoomTest, NewBadgesAreRevealedOneByOneBeforeTheLinkShows)
{
    PlayerInfo* player = Earning(5, 0, 0, 3);
    TrophyRoom& room = Open();
    EXPECT_EQ(player->mBadgeCount, 5) << "stored before any reveal";
    EXPECT_FALSE(room.mLink->mVisible);
    // Awards 0 to 2 at once and nothing of those still to win or yet to be revealed.
    std::vector<Quad> quads = DrawRoom();
    // Two quads are the award and its mirrored copy. The second count takes any colour, so even a
    // faint trace of award 3 or 4 would fail.
    for (unsigned i = 0; i < 14; ++i)
    {
        EXPECT_EQ(AwardQuads(quads, i), i < 3 ? 2u : 0u) << i;
        EXPECT_EQ(WithTexture(quads, kAwardTexture + i).size(), i < 3 ? 2u : 0u) << i;
    }

    // Award 3's effect starts after the 100-tick wait; award 4's 100 ticks after it ended.
    Tick(101);
    EXPECT_EQ(room.mRevealIndex, 3);
    EXPECT_EQ(room.mBadgeEffectTick, 0);
    Tick(1);
    EXPECT_EQ(room.mBadgeEffectTick, 1);
    Tick(249);
    EXPECT_EQ(room.mBadgeEffectTick, 250);
    Tick(101);
    EXPECT_EQ(room.mRevealIndex, 4);
    EXPECT_EQ(room.mBadgeEffectTick, 0);
    // Award 4's effect has now reached its last tick. The link needs one more update, the one that
    // finds nothing left to reveal.
    Tick(250);
    EXPECT_FALSE(room.mLink->mVisible);
    Tick(1);
    EXPECT_TRUE(room.mLink->mVisible);
    EXPECT_EQ(room.mRevealIndex, -1);
    // Both sounds fall on tick 20 of their effect. Award 3's effect stood at 1 on tick 102, so 20
    // comes 19 later, at 121; award 4's stood at 0 on tick 452, so 20 comes at 472.
    const std::vector<std::pair<int, int>> sounds = {{102 + 19, SOUND_APPLAUSE}, {452 + 20, SOUND_APPLAUSE}};
    EXPECT_EQ(mSounds, sounds);
    quads = DrawRoom();
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(AwardQuads(quads, i), 2u) << i;
}

TEST_F(TrophyRoomTest, TheShelfStaysCoveredUntilElevenAwardsAreEarned)
{
    const struct
    {
        int mStage;
        int mWon;
        int mCleared;
        int mEarned;
    } cases[] = {{0, 0, 0, 0}, {5, 0, 0, 5}, {10, 0, 0, 10}, {10, 40, 0, 11}, {11, 40, 55, 13}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mEarned);
        // The badge count equals the number earned, so nothing is left to reveal and every earned
        // award is drawn at once.
        Earning(c.mStage, c.mWon, c.mCleared, c.mEarned);
        ASSERT_EQ(TrophyRoom::CountEarned(mApp.Position(), mApp), c.mEarned);
        Open();
        const std::vector<Quad> quads = DrawRoom();
        const std::vector<Quad> cover = WithTexture(quads, kCoverTexture);
        ASSERT_EQ(cover.size(), c.mEarned < 11 ? 1u : 0u);
        // Index 13 stays undrawn in every case, since the highest number earned is 13.
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(WithTexture(quads, kAwardTexture + unsigned(i)).empty(), i >= c.mEarned) << i;
        if (cover.empty())
            continue;
        EXPECT_EQ(cover[0].mLeft, 280.0f);
        EXPECT_EQ(cover[0].mTop, 200.0f);
        EXPECT_EQ(quads[0].mTexture, kCoverTexture) << "under every award";
    }
}

TEST_F(TrophyRoomTest, ATrophyRevealRunsFourHundredTicksWithApplauseAndAward)
{
    // Ten badges seen at stage 11 leave award 10, the stages trophy, as the only reveal. It runs
    // 400 ticks where a badge runs 250.
    Earning(11, 0, 0, 10);
    TrophyRoom& room = Open();
    Tick(101);
    EXPECT_EQ(room.mTrophyEffectDuration, 400);
    Tick(400);
    const std::vector<std::pair<int, int>> sounds = {{101 + 10, SOUND_APPLAUSE}, {101 + 160, SOUND_AWARD}};
    EXPECT_EQ(mSounds, sounds);
    Tick(1);
    EXPECT_TRUE(room.mLink->mVisible);
}

TEST_F(TrophyRoomTest, NothingNewShowsTheLinkAtOnceWithoutASound)
{
    const struct
    {
        int mDestination;
        const wchar_t* mLabel;
    } cases[] = {{0, L"Continue"}, {1, L"Back"}, {2, L"Continue"}};
    for (const auto& c : cases)
    {
        Earning(3, 0, 0, 3);
        TrophyRoom& room = Open(c.mDestination);
        EXPECT_EQ(room.mLink->mLabel, c.mLabel);
        EXPECT_TRUE(room.mLink->mVisible);
        // mSounds is never emptied between the cases, so one sound from any of the three rooms
        // would fail here.
        Tick(1000);
        EXPECT_TRUE(mSounds.empty());
    }
}

TEST_F(TrophyRoomTest, ATrophyRevealDrawsHaloRaysAndStarsThatGoAfterTheTop)
{
    const struct
    {
        int mTick;
        size_t mHalos;
        size_t mRays;
    } cases[] = {
        {0, 1, 15},
        {317, 0, 0},
        {316, 1, 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mTick);
        // Opening a room stores the badge count as 11, so without going back to 10 the next room
        // would have nothing to reveal.
        Earning(11, 0, 0, 10);
        TrophyRoom& room = Open();
        Tick(101);
        // The effect is moved straight to the tick under test. 316 is the last tick with halo and
        // rays, and 317 the first without.
        room.mTrophyEffectTick = c.mTick;
        const std::vector<Quad> quads = DrawRoom();
        EXPECT_EQ(WithTexture(quads, kHaloTexture).size(), c.mHalos);
        EXPECT_EQ(WithTexture(quads, kRayTexture).size(), c.mRays);
        const std::vector<Quad> stars = WithTexture(quads, kStarTexture);
        if (c.mTick == 0)
        {
            ASSERT_EQ(stars.size(), 150u);
            // Blue for the stages trophy (recorded as 0xAABBGGRR).
            EXPECT_EQ(stars[0].mColour, 0xFF804040u) << std::hex << stars[0].mColour;
        }
    }
    // The other trophies get gold stars.
    Earning(11, 40, 0, 11);
    TrophyRoom& room = Open();
    Tick(101);
    ASSERT_EQ(room.mRevealIndex, 11);
    const std::vector<Quad> stars = WithTexture(DrawRoom(), kStarTexture);
    ASSERT_EQ(stars.size(), 150u);
    // Read as alpha, blue, green, red, this is 40 blue with 80 green and 80 red, hence gold.
    EXPECT_EQ(stars[0].mColour, 0xFF408080u) << std::hex << stars[0].mColour;
}

TEST_F(TrophyRoomTest, BadgeStarsMeetTheirRingAtTick175AroundEachCopy)
{
    // Award 6 has no mirrored copy, award 5 has one.
    for (int award : {5, 6})
    {
        SCOPED_TRACE(award);
        // Stage award + 1 with the earlier awards already seen makes this award the only new one,
        // so the stars drawn are all its own.
        Earning(award + 1, 0, 0, award);
        TrophyRoom& room = Open();
        Tick(101);
        room.mBadgeEffectTick = 175;
        const std::vector<Quad> stars = WithTexture(DrawRoom(), kStarTexture);
        const size_t copies = award == 5 ? 2 : 1;
        ASSERT_EQ(stars.size(), 300 * copies);
        // The ring of radius max(w, h) / 5 = 12 around the badge's centre, less the star's offset.
        const float cx = float(TROPHY_ROOM_BADGE_LOCATION_X[award] + 25 - 5);
        const float cy = float(TROPHY_ROOM_BADGE_LOCATION_Y[award] + 30 - 5);
        for (size_t i = 0; i < 300; i += 75)
        {
            // Steps of 75 among 300 stars are quarter turns. Star 0 has the angle 175 / 12 =
            // 14.58, where 12 times cosine and sine are about -5.2 and 10.8. The int cast cuts
            // them to -5 and 10.
            const double theta = 175 / 12.0 + 6.2831855 * double(i) / 300;
            EXPECT_FLOAT_EQ(stars[i].mLeft, cx + float(int(12 * std::cos(theta)))) << i;
            EXPECT_FLOAT_EQ(stars[i].mTop, cy + float(int(12 * std::sin(theta)))) << i;
        }
    }
}

} // namespace
} // namespace Veze
