// Leaving and coming back: the background handler's restore record and saves, the restore at
// start, the saved-game check with its continue question and answers, the questions before a
// game is thrown away, and the adventure's step from level to level.
#include "framework/app/PictureReadAhead.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/screens/MainMenu.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Veze
{
namespace
{

using Test::FakeBoard;

// A play field whose calls land in a log that outlives it.
class LoggingBoard : public FakeBoard
{
public:
    // The log is shared with the application, so entries made while a board is being torn down can
    // still be read after the board itself is gone.
    explicit LoggingBoard(std::shared_ptr<std::vector<std::string>> log) : mShared(std::move(log)) {}
    void SaveGame() override { mShared->push_back("save"); }
    void Pause(bool pause) override { mShared->push_back(pause ? "pause" : "resume"); }
    // Only the size of the saved game is logged, which is enough to show that the whole file
    // reached the board. The result is whatever the test chose in advance, as nothing is parsed
    // here.
    bool LoadGame(const Buffer& bytes) override
    {
        mShared->push_back("load " + std::to_string(bytes.GetDataLen()));
        return mLoads;
    }
    bool HasShot() const override { return mShot; }
    // Logged under its own name, so that a test can tell a board that gave its game up from one
    // that wrote it ("save").
    void DropSavedGame() override { mShared->push_back("drop save"); }
    void TakeSavedGame(const std::string& name) override { mSavedGame = name; }
    void SubmitTotalStats() override { mShared->push_back("stats"); }
    void RestartChallenge() override { mShared->push_back("restart challenge"); }
    void OfferReplayButton() override { mShared->push_back("offer replay"); }
    void ResetLevel() override { mShared->push_back("reset"); }
    void StartMusic() override { mShared->push_back("music"); }
    void UseCharacterColors() override { mShared->push_back("character colours"); }
    void ClearLevelPlays() override { mShared->push_back("clear plays"); }

    std::shared_ptr<std::vector<std::string>> mShared;
    // The saved game the application said the board came from.
    std::string mSavedGame;
    // Stands for a body the board can read. Setting it to false makes LoadGame fail after a header
    // that was accepted.
    bool mLoads = true;
    bool mShot = true;
};

// An application that builds logging boards in place of real ones. The log belongs to the
// application rather than to a board, so one sequence can run across several boards, and tests
// clear it just before the step they want to compare exactly.
class BoardApp : public Test::RecordingApp
{
public:
    AppBoard* NewBoard() override
    {
        auto* board = new LoggingBoard(mBoardLog);
        // The flag is copied when the board is made, so mBoardsLoad has to be set before the call
        // that creates the board. Changing it later has no effect on a board already on the
        // screen.
        board->mLoads = mBoardsLoad;
        // A plain pointer that owns nothing. It is good only while the application keeps that
        // board, so tests check mBoard before they read through it.
        mLastBoard = board;
        return board;
    }

    // The skins asked to be read ahead: the challenge's id (-1 for none) and level.
    void ReadBoardSkinAhead(const TrophyInfo* trophy, int challengeLevel) override
    {
        // A null trophy is recorded as -1 because 0 is the challenge id a default saved head
        // carries, and the two must stay apart in the comparison.
        mSkinsAsked.emplace_back(trophy != nullptr ? trophy->mId : -1, challengeLevel);
    }

    // Held by shared_ptr so that each new board gets a share of the same vector. Clearing it must
    // be done in place, since a replaced vector would leave existing boards writing to the old
    // one.
    std::shared_ptr<std::vector<std::string>> mBoardLog = std::make_shared<std::vector<std::string>>();
    std::vector<std::pair<int, int>> mSkinsAsked;
    bool mBoardsLoad = true;
    LoggingBoard* mLastBoard = nullptr;
};

// The head of a saved game as the board writes it; the body after it is a few filler bytes.
struct SavedHead
{
    // The newest version the tests treat as readable: 88 is used as a version that is too new, 51
    // as one from before the duel byte.
    int32_t mVersion = 87;
    bool mValid = true;
    int32_t mChallengeLevel = 0;
    // Not zero, so that an adventure with default values asks its question. With 0 shots it would
    // be resumed at once.
    int32_t mShots = 5;
    int32_t mScore = 12345;
    int32_t mBalls = 7;
    int32_t mChallengeId = 0;
    // Matches stage 3, level 2, the place the adventure tests set before a check. An adventure
    // save for any other level is refused.
    std::string mLevel = "s3l2";
    bool mDuel = false;
    int32_t mScore2 = 6789;
    std::string mNames[2] = {"ANN", "BOB"};
    // Bytes dropped from the end.
    size_t mCut = 0;
};

// Builds the file byte by byte: version, valid flag, five numbers, level name, duel byte, the
// second score and both names for a duel, then 16 filler bytes. The default head gives 4 + 1 + 20
// + 6 + 1 + 16 = 48 bytes; a duel with the default names adds 4 + 5 + 5 and gives 62.
std::vector<uint8_t> SavedBytes(const SavedHead& head)
{
    std::vector<uint8_t> out;
    const auto put = [&](int32_t value)
    {
        // Lowest byte first, whatever the machine's own order: 12345 is 0x3039 and becomes 39 30
        // 00 00. The value goes through uint32_t so that a negative one, such as version -1,
        // shifts as a plain bit pattern and gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    };
    const auto text = [&](const std::string& s)
    {
        // A text is a two-byte length, low byte first, followed by its characters without a
        // terminator, so "s3l2" takes six bytes.
        out.push_back(static_cast<uint8_t>(s.size()));
        out.push_back(static_cast<uint8_t>(s.size() >> 8));
        out.insert(out.end(), s.begin(), s.end());
    };
    put(head.mVersion);
    out.push_back(head.mValid ? 1 : 0);
    // The order of this list is the order in the file. Moving an entry would shift the meaning of
    // the numbers without changing the size, so the size checks would not notice.
    for (int32_t value : {head.mChallengeLevel, head.mShots, head.mScore, head.mBalls, head.mChallengeId})
        put(value);
    text(head.mLevel);
    // The duel byte exists from version 52 on, so a version 51 head is one byte shorter, 47
    // instead of 48. A negative version is written in the new layout, which leaves the version
    // number as the only thing wrong with it.
    if (head.mVersion >= 52 || head.mVersion < 0)
        out.push_back(head.mDuel ? 1 : 0);
    if (head.mDuel)
    {
        put(head.mScore2);
        text(head.mNames[0]);
        text(head.mNames[1]);
    }
    out.insert(out.end(), 16, 0xAB);
    // The cut is limited to what has been written, because both sizes are unsigned and a larger
    // cut would wrap round to a huge length.
    out.resize(out.size() - std::min(head.mCut, out.size()));
    return out;
}

// Gives each test a player, a catalogue of stages and challenges, level files on disk and a
// standing clock. Saved games are written as files through WriteSave, since the logging board
// writes none itself.
class LeaveAndReturnTest : public Test::AppFixture
{
protected:
    LeaveAndReturnTest()
    {
        // The pages the answers lead to measure their texts.
        for (Font** font : Fonts())
            *font = &mFont;
        // The clock returns the same value on every call, so no time passes by itself while a test
        // runs.
        Win32Emulation::SetAbsoluteTimeSource([] { return 100.0; });
        Win32Emulation::SetGenesis();
        // The level pack is a static member and outlives the fixture. It is set back here and
        // again in the destructor so that no test starts with the pack another one left.
        DaraduvovApp::mGameLevelPack = 0;
        mPlayer = mApp.Profiles().AddProfile("Ann");
        mApp.mCurPlayer = mPlayer;
        mApp.SetLevelPack(0);
        // Stages 0 to 22 of five levels "s<stage>l<level>", each with its level file.
        std::filesystem::create_directories(mBundle.Path() + "/levels");
        // 23 stages of five levels make 115 entries. The stage and level numbers are repeated in
        // the name, so a test can read the expected place from it: "s14l3" is stage 14, level 3.
        for (int s = 0; s <= 22; ++s)
        {
            auto* stage = new StageInfo;
            for (int l = 0; l < 5; ++l)
            {
                auto* level = new LevelInfo;
                level->mStageNum = s;
                level->mLevelNum = l;
                level->mLevelName = "s" + std::to_string(s) + "l" + std::to_string(l);
                level->mDisplayName = L"Level " + std::to_wstring(s) + L"-" + std::to_wstring(l);
                stage->mLevels.push_back(level);
                // The stage's list and the name map hold the same pointer, so a change made
                // through one is seen through the other.
                mApp.Stages().mLevelMap[level->mLevelName] = level;
                // The content does not matter to these tests, but the file has to exist: a saved
                // game whose level file is missing does not get a board.
                std::ofstream(mBundle.Path() + "/levels/" + level->mLevelName + ".dat") << "level";
            }
            mApp.Stages().mStages.push_back(stage);
        }
        // The three challenges differ in what the continue question shows. Three levels and 15
        // balls give both a level and a balls line, a single level gives no level line, and the
        // one with 10 balls gives no balls line.
        AddChallenge(40, L"Alpha", {"s1l0", "s1l1", "s1l2"}, 15);
        AddChallenge(41, L"Solo", {"s2l0"}, 15);
        AddChallenge(42, L"Few", {"s2l0", "s2l1"}, 10);
    }
    ~LeaveAndReturnTest() override
    {
        // The application is shut down first, while the font pointers and the standing clock are
        // still in place for anything it does on its way out.
        mApp.Shutdown();
        Win32Emulation::SetAbsoluteTimeSource(nullptr);
        Win32Emulation::SetGenesis();
        DaraduvovApp::mGameLevelPack = 0;
        // The font pointers are global and mFont dies with the fixture, so leaving them set would
        // hand the next test dangling pointers.
        for (Font** font : Fonts())
            *font = nullptr;
    }

    // Returns the addresses of the global pointers, not their values, so that the constructor can
    // fill and the destructor can clear them from one list. A font that a page measures with has
    // to be added only here.
    static std::vector<Font**> Fonts()
    {
        return {&FONT_BONK, &FONT_BUTTON, &FONT_CAPTION, &FONT_OVERLOAD10, &FONT_OVERLOAD10OUTLINE, &FONT_OVERLOAD12, &FONT_OVERLOAD12OUTLINE, &FONT_OVERLOAD16, &FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD16OUTLINE2, &FONT_OVERLOAD24, &FONT_OVERLOAD24GRAD1, &FONT_OVERLOAD24GRAD2, &FONT_OVERLOAD24GRAD_BLUE, &FONT_OVERLOAD24GRAD_ORANGE, &FONT_OVERLOAD24GRAD_PURPLE, &FONT_OVERLOAD24OUTLINE, &FONT_OVERLOADMONO12, &FONT_PLAIN, &FONT_PLAIN2, &FONT_PLAIN2OUTLINE, &FONT_PLAINOUTLINE, &FONT_SCORE_DISP, &FONT_SMALL, &FONT_SMALL_DISP, &FONT_STAGE};
    }

    // The level names are stored without a check against the catalogue, which lets a test pass
    // "pick" for a challenge played on a picked level. An id used twice replaces the earlier map
    // entry.
    void AddChallenge(int id, const std::wstring& name, std::vector<std::string> levels, int balls)
    {
        auto* trophy = new TrophyInfo;
        trophy->mId = id;
        trophy->mName = name;
        trophy->mLevels = std::move(levels);
        trophy->mBalls = balls;
        mApp.Trophies().mTrophyMap[id] = trophy;
    }

    // Each combination of mode and pack asks the player for its own path, so the pack given here
    // has to be the one the application looks under at that moment.
    std::string SavePath(GameMode mode, int pack) const { return mPlayer->GetSavedGameName(mode, pack); }

    void WriteSave(GameMode mode, int pack, const SavedHead& head)
    {
        const std::string path = SavePath(mode, pack);
        // The player's folder for saved games may not exist yet, and opening a file stream does
        // not create folders.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::vector<uint8_t> bytes = SavedBytes(head);
        // Binary mode keeps the bytes as they are on every platform, and an earlier file is
        // replaced. The stream is a temporary, so the file is closed by the end of the statement
        // and can be read by the very next check.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    bool SaveExists(GameMode mode, int pack) const { return std::filesystem::exists(SavePath(mode, pack)); }

    // Null both when no dialog has this id and when the one that has it is of another type, so a
    // test can compare with nullptr in either direction.
    ContinueDialog* Question() { return dynamic_cast<ContinueDialog*>(mApp.GetDialog(ContinueDialog::kDialogId)); }

    // A board on the screen, as the screen flow leaves it.
    LoggingBoard* PutBoard(GameMode mode)
    {
        // The mode is set before the board is shown, and the empty argument means that no saved
        // game is handed to it.
        mApp.mGameMode = mode;
        mApp.ShowBoard({});
        // Whatever the board logged while it was being put up is dropped, so a test's exact
        // comparison covers only the steps it takes afterwards.
        mApp.mBoardLog->clear();
        return mApp.mLastBoard;
    }

    // Declared before mApp on purpose: members are destroyed in reverse order, so the font is
    // still there while the application is being destroyed.
    Veze::Test::FakeFont mFont{12, 16};
    BoardApp mApp;
    PlayerInfo* mPlayer = nullptr;
};

// ---- the continue question

TEST_F(LeaveAndReturnTest, TheQuestionSummarisesTheSavedGameOfTheModeBeingStarted)
{
    const VezeString gameQuestion = L"Do you want to ^00FF00^continue^oldclr^ the game in progress or start a "
                                    L"^00FF00^new game^oldclr^?\n\n";
    const VezeString levelQuestion = L"Do you want to ^00FF00^continue^oldclr^ the level in progress or "
                                     L"^00FF00^restart^oldclr^ the level?\n\n";
    SavedHead duel;
    // The same head is used under quick play and duel. Both must show the two players' scores, so
    // the summary follows the saved head rather than the mode alone.
    duel.mDuel = true;
    SavedHead quick;
    SavedHead older;
    older.mVersion = 51; // no bits byte
    SavedHead alpha;
    alpha.mChallengeId = 40;
    // The saved index counts from 0 and the question from 1, so index 2 of three levels reads
    // "Level: 3/3". The level name below has to be the one at that index, or the save is refused.
    alpha.mChallengeLevel = 2;
    alpha.mLevel = "s1l2";
    SavedHead solo;
    solo.mChallengeId = 41;
    solo.mLevel = "s2l0";
    SavedHead few;
    few.mChallengeId = 42;
    few.mLevel = "s2l0";
    const struct
    {
        GameMode mMode;
        SavedHead mHead;
        VezeString mText;
    } cases[] = {
        {GAMEMODE_QUICKPLAY, duel, gameQuestion + L"^44DAFB^ANN - 12,345 points\nBOB - 6,789 points\n\n"},
        {GAMEMODE_DUEL, duel, gameQuestion + L"^44DAFB^ANN - 12,345 points\nBOB - 6,789 points\n\n"},
        {GAMEMODE_QUICKPLAY, quick, gameQuestion + L"^44DAFB^Level: Level 3-2\nScore: 12,345\n\n"},
        {GAMEMODE_ADVENTURE, older, levelQuestion + L"^44DAFB^Score: 12,345\nBalls Left: 7\n\n"},
        {GAMEMODE_CHALLENGE, alpha,
         gameQuestion + L"^44DAFB^Challenge: Alpha\nLevel: 3/3\nBalls Left: 7\nScore: 12,345\n\n"},
        {GAMEMODE_CHALLENGE, solo, gameQuestion + L"^44DAFB^Challenge: Solo\nBalls Left: 7\nScore: 12,345\n\n"},
        {GAMEMODE_CHALLENGE, few, gameQuestion + L"^44DAFB^Challenge: Few\nLevel: 1/2\nScore: 12,345\n\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mMode << " level " << c.mHead.mLevel);
        // The question of the previous case is removed first, otherwise Question() could return it
        // and the texts would be compared with the wrong case.
        mApp.KillDialog(ContinueDialog::kDialogId);
        mApp.mGameMode = c.mMode;
        // Needed by the adventure case, which accepts a save only for the level being started,
        // here s3l2.
        mApp.mCurStage = 3;
        mApp.mCurLevel = 2;
        // Cleared so that the id compared at the end of the challenge cases can only have come
        // from the check itself.
        mApp.mCurTrophyId = 0;
        WriteSave(c.mMode, 0, c.mHead);
        ASSERT_TRUE(mApp.CheckSaveGame(true, false));
        ContinueDialog* question = Question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->mLines, c.mText);
        EXPECT_EQ(mApp.mBoard, nullptr) << "nothing is resumed before the answer";
        // This has to stop the test when it fails, since back() on an empty vector is undefined.
        ASSERT_FALSE(mApp.mSkinsAsked.empty()) << "the skin of the board is read while the player answers";
        // The challenge id is expected only in challenge mode and -1 elsewhere. Alpha gives (40,
        // 2), while a plain quick play gives (-1, 0).
        EXPECT_EQ(mApp.mSkinsAsked.back(), std::make_pair(c.mMode == GAMEMODE_CHALLENGE ? c.mHead.mChallengeId : -1,
                                                          c.mHead.mChallengeLevel));
        EXPECT_TRUE(SaveExists(c.mMode, 0));
        if (c.mMode == GAMEMODE_CHALLENGE)
        {
            EXPECT_EQ(mApp.mCurTrophyId, c.mHead.mChallengeId);
        }
    }

    // Quick play takes the saved level's place.
    mApp.KillDialog(ContinueDialog::kDialogId);
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    SavedHead elsewhere;
    elsewhere.mLevel = "s7l4";
    WriteSave(GAMEMODE_QUICKPLAY, 0, elsewhere);
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    EXPECT_EQ(mApp.mCurStage, 7);
    EXPECT_EQ(mApp.mCurLevel, 4);
}

// The saved level brings its own place: a quick play or duel its stage, level and edition (the
// files of both editions are one), a challenge played on a picked level that level; a challenge
// of named levels leaves the place as it was.
TEST_F(LeaveAndReturnTest, TheSavedLevelBringsItsPlaceAndItsEdition)
{
    // The level name "pick" marks a challenge without levels of its own, so the saved level s5l4
    // is accepted although it is not in the list.
    AddChallenge(43, L"Yours", {"pick"}, 15);
    SavedHead quick;
    quick.mLevel = "s14l3";
    SavedHead duel;
    duel.mDuel = true;
    duel.mLevel = "s2l1";
    SavedHead picked;
    picked.mChallengeId = 43;
    picked.mLevel = "s5l4";
    SavedHead named;
    named.mChallengeId = 40;
    named.mChallengeLevel = 1;
    named.mLevel = "s1l1";
    // mPackInPlay is the pack when the check starts, mPack the one expected after it. Quick play
    // starts in pack 0 and must end in pack 1 because its saved level lies in stage 14; the duel
    // goes the other way with stage 2.
    const struct
    {
        const char* mName;
        GameMode mMode;
        SavedHead mHead;
        int mPackInPlay;
        int mStage;
        int mLevel;
        int mPack;
    } cases[] = {
        {"quick play, second edition", GAMEMODE_QUICKPLAY, quick, 0, 14, 3, 1},
        {"duel, first edition", GAMEMODE_DUEL, duel, 1, 2, 1, 0},
        {"picked challenge level", GAMEMODE_CHALLENGE, picked, 0, 5, 4, 0},
        {"named challenge level", GAMEMODE_CHALLENGE, named, 0, 9, 2, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mApp.KillDialog(ContinueDialog::kDialogId);
        mApp.SetLevelPack(c.mPackInPlay);
        mApp.mGameMode = c.mMode;
        // Stage 9, level 2 is in none of the saved heads. The named challenge must leave it
        // untouched, and the other cases must replace it.
        mApp.mCurStage = 9;
        mApp.mCurLevel = 2;
        // Saved under the pack in play, not the expected one: the check has to find the file
        // before it can learn from the level which pack the game belongs to.
        WriteSave(c.mMode, c.mPackInPlay, c.mHead);
        ASSERT_TRUE(mApp.CheckSaveGame(true, false));
        EXPECT_EQ(mApp.mCurStage, c.mStage);
        EXPECT_EQ(mApp.mCurLevel, c.mLevel);
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, c.mPack);
    }
}

// A header that does not fit the mode or the catalogues leaves the file for a later start; a
// damaged one is set aside as ".bad", so that the mode's next save does not replace it.
TEST_F(LeaveAndReturnTest, AHeaderThatDoesNotFitShowsNothingAndKeepsTheFile)
{
    // Builds a head that differs from the default by exactly the change passed in, so a refusal
    // can be traced to that change.
    const auto with = [](auto change)
    {
        SavedHead head;
        change(head);
        return head;
    };
    // mDamaged separates two kinds of refusal. A head that cannot be read or is marked invalid
    // moves the file to ".bad"; one that reads well but does not match the mode, the catalogue or
    // the current level leaves it in place. An unknown level name counts as the second kind, a
    // name with a path in it as the first.
    const struct
    {
        const char* mWhat;
        GameMode mMode;
        SavedHead mHead;
        bool mDamaged = false;
    } cases[] = {
        {"newer version", GAMEMODE_QUICKPLAY, with([](SavedHead& h) { h.mVersion = 88; }), true},
        {"version -1", GAMEMODE_QUICKPLAY, with([](SavedHead& h) { h.mVersion = -1; }), true},
        {"marked invalid", GAMEMODE_QUICKPLAY, with([](SavedHead& h) { h.mValid = false; }), true},
        {"duel without two players", GAMEMODE_DUEL, SavedHead{}},
        {"cut in the level name", GAMEMODE_QUICKPLAY, with([](SavedHead& h) { h.mCut = 16 + 3; }), true},
        {"cut in the second name", GAMEMODE_DUEL, with([](SavedHead& h) { h.mDuel = true, h.mCut = 16 + 2; }),
         true},
        {"unknown level", GAMEMODE_QUICKPLAY, with([](SavedHead& h) { h.mLevel = "nowhere"; })},
        {"level outside the levels folder", GAMEMODE_QUICKPLAY,
         with([](SavedHead& h) { h.mLevel = "../s3l2"; }), true},
        {"unknown challenge", GAMEMODE_CHALLENGE, with([](SavedHead& h) { h.mChallengeId = 99; })},
        {"challenge index past its levels", GAMEMODE_CHALLENGE,
         with([](SavedHead& h) { h.mChallengeId = 40, h.mChallengeLevel = 3, h.mLevel = "s1l2"; })},
        {"challenge index below 0", GAMEMODE_CHALLENGE,
         with([](SavedHead& h) { h.mChallengeId = 40, h.mChallengeLevel = -1, h.mLevel = "s1l0"; })},
        {"level not the challenge's", GAMEMODE_CHALLENGE,
         with([](SavedHead& h) { h.mChallengeId = 40, h.mChallengeLevel = 1, h.mLevel = "s5l0"; })},
        {"another adventure level", GAMEMODE_ADVENTURE, with([](SavedHead& h) { h.mLevel = "s3l3"; })},
        {"a mode without saves", GAMEMODE_REPLAY, SavedHead{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mApp.mGameMode = c.mMode;
        mApp.mCurStage = 3;
        mApp.mCurLevel = 2;
        // Replay mode has no saved game, so no path is asked for and the file checks further down
        // are skipped as well.
        if (c.mMode != GAMEMODE_REPLAY)
            WriteSave(c.mMode, 0, c.mHead);
        // Both ways of calling are tried: with the question allowed, and with the second argument
        // set, which resumes a good save without asking. Neither may act on a head that does not
        // fit.
        EXPECT_FALSE(mApp.CheckSaveGame(true, false));
        // The first check has already moved a damaged file away, so it is written again. Without
        // this the second call would return false merely because there was nothing to read.
        if (c.mDamaged)
            WriteSave(c.mMode, 0, c.mHead);
        EXPECT_FALSE(mApp.CheckSaveGame(true, true));
        EXPECT_EQ(Question(), nullptr);
        EXPECT_EQ(mApp.mBoard, nullptr);
        if (c.mMode != GAMEMODE_REPLAY)
        {
            EXPECT_EQ(SaveExists(c.mMode, 0), !c.mDamaged);
            EXPECT_EQ(std::filesystem::exists(SavePath(c.mMode, 0) + ".bad"), c.mDamaged);
            // Removed so that the next case cannot pass or fail on a ".bad" file left by this one.
            // A file that was kept needs no such step, as the next write for its mode replaces it.
            std::filesystem::remove(SavePath(c.mMode, 0) + ".bad");
        }
    }
    mApp.mCurPlayer = nullptr;
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    EXPECT_FALSE(mApp.CheckSaveGame(true, true)) << "no player";
}

// Two separate reasons to skip the question are tested: 0 shots although asking is allowed, and 5
// shots with asking turned off.
TEST_F(LeaveAndReturnTest, AnAdventureBeforeItsFirstShotOrWithoutAskingContinuesAtOnce)
{
    for (const auto& [shots, ask] : {std::pair{0, true}, std::pair{5, false}})
    {
        SCOPED_TRACE(shots);
        mApp.mGameMode = GAMEMODE_ADVENTURE;
        mApp.mCurStage = 3;
        mApp.mCurLevel = 2;
        SavedHead head;
        head.mShots = shots;
        WriteSave(GAMEMODE_ADVENTURE, 0, head);
        // Both cases share one log, so it is emptied before each check. The size expected in it is
        // 48, as the number of shots does not change the length of the head.
        mApp.mBoardLog->clear();
        ASSERT_TRUE(mApp.CheckSaveGame(ask, false));
        EXPECT_EQ(Question(), nullptr);
        ASSERT_NE(mApp.mBoard, nullptr);
        // A resumed board offers its replay button before the saved game is read onto it.
        EXPECT_EQ(*mApp.mBoardLog,
                  (std::vector<std::string>{"offer replay", "load " + std::to_string(SavedBytes(head).size()),
                                            "music"}));
        EXPECT_TRUE(SaveExists(GAMEMODE_ADVENTURE, 0)) << "kept until the board writes a newer state";
    }
}

TEST_F(LeaveAndReturnTest, TheAnswersDoWhatTheySay)
{
    mApp.ShowMainMenu();

    // Cancel: the question slides away and the file stays.
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    WriteSave(GAMEMODE_QUICKPLAY, 0, SavedHead{});
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    // In this dialog ID_YES is the button that cancels. Continue and New Game have ids of their
    // own.
    Question()->ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_TRUE(SaveExists(GAMEMODE_QUICKPLAY, 0));
    EXPECT_EQ(mApp.mBoard, nullptr);

    // New Game: the file goes first, then the mode starts afresh (the level picker, once its
    // thumbnails are read).
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    // The check could ask a second time without a new file because cancelling left the old one
    // where it was.
    Question()->ButtonDepress(ContinueDialog::kAnewId);
    EXPECT_FALSE(SaveExists(GAMEMODE_QUICKPLAY, 0));
    // The thumbnails are read in the background. The test waits for them and then opens the
    // waiting screen by hand, so the result does not depend on how fast the reading is.
    mApp.mPictureReadAhead->Wait();
    mApp.OpenWaitingLevelScreen();
    EXPECT_NE(mApp.mLevelScreen, nullptr);
    EXPECT_EQ(mApp.mBoard, nullptr);

    // Continue: the board takes the bytes read by the check, the file stays for a crash.
    SavedHead head;
    head.mLevel = "s4l1";
    WriteSave(GAMEMODE_QUICKPLAY, 0, head);
    ASSERT_TRUE(mApp.CheckSaveGame(true, false));
    // Emptied after the question is up and before the answer, so the entries that follow belong to
    // the resumed board alone.
    mApp.mBoardLog->clear();
    Question()->ButtonDepress(ContinueDialog::kContinueId);
    ASSERT_NE(mApp.mBoard, nullptr);
    EXPECT_EQ(*mApp.mBoardLog,
              (std::vector<std::string>{"offer replay", "load " + std::to_string(SavedBytes(head).size()),
                                        "music"}));
    EXPECT_TRUE(SaveExists(GAMEMODE_QUICKPLAY, 0));
    EXPECT_EQ(mApp.mCurStage, 4);
    EXPECT_EQ(mApp.mCurLevel, 1);

    // A body the board cannot read: the main menu and the error, the damaged file set aside.
    WriteSave(GAMEMODE_QUICKPLAY, 0, head);
    // Set before the check, because the next board copies the flag when it is made.
    mApp.mBoardsLoad = false;
    // The result is true although no board comes up. It says that a saved game was found and dealt
    // with, not that it could be resumed, so a caller has to look at mBoard for that.
    ASSERT_TRUE(mApp.CheckSaveGame(true, true));
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_NE(mApp.mMainMenu, nullptr);
    Dialog* error = mApp.GetDialog(DaraduvovApp::kSaveGameErrorDialogId);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, L"Save Game Error");
    EXPECT_EQ(error->mLines, L"The save game file was corrupt.");
    EXPECT_FALSE(SaveExists(GAMEMODE_QUICKPLAY, 0));
    EXPECT_TRUE(std::filesystem::exists(SavePath(GAMEMODE_QUICKPLAY, 0) + ".bad"));
    mApp.DialogButtonDepress(DaraduvovApp::kSaveGameErrorDialogId, Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kSaveGameErrorDialogId), nullptr);

    // A level file gone from the bundle is no damage: the save is kept.
    mApp.mBoardsLoad = true;
    WriteSave(GAMEMODE_QUICKPLAY, 0, head);
    // The same head has just been loaded well, so the missing level file is the only difference.
    // The file must stay under its own name, since the save can be used again once the level is
    // back.
    std::filesystem::remove(mBundle.Path() + "/levels/s4l1.dat");
    ASSERT_TRUE(mApp.CheckSaveGame(true, true));
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_TRUE(SaveExists(GAMEMODE_QUICKPLAY, 0));
}

// ---- background and restore

TEST_F(LeaveAndReturnTest, TheBackgroundOnTheMenuRecordsNoGame)
{
    // An old value is planted on purpose. It must still be there afterwards, which shows that
    // without a board only the location is written.
    mStore.SetInteger("RestoreGameMode", 4);
    // The handler prints a line to standard output. It is captured here to be compared, and in the
    // other tests just to keep it out of their output.
    testing::internal::CaptureStdout();
    mApp.AppEnteredBackground();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("DaraduvovApp::AppEnteredBackground\n"), std::string::npos);
    EXPECT_EQ(StoredInt("RestoreLocation"), 0);
    EXPECT_EQ(StoredInt("RestoreGameMode"), 4) << "not written without a board";
    EXPECT_TRUE(std::filesystem::exists(mPlayer->GetDetailsPath())) << "the player is saved";
    for (GameMode mode : {GAMEMODE_ADVENTURE, GAMEMODE_QUICKPLAY, GAMEMODE_DUEL, GAMEMODE_CHALLENGE})
        EXPECT_FALSE(SaveExists(mode, 0));
    mApp.ReadRestoreInfo();
    EXPECT_EQ(mApp.mRestoreLocation, 0);
}

TEST_F(LeaveAndReturnTest, ASecondEditionAdventureComesBackWhereItWas)
{
    mApp.SetLevelPack(1);
    LoggingBoard* board = PutBoard(GAMEMODE_ADVENTURE_VOVOZE);
    mApp.mCurStage = 14;
    mApp.mCurLevel = 3;
    // The player's own progress is set to the same place as the application's, as it would be in a
    // running adventure.
    mPlayer->SetmLastStageStage(14);
    mPlayer->SetmLastStageLevel(3);
    ASSERT_NE(board, nullptr);
    testing::internal::CaptureStdout();
    mApp.AppEnteredBackground();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(StoredInt("RestoreLocation"), 1);
    EXPECT_EQ(StoredInt("RestoreGameMode"), GAMEMODE_ADVENTURE_VOVOZE);
    EXPECT_EQ(StoredInt("RestoreGameLevelPack"), 1);
    // Searched for rather than compared as a whole, because the handler may log other calls around
    // the save.
    EXPECT_NE(std::find(mApp.mBoardLog->begin(), mApp.mBoardLog->end(), "save"), mApp.mBoardLog->end());

    // The next start: the board's saved game is on disk, the record read back.
    mApp.CleanupScreens(true, true);
    mApp.SetLevelPack(0);
    mApp.mGameMode = GAMEMODE_NONE;
    // Zeroed like a fresh start, so that stage 14 and level 3 further down can only have been
    // brought back by the restore.
    mApp.mCurStage = mApp.mCurLevel = 0;
    SavedHead head;
    head.mLevel = "s14l3";
    // The logging board only notes that it was asked to save, so the test writes the file that a
    // real board would have left, under pack 1 where the restore looks for it.
    WriteSave(GAMEMODE_ADVENTURE_VOVOZE, 1, head);
    // The record has to be read before RestoreGame, which works from the values taken from the
    // store here.
    mApp.ReadRestoreInfo();
    mApp.mBoardLog->clear();
    ASSERT_TRUE(mApp.RestoreGame());
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, 1);
    EXPECT_EQ(mApp.mCurStage, 14);
    EXPECT_EQ(mApp.mCurLevel, 3);
    ASSERT_NE(mApp.mBoard, nullptr);
    // The order matters: the replay button is offered before the load, and music and colours come
    // only after a load that worked. The name "s14l3" has five characters, so the size is 49
    // instead of 48.
    EXPECT_EQ(*mApp.mBoardLog,
              (std::vector<std::string>{"offer replay", "load " + std::to_string(SavedBytes(head).size()),
                                        "music", "character colours"}));
    EXPECT_TRUE(SaveExists(GAMEMODE_ADVENTURE_VOVOZE, 1)) << "a crash now finds it again";
}

// A restored board is told the saved game it came from, which stays on the disk for a crash until
// the board's own rule keeps or erases it; a board that did not read drops its game, so that
// leaving it writes nothing.
TEST_F(LeaveAndReturnTest, ARestoredBoardIsToldItsSavedGameAndAHalfReadOneDropsItsGame)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    WriteSave(GAMEMODE_QUICKPLAY, 0, SavedHead{});
    ASSERT_TRUE(mApp.CheckSaveGame(true, true));
    ASSERT_NE(mApp.mBoard, nullptr);
    // The board must get the very path the file was read from, as its own later rule for keeping
    // or erasing the game works on that file.
    EXPECT_EQ(mApp.mLastBoard->mSavedGame, SavePath(GAMEMODE_QUICKPLAY, 0));
    EXPECT_TRUE(SaveExists(GAMEMODE_QUICKPLAY, 0));

    WriteSave(GAMEMODE_QUICKPLAY, 0, SavedHead{});
    mApp.mBoardsLoad = false;
    mApp.mBoardLog->clear();
    ASSERT_TRUE(mApp.CheckSaveGame(true, true));
    EXPECT_EQ(mApp.mBoard, nullptr);
    // No "music" and no "save" may appear. The load fails, the board gives up its game, and so the
    // half-read state cannot overwrite the file on the way out.
    EXPECT_EQ(*mApp.mBoardLog,
              (std::vector<std::string>{"offer replay", "load " + std::to_string(SavedBytes(SavedHead{}).size()),
                                        "drop save"}));
}

// The progress page lets the board go with its slide: the board leaves its game there, as on
// every page that replaces it.
TEST_F(LeaveAndReturnTest, TheProgressPageLeavesTheBoardsGameThroughTheBoard)
{
    LoggingBoard* board = PutBoard(GAMEMODE_ADVENTURE_VOVOZE);
    ASSERT_NE(board, nullptr);
    // Marks the board as having something to save; the test then looks for the save that leaving
    // it causes.
    board->mNeedSave = true;
    mApp.ShowProgressScreen(1);
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_NE(std::find(mApp.mBoardLog->begin(), mApp.mBoardLog->end(), "save"), mApp.mBoardLog->end());
}

TEST_F(LeaveAndReturnTest, ARestoreWithoutItsSavedGameOnlySetsTheModeAndPack)
{
    // Only 0 and 1 are taken over from the store. Values outside that range, here 7 and -3, must
    // end as pack 0.
    const struct
    {
        int mStoredPack;
        int mPack;
    } cases[] = {{1, 1}, {0, 0}, {7, 0}, {-3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mStoredPack);
        mStore.SetInteger("RestoreLocation", 1);
        mStore.SetInteger("RestoreGameMode", GAMEMODE_QUICKPLAY);
        mStore.SetInteger("RestoreGameLevelPack", c.mStoredPack);
        mApp.ReadRestoreInfo();
        // A value that no case expects, so the pack seen afterwards must have been written by the
        // restore and not left from before.
        DaraduvovApp::mGameLevelPack = 5;
        EXPECT_FALSE(mApp.RestoreGame());
        EXPECT_EQ(mApp.mGameMode, GAMEMODE_QUICKPLAY);
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, c.mPack);
        EXPECT_EQ(mApp.mBoard, nullptr);
    }
    // A saved game that cannot be loaded leaves the menu, and no board to restore.
    WriteSave(GAMEMODE_QUICKPLAY, 0, SavedHead{});
    mApp.mBoardsLoad = false;
    // The last case left -3 in the store. The pack is set to 0 so that the record clearly names
    // the one the file was written under.
    mStore.SetInteger("RestoreGameLevelPack", 0);
    mApp.ReadRestoreInfo();
    // Here a failed load gives false, unlike CheckSaveGame, which reports true for the same file.
    // RestoreGame answers whether a board is back.
    EXPECT_FALSE(mApp.RestoreGame());
    EXPECT_NE(mApp.mMainMenu, nullptr);
}

