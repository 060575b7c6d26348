/*
 * Feeds small challenge catalogues, written as text, to TrophyMgr and checks the pages,
 * challenges, lookups and error messages that come out. A test builds its text, often with
 * OneTrophy, and hands it to Read or ReadOne, which write it to a config file, have ReadConfig
 * parse it and catch what is printed. The result stays in the fixture's mTrophies, where a further
 * read in the same test replaces it. Tests that expect printed errors or a complaint about a
 * missing level file call InstallBundle first, since without it both stay silent.
 */
#include "game/data/TrophyMgr.h"

#include "game/app/DaraduvovApp.h"
#include "game/rules/CharacterMgr.h"
#include "tests/game/data/CatalogueFixture.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// One page holding one challenge with the given keys (and levels unless the keys give them).
std::wstring OneTrophy(const std::wstring& keys, bool withLevels = true)
{
    return L"Page P {\n Trophy T {\n  Id: 7\n" + std::wstring(withLevels ? L"  Levels: pick\n" : L"") + keys +
           L"\n }\n}\n";
}

class TrophyMgrTest : public Test::CatalogueTest
{
protected:
    void SetUp() override
    {
        // A character's id is its place in this list: Ada is 0, Bo 1 and Cy 2. The expected ids in
        // the tests break if the order changes.
        for (const wchar_t* name : {L"Ada", L"Bo", L"Cy"})
        {
            CharacterInfo info;
            info.mName = name;
            mApp.Characters().mCharacters.push_back(info);
        }
    }

    // Returns what ReadConfig printed: the error line, or an empty string. The file is written
    // before the capture starts, so the result holds the parser's output alone.
    std::string Read(const std::wstring& text)
    {
        const std::string path = WriteConfig("trophy.cfg", text);
        testing::internal::CaptureStdout();
        mTrophies.ReadConfig(path);
        return testing::internal::GetCapturedStdout();
    }

    // The one challenge of a OneTrophy catalogue.
    const TrophyInfo& ReadOne(const std::wstring& keys)
    {
        // Without an installed bundle a failed read prints nothing either, so empty output does
        // not prove success; the lookup of id 7 does.
        EXPECT_EQ(Read(OneTrophy(keys)), "");
        const TrophyInfo* trophy = mTrophies.GetTrophyInfoById(7);
        EXPECT_NE(trophy, nullptr) << "no challenge read";
        // Lets a failed read end in failed expectations instead of a null dereference. It is
        // static because the function returns a reference that must outlive the call.
        static const TrophyInfo empty;
        return trophy != nullptr ? *trophy : empty;
    }

    // Declared before mTrophies, which takes its address, so that it is built first and destroyed
    // last.
    DaraduvovApp mApp;
    TrophyMgr mTrophies{&mApp};
};

