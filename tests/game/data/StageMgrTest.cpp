/*
 * Feeds small catalogue texts to a StageMgr and checks the stages, levels, story texts and tips it
 * builds, the errors it prints and the levels it picks at random. Read writes a text to a file,
 * has the fixture's one StageMgr parse it and returns what was printed, so the text must be read
 * before a query or a draw. Draw repeats the random choice and collects the distinct results,
 * which lets a test name the exact set of candidates. The random sequence and the pack in play are
 * global state that outlives a StageMgr.
 */
#include "game/data/StageMgr.h"

#include "framework/util/MTRand.h"
#include "game/app/DaraduvovApp.h"
#include "tests/game/data/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace Veze
{
namespace
{

using Choice = std::pair<int, int>;

// The catalogue of both packs: stages 0 to 22 with five levels "s<stage>l<level>" each.
std::wstring FullCatalogue(const std::wstring& keysAfter = L"")
{
    std::wstring text;
    for (int stage = 0; stage <= 22; ++stage)
    {
        text += L"Stage S" + std::to_wstring(stage) + L" {\n";
        for (int level = 0; level < 5; ++level)
            text += L"  Level: s" + std::to_wstring(stage) + L"l" + std::to_wstring(level) + L"\n";
        text += L"}\n";
    }
    // The extra keys go behind the last stage because exclusion keys act only on what was already
    // read; in front of the stages they would end the reading with an error.
    return text + keysAfter;
}

// Progress for the player overloads of GetRandomLevel, index 0 for the first pack and 1 for the
// second. The maxima are exclusive and the second pack starts at stage 11, so these defaults offer
// no level at all.
struct PlayerProgress
{
    int mMaxStage[2] = {0, 11};
    int mMaxLevel[2] = {0, 0};
};

class StageMgrTest : public Test::CatalogueTest
{
protected:
    // Every test starts from the same point of the global sequence, whatever ran before it.
    void SetUp() override { gCommonMTRand.SRand(1); }

    // Reads TEXT as the catalogue and returns what the load wrote to standard output.
    std::string Read(const std::wstring& text)
    {
        const std::string path = WriteConfig("stages.cfg", text);
        // The capture encloses only the parse, so an empty result means the catalogue was read
        // without an error.
        testing::internal::CaptureStdout();
        mStages.ReadConfig(path);
        return testing::internal::GetCapturedStdout();
    }

    // Draws COUNT random choices and returns the distinct ones.
    std::set<Choice> Draw(int count, int maxStage, int maxLevel, int maxStage2, int maxLevel2,
                          bool skipExcluded, int minAge, bool retry, bool currentPackOnly,
                          Choice avoid = {-1, -1})
    {
        std::set<Choice> seen;
        for (int i = 0; i < count; ++i)
        {
            // The pair is both input and output: the level it holds is not chosen, and it stays as
            // it was when no candidate is left. It is set again for each draw, otherwise every
            // draw would also avoid the one before.
            Choice choice = avoid;
            mStages.GetRandomLevel(maxStage, maxLevel, maxStage2, maxLevel2, choice.first, choice.second,
                                   skipExcluded, minAge, retry, currentPackOnly);
            seen.insert(choice);
        }
        return seen;
    }

    DaraduvovApp mApp;
    StageMgr mStages;
};

TEST_F(StageMgrTest, ReadsStagesLevelsTextsAndTips)
{
    const std::string out = Read(LR"(
Tip: "First, with a comma"
Stage One {
  Level: alpha
  Level: beta, "Beta Falls", 12345
  Dialog: 2, Mind the   gap.  Really,
  Dialog: 1 "Welcome", "Hello there"
  StageDialog: 2, Once upon
  StageDialog: 2, "a time", 4
}
Stage Two {
  Level: ALPHA, Again
}
Tip: Second tip, ignored after the comma
Tip: Third
)");
    EXPECT_EQ(out, "");
    ASSERT_EQ(mStages.mStages.size(), 2u);
    StageInfo* one = mStages.GetStageInfo(0);
    ASSERT_EQ(one->mLevels.size(), 2u);

    const LevelInfo* alpha = one->GetLevelInfo(0);
    EXPECT_EQ(alpha->mDisplayName, L"alpha");
    EXPECT_EQ(alpha->mAceScore, 300000);
    // Dialog numbers count from 1, so "Dialog: 1" lands on level index 0. The first quoted part is
    // the text and the second the header.
    EXPECT_EQ(alpha->mDialogText, L"Welcome");
    EXPECT_EQ(alpha->mDialogHeader, L"Hello there");
    const LevelInfo* beta = one->GetLevelInfo(1);
    EXPECT_EQ(beta->mDisplayName, L"Beta Falls");
    EXPECT_EQ(beta->mAceScore, 12345);
    // Unquoted text keeps its comma instead of starting a header there. The three spaces before
    // "gap" shrink to one, while the two after the full stop stay.
    EXPECT_EQ(beta->mDialogText, L"Mind the gap.  Really,");
    EXPECT_EQ(beta->mDialogHeader, L"");
    EXPECT_EQ(std::make_pair(beta->mStageNum, beta->mLevelNum), std::make_pair(0, 1));

    ASSERT_EQ(one->mStoryLists[1].size(), 1u);
    // Two StageDialog lines with the same number join into one entry without a separator, hence
    // "upona". The number 2 selects list index 1, and the 4 after the quoted text becomes mNum.
    EXPECT_EQ(one->mStoryLists[1][0].mText, L"Once upona time");
    EXPECT_EQ(one->mStoryLists[1][0].mNum, 4);
    EXPECT_TRUE(one->mStoryLists[0].empty());

    // The second stage's ALPHA takes the name entry; both stay in their stages.
    const LevelInfo* again = mStages.GetStageInfo(1)->GetLevelInfo(0);
    EXPECT_EQ(mStages.GetLevelInfoByName("alpha"), again);
    EXPECT_EQ(mStages.GetLevelInfoByName("Beta"), beta);
    EXPECT_EQ(mStages.GetLevelInfoByName("gamma"), nullptr);
    // Names are counted, not levels: three levels were read, but alpha and ALPHA share one name
    // entry.
    EXPECT_EQ(mStages.GetNumLevels(), 2);
    EXPECT_EQ(std::make_pair(again->mStageNum, again->mLevelNum), std::make_pair(1, 0));

    EXPECT_EQ(mStages.GetStageInfo(2), nullptr);
    EXPECT_EQ(mStages.GetStageInfo(-1), nullptr);
    EXPECT_EQ(one->GetLevelInfo(2), nullptr);
    EXPECT_EQ(one->GetLevelInfo(-1), nullptr);

    ASSERT_EQ(mStages.mTips.size(), 3u);
    EXPECT_EQ(mStages.GetTip(0), L"First, with a comma");
    // An index past the end wraps around: 7 modulo 3 tips is 1, the second tip.
    EXPECT_EQ(mStages.GetTip(7), L"Second tip");
}

TEST_F(StageMgrTest, CreditsAreSeparateEntries)
{
    Read(
        L"Stage S {\n Level: a\n Credit: 2, Made by us\n Credit: 2, \"Thanks\", x\n Credit: 5, Last, 3\n}\n");
    const StageInfo* stage = mStages.GetStageInfo(0);
    // Unlike StageDialog lines, two credits with the same number stay two entries of the list.
    ASSERT_EQ(stage->mStoryLists[1].size(), 2u);
    EXPECT_EQ(stage->mStoryLists[1][0].mText, L"Made by us");
    EXPECT_EQ(stage->mStoryLists[1][0].mNum, -1);
    EXPECT_EQ(stage->mStoryLists[1][1].mText, L"Thanks");
    EXPECT_EQ(stage->mStoryLists[1][1].mNum, -1);
    // Without quotes the rest of the line is text, so the 3 is not split off as a number.
    EXPECT_EQ(stage->mStoryLists[4][0].mText, L"Last, 3");
}

TEST_F(StageMgrTest, GetTipWithoutTipsIsEmpty)
{
    Read(L"Stage S {\n Level: a\n}\n");
    // The index wraps by the number of tips, so an empty list needs its own answer.
    EXPECT_EQ(mStages.GetTip(7), L"");
}

TEST_F(StageMgrTest, ExclusionKeysActOnWhatWasReadLastOneWins)
{
    // Stage numbers in the keys count from 1, so "1, 3" marks indices 0 and 2. The later Include
    // line frees s0l2 again, S5L0 matches without regard to case, and the last key, with no
    // values, changes nothing.
    Read(FullCatalogue(L"ExcludeRandStages: 1, 3\nIncludeRandLevels: s0l2\nExcludeRandLevels: S5L0\n"
                       L"ExcludeRandStages:\n"));
    for (int stage = 0; stage <= 5; ++stage)
    {
        for (int level = 0; level < 5; ++level)
        {
            const bool excluded =
                ((stage == 0 || stage == 2) && !(stage == 0 && level == 2)) || (stage == 5 && level == 0);
            EXPECT_EQ(mStages.GetStageInfo(stage)->GetLevelInfo(level)->mExcludeRand, excluded)
                << stage << "," << level;
        }
    }
}

TEST_F(StageMgrTest, AnyErrorEndsTheReadingPrintsItAndEmptiesTheCatalogue)
{
    // Level files are looked for only with a bundle installed. The five files exist so that
    // "missing" is the one name that fails this check.
    InstallBundle();
    WriteLevels({"a", "b", "c", "d", "e"});
    const std::wstring stage =
        L"Tip: one\nStage S {\n Level: a\n Level: b\n Level: c\n Level: d\n Level: e\n}\n";
    // Stage 30 is reported as 29 because the message gives the index counted from 0. The name
    // "%s%n" must come out letter for letter, which it would not if it were used as a format
    // string.
    const struct
    {
        std::wstring text;
        std::string printed;
    } cases[] = {
        {stage + L"Stage T {\n Level: missing\n}\n",
         "Stage error: Level file not found: missing (stages.cfg:9)\n"},
        {stage + L"ExcludeRandStages: 30\n", "Stage error: Stage not found: 29 (stages.cfg:8)\n"},
        {L"ExcludeRandLevels: a\n" + stage, "Stage error: Level not found: a (stages.cfg:0)\n"},
        {L"IncludeRandLevels: %s%n\n", "Stage error: Level not found: %s%n (stages.cfg:0)\n"},
        {L"Stage S {\n Level: a\n Dialog: 6, Too far\n}\n",
         "Stage error: Invalid level num. (stages.cfg:2)\n"},
        {L"Stage S {\n Level: a\n StageDialog: 6, Too far\n}\n",
         "Stage error: Invalid text num. (stages.cfg:2)\n"},
        {L"Stage S {\n Level: a\n Credit: 0, Too low\n}\n",
         "Stage error: Invalid text num. (stages.cfg:2)\n"},
        {L"Stage S {\n Stage T {\n }\n}\n", "Stage error: Unexpected Group - Stage (stages.cfg:1)\n"},
        {L"Level S {\n}\n", "Stage error: Unexpected Group - Level (stages.cfg:0)\n"},
        {L"Stage S {\n Tip: no\n}\n", "Stage error: Unexpected Key - Tip (stages.cfg:1)\n"},
        {L"Level: a\n", "Stage error: Unexpected Key - Level (stages.cfg:0)\n"},
        {L"Stage S {\n Level: ../a\n}\n", "Stage error: Invalid level name: ../a (stages.cfg:1)\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.text), c.printed);
        // The first two cases read a whole stage and a tip before the error, so this also shows
        // that the part already read is thrown away.
        EXPECT_TRUE(mStages.mStages.empty() && mStages.mLevelMap.empty() && mStages.mTips.empty())
            << c.printed;
    }
}

TEST_F(StageMgrTest, LevelFilesAreCheckedOnlyWithTheApplicationBundle)
{
    const std::wstring text = L"Stage S {\n Level: nowhere\n}\n";
    EXPECT_EQ(Read(text), "");
    EXPECT_NE(mStages.GetLevelInfoByName("nowhere"), nullptr);
    // A name that leaves the levels folder is refused even then.
    EXPECT_NE(Read(L"Stage S {\n Level: /etc/passwd\n}\n"), "");
    // The first text had been read successfully, so a failed read drops the earlier catalogue too
    // instead of keeping it.
    EXPECT_TRUE(mStages.mStages.empty());
}

TEST_F(StageMgrTest, LoadWithoutPathReadsTheBundleCatalogue)
{
    InstallBundle();
    WriteLevels({"a"});
    WriteConfig("stages.cfg", L"Stage S {\n Level: a\n}\n");
    mStages.Load(nullptr);
    EXPECT_NE(mStages.GetLevelInfoByName("a"), nullptr);

    SetCatalogueBundle(nullptr);
    testing::internal::CaptureStdout();
    mStages.Load(nullptr);
    // Only the start of the message is compared, as the path that follows depends on where the
    // test runs.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Stage error: Unable to open file: ", 0), 0u);
    EXPECT_TRUE(mStages.mStages.empty());
}

TEST_F(StageMgrTest, CountsOfThePackInPlayAreConstants)
{
    Read(L"Stage S {\n Level: a\n}\n");
    // The catalogue read here has one level, so neither count comes from it. They match the full
    // packs: stages 0 to 10 give 11 * 5 = 55 and stages 11 to 22 give 12 * 5 = 60.
    EXPECT_EQ(mStages.GetNumLevelsCurGame(), 55);
    DaraduvovApp::mGameLevelPack = 1;
    EXPECT_EQ(mStages.GetNumLevelsCurGame(), 60);
}

TEST_F(StageMgrTest, RandomChoiceTakesLevelsBeforeTheMaximaInStageOrder)
{
    Read(FullCatalogue());
    EXPECT_EQ(Draw(200, 0, 3, 11, 0, false, 0, false, false), (std::set<Choice>{{0, 0}, {0, 1}, {0, 2}}));
    // Maxima (1, 1) admit all of stage 0 and level 0 of stage 1, and (12, 1) all of stage 11 and
    // level 0 of stage 12. That makes 12 candidates, less the avoided {0, 3}.
    EXPECT_EQ(
        Draw(200, 1, 1, 12, 1, false, 0, false, false, {0, 3}),
        (std::set<Choice>{
            {0, 0}, {0, 1}, {0, 2}, {0, 4}, {1, 0}, {11, 0}, {11, 1}, {11, 2}, {11, 3}, {11, 4}, {12, 0}}));
    // Nothing before the maxima: the in/out pair stays as it was.
    EXPECT_EQ(Draw(1, 0, 0, 11, 0, false, 0, true, false, {4, 2}), (std::set<Choice>{{4, 2}}));
}

TEST_F(StageMgrTest, RandomChoiceIsOneDrawOfTheGlobalSequence)
{
    Read(FullCatalogue());
    gCommonMTRand.SRand(99);
    MTRand expected;
    expected.SRand(99);
    for (int i = 0; i < 5; ++i)
    {
        // Maxima (1, 2) admit 5 + 2 = 7 candidates in stage order, so candidate 6 is stage 1,
        // level 1. A call that took more or fewer than one number would put the two generators out
        // of step in the next round.
        const int index = expected.Next() % 7;
        int stage = -1;
        int level = -1;
        mStages.GetRandomLevel(1, 2, 11, 0, stage, level, false, 0, false, false);
        EXPECT_EQ(5 * stage + level, index);
    }
}

TEST_F(StageMgrTest, MinimumAgeKeepsRecentLevelsOutUntilEnoughUses)
{
    Read(FullCatalogue());
    std::vector<Choice> history;
    for (int i = 0; i < 60; ++i)
    {
        Choice choice{-1, -1};
        // Maxima (2, 2) give 5 + 5 + 2 = 12 candidates. An age of 10 bars the last nine choices,
        // so at least three remain and no retry is needed.
        mStages.GetRandomLevel(2, 2, 11, 0, choice.first, choice.second, false, 10, false, false);
        ASSERT_NE(choice, Choice(-1, -1));
        for (size_t back = 1; back < 10 && back <= history.size(); ++back)
            EXPECT_NE(history[history.size() - back], choice) << i;
        history.push_back(choice);
    }
    EXPECT_EQ(mStages.mUseCounter, 60);
    EXPECT_EQ(mStages.GetStageInfo(history.back().first)->GetLevelInfo(history.back().second)->mLastUseTime,
              60);

    // With 12 candidates and a minimum age of 1000 every level is used once, then the retry
    // forgets the uses.
    mStages.ResetLastUseTimes();
    EXPECT_EQ(Draw(12, 2, 2, 11, 0, false, 1000, false, false).size(), 12u);
    EXPECT_EQ(Draw(1, 2, 2, 11, 0, false, 1000, false, false), (std::set<Choice>{{-1, -1}}));
    // The retry clears the use times and starts the counter again from zero, so it stands at 1
    // after this one choice.
    EXPECT_EQ(Draw(1, 2, 2, 11, 0, false, 1000, true, false).size(), 1u);
    EXPECT_EQ(mStages.mUseCounter, 1);
}

TEST_F(StageMgrTest, EverythingExcludedLeavesTheChoiceUnchanged)
{
    Read(FullCatalogue(L"ExcludeRandStages: 1, 12\n"));
    // The keys exclude stage indices 0 and 11, the only ones these maxima admit. The retry forgets
    // ages but not exclusions, so the pair stays and no use is counted.
    EXPECT_EQ(Draw(1, 1, 0, 12, 0, true, 5, true, false, {3, 3}), (std::set<Choice>{{3, 3}}));
    EXPECT_EQ(mStages.mUseCounter, 0);
    EXPECT_EQ(Draw(300, 1, 0, 12, 0, false, 0, true, false).size(), 10u);
}

TEST_F(StageMgrTest, CurrentPackOnlyHoldsThroughTheRetry)
{
    Read(FullCatalogue(L"ExcludeRandStages: 1\n"));
    for (const int pack : {0, 1})
    {
        DaraduvovApp::mGameLevelPack = pack;
        // Exclusions are not asked for here, so stage 0 still offers its five levels although the
        // key marks it.
        const std::set<Choice> seen = Draw(100, 1, 0, 12, 0, false, 0, true, true);
        EXPECT_EQ(seen.size(), 5u);
        for (const Choice& choice : seen)
            EXPECT_EQ(choice.first, pack == 0 ? 0 : 11);
    }
    // The first pack has only excluded levels: the retry does not reach into the second pack.
    DaraduvovApp::mGameLevelPack = 0;
    EXPECT_EQ(Draw(1, 1, 0, 12, 0, true, 10, true, true), (std::set<Choice>{{-1, -1}}));
}

TEST_F(StageMgrTest, RandomChoiceSkipsStagesTheCatalogueLacks)
{
    Read(L"Stage S {\n Level: a\n Level: b\n}\n");
    // The maxima reach far beyond the catalogue; stages and levels that do not exist are passed
    // over rather than drawn as empty choices.
    EXPECT_EQ(Draw(100, 22, 5, 22, 5, false, 0, true, false), (std::set<Choice>{{0, 0}, {0, 1}}));
}

TEST_F(StageMgrTest, PlayerOverloadsTakeBothPacksProgress)
{
    Read(FullCatalogue());
    PlayerProgress player;
    player.mMaxStage[0] = 0;
    player.mMaxLevel[0] = 2;
    player.mMaxStage[1] = 11;
    player.mMaxLevel[1] = 1;
    std::set<Choice> seen;
    for (int i = 0; i < 100; ++i)
    {
        const LevelInfo* level = mStages.GetRandomLevel(&player, false, 0, false);
        ASSERT_NE(level, nullptr);
        seen.insert({level->mStageNum, level->mLevelNum});
    }
    EXPECT_EQ(seen, (std::set<Choice>{{0, 0}, {0, 1}, {11, 0}}));

    player.mMaxLevel[0] = 0;
    player.mMaxLevel[1] = 0;
    // This overload has no in/out pair to leave unchanged, so it answers null when no level lies
    // before the maxima.
    EXPECT_EQ(mStages.GetRandomLevel(&player, false, 0, false), nullptr);
}

} // namespace
} // namespace Veze