TEST_F(LeaveAndReturnTest, AReplayFilePlayingGivesWayToTheBrowserBeforeTheRecord)
{
    LoggingBoard* board = PutBoard(GAMEMODE_REPLAY);
    // Tells a replay played from a file apart from other boards. Such a board is taken down before
    // the location is recorded, so the record says 0 and the next start has no game to restore.
    board->mReplayFile = true;
    testing::internal::CaptureStdout();
    mApp.AppEnteredBackground();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mApp.mBoard, nullptr);
    EXPECT_EQ(StoredInt("RestoreLocation"), 0);
}

// ---- the questions

TEST_F(LeaveAndReturnTest, LeavingForTheMenuAsksOnlyWhileAGameWouldBeLost)
{
    // The question needs all three: a shot made, something to save and fewer than three earlier
    // confirmations. Each of the last three cases breaks one of them, and a count of 2 is the
    // highest that still asks.
    const struct
    {
        const char* mWhat;
        int mCount;
        bool mShot;
        bool mNeedSave;
        bool mAsked;
    } cases[] = {
        {"asked", 2, true, true, true},
        {"said yes three times", 3, true, true, false},
        {"no shot", 0, false, true, false},
        {"nothing to save", 0, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        LoggingBoard* board = PutBoard(GAMEMODE_QUICKPLAY);
        board->mShot = c.mShot;
        board->mNeedSave = c.mNeedSave;
        mPlayer->mLeaveConfirmCount = c.mCount;
        mApp.DoConfirmMainMenuDialog();
        Dialog* question = mApp.GetDialog(DaraduvovApp::kConfirmMainMenuDialogId);
        EXPECT_EQ(question != nullptr, c.mAsked);
        EXPECT_EQ(mApp.mBoard == nullptr, !c.mAsked) << "straight to the menu";
        // Showing the question must not count as an answer; the counter moves only when the player
        // confirms.
        EXPECT_EQ(mPlayer->mLeaveConfirmCount, c.mCount);
        if (question == nullptr)
            continue;
        EXPECT_EQ(question->mHeader, L"Leave Game?");
        EXPECT_EQ(question->mLines, L"Your game session will be saved upon leaving.  Do you want to continue?");
        EXPECT_EQ(question->mYesButton->mLabel, L"Leave");
        EXPECT_EQ(question->mNoButton->mLabel, L"Cancel");
        mApp.DialogButtonDepress(DaraduvovApp::kConfirmMainMenuDialogId, Dialog::ID_YES);
        // Goes from 2 to 3, so this confirmation is the last one and the question stays away from
        // the next time on.
        EXPECT_EQ(mPlayer->mLeaveConfirmCount, c.mCount + 1);
        EXPECT_TRUE(mPlayer->mDirty);
        EXPECT_EQ(mApp.mBoard, nullptr);
        EXPECT_NE(mApp.mMainMenu, nullptr);
        EXPECT_NE(std::find(mApp.mBoardLog->begin(), mApp.mBoardLog->end(), "save"), mApp.mBoardLog->end())
            << "the switch saves the game";
    }
    // The count is one byte.
    LoggingBoard* board = PutBoard(GAMEMODE_QUICKPLAY);
    board->mNeedSave = true;
    mPlayer->mLeaveConfirmCount = 255;
    // Called directly because with a count of 255 the question itself would no longer be shown.
    // The count must stop there: in one byte, 255 + 1 is 0, and the question would come back.
    mApp.FinishConfirmMainMenuDialog(true);
    EXPECT_EQ(mPlayer->mLeaveConfirmCount, 255);
}

TEST_F(LeaveAndReturnTest, CancelOverTheOptionsRemovesOnlyTheQuestion)
{
    LoggingBoard* board = PutBoard(GAMEMODE_ADVENTURE);
    board->mNeedSave = true;
    mApp.AddDialog(OptionsDialog::kDialogId, new Veze::Test::FakeOptionsDialog(false, false));
    // Pauses the board as it would be under an open options dialog. This gives the single "pause"
    // entry that must still be alone in the log at the end.
    mApp.PauseBoard(true);
    mApp.DoConfirmRestartLevelDialog(-1);
    Dialog* question = mApp.GetDialog(DaraduvovApp::kConfirmRestartLevelDialogId);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mHeader, L"Restart Level?");
    EXPECT_EQ(question->mYesButton->mLabel, L"Restart");
    mApp.DialogButtonDepress(DaraduvovApp::kConfirmRestartLevelDialogId, Dialog::ID_NO);
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kConfirmRestartLevelDialogId), nullptr);
    EXPECT_NE(mApp.GetDialog(OptionsDialog::kDialogId), nullptr);
    // A "resume" here would mean that the game runs on behind the options, a "reset" that the
    // cancelled restart took place anyway.
    EXPECT_EQ(*mApp.mBoardLog, std::vector<std::string>{"pause"}) << "still paused, nothing reset";
}