TEST_F(TrophyMgrTest, ReadsPagesAndChallengeKeys)
{
    const std::string out = Read(LR"(
Page "First page" {
  Desc: The page
  SmallDesc: Short page text
  Trophy "Hot Streak" {
    Id: 12
    Levels: pick, rand, s0l1
    Balls: 5
    NumOrange: 10
    Lives: 2
    ClearLevel: y
    NoGreens: TRUE
    FreeballCovered: true
    NoFreeballs: true
    NoForceWin: y
    NoEndOnWin: y
    ScorePenaltyForNoOrange: -50
    ThumbnailOverride: thumb_a
    BackgroundOverride: "back b"
    GravityMod: 0.5
    ProjSpeedMod: fast
    StyleScoreReq: 900
    UniqueStyleShotsReq: 3
    Desc: "Long, with a comma"
    InGameDesc: In game
    Characters: Bo, none
    Opponents: Cy, RAND
    OpponentDifficulty: 2, -1
  }
  Trophy Second {
    Id: 3
    Levels: pick
    SmallDesc: Own text
  }
}
)");
    EXPECT_EQ(out, "");
    ASSERT_NE(mTrophies.GetTrophyPage(0), nullptr);
    const TrophyPage& page = *mTrophies.GetTrophyPage(0);
    EXPECT_EQ(page.mName, L"First page");
    EXPECT_EQ(page.mDesc, L"The page");
    ASSERT_EQ(page.mTrophies.size(), 2u);
    EXPECT_EQ(mTrophies.GetTrophyPage(1), nullptr);
    EXPECT_EQ(mTrophies.GetTrophyPage(-1), nullptr);
    EXPECT_EQ(mTrophies.GetNumTrophies(), 2);
    EXPECT_EQ(mTrophies.GetTrophyInfoById(99), nullptr);

    const TrophyInfo& t = *mTrophies.GetTrophyInfoById(12);
    // The id lookup and the page lead to one and the same object, not to two copies.
    EXPECT_EQ(&t, page.mTrophies[0].get());
    EXPECT_EQ(t.mName, L"Hot Streak");
    EXPECT_EQ(t.mLevels, (std::vector<std::string>{"pick", "rand", "s0l1"}));
    EXPECT_EQ(t.mBalls, 5);
    EXPECT_EQ(t.mNumOrange, 10);
    EXPECT_EQ(t.mLives, 2);
    // The six flags were written as y, TRUE and true, and all these spellings switch a flag on.
    EXPECT_TRUE(t.mClearLevel && t.mNoGreens && t.mFreeballCovered && t.mNoFreeballs && t.mNoForceWin &&
                t.mNoEndOnWin);
    EXPECT_TRUE(t.mScoreReset);
    EXPECT_EQ(t.mScorePenaltyForNoOrange, -50);
    EXPECT_EQ(t.mThumbnailOverride, "thumb_a");
    EXPECT_EQ(t.mBackgroundOverride, "back b");
    EXPECT_EQ(t.mGravityMod, 0.5f);
    // "fast" is no number: the key raises no error and the value ends up at 1, the same as the
    // default seen for mGravityMod in the second challenge.
    EXPECT_EQ(t.mProjSpeedMod, 1.0f);
    EXPECT_EQ(t.mStyleScoreReq, 900);
    EXPECT_EQ(t.mUniqueStyleShotsReq, 3);
    EXPECT_EQ(t.mDesc, L"Long, with a comma");
    EXPECT_EQ(t.mInGameDesc, L"In game");
    // This challenge has no SmallDesc of its own and takes the page's, while the second one keeps
    // its own text.
    EXPECT_EQ(t.mSmallDesc, L"Short page text");
    EXPECT_EQ(t.mLevelPackVovoze, 0);
    // Bo becomes its index 1, and the word none becomes -2.
    EXPECT_EQ(t.mCharacters, (std::vector<int>{1, -2}));
    ASSERT_EQ(t.mOpponents.size(), 2u);
    EXPECT_EQ(t.mOpponents[0].mCharacterId, 2);
    EXPECT_EQ(t.mOpponents[0].mDifficulty, 2);
    // RAND, in any case, stands for the random choice and is stored as 11, not as an index into
    // the character list.
    EXPECT_EQ(t.mOpponents[1].mCharacterId, 11);
    EXPECT_EQ(t.mOpponents[1].mDifficulty, -1);

    const TrophyInfo& second = *mTrophies.GetTrophyInfoById(3);
    EXPECT_EQ(second.mSmallDesc, L"Own text");
    EXPECT_FALSE(second.mClearLevel);
    EXPECT_EQ(second.mUniqueStyleShotsReq, -1);
    EXPECT_EQ(second.mGravityMod, 1.0f);
}

