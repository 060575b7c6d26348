// Where the answers of the application's dialogs go: the routing by dialog id, the tips in front
// of the saved replays, the name typed for a new high score, the edition chooser's way back, the
// achievements reported to the score service and the rate prompt's counter.
#include "framework/platform/DeviceServices.h"
#include "framework/util/FileWriter.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/RateViewController.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/Pages.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

namespace Veze
{
namespace
{

// The score service of a device, recording what the game reports.
class ReportingDevice : public DeviceServices
{
public:
    void AppLaunched() override {}
    int GetAppLaunchCount() override { return 0; }
    bool IsAppReadyToRate() override { return false; }
    void ResetAppLaunchCount() override {}
    void AppDidRate() override {}
    void AppDidDeclineToRate() override {}
    // Answers from the flag that the sync call below clears, so one load allows one sync until a
    // test sets the flag again.
    bool IsGameCenterAchievementsLoaded() override { return mLoaded; }
    void AppDidSyncWithGameCenterAchievements() override { mLoaded = false; }
    bool IsGameCenterAvailable() override { return true; }
    void AuthenticateLocalPlayer() override {}
    // Keeps the identifiers in the order they arrive, duplicates included, which lets a test
    // compare the whole sequence.
    void ReportAchievementIdentifier(const std::string& identifier) override { mReported.push_back(identifier); }
    bool IsConnectedToNetwork() override { return false; }
    int GetDeviceModel() override { return 12; }
    int GetSystemVersion() override { return 11; }

    // Starts true so that a sync is due at once. A test reads it afterwards to see whether the
    // sync ran to its end.
    bool mLoaded = true;
    std::vector<std::string> mReported;
};

// A play field that keeps the high-score name handed to it.
class NamingBoard : public Veze::Test::FakeBoard
{
public:
    // Only records the name. An empty list afterwards means that the application handed nothing to
    // the board.
    void FinishHighScoreEntryDialog(const std::string& name) override { mNames.push_back(name); }

    std::vector<std::string> mNames;
};

class DialogAnswersTest : public Test::ScreensFixture
{
protected:
    // A reporting device lives in the body of a test and is gone by the time the fixture is
    // destroyed, so the global pointer to it is cleared first. Dialogs still sliding are then
    // brought to their end while the application exists.
    ~DialogAnswersTest() override
    {
        SetDeviceServices(nullptr);
        FinishSlideOffs();
    }

    // Runs the slide-offs the answers started to their end, so the dialogs are deleted.
    void FinishSlideOffs()
    {
        // The bound keeps teardown from hanging should a dialog never finish its slide.
        for (int step = 0; step < 1000; ++step)
        {
            // The sliding dialogs are gathered before any is updated, so an update that changes
            // the manager's widget list cannot upset the loop over that list.
            std::vector<ZozuvaDialog*> sliding;
            for (Widget* widget : mApp.mWidgetManager->mWidgets)
            {
                if (auto* dialog = dynamic_cast<ZozuvaDialog*>(widget); dialog != nullptr && dialog->mScrollingOff)
                    sliding.push_back(dialog);
            }
            if (sliding.empty())
                break;
            for (ZozuvaDialog* dialog : sliding)
                dialog->Update();
        }
        // Finished dialogs are deleted through a deferred list, which has to be processed by hand
        // because no main loop runs here.
        mApp.ProcessSafeDeleteList();
    }

    // Makes the new player current directly, without any dialog, so that a test starts with no
    // dialog open.
    PlayerInfo* Player(const std::string& name = "Ann")
    {
        mApp.mCurPlayer = AddPlayer(name);
        return mApp.mCurPlayer;
    }

    // A game dialog without texts registered under ID (texts would need the fonts).
    ZozuvaDialog* Message(int id)
    {
        // The dialog is handed over to the application under its id. Tests keep the raw pointer
        // only for looking at it and never delete it.
        auto* dialog = new ZozuvaDialog(&mApp, id, true, L"", L"", L"", 0);
        mApp.AddDialog(id, dialog);
        return dialog;
    }

    std::filesystem::path ReplaysFolder() const { return mHome.File("documents/userdata/replays"); }

