// High scores: default tables, the submission rules, keys and packs, and the file with its
// damaged forms.
#include "game/data/HighScoreMgr.h"
#include "tests/game/data/PlayerDataFixture.h"

#include <algorithm>

namespace Veze::Test
{
namespace
{

using HighScoreMgrTest = PlayerDataTest;

// Turns a table into its plain scores, best first as stored, so a whole table compares in one
// expectation. Null gives an empty vector; the callers that take front(), back() or an index
// therefore need a table that is really there.
std::vector<int> Scores(const HighScoreList* list)
{
    std::vector<int> scores;
    if (list != nullptr)
        for (const HighScoreEntry& entry : *list)
            scores.push_back(entry.mScore);
    return scores;
}

TEST_F(HighScoreMgrTest, DefaultTablesStepDownFromTheTopScore)
{
    struct Case
    {
        const char* mKey;
        int mTopScore;
        std::vector<int> mScores;
    };
    // A top score of -1 selects the plain table, which falls by 10000 from 300000. Given a top
    // score, the second place drops further than the rest, which step down by 25000: 350000,
    // 275000, 250000 and on. The 250000 table reaches 50000 at the eighth place and stays there
    // instead of going lower.
    const Case cases[] = {
        {"ace250", 250000, {250000, 200000, 175000, 150000, 125000, 100000, 75000, 50000, 50000, 50000}},
        {"ace500", 500000, {500000, 400000, 375000, 350000, 325000, 300000, 275000, 250000, 225000, 200000}},
        {"ace350", 350000, {350000, 275000, 250000, 225000, 200000, 175000, 150000, 125000, 100000, 75000}},
        {"plain", -1, {300000, 290000, 280000, 270000, 260000, 250000, 240000, 230000, 220000, 210000}},
        {"_adventure",
         -1,
         {20000000, 17000000, 15500000, 14000000, 12500000, 11000000, 9500000, 8000000, 6500000, 5000000}},
    };
    HighScoreMgr scores;
    for (const Case& c : cases)
    {
        const HighScoreList* list = scores.GetScores(c.mKey, false, c.mTopScore);
        EXPECT_EQ(Scores(list), c.mScores) << c.mKey;
        for (const HighScoreEntry& entry : *list)
        {
            EXPECT_FALSE(entry.mJustSubmitted);
            EXPECT_NE(std::find_if(std::begin(HighScoreMgr::DEFAULT_NAMES),
                                   std::end(HighScoreMgr::DEFAULT_NAMES),
                                   [&](const char* name) { return entry.mName == name; }),
                      std::end(HighScoreMgr::DEFAULT_NAMES));
        }
    }
    EXPECT_EQ(scores.GetScores("", false, -1), nullptr);
    // One table for each of the five keys in the cases: the lookup that gave null must not leave a
    // table behind.
    EXPECT_EQ(scores.GetScoreMap().size(), 5u);
}

// Every made-up name is drawn on its own from the generator: the draw modulo 32 picks it, so a
// table may repeat a name.
long gDraws[HighScoreMgr::MAX_ENTRIES] = {0, 33, 33, 31, 64, 2147483647, 5, 37, 100, 96};
// Shared with NextDraw because the generator is a plain function pointer and cannot carry state.
// The test sets it back to 0 before use; the modulo keeps a surplus draw inside the array, so it
// shows up in the final count instead of as a bad read.
int gDrawn = 0;
long NextDraw()
{
    return gDraws[gDrawn++ % HighScoreMgr::MAX_ENTRIES];
}

TEST_F(HighScoreMgrTest, MadeUpNamesAreDrawnFromTheGenerator)
{
    HighScoreMgr scores;
    // Must be in place before the first GetScores call, since the names are drawn while the table
    // is being made.
    scores.mRandom = &NextDraw;
    gDrawn = 0;
    std::vector<std::string> names;
    for (const HighScoreEntry& entry : *scores.GetScores("s1l0", false, 250000))
        names.push_back(entry.mName);
    // 33 modulo 32 is 1, so places 1 and 2 both get name 1; 64 and 96 give name 0, and 2147483647,
    // the largest 32-bit draw, gives 31, the last name the modulo can pick.
    std::vector<std::string> expected;
    for (const long draw : gDraws)
        expected.push_back(HighScoreMgr::DEFAULT_NAMES[draw % 32]);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names[1], names[2]);
    EXPECT_EQ(gDrawn, HighScoreMgr::MAX_ENTRIES);
}

TEST_F(HighScoreMgrTest, SubmitInsertsAfterEqualScoresAndRefusesTheRest)
{
    HighScoreMgr scores;
    EXPECT_FALSE(scores.Submit("missing", "Ann", 1234, true, false, -1));
    EXPECT_EQ(Scores(scores.GetScores("missing", false, -1)).back(), 210000);
    // Equal to the last default score. A new entry goes behind its equals, which would put this
    // one in eleventh place, so it is refused just like a lower score.
    EXPECT_FALSE(scores.Submit("missing", "Ann", 210000, true, false, -1));
    EXPECT_FALSE(scores.Submit("missing", "Ann", 0, true, false, -1));

    // Ties with the sixth entry, so it lands behind it at index 6 and pushes 210000 off the end.
    // The lookup that follows uses other capitals to show that keys ignore case.
    EXPECT_TRUE(scores.Submit("missing", "Ann", 250000, true, false, -1));
    const HighScoreList* list = scores.GetScores("MISSING", true, -1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Scores(list), (std::vector<int>{300000, 290000, 280000, 270000, 260000, 250000, 250000, 240000,
                                              230000, 220000}));
    const HighScoreEntry& added = *std::next(list->begin(), 6);
    EXPECT_EQ(added.mName, "Ann");
    EXPECT_TRUE(added.mJustSubmitted);
    EXPECT_EQ(
        std::count_if(list->begin(), list->end(), [](const HighScoreEntry& e) { return e.mJustSubmitted; }),
        1);
    EXPECT_TRUE(Exists(UserFile("highscores.dat")));
}

TEST_F(HighScoreMgrTest, SubmitWithoutCommitOnlyTells)
{
    HighScoreMgr scores;
    ASSERT_TRUE(scores.Submit("level", "Ann", 500000, true, false, -1));
    // With the fourth argument false, Submit only answers whether the score would rank. 400000
    // would come second, behind Ann's 500000, yet index 1 still holds the default 300000
    // afterwards.
    EXPECT_TRUE(scores.Submit("level", "Bob", 400000, false, false, -1));
    EXPECT_EQ(Scores(scores.GetScores("level", false, -1)).front(), 500000);
    EXPECT_EQ(Scores(scores.GetScores("level", false, -1))[1], 300000);
    // The table exists, yet asking with true gives null, so that argument is more than a check for
    // presence. Since Ann's entry was stored, a trial submission and two plain reads have taken
    // place.
    EXPECT_EQ(scores.GetScores("level", true, -1), nullptr);
}

TEST_F(HighScoreMgrTest, ReloadFirstDiscardsUnsavedChanges)
{
    HighScoreMgr scores;
    // Makes a table in memory only. No file exists yet, but the reload asked for by the fifth
    // argument still empties the map before the submission, so "other" is gone.
    scores.GetScores("other", false, -1);
    EXPECT_TRUE(scores.Submit("level", "Ann", 400000, true, true, -1));
    EXPECT_EQ(scores.GetScoreMap().count("other"), 0u);
    EXPECT_EQ(Scores(scores.GetScores("level", false, -1)).front(), 400000);

    // Spoils the table in memory without saving. Had the reload been skipped, 350000 would come
    // first; with it, 400000 returns from the file and Bob is second.
    scores.GetScoreMap()["level"].front().mScore = 1;
    EXPECT_TRUE(scores.Submit("level", "Bob", 350000, true, true, -1));
    EXPECT_EQ(Scores(scores.GetScores("level", false, -1))[0], 400000);
    EXPECT_EQ(Scores(scores.GetScores("level", false, -1))[1], 350000);
}

// The pack in play chooses the map that a key is looked up in, so "level" under pack 1 is a fresh
// default table, and Ann's 999999 is found again after switching back.
TEST_F(HighScoreMgrTest, PacksAndTheAdventureKeyAreIndependent)
{
    HighScoreMgr scores;
    ASSERT_TRUE(scores.Submit("Level", "Ann", 999999, true, false, -1));
    DaraduvovApp::mGameLevelPack = 1;
    EXPECT_EQ(Scores(scores.GetScores("level", false, -1)).front(), 300000);
    EXPECT_EQ(Scores(scores.GetScores("_adventure", false, -1)).front(), 20000000);
    EXPECT_EQ(Scores(scores.GetScores("_Adventure", false, -1)).front(), 20000000);
    DaraduvovApp::mGameLevelPack = 0;
    EXPECT_EQ(Scores(scores.GetScores("LEVEL", false, -1)).front(), 999999);
}

TEST_F(HighScoreMgrTest, TablesSurviveASaveAndALoad)
{
    HighScoreMgr scores;
    ASSERT_TRUE(scores.Submit("alpha", "Ann", 777777, true, false, -1));
    DaraduvovApp::mGameLevelPack = 1;
    ASSERT_TRUE(scores.Submit("beta", "Bob", 888888, true, false, -1));
    const std::string bytes = ReadFile(UserFile("highscores.dat"));
    // The version, 3, and then the number of tables of the first pack, 1, both little-endian. The
    // explicit length 8 is needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x03\0\0\0\x01\0\0\0", 8));

    HighScoreMgr loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.mScoreMaps[0].at("alpha").front().mName, "Ann");
    EXPECT_EQ(loaded.mScoreMaps[1].at("beta").front().mScore, 888888);
    // Pack 1 is still in play, so this is the table with Bob's score, yet true gives null for it
    // when it comes fresh from the file.
    EXPECT_EQ(loaded.GetScores("beta", true, -1), nullptr);
}