TEST_F(TrophyMgrTest, PowerupCountsGrowByTheGivenHexNumberPlusOne)
{
    // An ordinary powerup adds its hexadecimal number plus one, and a missing number counts as 1:
    // Guide gives 1 + 1 = 2, Guide=a gives 10 + 1 = 11, and "Guide, Guide=1" gives 2 + 2 = 4.
    // MagicHat and TripleScore have counters of their own and add the plain number, so
    // TripleScore=ff gives 255.
    const struct
    {
        const wchar_t* value;
        int guide;
        int fireball;
        int magicHat;
        int tripleScore;
    } cases[] = {
        {L"Guide", 2, 0, 0, 0},
        {L"Guide=3", 4, 0, 0, 0},
        {L"Guide=a", 11, 0, 0, 0},
        {L"guide=0x10, FIREBALL", 17, 2, 0, 0},
        {L"Guide, Guide=1", 4, 0, 0, 0},
        {L"MagicHat=2, TripleScore", 0, 0, 2, 1},
        {L"TripleScore=ff", 0, 0, 0, 255},
    };
    for (const auto& c : cases)
    {
        const TrophyInfo& t = ReadOne(std::wstring(L"  Powerups: ") + c.value);
        EXPECT_EQ(t.mPowerupCounts[POWERUP_GUIDE], c.guide) << c.value;
        EXPECT_EQ(t.mPowerupCounts[POWERUP_FIREBALL], c.fireball) << c.value;
        EXPECT_EQ(t.mMagicHatCount, c.magicHat) << c.value;
        EXPECT_EQ(t.mTripleScoreCount, c.tripleScore) << c.value;
    }
    // Several keys add up.
    EXPECT_EQ(ReadOne(L"  Powerups: Nudge\n  Powerups: Nudge=2").mPowerupCounts[POWERUP_NUDGE], 5);
}

TEST_F(TrophyMgrTest, StyleShotsCountEachNaming)
{
    // Case does not matter and a repeated key adds to the counts, so the two spellings of HatTrick
    // make 2.
    const TrophyInfo& t = ReadOne(L"  StyleShots: HatTrick, hattrick\n  StyleShots: WallShot");
    EXPECT_EQ(t.mStyleShotCounts[STYLESHOT_HATTRICK], 2);
    EXPECT_EQ(t.mStyleShotCounts[STYLESHOT_WALLSHOT], 1);
    EXPECT_EQ(t.mStyleShotCounts[STYLESHOT_LONGSHOT], 0);
}

TEST_F(TrophyMgrTest, LaterScoreKeyDecidesTheScoreReset)
{
    // The keys act in the order they stand in. A ScoreCeil of 1000 switches off the reset asked
    // for a line earlier, while a ScoreReq of 0 leaves the default, true, in place.
    EXPECT_TRUE(ReadOne(L"  ScoreReq: 50000\n  ScoreReset: true").mScoreReset);
    EXPECT_FALSE(ReadOne(L"  ScoreReset: true\n  ScoreCeil: 1000").mScoreReset);
    EXPECT_TRUE(ReadOne(L"  ScoreReq: 0").mScoreReset);
    EXPECT_EQ(ReadOne(L"  ScoreReq: 50000\n  ScoreCeil: 90000").mScoreCeil, 90000);
}

TEST_F(TrophyMgrTest, PerLevelCharactersAndOpponents)
{
    // ReadOne gives a const reference, so the challenge is fetched again by its id to get one that
    // is not const.
    TrophyInfo& t = *mTrophies.GetTrophyInfoById(ReadOne(L"  Characters: None, Rand\n  Opponents: Ada").mId);
    EXPECT_EQ(t.GetCharacterId(0), -2);
    // Level 5 lies past the two entries and still gets one of them, the second; likewise level 3
    // gets the single opponent. A negative level or an empty list gives character 0 and no
    // opponent.
    EXPECT_EQ(t.GetCharacterId(5), 11);
    EXPECT_EQ(t.GetCharacterId(-1), 0);
    EXPECT_EQ(t.GetOpponentInfo(3), &t.mOpponents[0]);
    EXPECT_EQ(t.GetOpponentInfo(-1), nullptr);

    const TrophyInfo empty;
    EXPECT_EQ(empty.GetCharacterId(0), 0);
    EXPECT_EQ(TrophyInfo().GetOpponentInfo(0), nullptr);
}