TEST_F(LeaveAndReturnTest, TheRestartQuestionByModeAndWhereItRests)
{
    // A new quick-play level with nothing to save: no question, the level picker.
    LoggingBoard* board = PutBoard(GAMEMODE_QUICKPLAY);
    // With nothing to save the answer is taken as given, so the log must show the board's game
    // dropped before the total statistics are handed in.
    board->mNeedSave = false;
    mApp.DoConfirmRestartLevelDialog(-1);
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kConfirmRestartLevelDialogId), nullptr);
    EXPECT_EQ(*mApp.mBoardLog, (std::vector<std::string>{"drop save", "stats"}));
    EXPECT_NE(mApp.mLevelScreen, nullptr);

    // With a game at stake it asks, centred from the options, at the caller's y from the end of
    // the level.
    board = PutBoard(GAMEMODE_DUEL);
    board->mNeedSave = true;
    mApp.DoConfirmRestartLevelDialog(-1);
    // Cast to the concrete dialog because the resting position of the slide is read from it. The
    // dialog starts above the screen, so mScrollTargetY tells where it will stop while mY is only
    // where it is now.
    auto* question = dynamic_cast<ZozuvaDialog*>(mApp.GetDialog(DaraduvovApp::kConfirmRestartLevelDialogId));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mHeader, L"New Level?");
    EXPECT_EQ(question->mLines, L"Are you sure that you want to pick a new level?");
    EXPECT_EQ(question->mYesButton->mLabel, L"New Level");
    EXPECT_EQ(question->mNoButton->mLabel, L"Cancel");
    // A y of -1 asks for the middle of the screen: half the screen height less half the dialog
    // height, both rounded down.
    EXPECT_EQ(question->mScrollTargetY, mApp.mHeight / 2 - question->mHeight / 2);
    static_cast<PlayerQuestions&>(mApp).DoConfirmRestartLevelDialog(300);
    // Looked up again because the second call makes a new question under the same id; the pointer
    // from the first one must not be used any more.
    question = dynamic_cast<ZozuvaDialog*>(mApp.GetDialog(DaraduvovApp::kConfirmRestartLevelDialogId));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mScrollTargetY, 300);
    EXPECT_LT(question->mY, 0) << "sliding in from above";

    // Restarting a challenge from its third level starts it again from its first.
    board = PutBoard(GAMEMODE_CHALLENGE);
    board->mNeedSave = true;
    mApp.DoConfirmRestartLevelDialog(-1);
    Dialog* challenge = mApp.GetDialog(DaraduvovApp::kConfirmRestartLevelDialogId);
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->mHeader, L"Restart Challenge?");
    EXPECT_EQ(challenge->mLines, L"Are you sure that you want to restart the challenge?");
    mApp.DialogButtonDepress(DaraduvovApp::kConfirmRestartLevelDialogId, Dialog::ID_YES);
    // The challenge is set back before the level is reset, so the reset already builds the
    // challenge's first level. In the other order the old level would be laid out once more.
    EXPECT_EQ(*mApp.mBoardLog, (std::vector<std::string>{"restart challenge", "reset"}));
    // The question is still there after the answer, with both buttons disabled, so a second press
    // cannot restart the challenge twice.
    EXPECT_TRUE(challenge->mYesButton->mDisabled);
    EXPECT_TRUE(challenge->mNoButton->mDisabled);
    // A restart reuses the board on the screen, unlike a new level, which leaves it for the
    // picker.
    EXPECT_EQ(mApp.mBoard, board);
}