    // The content is a placeholder: the tests using it depend on the file's name and place, not on
    // a replay that could be played.
    void WriteReplay(const std::string& name)
    {
        std::filesystem::create_directories(ReplaysFolder());
        std::ofstream(ReplaysFolder() / name) << "replay";
    }

    // Null when no tip is open, and also when the dialog under that id is of another type.
    ZozuvaDialog* Tip() { return dynamic_cast<ZozuvaDialog*>(mApp.GetDialog(DaraduvovApp::kTipDialogId)); }
};

TEST_F(DialogAnswersTest, QuestionsWithoutAnOperationOfTheirOwnAreOnlyRemoved)
{
    // Each row pairs a dialog id with the answer that has nothing more to do. Four are answered No
    // and four Yes, and all must leave the player and the screens as they were.
    const struct
    {
        int mDialog;
        int mButton;
    } cases[] = {
        {4, Dialog::ID_NO},  {6, Dialog::ID_NO},  {7, Dialog::ID_NO},  {8, Dialog::ID_NO},
        {26, Dialog::ID_YES}, {17, Dialog::ID_YES}, {32, Dialog::ID_YES}, {38, Dialog::ID_YES},
    };
    PlayerInfo* player = Player();
    for (const auto& c : cases)
    {
        ASSERT_NE(Message(c.mDialog), nullptr);
        mApp.DialogButtonDepress(c.mDialog, c.mButton);
        // The id is free as soon as the question is answered, even if the dialog itself is still
        // sliding off the screen.
        EXPECT_EQ(mApp.GetDialog(c.mDialog), nullptr) << c.mDialog;
        EXPECT_EQ(mApp.mCurPlayer, player) << c.mDialog;
        EXPECT_EQ(mApp.mMainMenu, nullptr) << c.mDialog;
    }
    // No dialog was registered under 99. The count of zero also confirms that none of the eight
    // questions above stayed behind.
    mApp.DialogButtonDepress(99, Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialogCount(), 0) << "an unused id is harmless";
}

TEST_F(DialogAnswersTest, TheReplayLoadErrorGoesAtOnceAndAReplayFromTheBrowserReturnsThere)
{
    // The same error is answered once in each mode, because the mode decides what follows: the
    // replay browser after a replay, the board after quick play.
    for (const GameMode mode : {GAMEMODE_REPLAY, GAMEMODE_QUICKPLAY})
    {
        auto* board = new Veze::Test::FakeBoard;
        mApp.mBoard = board;
        mApp.mWidgetManager->AddWidget(board);
        mApp.mGameMode = mode;
        ZozuvaDialog* error = Message(DaraduvovApp::kReplayLoadErrorDialogId);
        ASSERT_NE(error, nullptr);
        mApp.DialogButtonDepress(DaraduvovApp::kReplayLoadErrorDialogId, Dialog::ID_YES);
        EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kReplayLoadErrorDialogId), nullptr);
        // A dialog that slides off stays in the widget manager until its slide ends, so its
        // absence right after the answer shows that it was removed at once.
        EXPECT_FALSE(mApp.mWidgetManager->HasWidget(error)) << "removed without a slide";
        // The first entry in the board's log has to be the resume. Later entries are left open.
        EXPECT_EQ(board->mLog.front(), "resume");
        const bool browser = mApp.GetDialog(kReplayFileDialogId) != nullptr;
        EXPECT_EQ(browser, mode == GAMEMODE_REPLAY);
        if (!browser)
        {
            // Without a browser the game goes on, so the keys have to be back with the board. The
            // screens are then cleaned up by hand.
            EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, board);
            mApp.CleanupScreens(true, true);
        }
        // Closes the browser that the replay pass opened, so that the quick play pass does not
        // find it and take it for its own.
        mApp.KillDialog(kReplayFileDialogId);
    }
}

TEST_F(DialogAnswersTest, DuelRulesWithoutABoardOnlyGo)
{
    ASSERT_NE(Message(DaraduvovApp::kDuelRulesDialogId), nullptr);
    mApp.DialogButtonDepress(DaraduvovApp::kDuelRulesDialogId, Dialog::ID_YES);
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kDuelRulesDialogId), nullptr);
}

