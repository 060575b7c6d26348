// The start of a level: the pegs appear one per tick, the duel rules and the mode's level-start
// dialog are waited for, and the mode's options choose the level, the players and characters.
#include "tests/game/rules/LevelFixture.h"

#include "framework/widgets/Dialog.h"
#include "game/dialogs/StageDialog.h"
#include "game/kit/DialogIds.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/BoardDialogs.h"
#include "game/rules/InterfaceMgr.h"
#include "tests/support/ScopedValue.h"

#include <set>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

using LevelStartTest = LevelFixture;

// mStateTicks times the reveal. Without a background the pegs show in ticks 1, 2 and 3 and the
// state changes in tick 4; with one they show in ticks 30 to 32 and the state changes in tick 33.
TEST_F(LevelStartTest, PegsAppearOnePerTickAfterTheBackgroundAndTheDialogStepFollows)
{
    struct Case
    {
        bool mBackground;
        int mFirstTick;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 30}})
    {
        mApp.mCurPlayer = nullptr;
        AddCatalogueLevel(4);
        Play(GAMEMODE_QUICKPLAY);
        ASSERT_EQ(Logic().mState, LOGIC_INITLEVEL);
        mBoard->mHasBackground = c.mBackground;
        // Leaves three of the four pegs to appear. The tick counts below rest on this number, and
        // the peg switched off has to be passed over without costing a tick of its own.
        Logic().mPegs.back()->mCollidable = false;
        for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
            EXPECT_FALSE(peg->mVisible);
        int first = 0;
        // The limit of 100 ticks turns a reveal that does not start into a failed comparison, with
        // first still 0, instead of an endless loop.
        while (first == 0 && Logic().mStateTicks < 100)
        {
            Tick();
            for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
                if (peg->mVisible)
                    first = Logic().mStateTicks;
        }
        EXPECT_EQ(first, c.mFirstTick) << c.mBackground;
        // Three collidable pegs: the second and third in the next two ticks, then one tick in
        // which none appears and the dialog step runs (no player: no dialog).
        Tick(2);
        EXPECT_EQ(Logic().mState, LOGIC_INITLEVEL);
        Tick();
        EXPECT_EQ(Logic().mState, LOGIC_CHARACTERDIALOG);
        EXPECT_FALSE(Logic().mPegs.back()->mVisible) << "a peg switched off stays hidden";
        // The first turn waits for the balls dropped into the tube to settle.
        int ticks = 0;
        // The counter stops at the tick that leaves the state, so more than 2 means that aiming
        // did not follow at once; 300 bounds the wait.
        for (; ticks < 300 && Logic().mState == LOGIC_CHARACTERDIALOG; ++ticks)
            Tick();
        EXPECT_EQ(Logic().mState, LOGIC_AIMING);
        EXPECT_GT(ticks, 2) << "the balls take a while to fall";
    }
}

TEST_F(LevelStartTest, ALevelWithoutPegsStartsItsFirstTurnAtOnce)
{
    // A wall is the level's one object. With no peg to reveal, LoadLevel itself has to carry the
    // logic through to aiming, so the state is checked without a single Tick.
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_empty", LevelBytes({new Line(0, 0, 0, 560)}))));
    EXPECT_EQ(Logic().mState, LOGIC_AIMING);
}