TEST_F(HighScoreMgrTest, OlderVersionsReadWhatTheyHold)
{
    DataWriter w;
    w.OpenMemory(0);
    // Version 2 holds a single map: table count, then key, entry count, and a name and score for
    // each entry. It fills the first pack only, and the one-entry table is not padded to ten.
    w.WriteLong(2);
    w.WriteLong(1);
    w.WriteString(std::string("alpha"));
    w.WriteLong(1);
    w.WriteString(std::string("Ann"));
    w.WriteLong(5);
    WriteFile(UserFile("highscores.dat"), Bytes(w));
    HighScoreMgr scores;
    EXPECT_TRUE(scores.Load());
    EXPECT_EQ(Scores(&scores.mScoreMaps[0].at("alpha")), std::vector<int>{5});
    EXPECT_TRUE(scores.mScoreMaps[1].empty());

    // A file of version 1 with nothing after the number loads as valid but empty, and "alpha" from
    // the previous load must not linger.
    WriteFile(UserFile("highscores.dat"), std::string("\x01\0\0\0", 4));
    EXPECT_TRUE(scores.Load());
    EXPECT_TRUE(scores.mScoreMaps[0].empty());
}

TEST_F(HighScoreMgrTest, DamagedFileKeepsOnlyTheCompleteTables)
{
    HighScoreMgr scores;
    for (const char* key : {"a", "b", "c"})
        scores.GetScores(key, false, -1);
    ASSERT_TRUE(scores.Save());
    const std::string whole = ReadFile(UserFile("highscores.dat"));
    // Cut inside the last entry of table "c".
    WriteFile(UserFile("highscores.dat"), whole.substr(0, whole.size() - 10));

    HighScoreMgr loaded;
    // Load reports the damage but keeps what it read whole: "a" and "b" stay, while "c" is dropped
    // entirely rather than kept with fewer entries.
    EXPECT_FALSE(loaded.Load());
    EXPECT_EQ(loaded.mScoreMaps[0].size(), 2u);
    EXPECT_EQ(loaded.mScoreMaps[0].count("c"), 0u);
    EXPECT_EQ(Scores(&loaded.mScoreMaps[0].at("b")), Scores(&scores.mScoreMaps[0].at("b")));
    EXPECT_TRUE(Exists(UserFile("highscores.dat.bad")));

    // None of these runs short while being read: version 0, a version above the current 3, and one
    // byte too many. Each must still be refused, with its exact bytes set aside.
    for (const std::string& readable :
         {std::string(whole.size(), '\0'), std::string("\x04\0\0\0", 4), whole + "x"})
    {
        WriteFile(UserFile("highscores.dat"), readable);
        EXPECT_FALSE(HighScoreMgr().Load());
        EXPECT_EQ(ReadFile(UserFile("highscores.dat.bad")), readable);
    }

    // Saving after the damage writes a valid file again from the two tables that were rescued.
    ASSERT_TRUE(loaded.Save());
    HighScoreMgr again;
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.mScoreMaps[0].size(), 2u);
}

} // namespace
} // namespace Veze::Test
