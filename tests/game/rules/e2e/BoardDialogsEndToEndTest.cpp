// End to end on the headless host over the generated bundle: the dialogs that belong to a board go
// with it. The duel rules' notice is taken away when a new level is picked over it, and the replay
// bar's save question when the program is minimised during a saved replay (the browser takes the
// board's place): nothing answers a board that is gone, and no file is written. A saved replay's
// options, its load error and its failed save's message leave with it, minimised or for the menu.
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "framework/data/DataWriter.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/ReplayFileDialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// A replay file with the caption and the shots' records, in the layout the game reads.
std::vector<uint8_t> ReplayFileOf(const std::wstring& caption, const std::vector<std::vector<uint8_t>>& shots)
{
    std::vector<uint8_t> out;
    const auto put = [&](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(87, 4);
    put(uint32_t(caption.size() * 4), 2);
    for (const wchar_t c : caption)
        put(uint32_t(c), 4);
    put(0, 4);
    put(uint32_t(shots.size()), 2);
    for (const std::vector<uint8_t>& shot : shots)
    {
        put(uint32_t(shot.size()), 4);
        out.insert(out.end(), shot.begin(), shot.end());
    }
    return out;
}

class BoardDialogsEndToEndTest : public ::testing::Test
{
protected:
    void TearDown() override { mGame.reset(); }

    // Starts the game in a fresh home with the player Ann, on the first edition's first stage.
    DaraduvovApp* Start()
    {
        mGame = StartGameForBoard(mHome.Path());
        if (!mGame->IsRunning())
            return nullptr;
        DaraduvovApp& app = mGame->App();
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        EXPECT_NE(app.mCurPlayer, nullptr);
        EXPECT_TRUE(app.Profiles().Save());
        app.SetLevelPack(0);
        app.mCurStage = 0;
        app.mCurLevel = 1;
        return &app;
    }

    // The dialog registered under ID once it has come to rest; null when none comes.
    ZozuvaDialog* RestingDialog(int id)
    {
        DaraduvovApp& app = mGame->App();
        ZozuvaDialog* dialog = nullptr;
        mGame->RunUntil(
            [&]
            {
                dialog = dynamic_cast<ZozuvaDialog*>(app.GetDialog(id));
                return dialog != nullptr && !dialog->IsScrolling();
            },
            300);
        return dialog != nullptr && !dialog->IsScrolling() ? dialog : nullptr;
    }

    // The replay files in the player's replays folder.
    std::vector<std::string> ReplayFiles() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(GetPlayerDocumentsDir() + "userdata/replays", error))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Two shots of a quick-play level played by Ann, their records kept as a replay file of two
    // shots captioned "Two shots" (the game writes one shot a file; files of several come from
    // elsewhere); the program then ends as the system ends it, and starts again with Ann. The
    // shots' records; none when the program could not play them.
    std::vector<std::vector<uint8_t>> TwoShotReplayThenStartAgain()
    {
        std::vector<std::vector<uint8_t>> shots;
        DaraduvovApp* started = Start();
        if (started == nullptr)
            return shots;
        DaraduvovApp& app = *started;
        GameDriver& game = *mGame;
        const StageInfo* stage = app.Stages().GetStageInfo(0);
        if (stage == nullptr || stage->mLevels.size() < 2)
            return shots;
        app.mGameMode = GAMEMODE_QUICKPLAY;
        app.ShowBoard({});
        auto* board = dynamic_cast<Board*>(app.mBoard);
        if (board == nullptr || !board->LoadLevel(GetLevelPath(stage->mLevels[1]->mLevelName)))
            return shots;
        board->mGameMode = GAMEMODE_QUICKPLAY;
        LogicMgr& logic = *board->mLogicMgr;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        for (int shot = 0; shot < 2; ++shot)
        {
            if (!game.RunUntil([&] { return ReadyToAim(logic) && board->mX == 0; }, 20000))
                return {};
            TapFire(game, *board);
            if (!game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20) ||
                !game.RunUntil([&] { return ReadyToAim(logic); }, 20000) || board->mSyncPoints.empty())
                return {};
            const DataWriter& point = *board->mSyncPoints.front();
            shots.emplace_back(point.GetDataPtr(), point.GetDataPtr() + point.GetDataLen());
        }
        WriteReplayFile("Replay0.gvr", ReplayFileOf(L"Two shots", shots));
        mGame->Quit();
        mGame.reset();
        mGame = StartGameForBoard(mHome.Path());
        if (!mGame->IsRunning())
            return {};
        DaraduvovApp& next = mGame->App();
        next.mCurPlayer = next.Profiles().GetProfile("Ann");
        if (next.mCurPlayer == nullptr)
            return {};
        return shots;
    }

    // BYTES as the replay file NAME of the player's replays folder.
    static void WriteReplayFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string folder = GetPlayerDocumentsDir() + "userdata/replays/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The replay captioned CAPTION chosen in the browser at rest and played: the board it plays
    // on, or null.
    Board* PlayFromTheBrowser(const std::wstring& caption)
    {
        GameDriver& game = *mGame;
        auto* browser = dynamic_cast<ReplayFileDialog*>(RestingDialog(ReplayFileDialog::kDialogId));
        if (browser == nullptr)
            return nullptr;
        const auto& files = browser->mThumbnails->mFiles;
        for (size_t i = 0; i < files.size(); ++i)
        {
            if (files[i].mCaption != caption)
                continue;
            const TRect<int> row = browser->mThumbnails->GetRowRect(static_cast<int>(i));
            const TPoint<int> list = browser->mThumbnails->GetAbsPos();
            game.Tap(Coords::Landscape, list.mX + row.mX + row.mWidth / 2,
                     list.mY + row.mY + row.mHeight / 2);
            game.TapWidget(*browser->mYesButton);
            return dynamic_cast<Board*>(game.App().mBoard);
        }
        return nullptr;
    }

    TempDir mHome{"board-dialogs-home"};
    std::unique_ptr<GameDriver> mGame;
};