TEST_F(LeaveAndReturnTest, ANewChallengeErasesOnlyThisEditionsSavedChallenge)
{
    PutBoard(GAMEMODE_CHALLENGE);
    mApp.SetLevelPack(1);
    // The same challenge save exists in both packs while pack 1 is in play, so erasing by mode
    // alone would show up in the pack 0 file.
    WriteSave(GAMEMODE_CHALLENGE, 0, SavedHead{});
    WriteSave(GAMEMODE_CHALLENGE, 1, SavedHead{});
    static_cast<PlayerQuestions&>(mApp).DoConfirmNewChallengeDialog();
    Dialog* question = mApp.GetDialog(DaraduvovApp::kConfirmNewChallengeDialogId);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mHeader, L"New Challenge?");
    EXPECT_EQ(question->mYesButton->mLabel, L"New Challenge");
    EXPECT_GE(question->mWidth, DIALOG_NEW_CHALLENGE_W);
    mApp.DialogButtonDepress(DaraduvovApp::kConfirmNewChallengeDialogId, Dialog::ID_NO);
    // The question alone must erase nothing. The file and the board are both still there after
    // Cancel, which is also what lets the question be asked again below.
    EXPECT_TRUE(SaveExists(GAMEMODE_CHALLENGE, 1));
    EXPECT_NE(mApp.mBoard, nullptr);

    static_cast<PlayerQuestions&>(mApp).DoConfirmNewChallengeDialog();
    mApp.DialogButtonDepress(DaraduvovApp::kConfirmNewChallengeDialogId, Dialog::ID_YES);
    EXPECT_FALSE(SaveExists(GAMEMODE_CHALLENGE, 1));
    EXPECT_TRUE(SaveExists(GAMEMODE_CHALLENGE, 0));
    EXPECT_NE(mApp.mTrophyScreen, nullptr);
}