TEST_F(TrophyMgrTest, SmallDescAndPackFollowThePage)
{
    // Trophy A is closed before the page's SmallDesc is read and so stays without one; only B,
    // which comes after it, takes the text over.
    std::wstring text = L"Page P1 {\n Trophy A {\n  Id: 1\n  Levels: pick\n }\n SmallDesc: Too late\n"
                        L" Trophy B {\n  Id: 2\n  Levels: pick\n }\n}\n";
    // Pages 2 to 9 get the ids 20 and 21 up to 90 and 91. The eighth page still has pack 0 and the
    // ninth defaults to 1, as id 91 shows, but the key in challenge 90 overrides that with 0.
    for (int page = 2; page <= 9; ++page)
        text += L"Page P" + std::to_wstring(page) + L" {\n Trophy T {\n  Id: " + std::to_wstring(page * 10) +
                L"\n  Levels: pick\n" + (page == 9 ? L"  LevelPackVovoze: 0\n" : L"") +
                L" }\n Trophy U {\n  Id: " + std::to_wstring(page * 10 + 1) + L"\n  Levels: pick\n }\n}\n";
    EXPECT_EQ(Read(text), "");
    EXPECT_EQ(mTrophies.GetTrophyInfoById(1)->mSmallDesc, L"");
    EXPECT_EQ(mTrophies.GetTrophyInfoById(2)->mSmallDesc, L"Too late");
    EXPECT_EQ(mTrophies.GetTrophyInfoById(80)->mLevelPackVovoze, 0);
    EXPECT_EQ(mTrophies.GetTrophyInfoById(90)->mLevelPackVovoze, 0);
    EXPECT_EQ(mTrophies.GetTrophyInfoById(91)->mLevelPackVovoze, 1);
}

TEST_F(TrophyMgrTest, SpecialLevelEntriesNeedNoFile)
{
    InstallBundle();
    WriteLevels({"real"});
    // Only "real" has a file written for it. "randomly" passes as RAND2 does, and the size of 4
    // shows that this Levels key replaces the "pick" added by OneTrophy instead of extending it.
    EXPECT_EQ(ReadOne(L"  Levels: RAND2, Pick, randomly, real").mLevels.size(), 4u);
}