TEST_F(BoardDialogsEndToEndTest, TheDuelRulesGoWithTheBoardWhenANewLevelIsPickedOverThem)
{
    DaraduvovApp* started = Start();
    ASSERT_NE(started, nullptr) << "no headless display";
    DaraduvovApp& app = *started;
    GameDriver& game = *mGame;
    ASSERT_TRUE(app.mCurPlayer->mNeedShowDuelRules) << "a new player has not played a duel";
    app.mGameMode = GAMEMODE_DUEL;
    app.ShowBoard({.mReset = true});
    auto* board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr);
    ZozuvaDialog* notice = RestingDialog(DaraduvovApp::kDuelRulesDialogId);
    ASSERT_NE(notice, nullptr) << "the duel rules come once the pegs are shown";
    ASSERT_TRUE(board->mDialogUp);

    // Options, New Level: with nothing at stake no question comes, and the picker takes the
    // board's place.
    game.TapWidget(*board->mOptionsButton);
    auto* options = dynamic_cast<OptionsDialog*>(RestingDialog(OptionsDialog::kDialogId));
    ASSERT_NE(options, nullptr);
    game.TapWidget(*options->mRestartButton);
    EXPECT_EQ(app.mBoard, nullptr);
    ASSERT_NE(app.mLevelScreen, nullptr);
    game.Ticks(100);
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kDuelRulesDialogId), nullptr) << "the notice went with its board";
}