TEST_F(LeaveAndReturnTest, ACompletedAdventureStartsAgainOnlyWhenAskedTo)
{
    mApp.ShowMainMenu();
    mApp.mGameMode = GAMEMODE_ADVENTURE;
    // Stage 11 with one win is the state that finishing stage 10 leaves behind.
    mPlayer->SetmLastStageStage(11);
    mPlayer->SetmAdventureWinCount(1);
    mApp.DoConfirmRestartAdventureDialog();
    Dialog* question = mApp.GetDialog(DaraduvovApp::kConfirmRestartAdventureDialogId);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mHeader, L"Adventure Complete");
    EXPECT_EQ(question->mLines, L"You've already completed the last level in Adventure. Do you want to start a "
                                L"^00FF00^NEW GAME?^oldclr^");
    EXPECT_EQ(question->mYesButton->mLabel, L"New Game");
    mApp.DialogButtonDepress(DaraduvovApp::kConfirmRestartAdventureDialogId, Dialog::ID_NO);
    EXPECT_EQ(mPlayer->GetmLastStageStage(), 11);
    EXPECT_EQ(mApp.mBoard, nullptr);

    mApp.DoConfirmRestartAdventureDialog();
    mApp.DialogButtonDepress(DaraduvovApp::kConfirmRestartAdventureDialogId, Dialog::ID_YES);
    EXPECT_EQ(mPlayer->GetmLastStageStage(), 0) << "the adventure starts again";
    // Either page is accepted, since a fresh adventure may open with its story or go straight to
    // the board.
    EXPECT_TRUE(mApp.mBoard != nullptr || mApp.mStoryScreen != nullptr);
}

