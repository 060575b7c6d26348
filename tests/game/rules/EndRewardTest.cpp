// The tap on the level's end reward: the ribbons and the badge fly off, and the page the reward
// leads to opens.
#include "tests/game/rules/LevelFixture.h"

#include "game/dialogs/EndLevelDialog.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/Edition.h"
#include "game/rules/LogicMgr.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// Puts a level into its finished state with a reward effect on the board, taps once, and compares
// the effect and the list of opened screens with what is expected. The tests add the effect
// themselves, since RewardShowing only sets the game mode and the rule flags.
class EndRewardTest : public LevelFixture
{
protected:
    // The level is done and its reward waits for the tap.
    void RewardShowing(GameMode mode)
    {
        mBoard->mGameMode = mode;
        Logic().SetState(LOGIC_LEVELDONE);
        Logic().mEndRewardShowing = true;
        // Starts from zero, so the 100 seen after a tap can only come from the tap.
        Logic().mStateTicks = 0;
    }
    void Tap() { EXPECT_TRUE(Logic().MouseDown(300, 300, 1, false, false)); }
    EffectMgr& Effects() { return *mBoard->mEffectMgr; }
    void SetStoryFollows(bool follows)
    {
        // The cast gives null if the board's dialog is of another type; the assertion then stops
        // before the flag is written.
        auto* results = dynamic_cast<EndLevelDialog*>(mBoard->mEndLevelDialog);
        ASSERT_NE(results, nullptr);
        results->mNewTrophies = follows;
    }
    // The player has won the edition's adventure WINS times, the last one with the level just
    // played when JUST.
    void AdventureWins(int pack, int wins, bool just)
    {
        mPlayer.mAdventureWinCount[pack] = wins;
        // The stage is stored one higher than mLastStage, so with a stage number of 0 or more the
        // stored 0 can never match the level just played.
        mPlayer.mLastStageStage[pack] = just ? mPlayer.mLastStage + 1 : 0;
        mPlayer.mLastStageLevel[pack] = 0;
    }
};

TEST_F(EndRewardTest, SecondEditionRibbonsAllFlyOffTheAcedOneFromItsCorner)
{
    const ScopedValue pack(gGameLevelPack, 1);
    RewardShowing(GAMEMODE_ADVENTURE_VOVOZE);
    Effect* aced = Effects().AddRibbon(325, 320, 1, 0);
    // The two ribbons have different ages, so the end times below must be worked out from each
    // one's own count: 120 + 20 = 140 and 40 + 20 = 60.
    aced->mUpdateCnt = 120;
    aced->mParam = 20;
    Effect* cleared = Effects().AddRibbon(465, 280, 0, 0);
    cleared->mUpdateCnt = 40;
    cleared->mParam = 254;
    Tap();
    EXPECT_EQ(Logic().mStateTicks, 100);
    EXPECT_TRUE(mApp.mScreens.empty());
    std::vector<Effect*> ribbons;
    Effects().GetEffectsByType(ribbons, EffectType::Ribbon);
    ASSERT_EQ(ribbons.size(), 2u);
    for (Effect* ribbon : ribbons)
    {
        SCOPED_TRACE(ribbon->mVariant);
        EXPECT_EQ(ribbon->GetPriority(), 2);
        EXPECT_EQ(ribbon->mDuration, (ribbon->mVariant == 1 ? 120 : 40) + 20);
        // The aced ribbon was still at 20 and is pushed to 255 by the tap; the other keeps its
        // 254.
        EXPECT_EQ(ribbon->mParam, ribbon->mVariant == 1 ? 255 : 254);
    }

    // Both end in 20 ticks, each leaving its small ribbon in the interface.
    for (int i = 0; i < 21; ++i)
        Effects().Update(false);
    EXPECT_EQ(Effects().GetEffectByType(EffectType::Ribbon), nullptr);
    EXPECT_TRUE(mBoard->mLevelWasAced);
    EXPECT_TRUE(mBoard->mLevelWasCleared);
}

TEST_F(EndRewardTest, TheTapOpensThePageTheRewardLeadsTo)
{
    struct Case
    {
        const char* name;
        int pack;
        GameMode mode;
        bool badge;
        bool storyFollows;
        int wins;
        bool justWon;
        std::vector<std::string> screens;
        bool rewardSentOff;
    };
    // In the second edition the story page follows the flag set by SetStoryFollows, except on a
    // first win made just now. In the first edition that flag has no effect: more wins than the
    // stored rank open the page, again except on a fresh first win, and the reward then stays
    // where it is.
    const Case cases[] = {
        {"second edition, ribbon, no story", 1, GAMEMODE_ADVENTURE_VOVOZE, false, false, 0, false, {}, true},
        {"second edition, ribbon, story",
         1,
         GAMEMODE_ADVENTURE_VOVOZE,
         false,
         true,
         0,
         false,
         {"story ending"},
         true},
        {"second edition, ribbon, story, first win",
         1,
         GAMEMODE_ADVENTURE_VOVOZE,
         false,
         true,
         1,
         true,
         {},
         true},
        {"second edition, ribbon, story, second win",
         1,
         GAMEMODE_ADVENTURE_VOVOZE,
         false,
         true,
         2,
         true,
         {"story ending"},
         true},
        {"second edition, badge", 1, GAMEMODE_CHALLENGE, true, false, 0, false, {"challenges"}, true},
        {"second edition, badge, story", 1, GAMEMODE_CHALLENGE, true, true, 0, false, {"story ending"}, true},
        {"first edition, ribbon, new rank",
         0,
         GAMEMODE_ADVENTURE,
         false,
         false,
         2,
         false,
         {"story ending"},
         false},
        {"first edition, ribbon, first win", 0, GAMEMODE_ADVENTURE, false, false, 1, true, {}, true},
        {"first edition, ribbon, no new rank", 0, GAMEMODE_QUICKPLAY, false, true, 0, false, {}, true},
        {"first edition, badge", 0, GAMEMODE_CHALLENGE, true, false, 0, false, {"challenges"}, true},
        {"first edition, badge, new rank",
         0,
         GAMEMODE_CHALLENGE,
         true,
         false,
         1,
         false,
         {"story ending"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ScopedValue pack(gGameLevelPack, c.pack);
        // Effects and screens of the case before would otherwise be found by the lookup and the
        // comparison below.
        Effects().Clear();
        mApp.mScreens.clear();
        mPlayer.mStoryRank = 0;
        mPlayer.mAcedAwardShown = true;
        AdventureWins(c.pack, c.wins, c.justWon);
        SetStoryFollows(c.storyFollows);
        RewardShowing(c.mode);
        Effect* reward =
            c.badge ? Effects().AddMasterBadge(325, 275, 0) : Effects().AddRibbon(325, 320, 0, 0);
        reward->mUpdateCnt = 50;
        Tap();
        EXPECT_EQ(mApp.mScreens, c.screens);
        // The effect is looked up again, so the check does not lean on a pointer from before the
        // tap.
        reward = Effects().GetEffectByType(c.badge ? EffectType::MasterBadge : EffectType::Ribbon);
        ASSERT_NE(reward, nullptr);
        // A reward sent off ends 20 ticks after its present count, 50 + 20 = 70. One that stays
        // keeps duration 0.
        EXPECT_EQ(reward->mDuration, c.rewardSentOff ? 70 : 0);
    }
}

} // namespace
} // namespace Veze::Test