// A saved replay of two shots is played from the browser and its bar's Save opens the caption
// question; the program is minimised, which turns a saved replay back to the browser. The
// question goes with the board: taps where its OK and Cancel stood, the text field's Return, or
// the browser's Main Menu reach nothing of the board, and no replay file is written.
TEST_F(BoardDialogsEndToEndTest, TheSaveQuestionOfASavedReplayGoesWithTheBoardWhenMinimised)
{
    ASSERT_FALSE(TwoShotReplayThenStartAgain().empty())
        << "no headless display, or the shots were not played";
    const std::vector<std::string> saved = ReplayFiles();
    ASSERT_EQ(saved, std::vector<std::string>{"Replay0.gvr"});

    // The next start: the browser lists the file.
    GameDriver& next = *mGame;
    DaraduvovApp& nextApp = next.App();
    nextApp.ViewReplays();
    Board* board = nullptr;
    enum class Answer
    {
        TapWhereOkWas,
        TapWhereCancelWas,
        // The text field's Return, which answers OK while the question has the keys.
        Return,
        MainMenu,
    };
    for (const Answer answer :
         {Answer::TapWhereOkWas, Answer::TapWhereCancelWas, Answer::Return, Answer::MainMenu})
    {
        SCOPED_TRACE(static_cast<int>(answer));
        auto* browser = dynamic_cast<ReplayFileDialog*>(RestingDialog(ReplayFileDialog::kDialogId));
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(browser->mThumbnails->mFiles.size(), 1u);
        const TRect<int> row = browser->mThumbnails->GetRowRect(0);
        const TPoint<int> list = browser->mThumbnails->GetAbsPos();
        next.Tap(Coords::Landscape, list.mX + row.mX + row.mWidth / 2, list.mY + row.mY + row.mHeight / 2);
        next.TapWidget(*browser->mYesButton);
        board = dynamic_cast<Board*>(nextApp.mBoard);
        ASSERT_NE(board, nullptr) << "the replay plays on a board";
        ASSERT_TRUE(board->IsPlayingReplayFile());
        auto* bar = static_cast<ReplayDialog*>(board->mReplayDialog);
        ASSERT_TRUE(
            next.RunUntil([&] { return bar->mWidgetManager != nullptr && !bar->IsScrolling(); }, 300));
        ASSERT_TRUE(bar->mButtons[ReplayDialog::kSaveId]->mVisible) << "a file of two shots may be saved";
        next.TapWidget(*bar->mButtons[ReplayDialog::kSaveId]);
        auto* question = dynamic_cast<EditDialog*>(RestingDialog(ReplayDialog::kSaveDialogId));
        ASSERT_NE(question, nullptr);
        question->SetString(L"Not kept");
        const TPoint<int> ok = question->mYesButton->GetAbsPos();
        const TPoint<int> cancel = question->mNoButton->GetAbsPos();
        const int buttonW = question->mYesButton->mWidth;
        const int buttonH = question->mYesButton->mHeight;

        next.Minimise();
        next.Restore();
        next.Ticks(30);
        EXPECT_EQ(nextApp.mBoard, nullptr);
        EXPECT_EQ(nextApp.GetDialog(ReplayDialog::kSaveDialogId), nullptr)
            << "the question went with its board";
        ASSERT_NE(nextApp.GetDialog(ReplayFileDialog::kDialogId), nullptr) << "the browser came back";
        switch (answer)
        {
        case Answer::TapWhereOkWas:
            next.Tap(Coords::Landscape, ok.mX + buttonW / 2, ok.mY + buttonH / 2);
            break;
        case Answer::TapWhereCancelWas:
            next.Tap(Coords::Landscape, cancel.mX + buttonW / 2, cancel.mY + buttonH / 2);
            break;
        case Answer::Return:
            next.PressReturn();
            break;
        case Answer::MainMenu:
            browser = dynamic_cast<ReplayFileDialog*>(RestingDialog(ReplayFileDialog::kDialogId));
            ASSERT_NE(browser, nullptr);
            next.TapWidget(*browser->mNoButton);
            ASSERT_TRUE(next.RunUntil([&] { return nextApp.mMainMenu != nullptr; }, 300));
            break;
        }
        next.Ticks(30);
        WaitForPlayerFiles();
        EXPECT_EQ(ReplayFiles(), saved) << "no replay written";
    }
}

