// Statistics: the merge rules of the records, the counters, and the statistics file with its
// versions, its name, renamed players and damaged forms.
#include "game/data/StatsMgr.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataSync.h"
#include "tests/game/data/PlayerDataFixture.h"

#include <numeric>

namespace Veze::Test
{
namespace
{

using StatsMgrTest = PlayerDataTest;

// Best values keep the larger of the two and counters add up. So 7000 stays against 5000, 900
// replaces the unset fever record, and 3 + 2 shots make 5.
TEST(GameStatsTest, AddMergesByTheFieldsRules)
{
    GameStats total;
    total.mBestShot = 7000;
    total.mNumShots = 3;
    GameStats level;
    level.mBestShot = 5000;
    level.mBestFever = 900;
    level.mNumShots = 2;
    level.mNumFreeBalls = 1;
    level.mScoreFreeBalls[0] = 1;
    level.mStyleShotCount[STYLESHOT_LONGSHOT] = 2;
    level.mStyleShotCount[STYLESHOT_DUELSHOT] = 5;
    level.mStyleShotCount[STYLESHOT_SKILLSHOT] = 1;
    total.Add(level);
    EXPECT_EQ(total.mBestShot, 7000);
    EXPECT_EQ(total.mBestFever, 900);
    EXPECT_EQ(total.mNumShots, 5);
    // The total covers both kinds of free balls: 1 in mNumFreeBalls and 1 in mScoreFreeBalls.
    EXPECT_EQ(level.GetTotalFreeBalls(), 2);
    // Shots of every style count alike here: 2 + 5 + 1 = 8.
    EXPECT_EQ(total.GetTotalStyleShots(), 8);
    EXPECT_EQ(total.GetTotalStylePoints(), 2 * 25000 + 5000);
    total.CheckBestShot(8000);
    EXPECT_EQ(total.mBestShot, 8000);
}

TEST(GameStatsTest, ExtraStyleShotCountersAreDropped)
{
    DataWriter w;
    w.OpenMemory(0);
    w.WriteByte(1);
    for (int i = 0; i < 7; i++)
        w.WriteLong(i + 1);
    // The record states how many style counters follow. This one claims 30, more than are kept,
    // and the reader must still consume all 30 to reach the field behind them.
    w.WriteLong(30);
    for (int i = 0; i < 30; i++)
        w.WriteLong(100 + i);
    w.WriteLong(4242); // the field after the record
    DataReader reader;
    reader.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    DataSync sync(reader);
    GameStats stats;
    stats.SyncState(sync);
    int next = 0;
    sync.SyncLong(next);
    // Reading 4242 proves that the surplus counters were skipped; had they been left unread, one
    // of the values from 100 up would appear here.
    EXPECT_EQ(next, 4242);
    EXPECT_EQ(stats.mNumShots, 1);
    EXPECT_EQ(stats.mScoreFreeBalls[2], 7);
    // Counter i was written as 100 + i, so index 23 holds 123.
    EXPECT_EQ(stats.mStyleShotCount[23], 123);
}

TEST(LevelStatsTest, BestScoreTravelsWithItsCharacter)
{
    LevelStats stats;
    stats.mBestScore = 80000;
    stats.mBestCharacter = 3;
    stats.mWins = 1;
    LevelStats better;
    better.mBestScore = 90000;
    better.mBestCharacter = 5;
    better.mWins = 2;
    better.mBallsLeftAtGoals[3] = 4;
    // Score and character are replaced together and only by a higher score, while wins add up to 1
    // + 2 = 3. The lower score added later must not bring its character 1 along.
    stats.Add(better);
    EXPECT_EQ(stats.mBestScore, 90000);
    EXPECT_EQ(stats.mBestCharacter, 5);
    EXPECT_EQ(stats.mWins, 3);
    EXPECT_EQ(stats.mBallsLeftAtGoals[3], 4);
    LevelStats worse;
    worse.mBestScore = 70000;
    worse.mBestCharacter = 1;
    stats.Add(worse);
    EXPECT_EQ(stats.mBestScore, 90000);
    EXPECT_EQ(stats.mBestCharacter, 5);
}

TEST(TrophyStatsTest, ARecordIsTheWinsThenTheLossesAsTwoLongs)
{
    TrophyStats stats;
    EXPECT_EQ(stats.mWins, 0);
    EXPECT_EQ(stats.mLosses, 0);
    stats.mWins = 2;
    // Two different low bytes make the byte order visible: 0x0105 is written as 05 01 00 00,
    // lowest byte first.
    stats.mLosses = 0x0105;
    DataWriter w;
    w.OpenMemory(0);
    DataSync out(w);
    stats.SyncState(out);
    // The length 8 is given because the text contains zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.GetDataPtr()), w.GetDataLen()),
              std::string("\x02\0\0\0\x05\x01\0\0", 8));