TEST_F(DialogAnswersTest, SavedReplaysAreFilesWhoseNameHoldsTheReplayExtension)
{
    // A missing folder counts as no replays and is not an error.
    EXPECT_FALSE(mApp.DoReplaysExist()) << "no folder";
    std::filesystem::create_directories(ReplaysFolder());
    EXPECT_FALSE(mApp.DoReplaysExist()) << "empty folder";
    WriteReplay("notes.txt");
    EXPECT_FALSE(mApp.DoReplaysExist());
    // What a write killed half way leaves is no replay.
    WriteReplay("Replay4.gvr.Xy12Ab");
    EXPECT_FALSE(mApp.DoReplaysExist());
    // The extension need not end the name: "x.gvr.bak" counts as a replay, while the unfinished
    // "Replay4.gvr.Xy12Ab" above does not.
    for (const char* name : {"Replay3.gvr", "x.gvr.bak"})
    {
        // The folder is emptied before each name, so each is judged alone and the earlier files
        // cannot influence the result.
        std::filesystem::remove_all(ReplaysFolder());
        WriteReplay(name);
        EXPECT_TRUE(mApp.DoReplaysExist()) << name;
    }
}

// A tip other than the replays tip has no dialog: deciding it marks it seen and closes an open
// tip, and it opens nothing.
TEST_F(DialogAnswersTest, TipsWithoutADialogAreMarkedSeenAndOpenNothing)
{
    EXPECT_FALSE(mApp.DoTipDialog(DaraduvovApp::kReplaysTip)) << "no player";
    EXPECT_EQ(Tip(), nullptr);
    WriteReplay("Replay1.gvr");
    PlayerInfo* player = Player();
    // Bit n of mTipsSeen belongs to tip n, so tip 3 is the mask 8. It has to start clear for the
    // later check to mean anything.
    ASSERT_EQ(player->mTipsSeen & (1u << 3), 0u);
    // Puts a tip on the screen beforehand, so that closing it can be observed although tip 3 opens
    // nothing.
    ASSERT_NE(Message(DaraduvovApp::kTipDialogId), nullptr);
    EXPECT_FALSE(mApp.DoTipDialog(3));
    EXPECT_NE(player->mTipsSeen & (1u << 3), 0u);
    EXPECT_EQ(Tip(), nullptr) << "the open tip is closed";
    // Asking again for a tip already seen gives the same answer as the first time.
    EXPECT_FALSE(mApp.DoTipDialog(3));
}

TEST_F(DialogAnswersTest, ClosingAnotherTipOnlyClosesIt)
{
    WriteReplay("Replay1.gvr");
    Player();
    ZozuvaDialog* tip = Message(DaraduvovApp::kTipDialogId);
    ASSERT_NE(tip, nullptr);
    // The answer reads the tip's number from the dialog's user data. Here it is set to a tip other
    // than the one about replays.
    tip->mUserData = 4;
    mApp.DialogButtonDepress(DaraduvovApp::kTipDialogId, Dialog::ID_YES);
    EXPECT_EQ(Tip(), nullptr);
    // A replay was written above, so the browser stays closed because of the tip's number and not
    // for want of replays.
    EXPECT_EQ(mApp.GetDialog(kReplayFileDialogId), nullptr);
}