// ---- the adventure's steps

TEST_F(LeaveAndReturnTest, IncLevelMovesThePositionAndThePlayersProgress)
{
    // A step past the fifth level moves to the next stage and makes its story due, and a step back
    // from a first level lands on level 4 of the stage before. At 0/0 a step back changes nothing.
    // Leaving 10/4 completes the adventure, which counts one win and moves on to 11/0.
    const struct
    {
        int mStage, mLevel, mStep;
        int mNewStage, mNewLevel;
        bool mStoryDue;
        int mWins;
    } cases[] = {
        {0, 4, 1, 1, 0, true, 0},   {0, 0, -1, 0, 0, false, 0}, {3, 0, -1, 2, 4, false, 0},
        {2, 1, 1, 2, 2, false, 0},  {10, 4, 1, 11, 0, true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mStage << "/" << c.mLevel << " by " << c.mStep);
        // Wins, story flag and furthest stage belong to the player and would add up from case to
        // case, so they are cleared before each one.
        mPlayer->Reset(false);
        mApp.SetLevelPack(0);
        mApp.mGameMode = GAMEMODE_ADVENTURE;
        mApp.mCurStage = c.mStage;
        mApp.mCurLevel = c.mLevel;
        mApp.IncLevel(c.mStep);
        EXPECT_EQ(mApp.mCurStage, c.mNewStage);
        EXPECT_EQ(mApp.mCurLevel, c.mNewLevel);
        EXPECT_EQ(mPlayer->GetmNeedShowStory(), c.mStoryDue);
        EXPECT_EQ(mPlayer->GetmAdventureWinCount(), c.mWins);
        EXPECT_EQ(mPlayer->GetmLastStageStage(), c.mNewStage);
        EXPECT_EQ(mPlayer->GetmLastStageLevel(), c.mNewLevel);
    }
    // A new stage reached becomes the furthest, at its first level.
    EXPECT_EQ(mPlayer->GetmMaxStage(), 11);
    // Checked after the loop, so it reflects the last case alone: the step from 10/4 to 11/0.
    EXPECT_EQ(mPlayer->GetmMaxLevel(), 0);

    mApp.mCurPlayer = nullptr;
    mApp.mCurStage = 2;
    mApp.mCurLevel = 4;
    mApp.IncLevel(1);
    EXPECT_EQ(mApp.mCurStage, 2) << "without a player the stage's end stays";
    // At the end of a stage the step needs a player to carry the progress, so without one the
    // place stays at 2/4 and no null player is used.
    EXPECT_EQ(mApp.mCurLevel, 4);
    mApp.mCurLevel = 3;
    // Levels are counted through all stages, five to a stage: 2 * 5 + 3 = 13.
    EXPECT_EQ(mApp.GetCurLevel(), 13);
}

} // namespace
} // namespace Veze