    DataReader reader;
    reader.OpenMemory(w.GetDataPtr(), w.GetDataLen(), false);
    // SyncState serves both directions: a DataSync made from a writer stores the fields, one made
    // from a reader fills them.
    DataSync in(reader);
    TrophyStats back;
    back.SyncState(in);
    EXPECT_EQ(back.mWins, 2);
    EXPECT_EQ(back.mLosses, 0x0105);
}

TEST_F(StatsMgrTest, ChallengeResultsAreKeptPerChallengeAndCountedForCharactersInRange)
{
    StatsMgr stats;
    // Asking for an unknown challenge creates its record with zeros, so callers can change the
    // result at once.
    TrophyStats& first = stats.GetStatsForTrophy(4);
    EXPECT_EQ(first.mWins + first.mLosses, 0);
    first.mLosses = 1;
    stats.GetStatsForTrophy(7).mWins = 2;
    EXPECT_EQ(stats.GetStatsForTrophy(4).mLosses, 1);
    EXPECT_EQ(stats.mTrophyStats.size(), 2u);
    // The ids -1 and 12 lie just outside the range, 0 and 11 at its ends.
    for (const int character : {-1, 0, 11, 12, 11})
        stats.IncTrophyCharacterCount(character);
    EXPECT_EQ(stats.mTrophyCharacterCount[0], 1);
    EXPECT_EQ(stats.mTrophyCharacterCount[11], 2);
    // The sum over the whole array is 3, one for id 0 and two for id 11, so the refused ids were
    // not counted under another character.
    EXPECT_EQ(
        std::accumulate(std::begin(stats.mTrophyCharacterCount), std::end(stats.mTrophyCharacterCount), 0),
        3);

    ASSERT_TRUE(stats.Save(nullptr));
    StatsMgr loaded;
    ASSERT_TRUE(loaded.Load(nullptr));
    ASSERT_EQ(loaded.mTrophyStats.size(), 2u);
    EXPECT_EQ(loaded.mTrophyStats.at(4).mLosses, 1);
    EXPECT_EQ(loaded.mTrophyStats.at(7).mWins, 2);
    EXPECT_EQ(loaded.mTrophyCharacterCount[11], 2);
    loaded.Clear();
    EXPECT_TRUE(loaded.mTrophyStats.empty());
    EXPECT_EQ(loaded.mTrophyCharacterCount[11], 0);
}

TEST_F(StatsMgrTest, CountersIgnoreIdsOutOfRange)
{
    StatsMgr stats;
    stats.IncCharacterCount(12);
    stats.IncCharacterCount(-1);
    stats.IncCharacterWinCount(16);
    stats.IncCharacterWinCount(15);
    stats.IncStageCharacterLossCount(0);
    // All twelve counters are still zero after ids 12 and -1. The win counters have a wider range:
    // 15 is counted and 16 is not.
    EXPECT_EQ(std::count(std::begin(stats.mCharacterCount), std::end(stats.mCharacterCount), 0), 12);
    EXPECT_EQ(stats.mCharacterWins[15], 1);
    EXPECT_EQ(stats.mStageCharacterLosses[0], 1);
    stats.GetStatsForLevel("Level1").mWins = 2;
    // Level names are keys without regard to case, so both spellings reach the same record and the
    // map holds one entry.
    EXPECT_EQ(stats.GetStatsForLevel("LEVEL1").mWins, 2);
    EXPECT_EQ(stats.mLevelStats.size(), 1u);
}

TEST_F(StatsMgrTest, DefaultNameKeepsLettersAndDigitsAndTheCreationTime)
{
    StatsMgr stats;
    stats.mCreateTime = 0x5f3a2b1c;
    stats.mName = "Ann Lee!";
    // The space and the exclamation mark are dropped from the name, and the creation time follows
    // in hexadecimal.
    EXPECT_EQ(stats.GetDefaultPath(), UserFile("stat_AnnLee_5f3a2b1c.dat"));
    stats.mName = "?? !";
    // A name without letters or digits leaves nothing between the underscores; the creation time
    // alone then tells such files apart.
    EXPECT_EQ(stats.GetDefaultPath(), UserFile("stat__5f3a2b1c.dat"));
}

TEST_F(StatsMgrTest, StatisticsSurviveASaveAndALoad)
{
    StatsMgr stats;
    stats.mName = "Ann";
    stats.mNumGames = 4;
    stats.GetStatsForLevel("alpha").mBestScore = 1234;
    stats.GetStageStatsForLevel("beta").mLosses = 2;
    stats.GetStatsForTrophy(9).mWins = 3;
    stats.IncTrophyCharacterCount(11);
    stats.IncStageCharacterWinCount(15);
    ASSERT_TRUE(stats.Save(nullptr));
    const std::string bytes = ReadFile(stats.GetDefaultPath());
    // The file starts with its version, 3, as a long with the lowest byte first.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\0\0\0", 4));

    StatsMgr loaded;
    ASSERT_TRUE(loaded.Load(nullptr));
    EXPECT_EQ(loaded.mName, "Ann");
    EXPECT_EQ(loaded.mCreateTime, stats.mCreateTime);
    EXPECT_EQ(loaded.mNumGames, 4);
    EXPECT_EQ(loaded.GetStatsForLevel("ALPHA").mBestScore, 1234);
    // The map is read with at() because GetStageStatsForLevel would create a missing entry,
    // whereas at() throws if the load lost it.
    EXPECT_EQ(loaded.mStageLevelStats.at("beta").mLosses, 2);
    EXPECT_EQ(loaded.mTrophyStats.at(9).mWins, 3);
    EXPECT_EQ(loaded.mTrophyCharacterCount[11], 1);
    EXPECT_EQ(loaded.mStageCharacterWins[15], 1);
}

TEST_F(StatsMgrTest, VersionOneFileLeavesTheNewerPartsEmpty)
{
    DataWriter w;
    w.OpenMemory(0);
    // Version 1 layout, written by hand: version, creation time, name, number of games, 12 + 32
    // character counters, then the number of levels and for each its name and 11 longs.
    w.WriteLong(1);
    w.WriteLong(0x100);
    w.WriteString(std::string("Old"));
    w.WriteLong(6);
    for (int i = 0; i < 12 + 32; i++)
        w.WriteLong(i == 0 ? 2 : 0);
    w.WriteLong(1);
    w.WriteString(std::string("level"));
    // Each long holds its own position, so the checks below show which field was read from which
    // place: position 4 is mGoalPegsLeft and position 10 the last of mBallsLeftAtGoals.
    for (int i = 0; i < 11; i++)
        w.WriteLong(i);
    WriteFile(UserFile("stat_Old_100.dat"), Bytes(w));

    StatsMgr stats;
    ASSERT_TRUE(stats.Load(nullptr));
    EXPECT_EQ(stats.mNumGames, 6);
    EXPECT_EQ(stats.mCharacterCount[0], 2);
    const LevelStats& level = stats.mLevelStats.at("level");
    EXPECT_EQ(level.mGoalPegsLeft, 4);
    EXPECT_EQ(level.mBestCharacter, 6);
    EXPECT_EQ(level.mBallsLeftAtGoals[3], 10);
    EXPECT_TRUE(stats.mTrophyStats.empty());
    EXPECT_TRUE(stats.mStageLevelStats.empty());
    EXPECT_EQ(stats.mTrophyCharacterCount[0], 0);

    ASSERT_TRUE(stats.Save(nullptr));
    // Name "Old" and time 0x100 lead to the same path, so saving replaces the old file with one of
    // version 3.
    EXPECT_EQ(ReadFile(UserFile("stat_Old_100.dat")).substr(0, 4), std::string("\x03\0\0\0", 4));
}

TEST_F(StatsMgrTest, RenamedPlayerKeepsOneStatisticsFile)
{
    StatsMgr stats;
    stats.mName = "Ann";
    stats.mNumGames = 3;
    ASSERT_TRUE(stats.Save(nullptr));
    const std::string oldPath = stats.GetDefaultPath();

    StatsMgr loaded;
    ASSERT_TRUE(loaded.Load(nullptr));
    // The name is part of the path, so the next save goes to a new file. The old one has to go
    // with it, or a load without a path would find two files for one player.
    loaded.mName = "Bea";
    ASSERT_TRUE(loaded.Save(nullptr));
    EXPECT_FALSE(Exists(oldPath));
    EXPECT_TRUE(Exists(loaded.GetDefaultPath()));

    StatsMgr again;
    ASSERT_TRUE(again.Load(nullptr));
    EXPECT_EQ(again.mName, "Bea");
    EXPECT_EQ(again.mNumGames, 3);
}

TEST_F(StatsMgrTest, LoadingPrefersTheNewestFile)
{
    StatsMgr older;
    older.mName = "Zed";
    ASSERT_TRUE(older.Save(nullptr));
    StatsMgr newer;
    newer.mName = "Amy";
    newer.mCreateTime = older.mCreateTime + 1;
    ASSERT_TRUE(newer.Save(nullptr));
    const auto now = std::filesystem::file_time_type::clock::now();
    // Two saves in a row may get the same write time, so the times are set an hour apart to make
    // the order certain.
    std::filesystem::last_write_time(older.GetDefaultPath(), now - std::chrono::hours(1));
    std::filesystem::last_write_time(newer.GetDefaultPath(), now);

    StatsMgr loaded;
    ASSERT_TRUE(loaded.Load(nullptr));
    EXPECT_EQ(loaded.mName, "Amy");
    EXPECT_FALSE(StatsMgr().Load(UserFile("missing.dat").c_str()));
}

TEST_F(StatsMgrTest, DamagedFileIsSetAsideAndTheStoreStartsAfresh)
{
    StatsMgr stats;
    stats.mName = "Ann";
    stats.GetStatsForLevel("alpha").mWins = 1;
    ASSERT_TRUE(stats.Save(nullptr));
    const std::string path = stats.GetDefaultPath();
    const std::string whole = ReadFile(path);
    // Five bytes are cut from the end, so the record stops before it is complete.
    WriteFile(path, whole.substr(0, whole.size() - 5));

    StatsMgr loaded;
    // A value set beforehand shows that a failed load clears the store instead of leaving the old
    // numbers in it.
    loaded.mNumGames = 5;
    EXPECT_FALSE(loaded.Load(nullptr));
    EXPECT_EQ(loaded.mNumGames, 0);
    EXPECT_TRUE(loaded.mLevelStats.empty());
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(path + ".bad"));

