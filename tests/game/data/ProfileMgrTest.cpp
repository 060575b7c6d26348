// Profile roster: names without regard to case, numbering, trimming, renaming, and the roster
// file with its versions and damaged forms.
#include "game/data/ProfileMgr.h"
#include "game/data/StatsMgr.h"
#include "tests/game/data/PlayerDataFixture.h"

#include <algorithm>

namespace Veze::Test
{
namespace
{

using ProfileMgrTest = PlayerDataTest;

struct Summary
{
    std::string mName;
    int mUseOrder;
    int mId;
};

std::string RosterFile(int version, int count, const std::vector<Summary>& entries)
{
    DataWriter w;
    w.OpenMemory(64);
    w.WriteLong(version);
    w.WriteShort(count);
    for (const Summary& entry : entries)
    {
        w.WriteString(entry.mName);
        w.WriteLong(entry.mUseOrder);
        w.WriteLong(entry.mId);
    }
    return Bytes(w);
}

TEST_F(ProfileMgrTest, NamesAreKeysWithoutRegardToCase)
{
    ProfileMgr roster;
    PlayerInfo* ann = roster.AddProfile("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(roster.AddProfile("ann"), nullptr);
    EXPECT_EQ(roster.GetProfile("ANN"), ann);
    EXPECT_EQ(ann->mName, "Ann");
    EXPECT_EQ(roster.GetProfile("Bob"), nullptr);
    EXPECT_EQ(roster.AddProfile("Bob")->mId, 2);
    EXPECT_EQ(roster.AddProfile("Cid")->mId, 3);
}

TEST_F(ProfileMgrTest, HandingOutLoadsTheDetailsAndStampsTheUse)
{
    ProfileMgr roster;
    PlayerInfo* ann = roster.AddProfile("Ann");
    roster.AddProfile("Bob");
    ann->mMaxStage[0] = 4;
    ASSERT_TRUE(ann->SaveDetails());
    ann->mMaxStage[0] = 9;

    EXPECT_EQ(roster.GetProfile("ann"), ann);
    EXPECT_EQ(ann->mMaxStage[0], 4);
    EXPECT_EQ(ann->mUseOrder, 3);
    EXPECT_EQ(roster.GetAnyProfile(), ann);
    EXPECT_EQ(ann->mUseOrder, 4);
    EXPECT_EQ(ProfileMgr().GetAnyProfile(), nullptr);
}

TEST_F(ProfileMgrTest, TheLeastRecentlyUsedProfileGoesWithItsFilesUnlessSpared)
{
    ProfileMgr roster;
    for (int i = 0; i < 200; i++)
        ASSERT_TRUE(roster.AddProfile("p" + std::to_string(i))->SaveDetails());
    roster.GetProfile("p0");

    PlayerInfo* added = roster.AddProfile("newest");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(roster.GetProfileMap().size(), 200u);
    EXPECT_EQ(roster.GetProfileMap().count("p1"), 0u);
    EXPECT_FALSE(Exists(UserFile("user2.dat")));
    EXPECT_TRUE(Exists(UserFile("user1.dat")));
    EXPECT_EQ(added->mId, 201);

    // The record its holder goes on using (the current player) is spared, the oldest by use as
    // it is: the next oldest goes in its place.
    const PlayerInfo* current = &roster.GetProfileMap().at("p2");
    ASSERT_NE(roster.AddProfile("newer", current), nullptr);
    EXPECT_EQ(roster.GetProfileMap().size(), 200u);
    EXPECT_EQ(roster.GetProfileMap().count("p2"), 1u);
    EXPECT_EQ(roster.GetProfileMap().count("p3"), 0u);
    EXPECT_TRUE(Exists(UserFile("user3.dat")));
    EXPECT_FALSE(Exists(UserFile("user4.dat")));
}

TEST_F(ProfileMgrTest, RenamingKeepsTheRecordAndRefusesTakenNames)
{
    ProfileMgr roster;
    roster.AddProfile("Ann");
    roster.AddProfile("bob");
    EXPECT_TRUE(roster.RenameProfile("Ann", "ANN"));
    EXPECT_EQ(roster.GetProfileMap().size(), 2u);
    EXPECT_EQ(roster.GetProfileMap().at("ann").mName, "ANN");

    EXPECT_FALSE(roster.RenameProfile("Ann", "Bob"));
    EXPECT_EQ(roster.GetProfileMap().size(), 2u);
    EXPECT_FALSE(roster.RenameProfile("Zed", "Yan"));

    EXPECT_TRUE(roster.RenameProfile("ann", "Cid"));
    EXPECT_EQ(roster.GetProfileMap().count("Ann"), 0u);
    EXPECT_EQ(roster.GetProfileMap().at("cid").mId, 1);
    EXPECT_EQ(roster.GetProfileMap().at("cid").mName, "Cid");

    EXPECT_TRUE(roster.DeleteProfile("BOB"));
    EXPECT_FALSE(roster.DeleteProfile("bob"));
}

TEST_F(ProfileMgrTest, RosterFileHoldsTheSummaries)
{
    ProfileMgr roster;
    roster.AddProfile("bob");
    roster.AddProfile("Ann");
    ASSERT_TRUE(roster.Save());
    EXPECT_EQ(ReadFile(UserFile("users.dat")), RosterFile(1, 2, {{"Ann", 2, 2}, {"bob", 1, 1}}));

    ProfileMgr loaded;
    loaded.Load();
    EXPECT_EQ(loaded.GetProfileMap().size(), 2u);
    EXPECT_EQ(loaded.AddProfile("Cid")->mId, 3);
    EXPECT_EQ(loaded.mNextUseOrder, 4u);
}

TEST_F(ProfileMgrTest, LoadingFollowsTheFile)
{
    struct Case
    {
        const char* mWhat;
        std::string mFile;
        size_t mProfiles;
        int mNextId;
    };
    const Case cases[] = {
        {"largest id decides the next", RosterFile(1, 2, {{"a", 1, 7}, {"b", 2, 3}}), 2, 8},
        {"version 0 is read", RosterFile(0, 1, {{"a", 1, 2}}), 1, 3},
        {"a newer version is set aside", RosterFile(2, 1, {{"a", 1, 2}}), 0, 1},
        {"an empty roster", RosterFile(1, 0, {}), 0, 1},
        {"a repeated name keeps the later entry", RosterFile(1, 2, {{"Ann", 1, 4}, {"ANN", 2, 5}}), 1, 6},
    };
    for (const Case& c : cases)
    {
        WriteFile(UserFile("users.dat"), c.mFile);
        ProfileMgr roster;
        roster.Load();
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(roster.GetProfileMap().size(), c.mProfiles);
        EXPECT_EQ(roster.mNextProfileId, c.mNextId);
    }
    ProfileMgr roster;
    roster.Load();
    ASSERT_EQ(roster.GetProfileMap().size(), 1u);
    EXPECT_EQ(roster.GetProfileMap().begin()->second.mName, "ANN");
    EXPECT_EQ(roster.GetProfileMap().begin()->second.mId, 5);
}

TEST_F(ProfileMgrTest, DamagedRosterIsSetAsideAndChangesNothing)
{
    const std::string damaged = RosterFile(1, 3, {{"a", 1, 1}, {"b", 2, 2}});
    WriteFile(UserFile("users.dat"), damaged);
    ProfileMgr fresh;
    fresh.Load();
    EXPECT_TRUE(fresh.GetProfileMap().empty());
    EXPECT_EQ(fresh.mNextProfileId, 1);
    EXPECT_EQ(fresh.mNextUseOrder, 1u);
    EXPECT_EQ(ReadFile(UserFile("users.dat.bad")), damaged);

    WriteFile(UserFile("users.dat"), damaged.substr(0, 3));
    ProfileMgr roster;
    roster.AddProfile("Kept");
    roster.Load();
    EXPECT_EQ(roster.GetProfileMap().size(), 1u);
    EXPECT_EQ(roster.mNextProfileId, 2);

    for (const std::string& readable :
         {RosterFile(2, 0, {}), std::string(40, '\0'), RosterFile(1, 0, {}) + "x"})
    {
        WriteFile(UserFile("users.dat"), readable);
        ProfileMgr other;
        other.Load();
        EXPECT_FALSE(Exists(UserFile("users.dat")));
        EXPECT_EQ(ReadFile(UserFile("users.dat.bad")), readable);
    }
}

// The players whose own files are whole come back into a damaged roster: under the names the
// roster still held, else under a made-up one; a damaged details file brings no one back, is set
// aside and keeps its number from new players.
TEST_F(ProfileMgrTest, DamagedRosterIsRebuiltFromTheWholePlayerFiles)
{
    ProfileMgr saved;
    for (const char* name : {"Ann", "Bob", "Cid"})
        ASSERT_TRUE(saved.AddProfile(name)->SaveDetails());
    WriteFile(UserFile("user3.dat"), "cut");
    const std::string cut = RosterFile(1, 3, {{"Ann", 1, 1}, {"Bob", 2, 2}});
    WriteFile(UserFile("users.dat"), cut.substr(0, cut.size() - 2));

    ProfileMgr roster;
    roster.Load();
    ASSERT_EQ(roster.GetProfileMap().size(), 2u);
    EXPECT_EQ(roster.GetProfileMap().at("Ann").mId, 1);
    EXPECT_EQ(roster.GetProfileMap().at("Player 2").mId, 2);
    EXPECT_EQ(roster.AddProfile("Dee")->mId, 4);
    EXPECT_TRUE(Exists(UserFile("user3.dat.bad")));

    ProfileMgr reloaded; // the rebuilt roster was written
    reloaded.Load();
    EXPECT_EQ(reloaded.GetProfileMap().size(), 2u);
}

// Bytes flipped in the roster lose no player's progress and no name the roster still gives: the
// entries are read past a damaged version or count. The player is told once.
TEST_F(ProfileMgrTest, FlippedRosterBytesKeepEveryPlayerUnderTheNameAFileGives)
{
    const std::string roster = RosterFile(1, 2, {{"Ann", 1, 1}, {"Bob", 2, 2}});
    std::string flippedVersion = roster;
    flippedVersion[3] = static_cast<char>(0x7F);
    std::string flippedCount = roster;
    flippedCount[4] = 1; // one entry where there are two: bytes left over
    std::string flippedSecondName = roster;
    flippedSecondName[4 + 2 + 2 + 3 + 8] = static_cast<char>(0xFF); // Bob's name runs past the end
    const struct
    {
        const char* mWhat;
        std::string mBytes;
        bool mWithStatistics;
        std::vector<std::pair<std::string, int>> mPlayers;
    } cases[] = {
        {"version", flippedVersion, false, {{"Ann", 1}, {"Bob", 2}}},
        {"count", flippedCount, false, {{"Ann", 1}, {"Bob", 2}}},
        // A statistics file keeps a name but no number: it may be a deleted player's.
        {"second name, a statistics file", flippedSecondName, true, {{"Ann", 1}, {"Player 2", 2}}},
        {"second name, no statistics", flippedSecondName, false, {{"Ann", 1}, {"Player 2", 2}}},
        {"every byte", std::string(roster.size(), '\xFF'), false, {{"Player 1", 1}, {"Player 2", 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        std::filesystem::remove_all(GetPlayerDocumentsDir());
        ProfileMgr saved;
        for (const char* name : {"Ann", "Bob"})
            ASSERT_TRUE(saved.AddProfile(name)->SaveDetails());
        if (c.mWithStatistics)
        {
            StatsMgr stats;
            stats.mName = "Cid";
            ASSERT_TRUE(stats.Save(nullptr));
        }
        WriteFile(UserFile("users.dat"), c.mBytes);

        ProfileMgr loaded;
        loaded.Load();
        std::vector<std::pair<std::string, int>> players;
        for (const auto& [name, player] : loaded.GetProfileMap())
            players.emplace_back(name, player.mId);
        EXPECT_EQ(players, c.mPlayers);
        EXPECT_TRUE(Exists(UserFile("users.dat.bad")));
        EXPECT_TRUE(loaded.TakeSetAsideNotice());
        EXPECT_FALSE(loaded.TakeSetAsideNotice()) << "told once";
    }
    ProfileMgr whole;
    whole.Load();
    EXPECT_FALSE(whole.TakeSetAsideNotice()) << "a whole roster tells nothing";
}

// A roster that reads whole but numbers its players wrongly: every whole details file comes back
// on the list, no two entries share a number, and the player is told.
TEST_F(ProfileMgrTest, AWholeRosterThatNumbersItsPlayersWronglyIsMended)
{
    using Players = std::vector<std::pair<std::string, int>>;
    const struct
    {
        const char* mWhat;
        std::vector<Summary> mEntries;
        std::vector<int> mFiles; // details files on the disk
        const char* mStatistics; // the name a statistics file keeps, or null
        Players mPlayers;
        int mNextId;
    } cases[] = {
        {"a flipped bit in a number",
         {{"Ann", 1, 1 ^ 0x40}, {"Bob", 2, 2}},
         {1, 2},
         nullptr,
         {{"Ann", 1}, {"Bob", 2}},
         3},
        {"a flipped sign bit", {{"Ann", 1, static_cast<int>(0x80000001u)}}, {1}, nullptr, {{"Ann", 1}}, 2},
        {"two entries share a number",
         {{"Ann", 1, 1}, {"Bob", 2, 1}},
         {1, 2},
         nullptr,
         {{"Ann", 1}, {"Bob", 2}},
         3},
        {"three share one, two files unnamed",
         {{"Ann", 1, 1}, {"Bob", 2, 1}, {"Cid", 3, 1}},
         {1, 2, 3},
         nullptr,
         {{"Ann", 1}, {"Bob", 4}, {"Cid", 5}, {"Player 2", 2}, {"Player 3", 3}},
         6},
        {"a player file the list leaves out",
         {{"Ann", 1, 1}},
         {1, 2},
         nullptr,
         {{"Ann", 1}, {"Player 2", 2}},
         3},
        {"the name taken", {{"Player 2", 1, 1}}, {1, 2}, nullptr, {{"Player 2", 1}, {"Player 2 2", 2}}, 3},
        // Bob, the first player, was deleted; his statistics stayed behind.
        {"a deleted player's statistics",
         {{"Ann", 1, 2}, {"Cid", 2, 3}},
         {2, 3, 4},
         "Bob",
         {{"Ann", 2}, {"Cid", 3}, {"Player 4", 4}},
         5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        std::filesystem::remove_all(GetPlayerDocumentsDir());
        for (const int id : c.mFiles)
        {
            PlayerInfo player;
            player.mId = id;
            player.mMaxStage[0] = id;
            ASSERT_TRUE(player.SaveDetails());
        }
        if (c.mStatistics != nullptr)
        {
            StatsMgr stats;
            stats.mName = c.mStatistics;
            ASSERT_TRUE(stats.Save(nullptr));
        }
        const std::string file = RosterFile(1, static_cast<int>(c.mEntries.size()), c.mEntries);
        WriteFile(UserFile("users.dat"), file);

        ProfileMgr roster;
        roster.Load();
        Players players;
        for (const auto& [name, player] : roster.GetProfileMap())
            players.emplace_back(name, player.mId);
        EXPECT_EQ(players, c.mPlayers);
        EXPECT_EQ(roster.mNextProfileId, c.mNextId);
        EXPECT_TRUE(roster.TakeSetAsideNotice());
        EXPECT_EQ(ReadFile(UserFile("users.dat.bad")), file) << "the file as it was is kept";

        // The mended roster was written, and each player has the progress of its own file.
        ProfileMgr reloaded;
        reloaded.Load();
        EXPECT_FALSE(reloaded.TakeSetAsideNotice());
        ASSERT_EQ(reloaded.GetProfileMap().size(), c.mPlayers.size());
        for (const auto& [name, id] : c.mPlayers)
        {
            const bool hasFile = std::find(c.mFiles.begin(), c.mFiles.end(), id) != c.mFiles.end();
            EXPECT_EQ(reloaded.GetProfile(name)->mMaxStage[0], hasFile ? id : 0) << name;
        }
    }
}

// Entries whose files are not written yet, and names a statistics file keeps, change nothing in a
// roster whose numbers are its own.
TEST_F(ProfileMgrTest, AWholeRosterWithoutWrongNumbersIsLeftAsItIs)
{
    ProfileMgr saved;
    ASSERT_TRUE(saved.AddProfile("Ann")->SaveDetails());
    saved.AddProfile("Bob"); // new, not yet saved
    ASSERT_TRUE(saved.Save());
    StatsMgr stats;
    stats.mName = "Cid";
    ASSERT_TRUE(stats.Save(nullptr));
    const std::string file = ReadFile(UserFile("users.dat"));

    ProfileMgr roster;
    roster.Load();
    EXPECT_EQ(roster.GetProfileMap().size(), 2u);
    EXPECT_EQ(roster.GetProfileMap().at("Bob").mId, 2);
    EXPECT_EQ(roster.mNextProfileId, 3);
    EXPECT_FALSE(roster.TakeSetAsideNotice());
    EXPECT_FALSE(Exists(UserFile("users.dat.bad")));
    WaitForPlayerFiles();
    EXPECT_EQ(ReadFile(UserFile("users.dat")), file);
}

} // namespace
} // namespace Veze::Test