TEST_F(TrophyMgrTest, AnyErrorEndsTheReadingAndEmptiesTheCatalogue)
{
    InstallBundle();
    const struct
    {
        std::wstring text;
        std::string printed;
    } cases[] = {
        {L"Page P {\n Trophy T {\n  Levels: pick\n }\n}\n", "Must specifty trophy id. (trophy.cfg:3)"},
        {L"Page P {\n Trophy T {\n  Id: 4\n  Levels: pick\n }\n Trophy U {\n  Id: 4\n  Levels: pick\n }\n}\n",
         "Id already exists: 4 (trophy.cfg:8)"},
        {OneTrophy(L"", false), "Must specify trophy levels: 7 (trophy.cfg:4)"},
        {OneTrophy(L"  Levels: ;", false), "Must specify trophy levels: 7 (trophy.cfg:4)"},
        {OneTrophy(L"  Levels: pick, lost"), "Level file not found: lost (trophy.cfg:4)"},
        {OneTrophy(L"  Levels: ../lost"), "Invalid level name: ../lost (trophy.cfg:4)"},
        {OneTrophy(L"  ThumbnailOverride: /tmp/x"), "Invalid image name: /tmp/x (trophy.cfg:4)"},
        {OneTrophy(L"  BackgroundOverride: a\\b"), "Invalid image name: a\\b (trophy.cfg:4)"},
        {OneTrophy(L"  StyleShots: HatTrick, NoSuch"), "Style Shot not found: NoSuch (trophy.cfg:4)"},
        {OneTrophy(L"  Powerups: Guide=x"), "Powerup not found: Guide=x (trophy.cfg:4)"},
        {OneTrophy(L"  Powerups: magichat=2"), "Powerup not found: magichat (trophy.cfg:4)"},
        {OneTrophy(L"  Powerups: %s%s%n"), "Powerup not found: %s%s%n (trophy.cfg:4)"},
        {OneTrophy(L"  Characters: Ada, Zed"), "Character not found: Zed (trophy.cfg:4)"},
        {OneTrophy(L"  OpponentDifficulty: 1\n  Opponents: Ada"),
         "OpponentDifficulty must have same number of entries as the number of opponents.  And be specified "
         "second. (trophy.cfg:4)"},
        {OneTrophy(L"  Bogus: 1"), "Unexpected Key - Bogus (trophy.cfg:4)"},
        {L"Page P {\n Bogus: 1\n}\n", "Unexpected Key - Bogus (trophy.cfg:1)"},
        {L"Desc: 1\n", "Unexpected stuff (trophy.cfg:0)"},
        {L"Trophy T {\n}\n", "Unexpected Group - Trophy (trophy.cfg:0)"},
        {L"Page P {\n Page Q {\n }\n}\n", "Unexpected Group - Page (trophy.cfg:1)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.text), "Trophy error: " + c.printed + "\n");
        // Challenges read before the error go too: in the duplicate case the first one with id 4
        // was complete.
        EXPECT_TRUE(mTrophies.mPages.empty() && mTrophies.mTrophyMap.empty()) << c.printed;
    }
}

TEST_F(TrophyMgrTest, ErrorsArePrintedOnlyWithAnApplication)
{
    EXPECT_EQ(Read(OneTrophy(L"  Bogus: 1")), "");
    EXPECT_TRUE(mTrophies.mPages.empty());
    // Level files are not checked then, but names that leave the folder are still refused.
    EXPECT_EQ(ReadOne(L"  Levels: nowhere").mLevels, (std::vector<std::string>{"nowhere"}));
    // The read before this one left a challenge in the map, so an empty map now shows that this
    // read failed, although it printed nothing.
    Read(OneTrophy(L"  Levels: ../nowhere"));
    EXPECT_TRUE(mTrophies.mTrophyMap.empty());
}

TEST_F(TrophyMgrTest, LoadWithoutPathReadsTheBundleCatalogue)
{
    InstallBundle();
    WriteConfig("trophy.cfg", OneTrophy(L""));
    // With a null path, Load has to find the trophy.cfg written above by itself.
    mTrophies.Load(nullptr);
    EXPECT_NE(mTrophies.GetTrophyInfoById(7), nullptr);
}

TEST_F(TrophyMgrTest, NameLookupsAndPackCounts)
{
    EXPECT_EQ(TrophyMgr::GetStyleShotByName(L"shockittome"), STYLESHOT_SHOCKITTOME);
    // An unknown name gives a number past the valid ones, not a negative one, so callers must
    // compare with it before indexing.
    EXPECT_EQ(TrophyMgr::GetStyleShotByName(L"Nothing"), 24);
    EXPECT_EQ(TrophyMgr::GetPowerupByName(L"CHAINLIGHTNING"), POWERUP_CHAINLIGHTNING);
    EXPECT_EQ(TrophyMgr::GetPowerupByName(L"MagicHat"), 15);
    // Nothing has been read here, so these counts do not come from the catalogue. They follow
    // mGameLevelPack: 8 pages and 40 challenges, or 12 and 60 with pack 1, five to a page in both
    // cases.
    EXPECT_EQ(mTrophies.GetNumPagesCurGame(), 8);
    EXPECT_EQ(mTrophies.GetNumTrophiesCurGame(), 40);
    DaraduvovApp::mGameLevelPack = 1;
    EXPECT_EQ(mTrophies.GetNumPagesCurGame(), 12);
    EXPECT_EQ(mTrophies.GetNumTrophiesCurGame(), 60);
}

} // namespace
} // namespace Veze
