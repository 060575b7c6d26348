// The rewards of a level both aced and cleared, played on the board from the level's end to its
// results with the tap to continue at any moment: the prompt and the ribbons go with the tap, the
// chimes too when the ribbon had not shown yet, and both small ribbons are up by the time the
// results are.
#include "tests/game/rules/LevelFixture.h"

#include "game/effects/EffectMgr.h"
#include "game/kit/Edition.h"
#include "game/rules/InterfaceMgr.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

class LevelRewardsTest : public LevelFixture
{
protected:
    // The catalogue's level won in quick play with every peg lit and the ace score made, by a
    // player who had neither cleared nor aced it (the level's start lights the small ribbons of
    // what the player has done before): the aced-and-cleared ribbon is on its way, and neither
    // small ribbon is up.
    void AcedAndClearedLevelDone(int score = 1000)
    {
        AddCatalogueLevel(2);
        mApp.Stages().mLevelMap["first"]->mAceScore = 999;
        mPlayer.GetmClearedLevelSet().erase("first");
        mPlayer.GetmAcedLevelSet().erase("first");
        Play(GAMEMODE_QUICKPLAY);
        Logic().mGoalPegs.clear();
        Logic().mOtherPegs.clear();
        Logic().mLevelCleared = true;
        Logic().mScore[0] = score;
        Logic().DoLevelDone();
        const Effect* pair = mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon);
        ASSERT_NE(pair, nullptr);
        ASSERT_EQ(pair->mVariant, 2);
        ASSERT_FALSE(mBoard->mLevelWasAced);
        ASSERT_FALSE(mBoard->mLevelWasCleared);
    }
    // The "Tap to Continue" prompts on the board, shown or still to show.
    int Prompts()
    {
        int prompts = 0;
        for (const FloatingText& text : mBoard->mFloatingTextMgr->mTexts)
            for (const std::string& line : text.mSourceLines)
                prompts += line.find("Tap to Continue") != std::string::npos ? 1 : 0;
        return prompts;
    }
    int RewardSounds()
    {
        int sounds = 0;
        for (const PlayedSound& sound : PlayedSounds())
            sounds += sound.mId == SOUND_TING || sound.mId == SOUND_APPLAUSE ? 1 : 0;
        return sounds;
    }
};

