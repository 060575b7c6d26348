// The rewards of a level both aced and cleared, played on the board from the level's end to its
// results with the tap to continue at any moment: the prompt, the chimes and the ribbons go with
// the tap, and both small ribbons are up by the time the results are.
#include "tests/game/rules/LevelFixture.h"

#include "game/effects/EffectMgr.h"
#include "game/kit/Edition.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <string>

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
    void AcedAndClearedLevelDone()
    {
        AddCatalogueLevel(2);
        mApp.Stages().mLevelMap["first"]->mAceScore = 1000;
        mPlayer.GetmClearedLevelSet().erase("first");
        mPlayer.GetmAcedLevelSet().erase("first");
        Play(GAMEMODE_QUICKPLAY);
        Logic().mGoalPegs.clear();
        Logic().mOtherPegs.clear();
        Logic().mLevelCleared = true;
        Logic().mScore[0] = 1000;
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

TEST_F(LevelRewardsTest, TheTapTakesThePromptTheChimesAndTheRibbonsAndLeavesBothSmallRibbons)
{
    const ScopedValue ting(SOUND_TING, 301);
    const ScopedValue applause(SOUND_APPLAUSE, 302);
    mPlayer.mStoryRank = 0;
    mPlayer.mAcedAwardShown = true;
    // Ticks from the level's end: before the ribbon shows, exactly its leaving time before it
    // would, while it grows in, before the split, after it, and once the prompt is up.
    for (int pack : {0, 1})
    {
        for (int tapAt : {50, 110, 140, 170, 250, 320})
        {
            SCOPED_TRACE(testing::Message() << "edition " << pack << ", tap after " << tapAt);
            const ScopedValue edition(gGameLevelPack, pack);
            ASSERT_NO_FATAL_FAILURE(AcedAndClearedLevelDone());
            Tick(tapAt);
            EXPECT_EQ(Prompts(), 1) << "one prompt waits for the tap";
            ASSERT_TRUE(Logic().WantTapsAnywhere());
            Logic().MouseDown(300, 300, 1, false, false);
            const int sounds = RewardSounds();
            Tick(30);
            EXPECT_EQ(Prompts(), 0);
            Tick(10);
            // Every ribbon, the cleared one beside the aced one too: the field shows until the
            // score has counted up and the results come.
            EXPECT_EQ(mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon), nullptr);
            for (int tick = 0; tick < 300 && !mBoard->mEndLevelDialogShown; ++tick)
                Tick();
            ASSERT_TRUE(mBoard->mEndLevelDialogShown) << "the results come";
            EXPECT_TRUE(mBoard->mLevelWasAced);
            EXPECT_TRUE(mBoard->mLevelWasCleared);
            Tick(300);
            EXPECT_EQ(RewardSounds(), sounds) << "no chime after the tap";
            EXPECT_EQ(Prompts(), 0);
            EXPECT_EQ(mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon), nullptr);
        }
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