// A saved replay's board with a dialog of its own up (the options from its MENU, the message of a
// replay that does not load, the message of a save that failed) leaves: the program is minimised
// (a saved replay turns back to the browser), or MAIN MENU is taken (the options' button; under a
// message, which takes every tap, the application's own way to the menu). The dialog goes with
// the board: once the browser or the menu is up, nothing of the board's is left over it.
TEST_F(BoardDialogsEndToEndTest, ASavedReplaysOwnDialogsGoWithTheBoard)
{
    const std::vector<std::vector<uint8_t>> shots = TwoShotReplayThenStartAgain();
    ASSERT_FALSE(shots.empty()) << "no headless display, or the shots were not played";
    // A file whose shot is cut short: it reads as a file, and its shot does not load.
    const std::vector<uint8_t> cut(shots[0].begin(), shots[0].begin() + 40);
    WriteReplayFile("Replay1.gvr", ReplayFileOf(L"Cut short", {cut}));
    GameDriver& game = *mGame;
    DaraduvovApp& app = game.App();
    const int nextReplayId = app.Settings().mNextReplayId;
    enum class Own
    {
        Options,
        LoadError,
        SaveError,
    };
    const int ids[] = {OptionsDialog::kDialogId, DialogId::kReplayLoadError,
                       ReplayDialog::kSaveErrorDialogId};
    for (const bool minimised : {true, false})
    {
        for (const Own own : {Own::Options, Own::LoadError, Own::SaveError})
        {
            SCOPED_TRACE(std::string(minimised ? "minimised, " : "MAIN MENU, ") +
                         (own == Own::Options     ? "the options"
                          : own == Own::LoadError ? "Replay Load Error"
                                                  : "the failed save's message"));
            const int id = ids[static_cast<int>(own)];
            ASSERT_EQ(app.mBoard, nullptr);
            ASSERT_EQ(app.GetDialog(id), nullptr);
            app.ViewReplays();
            Board* board = PlayFromTheBrowser(own == Own::LoadError ? L"Cut short" : L"Two shots");
            ASSERT_NE(board, nullptr);
            ASSERT_TRUE(board->IsPlayingReplayFile());
            switch (own)
            {
            case Own::Options:
                ASSERT_TRUE(
                    game.RunUntil([&] { return board->mX == 0 && board->mReplaySkipTicks == 0; }, 300));
                game.TapWidget(*board->mOptionsButton);
                break;
            case Own::LoadError:
                break;
            case Own::SaveError:
            {
                auto* bar = static_cast<ReplayDialog*>(board->mReplayDialog);
                ASSERT_TRUE(game.RunUntil(
                    [&] { return bar->mWidgetManager != nullptr && !bar->IsScrolling(); }, 300));
                game.TapWidget(*bar->mButtons[ReplayDialog::kSaveId]);
                auto* question = dynamic_cast<EditDialog*>(RestingDialog(ReplayDialog::kSaveDialogId));
                ASSERT_NE(question, nullptr);
                question->SetString(L"Not kept");
                // A damaged counter in the settings leaves no number to save the replay under.
                app.Settings().mNextReplayId = -1;
                game.TapWidget(*question->mYesButton);
                break;
            }
            }
            ASSERT_NE(RestingDialog(id), nullptr);
            app.Settings().mNextReplayId = nextReplayId;

            if (minimised)
            {
                game.Minimise();
                game.Restore();
            }
            else if (own == Own::Options)
            {
                auto* options = dynamic_cast<OptionsDialog*>(app.GetDialog(id));
                ASSERT_NE(options, nullptr);
                game.TapWidget(*options->mMainMenuButton);
            }
            else
            {
                app.ShowMainMenu();
            }
            game.Ticks(30);
            EXPECT_EQ(app.mBoard, nullptr);
            EXPECT_EQ(app.GetDialog(id), nullptr) << "the dialog went with the board";
            if (minimised)
            {
                auto* browser = dynamic_cast<ReplayFileDialog*>(RestingDialog(ReplayFileDialog::kDialogId));
                ASSERT_NE(browser, nullptr) << "the browser came back";
                EXPECT_EQ(app.GetDialogCount(), 1);
                game.TapWidget(*browser->mNoButton);
            }
            ASSERT_TRUE(game.RunUntil([&] { return app.mMainMenu != nullptr; }, 300));
            game.Ticks(60);
            EXPECT_EQ(app.GetDialogCount(), 0);
            for (Widget* widget : app.mWidgetManager->mWidgets)
                EXPECT_EQ(dynamic_cast<Dialog*>(widget), nullptr) << "nothing over the menu";
        }
    }
}

