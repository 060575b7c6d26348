// A shot's instant replay saved from its bar, played through the real program: the save answers
// with the write's outcome. A replays folder that can be written gets the file and the next
// number moves on; one that cannot (a plain file where the folder belongs) gets neither, and the
// bar says so itself, once, while the player's other files are written as before and no notice
// claims that the player's progress is lost.
#include "tests/e2e/SavedGameLife.h"
#include "tests/e2e/WholeGame.h"

#include "framework/util/FileWriter.h"
#include "framework/widgets/DialogButton.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/ReplayFile.h"
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace Veze::Test
{
namespace
{

struct ReplaySaveRow
{
    const char* mName;
    // A plain file stands where the replays folder belongs.
    bool mFolderBlocked;
};

void PrintTo(const ReplaySaveRow& row, std::ostream* out)
{
    *out << row.mName;
}

class ReplaySaveTest : public WholeGameTest, public testing::WithParamInterface<ReplaySaveRow>
{
};

TEST_P(ReplaySaveTest, TheSaveAnswersWithItsWrite)
{
    const ReplaySaveRow& row = GetParam();
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    app.mCurPlayer->SetmNeedShowStory(false);
    Board* board = PlayLevel(GAMEMODE_ADVENTURE, 0, 1, 1);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(TakeShot(*board));
    const std::string savedGame = app.mCurPlayer->GetSavedGameName(app.mGameMode, 0);
    const int shots = board->mLogicMgr->mStats[0].mNumShots;
    ASSERT_GT(shots, 0);

    std::string folder = GetReplayFolder();
    folder.pop_back(); // its "/"
    WaitForPlayerFiles();
    ASSERT_FALSE(std::filesystem::exists(folder)) << "no replay saved yet";
    if (row.mFolderBlocked)
    {
        std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
        std::ofstream(folder) << "not a folder";
        ASSERT_TRUE(std::filesystem::is_regular_file(folder));
    }
    const int id = app.Settings().mNextReplayId;
    const std::string file = GetReplayFilePath(id);
    ASSERT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(app.GetDialog(ReplayDialog::kSaveErrorDialogId), nullptr);

    // A slow job holds the writer ahead of the save. It lets go once the replay's write is queued
    // and someone waits for the writer, or once the row has looked for the file: a write only
    // queued at the tap is so never on the disk when the row looks. (The deadline only keeps a
    // broken save from hanging the run.)
    FileWriter& writer = FileWriter::Shared();
    ASSERT_TRUE(writer.IsBackground()) << "the player files go through the writer's thread";
    const auto looked = std::make_shared<std::atomic<bool>>(false);
    const auto held = std::make_shared<std::atomic<bool>>(false);
    writer.Run(
        [&writer, file, looked, held]
        {
            held->store(true);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!looked->load() && std::chrono::steady_clock::now() < deadline &&
                   (writer.GetFlushWaiters() == 0 || writer.Find(file, nullptr) == FileWriter::Pending::None))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    const auto startBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!held->load() && std::chrono::steady_clock::now() < startBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(held->load()) << "the writer holds the slow job";

    // The replay corner replays the shot; the bar's Save asks for a caption; OK.
    ASSERT_TRUE(SaveInstantReplay(*board, L"Long drop")) << "the instant replay's bar and its caption";
    auto* bar = static_cast<ReplayDialog*>(board->mReplayDialog);

    // Answered at the tap: the file is on the disk (the save waited for the writer) or was not
    // written.
    EXPECT_EQ(std::filesystem::is_regular_file(file), !row.mFolderBlocked);
    EXPECT_EQ(writer.Find(file, nullptr), FileWriter::Pending::None) << "no write of the replay left to do";
    looked->store(true);
    WaitForPlayerFiles();
    EXPECT_EQ(app.Settings().mNextReplayId, row.mFolderBlocked ? id : id + 1);
    int kept = -1;
    app.RegistryReadInteger("NextReplayId", &kept);
    EXPECT_EQ(kept == id + 1, !row.mFolderBlocked) << "the next number kept in the settings: " << kept;
    EXPECT_EQ(app.mFileWriteError, 0) << "a failure the bar tells is no failure of the player's files";
    if (row.mFolderBlocked)
    {
        ZozuvaDialog* told = RestingDialog(ReplayDialog::kSaveErrorDialogId);
        ASSERT_NE(told, nullptr) << "the bar's own message";
        EXPECT_NE(told->mLines.find(L"Unable to save the replay file."), VezeString::npos);
        mGame->TapWidget(*told->mYesButton);
        ASSERT_TRUE(mGame->RunUntil([&] { return app.GetDialog(ReplayDialog::kSaveErrorDialogId) == nullptr; }, 600));
    }
    mGame->Ticks(60);
    EXPECT_EQ(app.GetDialog(ReplayDialog::kSaveErrorDialogId), nullptr) << "told once";

    // The replay stopped, the board left for the main menu (the game kept) and the program ends.
    mGame->TapWidget(*bar->mButtons[ReplayDialog::kStopId]);
    ASSERT_TRUE(mGame->RunUntil([&] { return bar->mWidgetManager == nullptr; }, 600));
    app.ShowMainMenu();
    ASSERT_NE(MenuAtRest(), nullptr);
    mGame->Ticks(60);
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kFilesNotSavedDialogId), nullptr)
        << "no notice that the player's progress is lost";
    EXPECT_EQ(app.mFileWriteError, 0);
    Quit();
    EXPECT_EQ(SavedShots(savedGame), shots) << "the game kept on leaving";
    EXPECT_EQ(std::filesystem::is_regular_file(file), !row.mFolderBlocked);
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplaySaveTest,
                         testing::Values(ReplaySaveRow{"FolderWritable", false}, ReplaySaveRow{"FolderBlocked", true}),
                         [](const testing::TestParamInfo<ReplaySaveRow>& info) { return info.param.mName; });

} // namespace
} // namespace Veze::Test