TEST_F(LevelStartTest, DuelRulesShowOnceAndTheLevelStartDialogFollowsOnTheSixteenthTick)
{
    AddCatalogueLevel(2);
    mPlayer.mNeedShowDuelRules = true;
    // The application answers the notice, for the board it shows.
    ScopedValue<AppBoard*> shown(mApp.mBoard, mBoard.get());
    Play(GAMEMODE_DUEL);
    ASSERT_TRUE(Logic().mDuel);
    // Two pegs take ticks 1 and 2, so the rules may open in the third tick and no earlier.
    Tick(2);
    EXPECT_EQ(mApp.GetDialog(DialogId::kGameTip), nullptr);
    Tick();
    ASSERT_NE(mApp.GetDialog(DialogId::kGameTip), nullptr) << "in the first tick without a new peg";
    EXPECT_TRUE(mBoard->mDialogUp);
    const Dialog* rules = mApp.GetDialog(DialogId::kGameTip);
    EXPECT_EQ(rules->mLines.find(L"Duel Rules\n\nPlayers "), 0u);
    EXPECT_NE(rules->mLines.find(L"take turns"), VezeString::npos);
    EXPECT_EQ(rules->mContentInsets.mBottom,
              ZOZUVA_DIALOG_INSET_H - DIALOG_DUEL_TUTORIAL_BUTTON_EXTRA_OFFSET_Y)
        << "the button is lowered by the whole offset";
    // The text above, the single button below, whole on the dialog's fill, once it has slid in.
    if (auto* sliding = dynamic_cast<ZozuvaDialog*>(mApp.GetDialog(DialogId::kGameTip)))
    {
        // The dialog is brought to the end of its slide and updated once, so the positions
        // compared below are those at rest and not somewhere on the way.
        sliding->FinishScroll();
        sliding->Update();
    }
    EXPECT_EQ(rules->mX, mBoard->mX + LOGICMGR_DUEL_RULES_X);
    EXPECT_EQ(rules->mY, LOGICMGR_DUEL_RULES_Y);
    EXPECT_EQ(rules->mWidth, LOGICMGR_DUEL_RULES_W);
    EXPECT_EQ(rules->mHeight, LOGICMGR_DUEL_RULES_H);
    const DialogButton& button = *rules->mYesButton;
    EXPECT_EQ(button.mY + button.mHeight, rules->mY + rules->mHeight - DIALOG_FILL_MARGIN_BOTTOM);
    EXPECT_EQ(button.mX + button.mWidth / 2, rules->mX + rules->mWidth / 2);
    // Forty ticks are well over the sixteen that the start needs after the rules close, so a timer
    // running on behind the notice would show here.
    Tick(40);
    EXPECT_EQ(Logic().mState, LOGIC_INITLEVEL) << "the level start waits for the rules";
    CloseDialog(DialogId::kGameTip);
    EXPECT_FALSE(mBoard->mDialogUp);
    int ticks = 0;
    // The tick that changes the state is counted too, so 16 means fifteen ticks that stay in
    // LOGIC_INITLEVEL and the change in the sixteenth.
    while (Logic().mState == LOGIC_INITLEVEL && ticks < 100)
    {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(Logic().mState, LOGIC_CHARACTERDIALOG);
    EXPECT_TRUE(mBoard->mDialogUp) << "the character dialog is up";
    EXPECT_EQ(mApp.GetDialog(DialogId::kGameTip), nullptr) << "the rules show once";
}

// Adventure opens the stage dialog at an mMaxStage of 3 and the character dialog at 10, while
// quick play opens the character dialog at 3 as well. The dialogs of one pass are killed before
// the next, or the lookup could find an old one.
TEST_F(LevelStartTest, TheModeAndTheProgressChooseTheLevelStartDialog)
{
    struct Case
    {
        GameMode mMode;
        int mMaxStage;
        int mDialogId;
    };
    for (const Case& c :
         {Case{GAMEMODE_ADVENTURE, 3, DialogId::kStage}, Case{GAMEMODE_ADVENTURE, 10, DialogId::kCharacter},
          Case{GAMEMODE_QUICKPLAY, 3, DialogId::kCharacter}})
    {
        mApp.KillDialog(DialogId::kCharacter);
        mApp.KillDialog(DialogId::kStage);
        mBoard->mLevelPlays = 0;
        mPlayer.mMaxStage[0] = c.mMaxStage;
        AddCatalogueLevel(2);
        Play(c.mMode);
        TicksToShowPegs();
        EXPECT_EQ(Logic().mState, LOGIC_CHARACTERDIALOG);
        EXPECT_NE(mApp.GetDialog(c.mDialogId), nullptr) << c.mMode << " " << c.mMaxStage;
        EXPECT_TRUE(mBoard->mDialogUp);
    }
}

TEST_F(LevelStartTest, ClosingTheStageDialogStartsTheFirstTurn)
{
    mPlayer.mMaxStage[0] = 0;
    AddCatalogueLevel(2);
    Play(GAMEMODE_ADVENTURE);
    TicksToShowPegs();
    auto* dialog = dynamic_cast<StageDialog*>(mApp.GetDialog(DialogId::kStage));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsScrolling()) << "the dialog slides in";
    // The long wait shows that the state hangs on the closing of the dialog and not on a timer;
    // two ticks after the closing are enough to reach aiming.
    Tick(300);
    EXPECT_EQ(Logic().mState, LOGIC_CHARACTERDIALOG) << "the level start waits for the dialog";
    CloseDialog(DialogId::kStage);
    Tick(2);
    EXPECT_EQ(Logic().mState, LOGIC_AIMING);
}