    loaded.mName = "Ann";
    ASSERT_TRUE(loaded.Save(nullptr));
    // The new file takes the normal path again and the set-aside copy stays untouched beside it.
    EXPECT_TRUE(Exists(path + ".bad"));

    // Readable to the end but damaged: zeros, a newer version, bytes after the record.
    std::string newer = whole;
    // Byte 0 is the lowest byte of the version, so this turns version 3 into 4.
    newer[0] = 4;
    for (const std::string& damaged : {std::string(whole.size(), '\0'), newer, whole + "x"})
    {
        // The copy from the round before is removed first, so the one compared below can only come
        // from this load.
        std::filesystem::remove(path + ".bad");
        WriteFile(path, damaged);
        StatsMgr other;
        EXPECT_FALSE(other.Load(nullptr));
        EXPECT_EQ(ReadFile(path + ".bad"), damaged);
    }
}

TEST_F(StatsMgrTest, CheatStatisticsCreateTheirFolder)
{
    StatsMgr cheats;
    cheats.mNumGames = 2;
    // An explicit path is used as given, in place of the one built from name and creation time,
    // and its folder need not exist before the save.
    const std::string path = GetPlayerDocumentsDir() + "LevelEditor/stats_cheat.dat";
    ASSERT_TRUE(cheats.Save(path.c_str()));
    StatsMgr loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_EQ(loaded.mNumGames, 2);
}

} // namespace
} // namespace Veze::Test