// A saved replay played from the browser is no game of the player's, however it ends: stopped
// midway, played to its end, left by the options' Main Menu, minimised, or with the window
// closed. The player's saved games stay as they were, byte for byte, and no new one is written.
TEST_F(BoardDialogsEndToEndTest, ASavedReplayLeavesThePlayersSavedGamesAsTheyWere)
{
    ASSERT_FALSE(TwoShotReplayThenStartAgain().empty())
        << "no headless display, or the shots were not played";
    const auto savedGames = []
    {
        std::map<std::string, std::string> games;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(GetPlayerDocumentsDir() + "userdata", error))
        {
            if (entry.path().extension() != ".sav")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            games[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return games;
    };
    WaitForPlayerFiles();
    const std::map<std::string, std::string> before = savedGames();
    ASSERT_FALSE(before.empty()) << "the quick play left at the end is kept";

    enum class Ending
    {
        StoppedMidway,
        ToItsEnd,
        MainMenu,
        Minimised,
        WindowClosed,
    };
    for (const Ending ending :
         {Ending::StoppedMidway, Ending::ToItsEnd, Ending::MainMenu, Ending::Minimised, Ending::WindowClosed})
    {
        SCOPED_TRACE(static_cast<int>(ending));
        GameDriver& game = *mGame;
        DaraduvovApp& app = game.App();
        if (app.GetDialog(ReplayFileDialog::kDialogId) == nullptr)
            app.ViewReplays();
        Board* board = PlayFromTheBrowser(L"Two shots");
        ASSERT_NE(board, nullptr);
        auto* bar = static_cast<ReplayDialog*>(board->mReplayDialog);
        ASSERT_TRUE(
            game.RunUntil([&] { return bar->mWidgetManager != nullptr && !bar->IsScrolling(); }, 300));
        switch (ending)
        {
        case Ending::StoppedMidway:
            game.Ticks(80);
            game.TapWidget(*bar->mButtons[ReplayDialog::kStopId]);
            break;
        case Ending::ToItsEnd:
            game.TicksWithoutFrame(6000);
            game.Ticks(1);
            game.TapWidget(*bar->mButtons[ReplayDialog::kStopId]);
            break;
        case Ending::MainMenu:
        {
            game.Ticks(80);
            game.TapWidget(*board->mOptionsButton);
            auto* options = dynamic_cast<OptionsDialog*>(RestingDialog(OptionsDialog::kDialogId));
            ASSERT_NE(options, nullptr);
            game.TapWidget(*options->mMainMenuButton);
            ASSERT_TRUE(game.RunUntil([&] { return app.mMainMenu != nullptr; }, 300));
            break;
        }
        case Ending::Minimised:
            game.Ticks(80);
            game.Minimise();
            game.Restore();
            break;
        case Ending::WindowClosed:
            game.Ticks(80);
            game.CloseWindow();
            break;
        }
        if (ending != Ending::WindowClosed)
            game.Ticks(30);
        WaitForPlayerFiles();
        EXPECT_EQ(savedGames(), before);
    }
}

} // namespace
} // namespace Veze::Test
