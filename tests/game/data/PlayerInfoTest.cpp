// Player record: defaults, progress rules, tips, trophies, saved-game names and the details file
// with its older versions and damaged forms.
#include "game/data/PlayerInfo.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "tests/framework/app/TestApp.h"
#include "tests/game/data/PlayerDataFixture.h"

#include <unistd.h>

namespace Veze::Test
{
namespace
{

class PlayerInfoTest : public PlayerDataTest
{
protected:
    // The id decides which files the record uses: id 3 reads and writes user3.dat. Tests that
    // place a file by hand must use the same number in its name.
    static PlayerInfo MakePlayer(int id)
    {
        PlayerInfo player;
        player.mName = "Ann";
        player.mId = id;
        return player;
    }
};

// A details file of an older version: fields 1 to 33 as far as the version has them.
std::string OldDetailsFile(int version, int maxStage)
{
    DataWriter w;
    w.OpenMemory(64);
    // Fields carry no tags, so their order and widths are the format. Moving or resizing one write
    // shifts all that follow it, and the reader would take the wrong bytes for each later field.
    w.WriteLong(version);
    for (const int value : {maxStage, 2, 0, 3, 1, 4, 5})
        w.WriteLong(value);
    w.WriteString(std::string("Bob"));
    w.WriteLong(0);
    w.WriteLong(1); // trophy set
    w.WriteLong(12);
    w.WriteLong(0); // adventure scores
    w.WriteLong(0); // challenge top scores
    w.WriteString(std::wstring());
    for (int bit = 0; bit < 8; bit++)
        w.WriteBit(bit == 3 || bit == 7); // colour-blind and the constant bit
    w.EndBit();
    w.WriteLong(2); // computer skill
    for (int i = 0; i < 3; i++)
        w.WriteByte(0);
    w.WriteLong(1); // cleared levels
    w.WriteString(std::string("level_a"));
    w.WriteLong(1);   // adventure wins
    w.WriteByte(2);   // leave confirmations
    // Bits 0 and 3 are set, which is why the loading test expects tip 3 to be seen.
    w.WriteLong(0x9); // tips seen
    for (int i = 0; i < 3; i++)
        w.WriteLong(0);
    for (int stats = 0; stats < 2; stats++)
    {
        w.WriteByte(1);
        for (int i = 0; i < 7; i++)
            w.WriteLong(0);
        w.WriteLong(0); // no style-shot counters
    }
    // Later versions only append. Version 21 adds the tip count, 6, and ten bytes; 22 the general
    // tip count, 7; 23 the story rank, 2; 24 the badge count, 9. A file of version 22 thus ends
    // after the 7.
    if (version >= 21)
    {
        w.WriteShort(6);
        for (int i = 0; i < 10; i++)
            w.WriteByte(i);
    }
    if (version >= 22)
        w.WriteShort(7);
    if (version >= 23)
        w.WriteShort(2);
    if (version >= 24)
        w.WriteShort(9);
    return Bytes(w);
}

TEST_F(PlayerInfoTest, NewRecordStartsLockedAndChanged)
{
    PlayerInfo player;
    EXPECT_FALSE(player.IsLevelUnlocked(0, 0));
    EXPECT_EQ(player.GetMaxLevel(), 0);
    EXPECT_FALSE(player.JustBeatAdventure());
    EXPECT_EQ(player.GetNextTrophyToDisplay(), -1);
    EXPECT_TRUE(player.mDirty);
    // The getters answer for the pack in play, so the same untouched record now reports the second
    // edition's starting values.
    DaraduvovApp::mGameLevelPack = 1;
    EXPECT_EQ(player.GetMaxLevel(), 55);
    EXPECT_EQ(player.GetmLastStageStage(), 10);
}

// Stages below the furthest one are open in full, and on the furthest stage only levels below
// mMaxLevel are: with stage 2 and level 3, level 2 is open and level 3 is not. Stages 11 and 12
// are judged by the second edition's progress although the first edition is in play.
TEST_F(PlayerInfoTest, UnlockingFollowsTheStagesPack)
{
    PlayerInfo player;
    player.mMaxStage[0] = 2;
    player.mMaxLevel[0] = 3;
    player.mMaxStage[1] = 12;
    EXPECT_TRUE(player.IsLevelUnlocked(1, 4));
    EXPECT_TRUE(player.IsLevelUnlocked(2, 2));
    EXPECT_FALSE(player.IsLevelUnlocked(2, 3));
    EXPECT_TRUE(player.IsLevelUnlocked(11, 4));
    EXPECT_FALSE(player.IsLevelUnlocked(12, 0));

    EXPECT_TRUE(player.CheckCharacterUnlocked(2));  // first edition stage 2
    // Either edition can unlock a character. The second edition's stages begin at 11, so its stage
    // 2 is stage 13 in mMaxStage[1]: 12 is not enough, 13 is.
    EXPECT_FALSE(player.CheckCharacterUnlocked(5)); // first edition stage 5, second edition stage 2
    player.mMaxStage[1] = 13;
    EXPECT_TRUE(player.CheckCharacterUnlocked(5));
    player.mMaxStage[0] = 0x7fffffff; // a huge stage from a file ends the walk, not the program
    EXPECT_TRUE(player.CheckCharacterUnlocked(11));
}

TEST_F(PlayerInfoTest, EfficiencyBonusFallsWithRetries)
{
    // The first two rows fit 10000000 / (retries + 1): 49 retries give 10000000 / 50 = 200000. At
    // 50 the bonus leaves that curve, which would still give about 196078, and is a flat 100000.
    // The last row checks that a huge count gets the same amount.
    PlayerInfo player;
    for (const auto& [retries, bonus] :
         {std::pair{0, 10000000}, {49, 200000}, {50, 100000}, {1 << 30, 100000}})
    {
        player.SetmAdventureNumRetries(retries);
        EXPECT_EQ(player.GetAdventureEfficiencyBonus(), bonus) << retries;
    }
}

TEST_F(PlayerInfoTest, AdventureScoresKeepTheTenBest)
{
    PlayerInfo player;
    // Fills the list with 1000 to 10000. The scores are held in ascending order, so begin() is the
    // weakest and the first to go. 500 is below it and changes nothing, not even mDirty; 1500
    // pushes out 1000 and becomes the new weakest.
    for (int i = 1; i <= 10; i++)
        player.SubmitAdventureHighScore(i * 1000);
    player.mDirty = false;
    player.SubmitAdventureHighScore(500);
    EXPECT_EQ(player.mAdventureScores.size(), 10u);
    EXPECT_EQ(*player.mAdventureScores.begin(), 1000);
    EXPECT_FALSE(player.mDirty);
    player.SubmitAdventureHighScore(1500);
    EXPECT_EQ(*player.mAdventureScores.begin(), 1500);
    EXPECT_TRUE(player.mDirty);
}

// The last argument says which way is better: true keeps the lower score, false the higher. So 900
// replaces 1000 under true, and 1200 replaces 900 under false.
TEST_F(PlayerInfoTest, TrophyTopScoresKeepTheBetterScore)
{
    PlayerInfo player;
    player.CheckTrophyTopScore(5, 1000, true);
    player.CheckTrophyTopScore(5, 900, true);
    EXPECT_EQ(player.GetTrophyTopScore(5), 900);
    player.mDirty = false;
    player.CheckTrophyTopScore(5, 1200, true);
    player.CheckTrophyTopScore(5, 900, true);
    // Zero would win as the lowest score, but it stands for no score, which is also what an
    // unknown trophy returns, so it is ignored. The repeated 900 and the worse 1200 do not mark
    // the record changed either.
    player.CheckTrophyTopScore(5, 0, true);
    EXPECT_EQ(player.GetTrophyTopScore(5), 900);
    EXPECT_FALSE(player.mDirty);
    player.CheckTrophyTopScore(5, 1200, false);
    EXPECT_EQ(player.GetTrophyTopScore(5), 1200);
    EXPECT_EQ(player.GetTrophyTopScore(6), 0);
}

TEST_F(PlayerInfoTest, TipsAreBitsAndCounters)
{
    PlayerInfo player;
    // SetTip returns true when the tip had not been recorded yet. Numbers outside the stored bits,
    // such as 40 and -1, also return true but are not remembered, so IsTipSet(40) stays false.
    EXPECT_TRUE(player.SetTip(3));
    EXPECT_FALSE(player.SetTip(3));
    EXPECT_TRUE(player.IsTipSet(3));
    EXPECT_TRUE(player.SetTip(40));
    EXPECT_FALSE(player.IsTipSet(40));
    EXPECT_TRUE(player.SetTip(-1));

    // Both calls raise the total. Beyond that, -1 counts as a general tip, while 4 counts only for
    // character 4.
    player.IncTip(-1);
    EXPECT_EQ(player.mTipCount, 1u);
    EXPECT_EQ(player.mGeneralTipCount, 1u);
    player.IncTip(4);
    EXPECT_EQ(player.mTipCount, 2u);
    EXPECT_EQ(player.mCharacterTipCount[4], 1u);
    EXPECT_EQ(player.mGeneralTipCount, 1u);
}

TEST_F(PlayerInfoTest, OptionSettersMarkOnlyChanges)
{
    PlayerInfo player;
    player.mDirty = false;
    // These four calls pass the values a new record already has, so they must not cause a needless
    // save. If a default changes, its call here has to change with it.
    player.SetColorblind(false);
    player.SetSelCharacters(0, 1);
    player.SetComputerSkill(-1);
    player.SetPlayer2Name("");
    EXPECT_FALSE(player.mDirty);
    player.SetSelCharacters(0, 3);
    EXPECT_TRUE(player.mDirty);
    player.mDirty = false;
    // Unlike the setters above, this one marks the record changed even when the value stays the
    // same.
    player.SetBadgeCount(player.mBadgeCount);
    EXPECT_TRUE(player.mDirty);
}

// Fields kept once per edition are arrays indexed by the pack. With pack 1 in play, each call must
// touch entry 1 and leave entry 0 as it was.
TEST_F(PlayerInfoTest, PackTwinsFollowThePackInPlay)
{
    PlayerInfo player;
    player.mFirstStage = 11;
    DaraduvovApp::mGameLevelPack = 1;
    player.AwardTrophy(7);
    player.SetmAdventureScore(99);
    player.RestartAdventure();
    GameStats stats;
    stats.mNumShots = 4;
    // The adventure's 4 shots go to both the current adventure and the total, the duel's 4 only to
    // the total: hence 4 in one and 8 in the other.
    player.AddTotalStats(stats, GAMEMODE_ADVENTURE_VOVOZE);
    player.AddTotalStats(stats, GAMEMODE_DUEL);

    EXPECT_EQ(player.mTrophySet[1].count(7), 1u);
    EXPECT_TRUE(player.mTrophySet[0].empty());
    EXPECT_EQ(player.mLastStageStage[1], 11);
    EXPECT_EQ(player.mLastStageStage[0], -1);
    EXPECT_EQ(player.mCurAdventureStats[1].mNumShots, 4);
    EXPECT_EQ(player.mCurAdventureStats[0].mNumShots, 0);
    EXPECT_EQ(player.mTotalStats.mNumShots, 8);

    // The adventure counts as just beaten here with a win recorded and the stage at 23, one past
    // the last stage, 22. A new record, with neither, answers false.
    player.mLastStage = 22;
    player.SetmAdventureWinCount(1);
    player.SetmLastStageStage(23);
    EXPECT_TRUE(player.JustBeatAdventure());
}

TEST_F(PlayerInfoTest, DetailsFileBeginsWithTheSpecifiedFields)
{
    PlayerInfo player = MakePlayer(3);
    ASSERT_TRUE(player.SaveDetails());
    const std::string bytes = ReadFile(UserFile("user3.dat"));
    // Begins with version 25 (0x19), then runs in the order of OldDetailsFile up to the computer
    // skill, -1 by default. In 0x97 bit 7, the constant one, is set and bit 3, colour-blind, is
    // clear. The length 57 is given because the literal contains zero bytes; only this beginning
    // is compared, not the whole file.
    const std::string expected("\x19\0\0\0"
                               "\0\0\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\xff\0\0\0\0"
                               "\0\0\0\0\x01\0\0\0"
                               "\0\0"
                               "\0\0\0\0"
                               "\0\0\0\0\0\0\0\0\0\0\0\0"
                               "\0\0"
                               "\x97"
                               "\xff\xff\xff\xff",
                               57);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
}

TEST_F(PlayerInfoTest, DetailsSurviveASaveAndALoad)
{
    PlayerInfo player = MakePlayer(4);
    player.mMaxStage[1] = 14;
    player.mAcedLevelSet[0].insert("Alpha");
    player.mClearedLevelSet[1].insert("beta");
    player.mTrophyTopScores[3] = 700;
    player.mAdventureScores = {5, 5, 9};
    player.mTrophyWon = {1, 0, 1, 0};
    // More than a signed byte can hold, so a counter read back with a sign would not come out as
    // 200.
    player.mCharacterTipCount[9] = 200;
    player.mTotalStats.mStyleShotCount[23] = 4;
    player.mUpdateNoticeText = L"Neu \u00e4";
    player.SetLeftHanded(true);
    ASSERT_TRUE(player.SaveDetails());
    EXPECT_FALSE(player.mDirty);

    PlayerInfo loaded = MakePlayer(4);
    loaded.LoadDetails();
    // A successful save clears the mark, but this new record, which starts out marked, keeps it
    // through the load.
    EXPECT_TRUE(loaded.mDirty);
    EXPECT_EQ(loaded.mName, "Ann");
    EXPECT_EQ(loaded.mMaxStage[1], 14);
    EXPECT_EQ(loaded.mAcedLevelSet[0].count("ALPHA"), 1u);
    EXPECT_EQ(loaded.mClearedLevelSet[1].count("beta"), 1u);
    EXPECT_EQ(loaded.mTrophyTopScores, player.mTrophyTopScores);
    EXPECT_EQ(loaded.mAdventureScores, player.mAdventureScores);
    EXPECT_EQ(loaded.mTrophyWon, player.mTrophyWon);
    EXPECT_EQ(loaded.mCharacterTipCount[9], 200u);
    EXPECT_EQ(loaded.mTotalStats.mStyleShotCount[23], 4);
    EXPECT_EQ(loaded.mUpdateNoticeText, player.mUpdateNoticeText);
    EXPECT_TRUE(loaded.mLeftHanded);
    // The current version stores the aced levels itself, so there is nothing to rebuild from the
    // high scores.
    EXPECT_FALSE(loaded.mNeedsAcedUpdate);
}

TEST_F(PlayerInfoTest, OlderVersionsFillTheNewerFields)
{
    struct Case
    {
        int mVersion;
        unsigned mTipCount;
        unsigned mGeneralTipCount;
        int mStoryRank;
        int mBadgeCount;
    };
    // Each version stops at a different field. Version 22 has both tip counts but neither story
    // rank nor badge count, which then read 0 and 4; version 20 has none of the four.
    for (const Case& c : {Case{24, 6, 7, 2, 9}, Case{22, 6, 7, 0, 4}, Case{20, 0, 0, 0, 4}})
    {
        WriteFile(UserFile("user5.dat"), OldDetailsFile(c.mVersion, 4));
        PlayerInfo player = MakePlayer(5);
        // Older files have no aced levels. The load must empty this set instead of leaving the old
        // content, and set mNeedsAcedUpdate so that UpdateGorvelAcedLevels can fill it later.
        player.mAcedLevelSet[0].insert("stale");
        player.LoadDetails();
        SCOPED_TRACE(c.mVersion);
        EXPECT_EQ(player.mMaxStage[0], 4);
        EXPECT_EQ(player.mPlayer2Name, "Bob");
        EXPECT_EQ(player.mTrophySet[0].count(12), 1u);
        EXPECT_TRUE(player.mColorblind);
        EXPECT_FALSE(player.mComputerPlayer);
        EXPECT_EQ(player.mComputerSkill, 2);
        EXPECT_EQ(player.mClearedLevelSet[0].count("level_a"), 1u);
        EXPECT_TRUE(player.IsTipSet(3));
        EXPECT_EQ(player.mTipCount, c.mTipCount);
        EXPECT_EQ(player.mGeneralTipCount, c.mGeneralTipCount);
        EXPECT_EQ(player.mStoryRank, c.mStoryRank);
        EXPECT_EQ(player.mBadgeCount, c.mBadgeCount);
        // The file says nothing about the second edition, so its progress falls back to the
        // starting values of a new record.
        EXPECT_EQ(player.mMaxStage[1], 11);
        EXPECT_EQ(player.mLastStageStage[1], 10);
        EXPECT_EQ(player.mLastStageLevel[1], 0);
        EXPECT_TRUE(player.mNeedsAcedUpdate);
        EXPECT_TRUE(player.mAcedLevelSet[0].empty());
        EXPECT_EQ(player.mTrophyWon.size(), 4u);
        EXPECT_EQ(player.mLatestVersion, GetPlayerAppVersion());
    }
}

TEST_F(PlayerInfoTest, TheUpdateNoticesDefaultTextsComeFromTheApplicationTheRecordIsGiven)
{
    TempDir dir;
    TestApp app(dir.File("prefs"));
    // String 723 is the text of a new record, 724 the one given after loading a file from before
    // the notice. They differ so that the test can tell which was used.
    app.mLocalizedStrings.SetString(723, L"Neu", true);
    app.mLocalizedStrings.SetString(724, L"Aktualisiert", true);
    EXPECT_EQ(PlayerInfo(&app).mUpdateNoticeText, L"Neu");
    EXPECT_EQ(PlayerInfo().mUpdateNoticeText, L"") << "a record given no application reads the default";

    // The roster hands its application to the records it makes; a file older than the notice
    // gives the upgraded text.
    ProfileMgr roster(&app);
    PlayerInfo* player = roster.AddProfile("Ann");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->mUpdateNoticeText, L"Neu");
    // The roster picks the id, so the file name is built from it. The old file replaces whatever
    // is stored for this player before the record is loaded again.
    WriteFile(UserFile("user" + std::to_string(player->mId) + ".dat"), OldDetailsFile(24, 4));
    player->LoadDetails();
    EXPECT_EQ(player->mMaxStage[0], 4);
    EXPECT_EQ(player->mUpdateNoticeText, L"Aktualisiert");
}

TEST_F(PlayerInfoTest, DamagedFileIsSetAsideAndChangesNothing)
{
    PlayerInfo saved = MakePlayer(8);
    saved.mMaxStage[0] = 6;
    ASSERT_TRUE(saved.SaveDetails());
    const std::string whole = ReadFile(UserFile("user8.dat"));

    std::string countTooLarge = whole;
    // Byte 41 is the highest byte of that little-endian count, so it becomes 0x7f000000, over two
    // thousand million entries, far more than the file can hold.
    countTooLarge[41] = '\x7f'; // the count of the first edition's trophy set
    // Files that read without running short are damaged too: a version no writer made (older
    // than the oldest read, newer than this program's), zeros, bytes after the record.
    std::string tooOld = OldDetailsFile(24, 4);
    tooOld[0] = 18;
    std::string tooNew = whole;
    tooNew[0] = 26;
    for (const std::string& damaged : {whole.substr(0, whole.size() - 1), whole.substr(0, 10), countTooLarge,
                                       tooOld, tooNew, std::string(whole.size(), '\0'), whole + "x"})
    {
        WriteFile(UserFile("user8.dat"), damaged);
        PlayerInfo player = MakePlayer(8);
        // Differs from the 6 and the 4 stored in the files. Cutting off just the last byte leaves
        // the stage readable, so a load that filled the record as it went would show 6 here; the 2
        // must survive, and mDirty must stay false.
        player.mMaxStage[0] = 2;
        player.mDirty = false;
        player.LoadDetails();
        EXPECT_EQ(player.mMaxStage[0], 2);
        EXPECT_FALSE(player.mDirty);
        // The damaged file is moved, not copied, so its own name is free for the next save.
        EXPECT_FALSE(Exists(UserFile("user8.dat")));
        EXPECT_EQ(ReadFile(UserFile("user8.dat.bad")), damaged);
    }
}

TEST_F(PlayerInfoTest, TrophyFlagsAreSizedToTheFourTrophies)
{
    PlayerInfo saved = MakePlayer(9);
    // One list too short and one too long. The first is padded with zeros to four, the second
    // loses its last two entries. Trophy 0 is then won but not yet displayed, which makes it the
    // next one to show.
    saved.mTrophyWon = {1};
    saved.mTrophyDisplayed = {0, 0, 0, 0, 1, 1};
    ASSERT_TRUE(saved.SaveDetails());
    PlayerInfo player = MakePlayer(9);
    player.LoadDetails();
    EXPECT_EQ(player.mTrophyWon, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(player.mTrophyDisplayed, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(player.GetNextTrophyToDisplay(), 0);
}

// A details file that is there but cannot be read is neither taken for a new player's nor
// written over by one.
TEST_F(PlayerInfoTest, UnreadableFileIsNeverReplaced)
{
    // A folder under the file's name exists but cannot be read as a file, even by root. The failed
    // load must also block SaveDetails, and the folder is left in place rather than set aside as
    // damaged.
    std::filesystem::create_directories(UserFile("user9.dat"));
    PlayerInfo player = MakePlayer(9);
    player.mMaxStage[0] = 2;
    player.LoadDetails();
    EXPECT_EQ(player.mMaxStage[0], 2);
    EXPECT_FALSE(player.SaveDetails());
    EXPECT_TRUE(std::filesystem::is_directory(UserFile("user9.dat")));
    EXPECT_FALSE(Exists(UserFile("user9.dat.bad")));

    // Once it reads again it is the player's file as before.
    std::filesystem::remove(UserFile("user9.dat"));
    // Nothing is there now, and this load lifts the block left by the failed one, so the save that
    // follows succeeds.
    player.LoadDetails();
    EXPECT_TRUE(player.SaveDetails());

    // A file without read permission (the owner of every file reads it as root).
    if (geteuid() != 0)
    {
        std::filesystem::permissions(UserFile("user9.dat"), std::filesystem::perms::none);
        player.LoadDetails();
        EXPECT_FALSE(player.SaveDetails());
        // The permissions show that the file is still the same one.
        EXPECT_EQ(std::filesystem::status(UserFile("user9.dat")).permissions(), std::filesystem::perms::none);
    }
}

TEST_F(PlayerInfoTest, FailedSaveKeepsTheRecordChanged)
{
    std::filesystem::create_directories(GetPlayerDocumentsDir());
    // A plain file where the folder should be makes the save fail. The record has to stay marked
    // changed, or the unsaved data would look as if it were on disk.
    WriteFile(GetPlayerDocumentsDir() + "userdata", "not a folder");
    PlayerInfo player = MakePlayer(2);
    EXPECT_FALSE(player.SaveDetails());
    EXPECT_TRUE(player.mDirty);
}

TEST_F(PlayerInfoTest, RefreshTrophyWinsAwardsOnceAndSaves)
{
    PlayerInfo player = MakePlayer(7);
    // One adventure win and 60 trophies, all in the second edition's entries, earn two of the four
    // trophies, the flags at 0 and 2.
    player.mAdventureWinCount[1] = 1;
    for (int id = 0; id < 60; id++)
        player.mTrophySet[1].insert(id);
    EXPECT_EQ(player.RefreshTrophyWins(), 2);
    EXPECT_EQ(player.mLastTrophyCel, 1);
    EXPECT_EQ(player.mTrophyWon, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_TRUE(Exists(UserFile("user7.dat")));
    EXPECT_EQ(player.GetNumTrophiesWon(false), 2);
    EXPECT_EQ(player.GetNumTrophiesWon(true), 0);

    // With the file removed, a save by the second refresh would be visible. It finds nothing new,
    // so it returns 0 and writes nothing.
    std::filesystem::remove(UserFile("user7.dat"));
    EXPECT_EQ(player.RefreshTrophyWins(), 0);
    EXPECT_FALSE(Exists(UserFile("user7.dat")));
    EXPECT_EQ(PlayerInfo::TrophyToImage(TROPHY_VOVOZE_ADVENTURE, false), 503);
    EXPECT_EQ(PlayerInfo::TrophyToImage(static_cast<ETrophy>(4), false), 0);
}

TEST_F(PlayerInfoTest, SavedGamesAreNamedPerModeAndErasedWithTheProfile)
{
    const PlayerInfo player = MakePlayer(7);
    const std::string folder = GetPlayerDocumentsDir() + "userdata/";
    struct Case
    {
        int mMode;
        int mIndex;
        const char* mName;
    };
    // The name is built from the mode and the player's id. Among these rows the index matters for
    // mode 4 alone, where 1 selects the trophyvovoze file and 0 the trophy file.
    for (const Case& c :
         {Case{1, 0, "stage7.sav"}, Case{2, 1, "arcade7.sav"}, Case{3, 0, "duel7.sav"},
          Case{4, 1, "trophyvovoze7.sav"}, Case{4, 0, "trophy7.sav"}, Case{8, 0, "stagevovoze7.sav"}})
        EXPECT_EQ(player.GetSavedGameName(static_cast<GameMode>(c.mMode), c.mIndex), folder + c.mName);
    EXPECT_EQ(player.GetSavedGameName(GAMEMODE_REPLAY, 0), "");
    EXPECT_EQ(player.GetSavedGameName(GAMEMODE_NONE, 0), "");

    PlayerInfo owner = MakePlayer(7);
    ASSERT_TRUE(owner.SaveDetails());
    // stage8.sav belongs to another profile and must outlive the deletion of player 7's files.
    for (const char* name : {"stage7.sav", "trophyvovoze7.sav", "duel7.sav", "stage8.sav"})
        WriteFile(folder + name, "x");
    owner.DeleteUserFiles();
    for (const char* name : {"user7.dat", "stage7.sav", "trophyvovoze7.sav", "duel7.sav"})
        EXPECT_FALSE(Exists(folder + name)) << name;
    EXPECT_TRUE(Exists(folder + "stage8.sav"));
}

TEST_F(PlayerInfoTest, AcedLevelsAreRebuiltOnceFromTheHighScores)
{
    DaraduvovApp app;
    StageMgr& stages = app.Stages();
    HighScoreMgr& scores = app.HighScores();
    SmartPtr<StageInfo> stage(new StageInfo);
    for (const char* name : {"first", "second"})
    {
        SmartPtr<LevelInfo> level(new LevelInfo);
        level->mLevelName = name;
        level->mAceScore = 100000;
        stage->mLevels.push_back(level);
    }
    stages.mStages.push_back(stage);
    // Beats the ace score of "first", while "second" gets no submission and so must not count as
    // aced. The record below is given no name, yet Ann's score still counts for it.
    ASSERT_TRUE(scores.Submit("first", "Ann", 150000, true, false, 100000));

    PlayerInfo player;
    player.mDirty = false;
    // Without mNeedsAcedUpdate the call does nothing. Once the flag is set, the same call fills
    // the set, clears the flag so the work is done once, and marks the record changed so the
    // result gets saved.
    player.UpdateGorvelAcedLevels(&app.Stages(), &app.HighScores());
    EXPECT_TRUE(player.mAcedLevelSet[0].empty());
    player.mNeedsAcedUpdate = true;
    player.UpdateGorvelAcedLevels(&app.Stages(), &app.HighScores());
    EXPECT_EQ(player.mAcedLevelSet[0], (LevelNameSet{"first"}));
    EXPECT_TRUE(player.mDirty);
    EXPECT_FALSE(player.mNeedsAcedUpdate);
}

} // namespace
} // namespace Veze::Test