TEST_F(DialogAnswersTest, AHighScoreNameIsKeptOnlyWhenUsable)
{
    // With Yes, a leading space keeps the entry open for correction, an empty text closes it
    // without a record, and "Ann Lee" is recorded, its inner space kept. No closes it whatever the
    // text is.
    const struct
    {
        const wchar_t* mText;
        int mButton;
        bool mStaysOpen;
        const char* mRecorded;
    } cases[] = {
        {L" Ann", Dialog::ID_YES, true, nullptr},
        {L" Ann", Dialog::ID_NO, false, nullptr},
        {L"", Dialog::ID_YES, false, nullptr},
        {L"Ann", Dialog::ID_NO, false, nullptr},
        {L"Ann Lee", Dialog::ID_YES, false, "Ann Lee"},
    };
    auto* board = new NamingBoard;
    mApp.mBoard = board;
    mApp.mWidgetManager->AddWidget(board);
    for (const auto& c : cases)
    {
        board->mNames.clear();
        auto* entry = new HighScoreEntryDialog(&mApp, L"High Score", L"Name");
        mApp.AddDialog(DaraduvovApp::kHighScoreEntryDialogId, entry);
        entry->SetString(c.mText);
        // The press reaches the application's answer through the dialogs' dispatch.
        entry->ButtonDepress(c.mButton);
        EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kHighScoreEntryDialogId) != nullptr, c.mStaysOpen)
            << static_cast<int>(c.mButton);
        EXPECT_EQ(board->mNames, c.mRecorded != nullptr ? std::vector<std::string>{c.mRecorded}
                                                        : std::vector<std::string>{});
        // Removes the entry that stayed open in the first case, so that the next one can be
        // registered under the same id.
        mApp.KillDialog(DaraduvovApp::kHighScoreEntryDialogId);
    }
    board->mNames.clear();
    mApp.FinishHighScoreEntryDialog(true); // no entry open: nothing
    EXPECT_TRUE(board->mNames.empty());
}

TEST_F(DialogAnswersTest, BackFromTheEditionChooserNeedsTheChooser)
{
    Player();
    mApp.FinishGameSelectDialog();
    EXPECT_EQ(mApp.mMainMenu, nullptr) << "no chooser: the screen stays";
}

TEST_F(DialogAnswersTest, AchievementsFollowThePlayersProgress)
{
    // The catalogue has rows 0 to 28. An index just outside either end gives an empty identifier.
    EXPECT_EQ(DaraduvovApp::GetAchievementGameCenterID(0), "Gorvel_HD_First_Drosk");
    EXPECT_EQ(DaraduvovApp::GetAchievementGameCenterID(28), "Gorvel_HD_Ace_of_Aces");
    EXPECT_EQ(DaraduvovApp::GetAchievementGameCenterID(-1), "");
    EXPECT_EQ(DaraduvovApp::GetAchievementGameCenterID(29), "");

    ReportingDevice device;
    SetDeviceServices(&device);
    // Nothing is reported without a player, and the loaded flag is not used up, so a later sync
    // can still do the work.
    mApp.SyncGameCenterAchievements();
    EXPECT_TRUE(device.mReported.empty());
    EXPECT_TRUE(device.mLoaded) << "without a player the flag stays";

    // Both ends are included: rows(10, 11) gives two identifiers and rows(13, 13) gives one.
    const auto rows = [](int first, int last)
    {
        std::vector<std::string> ids;
        for (int row = first; row <= last; ++row)
            ids.push_back(DaraduvovApp::GetAchievementGameCenterID(row));
        return ids;
    };
    // Written out instead of built with rows(), so that one case compares literal identifiers and
    // not two results of the same function.
    const std::vector<std::string> firstThree = {"Gorvel_HD_First_Drosk", "Gorvel_HD_Multiball_Madness",
                                                 "Gorvel_HD_Eye_of_the_Pyramid"};
    // Each source of progress has its own rows. A badge count of 3 gives rows 0 to 2, rank 2 gives
    // rows 10 and 11, and the ace award gives row 13. Second-edition stages start at 12 with row
    // 14, so 23 reaches row 25. Entry i of the displayed trophies gives row 25 + i.
    const struct
    {
        int mBadges;
        int mRank;
        bool mAce;
        int mSecondStage;
        std::vector<int> mDisplayed;
        std::vector<std::string> mExpected;
    } cases[] = {
        {0, 0, false, 11, {0, 0, 0, 0}, {}},
        {3, 0, false, 11, {0, 0, 0, 0}, firstThree},
        {0, 2, false, 11, {0, 0, 0, 0}, rows(10, 11)},
        {0, 0, true, 11, {0, 0, 0, 0}, rows(13, 13)},
        {0, 0, false, 12, {0, 0, 0, 0}, rows(14, 14)},
        {0, 0, false, 23, {0, 0, 0, 0}, rows(14, 25)},
        {0, 0, false, 11, {0, 1, 1, 1}, rows(26, 28)},
        // Damaged records stay inside the catalogue, the badges inside their 13 rows.
        {14, 0, false, 11, {0, 0, 0, 0}, rows(0, 12)},
        {99, 9, false, 99, {1, 1, 1, 1, 1}, [&] {
             // The clamped parts are 13 badge rows, 3 rank rows, 12 stage rows and 4 trophy rows.
             // Rows 10 to 12 are expected twice, from badges and from rank. Row 13 is missing
             // because the ace award is not set, and the fifth trophy entry adds nothing.
             std::vector<std::string> all;
             for (const auto& part : {rows(0, 12), rows(10, 12), rows(14, 25), rows(25, 28)})
                 all.insert(all.end(), part.begin(), part.end());
             std::sort(all.begin(), all.end());
             return all;
         }()},
    };
    PlayerInfo* player = Player();
    for (const auto& c : cases)
    {
        player->mBadgeCount = c.mBadges;
        player->mStoryRank = c.mRank;
        player->mAcedAwardShown = c.mAce;
        player->mMaxStage[1] = c.mSecondStage;
        player->mTrophyDisplayed = c.mDisplayed;
        device.mReported.clear();
        // The previous sync cleared the flag, so it is set again or this case would have nothing
        // to sync.
        device.mLoaded = true;
        mApp.SyncGameCenterAchievements();
        std::vector<std::string> reported = device.mReported;
        // Only this case mixes several sources, so both lists are sorted and the order between the
        // sources is left open. The other cases compare the order as reported.
        if (c.mBadges == 99)
            std::sort(reported.begin(), reported.end());
        EXPECT_EQ(reported, c.mExpected) << c.mBadges << " " << c.mRank << " " << c.mSecondStage;
        EXPECT_FALSE(device.mLoaded) << "a sync clears the loaded flag";
    }
}