TEST_F(LevelStartTest, ATapDuringTheRevealShowsThePegsAndTheNextDialogWithoutSliding)
{
    AddCatalogueLevel(3);
    Play(GAMEMODE_ADVENTURE);
    // One tick reveals one of the three pegs, so the skip comes in the middle of the reveal.
    Tick();
    Logic().SpeedTransition();
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        EXPECT_EQ(peg->mVisible, peg->mCollidable);
    // The dialog opens in the very next tick and is already at rest. mIntroSkipped is false again
    // by then, so the skip does not carry over to a later dialog.
    Tick();
    auto* dialog = dynamic_cast<ZozuvaDialog*>(mApp.GetDialog(DialogId::kStage));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsScrolling());
    EXPECT_FALSE(Logic().mIntroSkipped) << "the skip is used once";
}

// In the trophy's list 0 leaves the choice free: the player's own character 4 stays and the dialog
// opens after the pegs. A 3 replaces the 4 and counts as chosen, and the first turn starts with no
// dialog.
TEST_F(LevelStartTest, AChallengeCharacterOfZeroFixesNothing)
{
    AddCatalogueLevel(2);
    SmartPtr<TrophyInfo> trophy = new TrophyInfo();
    trophy->mId = 7;
    trophy->mLevels = {"first"};
    // The map and the local pointer hold the same TrophyInfo, so the mCharacters set in each pass
    // reach the board's lookup.
    mApp.Trophies().mTrophyMap[7] = trophy;
    mApp.mCurTrophyId = 7;
    mPlayer.mSelCharacters[0] = 4;
    struct Case
    {
        int mCharacterId;
        bool mChosen;
        int mCharacter;
        LogicState mAfterPegs;
    };
    for (const Case& c : {Case{0, false, 4, LOGIC_CHARACTERDIALOG}, Case{3, true, 3, LOGIC_AIMING}})
    {
        mApp.KillDialog(DialogId::kCharacter);
        trophy->mCharacters = {c.mCharacterId};
        mBoard->mCharacterChosen = false;
        mBoard->mLevelAttempts = 0;
        mBoard->mChallengeLevel = 0;
        Play(GAMEMODE_CHALLENGE);
        EXPECT_EQ(mBoard->mCharacterChosen, c.mChosen);
        EXPECT_EQ(Logic().mCharacter[0], c.mCharacter);
        TicksToShowPegs();
        EXPECT_EQ(Logic().mState, c.mAfterPegs) << c.mCharacterId;
        EXPECT_EQ(mApp.GetDialog(DialogId::kCharacter) != nullptr, !c.mChosen);
    }
}

// The cases are a trophy id missing from the map, a level index one past the end of two levels,
// and a negative index. Each has to leave no level name, and GAMEMODE_NONE in both the application
// and the board.
TEST_F(LevelStartTest, AChallengeThatCannotBePlayedEndsInNoMode)
{
    SmartPtr<TrophyInfo> trophy = new TrophyInfo();
    trophy->mLevels = {"a", "b"};
    mApp.Trophies().mTrophyMap[3] = trophy;
    struct Case
    {
        int mId;
        int mLevel;
    };
    for (const Case& c : {Case{99, 0}, Case{3, 2}, Case{3, -1}})
    {
        mApp.mCurTrophyId = c.mId;
        mApp.mGameMode = GAMEMODE_CHALLENGE;
        mBoard->mGameMode = GAMEMODE_CHALLENGE;
        mBoard->mChallengeLevel = c.mLevel;
        mBoard->mLevelName.clear();
        mBoard->SyncModeOptions();
        EXPECT_EQ(mApp.mGameMode, GAMEMODE_NONE) << c.mId << " " << c.mLevel;
        EXPECT_EQ(mBoard->mGameMode, GAMEMODE_NONE);
        EXPECT_TRUE(mBoard->mLevelName.empty());
    }
    // A valid index follows as a counter-check: index 1 of {a, b} gives b. The application's mode
    // is still GAMEMODE_NONE here, so the level is chosen by the board's mode.
    mApp.mCurTrophyId = 3;
    mBoard->mGameMode = GAMEMODE_CHALLENGE;
    mBoard->mChallengeLevel = 1;
    mBoard->SyncModeOptions();
    EXPECT_EQ(mBoard->GetLevelName(), "b");
}