TEST_F(LevelRewardsTest, TheTapTakesThePromptAndTheRibbonsAndLeavesBothSmallRibbons)
{
    const ScopedValue ting(SOUND_TING, 301);
    const ScopedValue applause(SOUND_APPLAUSE, 302);
    mPlayer.mStoryRank = 0;
    mPlayer.mAcedAwardShown = true;
    struct Row
    {
        int mPack;
        // Ticks from the level's end to the tap.
        int mTapAt;
        int mScore;
        // The ribbons on the field and the chimes heard before the tap, and the chimes still
        // heard after it.
        size_t mRibbons;
        int mChimesBefore;
        int mChimesAfter;
    };
    std::vector<Row> rows;
    // Before the ribbon shows, exactly its leaving time before it would (neither goes with the
    // chimes still to come), while it grows in (between the ting and the applause), before the
    // split, after it, and once the prompt is up; a score of 1,000 is counted up at once.
    for (int pack : {0, 1})
    {
        rows.push_back({pack, 50, 1000, 1, 0, 0});
        rows.push_back({pack, 110, 1000, 1, 0, 0});
        rows.push_back({pack, 140, 1000, 1, 1, 1});
        rows.push_back({pack, 170, 1000, 1, 2, 0});
        rows.push_back({pack, 250, 1000, 2, 4, 0});
        rows.push_back({pack, 320, 1000, 2, 4, 0});
    }
    // A large score still counting up when the tap comes just after the split: the field shows
    // until the results come, and the cleared ribbon beside the aced one goes too.
    rows.push_back({0, 215, 3000000, 2, 4, 0});
    rows.push_back({0, 235, 3000000, 2, 4, 0});
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message()
                     << "edition " << row.mPack << ", tap after " << row.mTapAt << ", score " << row.mScore);
        const ScopedValue edition(gGameLevelPack, row.mPack);
        const int chimesEarlier = RewardSounds();
        ASSERT_NO_FATAL_FAILURE(AcedAndClearedLevelDone(row.mScore));
        Tick(row.mTapAt);
        EXPECT_EQ(Prompts(), 1) << "one prompt waits for the tap";
        std::vector<Effect*> ribbons;
        mBoard->mEffectMgr->GetEffectsByType(ribbons, EffectType::Ribbon);
        ASSERT_EQ(ribbons.size(), row.mRibbons);
        ASSERT_EQ(RewardSounds() - chimesEarlier, row.mChimesBefore);
        const bool counting = row.mScore > 1000;
        ASSERT_EQ(mBoard->mInterfaceMgr->IsScoreAccurate(), !counting);
        ASSERT_TRUE(Logic().WantTapsAnywhere());
        Logic().MouseDown(300, 300, 1, false, false);
        // Every ribbon, the cleared one beside the aced one too, is gone once its leaving time
        // is over, while the score may still be counting up before the results come.
        Tick(21);
        EXPECT_EQ(mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon), nullptr);
        if (counting)
        {
            EXPECT_FALSE(mBoard->mInterfaceMgr->IsScoreAccurate());
            EXPECT_FALSE(mBoard->mEndLevelDialogShown) << "the results wait for the count";
        }
        Tick(9);
        EXPECT_EQ(Prompts(), 0);
        for (int tick = 0; tick < 1000 && !mBoard->mEndLevelDialogShown; ++tick)
            Tick();
        ASSERT_TRUE(mBoard->mEndLevelDialogShown) << "the results come";
        EXPECT_TRUE(mBoard->mLevelWasAced);
        EXPECT_TRUE(mBoard->mLevelWasCleared);
        Tick(300);
        EXPECT_EQ(RewardSounds() - chimesEarlier, row.mChimesBefore + row.mChimesAfter);
        if (row.mChimesAfter > 0)
            EXPECT_EQ(PlayedSounds().back().mId, SOUND_APPLAUSE) << "the applause of a ribbon already seen";
        EXPECT_EQ(Prompts(), 0);
        EXPECT_EQ(mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon), nullptr);
    }
}

TEST_F(LevelRewardsTest, UntappedThePairSplitsWithItsChimesUnderOnePrompt)
{
    const ScopedValue ting(SOUND_TING, 301);
    const ScopedValue applause(SOUND_APPLAUSE, 302);
    ASSERT_NO_FATAL_FAILURE(AcedAndClearedLevelDone());
    Tick(200);
    EXPECT_EQ(RewardSounds(), 2) << "the ribbon's chimes";
    EXPECT_FALSE(mBoard->mLevelWasAced || mBoard->mLevelWasCleared) << "not yet at its hold";
    Tick(20);
    std::vector<Effect*> ribbons;
    mBoard->mEffectMgr->GetEffectsByType(ribbons, EffectType::Ribbon);
    EXPECT_EQ(ribbons.size(), 2u) << "split";
    EXPECT_EQ(RewardSounds(), 4) << "the split's chimes";
    EXPECT_TRUE(mBoard->mLevelWasCleared);
    Tick(100);
    EXPECT_TRUE(mBoard->mLevelWasAced);
    EXPECT_EQ(Prompts(), 1);
    ASSERT_NE(mBoard->mFloatingTextMgr->GetTextById(Logic().mTurnTextId), nullptr);
    EXPECT_GE(mBoard->mFloatingTextMgr->GetTextById(Logic().mTurnTextId)->mUpdateCnt, 0)
        << "the prompt shows 300 ticks after the level's end";
}

} // namespace
} // namespace Veze::Test