TEST_F(DialogAnswersTest, TheScoreServiceMarkerIsWrittenOnTheFirstStep)
{
    const std::filesystem::path marker = mHome.File("documents/game_center.dat");
    // The first question answers false and also has the marker written, so each later one answers
    // true.
    EXPECT_FALSE(mApp.IsGameCenterUserNotifed());
    EXPECT_TRUE(mApp.IsGameCenterUserNotifed()) << "asked again while the writer may still hold it";
    // Written by the writer thread.
    FileWriter::Shared().Flush();
    ASSERT_TRUE(std::filesystem::exists(marker));
    // The marker carries no content. That it exists is the whole information.
    EXPECT_EQ(std::filesystem::file_size(marker), 0u);
    EXPECT_TRUE(mApp.IsGameCenterUserNotifed());
}

TEST_F(DialogAnswersTest, TheRatePromptCoversTheScreenAndIsCounted)
{
    Player();
    mApp.ShowMainMenu();
    // Before the first prompt the preference is absent, which is different from a stored zero.
    EXPECT_FALSE(StoredInt("ShowedAppRaterCount").has_value());
    for (int shown = 1; shown <= 2; ++shown)
    {
        mApp.ShowRateView();
        auto* rate = dynamic_cast<RateViewController*>(mApp.mRateView);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->mWidth, SCREEN_WIDTH);
        EXPECT_EQ(rate->mHeight, SCREEN_HEIGHT);
        EXPECT_TRUE(mApp.mWidgetManager->IsModalBase(rate));
        EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, rate);
        EXPECT_NE(mApp.mMainMenu, nullptr) << "the main menu stays";
        EXPECT_EQ(StoredInt("ShowedAppRaterCount"), shown);
    }
    // A count from a damaged or edited preferences file stays within its range.
    for (const auto& [stored, next] : {std::pair{INT_MAX, INT_MAX}, std::pair{-7, 1}})
    {
        // The largest int stays as it is, since one more would overflow, and -7 is treated like no
        // showings at all, so the next count is 1.
        mApp.RegistryWriteInteger("ShowedAppRaterCount", stored);
        mApp.ShowRateView();
        EXPECT_EQ(StoredInt("ShowedAppRaterCount"), next) << stored;
    }
}

} // namespace
} // namespace Veze