TEST_F(LevelStartTest, TheScreensaverPlaysTwoRandomCharactersWithTheComputerAtTheTop)
{
    mBoard->mGameMode = GAMEMODE_SCREENSAVER;
    mPlayer.mMaxStage[0] = 10;
    mPlayer.mSelCharacters[0] = mPlayer.mSelCharacters[1] = 0;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
    {
        Logic().mDuel = true;
        const int before = gLastCharacter[0];
        mBoard->SyncCharacterOptions(true);
        EXPECT_FALSE(Logic().mDuel);
        EXPECT_TRUE(Logic().mComputer[0]);
        EXPECT_EQ(Logic().mSkillLevel[0], 10);
        for (int slot = 0; slot < 2; ++slot)
        {
            EXPECT_GE(Logic().mCharacter[slot], 0);
            EXPECT_LE(Logic().mCharacter[slot], 10) << "a pick above 10 becomes 1";
            seen.insert(Logic().mCharacter[slot]);
        }
        EXPECT_NE(Logic().mCharacter[0], before) << "the slot's last pick is avoided";
    }
    EXPECT_EQ(seen.size(), 10u) << "stage 10's pick (11) becomes 1, so ten characters";

    mPlayer.mMaxStage[0] = 0;
    mPlayer.mMaxStage[1] = 0;
    // With no progress in either edition, character 0 comes five times running, so the rule
    // against repeating the slot's last pick gives way here.
    for (int i = 0; i < 5; ++i)
    {
        mBoard->SyncCharacterOptions(true);
        EXPECT_EQ(Logic().mCharacter[0], 0) << "a range of 0 gives the first stage's character";
    }
}

TEST_F(LevelStartTest, TheDemosLevelBringsItsEditionWithIt)
{
    // One level a stage, every stage of both editions open.
    std::vector<SmartPtr<StageInfo>> stages;
    // The loop includes the last stage, and the stages are numbered through both editions, so
    // PackOfStage can tell the edition from mStageNum.
    for (int s = 0; s <= kLastSecondEditionStage; ++s)
    {
        SmartPtr<StageInfo> stage = new StageInfo();
        SmartPtr<LevelInfo> level = new LevelInfo();
        level->mLevelName = "s" + std::to_string(s);
        level->mStageNum = s;
        stage->mLevels.push_back(level);
        mApp.Stages().mLevelMap[level->mLevelName] = level;
        stages.push_back(stage);
    }
    mApp.Stages().mStages = stages;
    mPlayer.mMaxStage[0] = kFirstEditionStages - 1;
    mPlayer.mMaxStage[1] = kLastSecondEditionStage;
    mBoard->mGameMode = GAMEMODE_SCREENSAVER;
    const ScopedValue<int> edition(gGameLevelPack, 0);
    // A fixed seed makes the twenty draws the same on each run, so finding both editions among
    // them does not depend on luck.
    gCommonMTRand.SRand(7);
    std::set<int> editions;
    for (int i = 0; i < 20; ++i)
    {
        mBoard->SyncModeOptions();
        const LevelInfo* level = mApp.Stages().GetLevelInfoByName(mBoard->GetLevelName());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, PackOfStage(level->mStageNum)) << level->mLevelName;
        editions.insert(PackOfStage(level->mStageNum));
    }
    EXPECT_EQ(editions.size(), 2u) << "the draw takes both editions' levels";
}

TEST_F(LevelStartTest, DuelAgainstTheComputerPlaysAtTheMappedSkill)
{
    mBoard->mGameMode = GAMEMODE_DUEL;
    mPlayer.mComputerPlayer = true;
    mPlayer.mPlayer1Name = "Ada";
    // Setting and skill are not the same scale: 2 becomes 10 and 3 falls back to 0, while 0, 1 and
    // -1 keep their value.
    for (const auto& [setting, skill] :
         {std::pair{2, 10}, std::pair{0, 0}, std::pair{3, 0}, std::pair{1, 1}, std::pair{-1, -1}})
    {
        mPlayer.mComputerSkill = setting;
        mBoard->SyncCharacterOptions(true);
        EXPECT_TRUE(Logic().mComputer[1]);
        EXPECT_EQ(Logic().mSkillLevel[1], skill) << setting;
    }
    EXPECT_EQ(Logic().mPlayerName[0], "Ada");
    EXPECT_EQ(Logic().mPlayerName[1], "Player2");

    // The pods name the players as soon as they are chosen, not after the first shot.
    mPlayer.mPlayer2Name = "Computer";
    // Cleared first, so that a true afterwards proves that this sync marked the marquees.
    mBoard->mInterfaceMgr->mMarqueesDirty = false;
    mBoard->SyncCharacterOptions(true);
    EXPECT_TRUE(mBoard->mInterfaceMgr->mMarqueesDirty);
    Logic().mDuel = true;
    EXPECT_EQ(mBoard->mInterfaceMgr->ComposePodTexts().mRight.substr(0, 9), L"Computer\n");
}

} // namespace
} // namespace Veze::Test
