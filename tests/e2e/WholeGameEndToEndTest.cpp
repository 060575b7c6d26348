// The whole game end to end: each case starts the real program on the headless host over the
// generated bundle and plays it through its buttons, reading pixels and the player's files back.
#include "tests/e2e/WholeGame.h"

#include "framework/app/PictureReadAhead.h"
#include "framework/app/VezeAppBase.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/graphics/Image.h"
#include "framework/util/ContentUpdater.h"
#include "framework/util/FileWriter.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/Ball.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/kit/ZozuvaSlider.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Pages.h"
#include "game/screens/ReplayFileDialog.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TrophyDetailsDialog.h"
#include "game/screens/TrophyRoom.h"
#include "game/screens/TrophyScreen.h"
#include "tests/support/ConfigFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace Veze::Test
{
namespace
{

// The number of different colours in the landscape rectangle (every fourth pixel).
size_t Colours(GameDriver& game, int x, int y, int width, int height)
{
    const std::vector<uint32_t> pixels = game.LandscapePixels(x, y, width, height);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i]);
    return colours.size();
}

// The number of pixels that differ between two reads of one rectangle.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

// The board's saved record as the board writes it now.
std::string BoardRecord(Board& board)
{
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync sync(writer);
    board.SyncState(sync);
    return std::string(reinterpret_cast<const char*>(writer.GetDataPtr()), writer.GetDataLen());
}

std::string ReadPlayerFile(const std::string& path)
{
    WaitForPlayerFiles();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first ball's place at each tick while it is on the board.
using BallPath = std::vector<std::pair<float, float>>;

void RecordBall(const Board& board, BallPath& path)
{
    if (!board.mBalls.empty())
        path.emplace_back(board.mBalls.front()->GetXPos(), board.mBalls.front()->GetYPos());
}

class WholeGameEndToEndTest : public WholeGameTest
{
protected:
    // From the main menu through the level picker (quick play or duel) to a board on the level
    // at INDEX of the picker's grid (the first stage's levels are 0 to 4); null when any step
    // fails.
    Board* StartFromLevelPicker(ZozuvaButton& modeButton, bool againstComputer, int index = 0)
    {
        DaraduvovApp& app = App();
        mGame->TapWidget(modeButton);
        // The picker comes in the frame after a worker has read its thumbnails.
        app.mPictureReadAhead->Wait();
        mGame->Ticks(1);
        auto* picker = dynamic_cast<LevelScreen*>(app.mLevelScreen);
        EXPECT_NE(picker, nullptr);
        if (picker == nullptr)
            return nullptr;
        EXPECT_TRUE(mGame->RunUntil([&] { return picker->mX == 0 && !app.Mover().WillRemove(picker); }, 600));
        mGame->Ticks(10);
        // The first stage's row comes after the row of the random pick; x 100 is inside the
        // first column.
        const TPoint<int> grid = picker->mThumbnails->GetAbsPos();
        const int pitch = LevelGrid::ROW_HEIGHT + LEVEL_SCREEN_STAGE_ROW_GAP;
        const int step = LEVEL_SCREEN_STAGE_THUMB_W + LEVEL_SCREEN_STAGE_THUMB_GAP;
        mGame->Tap(Coords::Landscape, grid.mX + 100 + (index % 5) * step,
                   grid.mY + pitch * (1 + index / 5) + LevelGrid::ROW_HEIGHT / 2);
        EXPECT_EQ(picker->mThumbnails->mSelectedIndex, index);
        LevelDetailsDialog& panel = *picker->mDetailsDialog;
        EXPECT_TRUE(mGame->RunUntil([&] { return picker->IsPanelShown() && !panel.IsAnimating(); }, 300));
        mGame->Ticks(1);
        mGame->TapWidget(*panel.mPlayButton);
        return BoardReadyToAim(againstComputer);
    }

    // Runs while the computer takes its turns; false when the player's next aim or the level's
    // end does not come.
    bool ComputerTurnDone(LogicMgr& logic)
    {
        return mGame->RunUntil(
            [&] { return (ReadyToAim(logic) && !logic.IsComputerTurn()) || logic.mState == LOGIC_LEVELDONE; },
            40000);
    }

    // Shoots until the level is done, the computer taking its own turns: the player's shots go
    // at angles taken in turn from a fan below the launcher. False when the level does not end.
    bool ShootUntilTheEnd(Board& board, int maxShots)
    {
        LogicMgr& logic = *board.mLogicMgr;
        const float fan[] = {4.2f, 5.2f, 4.5f, 4.9f, 4.0f, 5.4f, 4.7f};
        for (int shot = 0; shot < maxShots && logic.mState != LOGIC_LEVELDONE; ++shot)
        {
            if (logic.IsComputerTurn())
            {
                if (!ComputerTurnDone(logic))
                    return false;
                continue;
            }
            if (!FireAt(board, fan[shot % std::size(fan)]))
                return false;
            if (!mGame->RunUntil([&] { return ReadyToAim(logic) || logic.mState == LOGIC_LEVELDONE; }, 30000))
                return false;
        }
        return logic.mState == LOGIC_LEVELDONE;
    }

    // From the main menu into the first edition's adventure: the adventure button, the first
    // edition in the chooser, and for a new player the story page's NEXT.
    Board* StartAdventure(MainMenu& menu)
    {
        return ChooseFirstEdition(menu) ? BoardAfterTheStory() : nullptr;
    }

    // A first start for Ann, the adventure's first level, and one shot fired and played out: the
    // board ready to aim again; null when a step fails.
    Board* FirstShotPlayedOut()
    {
        MainMenu* menu = FirstStart("Ann");
        EXPECT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
        Board* board = menu != nullptr ? StartAdventure(*menu) : nullptr;
        if (board == nullptr)
            return nullptr;
        LogicMgr& logic = *board->mLogicMgr;
        mGame->TapWidget(*board->mFireButton);
        const bool played = mGame->RunUntil([&] { return logic.mState != LOGIC_AIMING; }, 100) &&
                            mGame->RunUntil([&] { return ReadyToAim(logic); }, 30000);
        EXPECT_TRUE(played) << "the shot is fired and played out";
        return played ? board : nullptr;
    }

    // The adventure button and the first edition in the chooser; false when the chooser does not
    // come.
    bool ChooseFirstEdition(MainMenu& menu)
    {
        mGame->TapWidget(*menu.mAdventureButton);
        auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
        EXPECT_NE(chooser, nullptr);
        if (chooser == nullptr)
            return false;
        mGame->TapWidget(*chooser->mFirstEditionButton);
        return true;
    }

    // For a new player the story page's NEXT, then the board ready to aim.
    Board* BoardAfterTheStory()
    {
        DaraduvovApp& app = App();
        if (auto* story = dynamic_cast<StoryScreen*>(app.mStoryScreen))
        {
            EXPECT_TRUE(mGame->RunUntil(
                [&] { return story->mNextButton->mVisible && story->mNextButton->mX == STORY_OK_BT_X; },
                2000));
            mGame->TapWidget(*story->mNextButton);
        }
        return BoardReadyToAim();
    }

    // Taps the main menu's BUTTON, then the first edition on the edition choice; true once the page
    // the application keeps in SLOT has come to rest.
    bool FirstEditionPageAtRest(Widget& button, Widget*& slot)
    {
        mGame->TapWidget(button);
        auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
        EXPECT_NE(chooser, nullptr);
        if (chooser == nullptr)
            return false;
        mGame->TapWidget(*chooser->mFirstEditionButton);
        return PageAtRest(slot);
    }

    // The first edition's trophy room from the main menu's Trophies, once the awards earned since
    // the last visit have been revealed and the way out shows; null when it does not come.
    TrophyRoom* TrophyRoomFromMenu(MainMenu& menu)
    {
        DaraduvovApp& app = App();
        if (!FirstEditionPageAtRest(*menu.mTrophiesButton, app.mTrophyRoom))
            return nullptr;
        auto* room = dynamic_cast<TrophyRoom*>(app.mTrophyRoom);
        if (room == nullptr || !mGame->RunUntil([&] { return room->mLink->mVisible; }, 3000))
            return nullptr;
        mGame->Ticks(1);
        return room;
    }

    // The landscape rectangle of the trophy room's award INDEX (after the ten stage badges comes
    // the challenges trophy).
    static TRect<int> AwardRect(int index)
    {
        const int s = VezeAppBase::mLayoutScaleFactor;
        Image* image = GetImageById(TrophyRoom::kFirstAwardImageId + index);
        return TRect<int>(TROPHY_ROOM_BADGE_LOCATION_X[index] * s, TROPHY_ROOM_BADGE_LOCATION_Y[index] * s,
                          image != nullptr ? image->GetWidth() : 0,
                          image != nullptr ? image->GetHeight() : 0);
    }

    // The challenge picker from the main menu's CHALLENGE and the first edition, at rest.
    TrophyScreen* ChallengesFromMenu(MainMenu& menu)
    {
        DaraduvovApp& app = App();
        if (!FirstEditionPageAtRest(*menu.mChallengeButton, app.mTrophyScreen))
            return nullptr;
        mGame->Ticks(10);
        return dynamic_cast<TrophyScreen*>(app.mTrophyScreen);
    }

    // The landscape rectangle of the picker's thumbnail in SLOT of catalogue page PAGE.
    static TRect<int> ChallengeThumbnail(TrophyScreen& picker, int page, int slot)
    {
        const TPoint<int> grid = picker.mThumbnails->GetAbsPos();
        const int pitch = ChallengeGrid::ROW_HEIGHT + TROPHY_SCR_ROW_GAP_W;
        return TRect<int>(
            grid.mX + TROPHY_SCR_THUMB_INSET_W + slot * (TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W),
            grid.mY + page * pitch + TROPHY_SCR_CAPTION_H, TROPHY_SCR_THUMB_W, TROPHY_SCR_THUMB_H);
    }

    // Drags the picker's grid up until the row of catalogue page PAGE shows whole, and lets it
    // come to rest; false when it does not get there.
    bool ScrollChallengeIntoView(TrophyScreen& picker, int page)
    {
        ZozuvaScrollWidget& area = *picker.mScrollWidget;
        const auto resting = [&]
        { return !area.mDraggingClient && !area.mAnimatingScroll && area.mScrollVelocity.y == 0.0f; };
        for (int drag = 0; drag < 10; ++drag)
        {
            const TPoint<int> at = area.GetAbsPos();
            const TRect<int> thumbnail = ChallengeThumbnail(picker, page, 0);
            if (thumbnail.mY >= at.mY && thumbnail.mY + thumbnail.mHeight <= at.mY + area.mHeight)
                return true;
            const int x = at.mX + area.mWidth / 2;
            const int move =
                std::min(area.mHeight / 2, thumbnail.mY + thumbnail.mHeight - (at.mY + area.mHeight) + 20);
            const int from = at.mY + area.mHeight - 20;
            mGame->Drag(Coords::Landscape, x, from, x, from - move, 30);
            if (!mGame->RunUntil(resting, 600))
                return false;
            mGame->Ticks(1);
        }
        return false;
    }

    // A duel played to its end, the player's shots chosen by the search and the computer taking
    // its own turns; false when it does not end in maxShots of the player's.
    bool PlayDuelToItsEnd(Board& board, int maxShots)
    {
        LogicMgr& logic = *board.mLogicMgr;
        for (int shot = 0; shot < maxShots && logic.mState != LOGIC_LEVELDONE;)
        {
            if (logic.IsComputerTurn())
            {
                if (!ComputerTurnDone(logic))
                    return false;
                continue;
            }
            if (!TakeShot(board))
                return false;
            ++shot;
        }
        return logic.mState == LOGIC_LEVELDONE;
    }
};

TEST_F(WholeGameEndToEndTest, TheFirstStartMakesAPlayerThroughTheCertificateAndReachesTheMenu)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    ASSERT_NE(app.mCurPlayer, nullptr);
    EXPECT_EQ(app.mCurPlayer->mName, "Ann");
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr);
    mGame->Ticks(60);
    // The menu is drawn, its mode buttons with it: hiding one changes what is under it.
    ZozuvaButton& adventure = *menu->mAdventureButton;
    const TPoint<int> at = adventure.GetAbsPos();
    EXPECT_GT(Colours(*mGame, at.mX, at.mY, adventure.mWidth, adventure.mHeight), 10u);
    const std::vector<uint32_t> shown =
        mGame->LandscapePixels(at.mX, at.mY, adventure.mWidth, adventure.mHeight);
    adventure.SetVisible(false);
    mGame->Frame();
    const std::vector<uint32_t> hidden =
        mGame->LandscapePixels(at.mX, at.mY, adventure.mWidth, adventure.mHeight);
    adventure.SetVisible(true);
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differ += shown[i] != hidden[i] ? 1 : 0;
    EXPECT_GT(differ, shown.size() / 2) << "the adventure button is drawn";
    EXPECT_NE(mGame->ReadHomeFile("documents/userdata/users.dat").find("Ann"), std::string::npos);
    const std::string details = app.mCurPlayer->GetDetailsPath();
    Quit();
    EXPECT_TRUE(std::filesystem::exists(details)) << "the player's own file";

    ASSERT_NE(StartAgain(), nullptr) << "the next start goes to the menu without a certificate";
    ASSERT_NE(App().mCurPlayer, nullptr);
    EXPECT_EQ(App().mCurPlayer->mName, "Ann");
}

// Bytes flipped in the list of players: the next start keeps the player under her name and tells
// her over the menu that the list was damaged and set aside.
TEST_F(WholeGameEndToEndTest, ADamagedListOfPlayersKeepsThePlayerAndIsToldOverTheMenu)
{
    ASSERT_NE(FirstStart("Ann"), nullptr) << "no headless display, or the way to the menu failed";
    const std::string roster = App().Profiles().GetPath();
    Quit();
    std::string bytes = ReadPlayerFile(roster);
    ASSERT_GE(bytes.size(), 4u);
    bytes[3] = static_cast<char>(bytes[3] ^ 0x40); // the version
    std::ofstream(roster, std::ios::binary | std::ios::trunc) << bytes;

    ASSERT_NE(StartAgain(), nullptr);
    ZozuvaDialog* told = RestingDialog(DialogId::kPlayersSetAside);
    ASSERT_NE(told, nullptr) << "Players Damaged";
    EXPECT_NE(told->mLines.find(L"set aside"), VezeString::npos);
    ASSERT_NE(App().mCurPlayer, nullptr);
    EXPECT_EQ(App().mCurPlayer->mName, "Ann");
    EXPECT_EQ(ReadPlayerFile(roster + ".bad"), bytes);
}

// One flipped bit in the player's number: the list still reads whole, but names no file of hers.
// The next start gives her the number of her own file back, tells her over the menu, and her
// adventure left in the middle is offered to be continued.
TEST_F(WholeGameEndToEndTest, AWrongNumberInTheListOfPlayersKeepsThePlayersGameAndIsTold)
{
    ASSERT_NE(FirstShotPlayedOut(), nullptr);
    const int id = App().mCurPlayer->mId;
    const std::string savedGame = App().mCurPlayer->GetSavedGameName(App().mGameMode, 0);
    const std::string roster = App().Profiles().GetPath();
    // Back to the menu, which keeps the game for later, and the program ends there.
    App().ShowMainMenu();
    ASSERT_NE(MenuAtRest(), nullptr);
    Quit();
    ASSERT_FALSE(ReadPlayerFile(savedGame).empty()) << savedGame;
    std::string bytes = ReadPlayerFile(roster);
    ASSERT_GE(bytes.size(), 4u);
    bytes[bytes.size() - 4] = static_cast<char>(bytes[bytes.size() - 4] ^ 0x04); // the number, low byte first
    std::ofstream(roster, std::ios::binary | std::ios::trunc) << bytes;

    MainMenu* menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    ZozuvaDialog* told = RestingDialog(DialogId::kPlayersSetAside);
    ASSERT_NE(told, nullptr) << "Players Damaged";
    ASSERT_NE(App().mCurPlayer, nullptr);
    EXPECT_EQ(App().mCurPlayer->mName, "Ann");
    EXPECT_EQ(App().mCurPlayer->mId, id);
    EXPECT_EQ(App().Profiles().GetProfileMap().size(), 1u);
    EXPECT_EQ(ReadPlayerFile(roster + ".bad"), bytes);
    mGame->TapWidget(*told->mYesButton);
    ASSERT_TRUE(mGame->RunUntil([&] { return App().GetDialog(DialogId::kPlayersSetAside) == nullptr; }, 300));

    ASSERT_TRUE(ChooseFirstEdition(*menu));
    auto* question = dynamic_cast<ContinueDialog*>(RestingDialog(ContinueDialog::kDialogId));
    ASSERT_NE(question, nullptr) << "Continue is offered";
    mGame->TapWidget(*question->mButtons[ContinueDialog::kContinueId]);
    ASSERT_TRUE(mGame->RunUntil([&] { return App().mBoard != nullptr; }, 600))
        << "the saved game is continued";
}

TEST_F(WholeGameEndToEndTest, AFailedWriteOnTheWriterThreadIsToldOnceOnTheScreen)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    ASSERT_NE(app.mCurPlayer, nullptr);
    // A folder in the player's file's place cannot be replaced, not even by the super-user.
    const std::string details = app.mCurPlayer->GetDetailsPath();
    FileWriter::Shared().Flush();
    std::filesystem::remove(details);
    std::filesystem::create_directories(details + "/inside");
    app.LostFocus();
    EXPECT_TRUE(app.mCurPlayer->SaveDetails()) << "queued, not yet written";
    FileWriter::Shared().Flush();
    app.GotFocus();
    ZozuvaDialog* told = RestingDialog(DaraduvovApp::kFilesNotSavedDialogId);
    ASSERT_NE(told, nullptr) << "Cannot Save";
    EXPECT_NE(told->mLines.find(L"cannot be written"), VezeString::npos);
    EXPECT_TRUE(std::filesystem::is_directory(details + "/inside"));

    // Told once in the run: a later failure only goes to the log.
    app.KillDialog(DaraduvovApp::kFilesNotSavedDialogId);
    app.mCurPlayer->SaveDetails();
    FileWriter::Shared().Flush();
    mGame->Ticks(10);
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kFilesNotSavedDialogId), nullptr);
    std::filesystem::remove_all(details);
}

TEST_F(WholeGameEndToEndTest, TheAdventuresFirstLevelIsPlayedToItsEndAndTheNextOneStarts)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    Board* board = StartAdventure(*menu);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(app.mCurStage, 0);
    EXPECT_EQ(app.mCurLevel, 0);
    LogicMgr& logic = *board->mLogicMgr;
    const std::string firstLevel = board->mLevelName;
    ASSERT_NE(IMAGE_IP_MENU, nullptr);
    EXPECT_EQ(board->mOptionsButton->mHeight * 2, IMAGE_IP_MENU->GetHeight())
        << "the menu button shows one of the two faces its picture holds";

    // A lost try is played again from the results' "Retry Level", as a player would.
    EndLevelDialog* shown = nullptr;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        ASSERT_TRUE(PlayLevelToItsEnd(*board, 40)) << "state " << logic.mState;
        shown = ResultsAtRest(*board);
        ASSERT_NE(shown, nullptr);
        if (logic.BeatLevel())
            break;
        ASSERT_EQ(shown->NoButton()->mLabel, L"Retry Level");
        mGame->TapWidget(*shown->NoButton());
        ASSERT_EQ(BoardReadyToAim(), board) << "the level starts again on the same board";
    }
    ASSERT_TRUE(logic.BeatLevel()) << "goal pegs left " << logic.mGoalPegs.size();
    EndLevelDialog& results = *shown;
    EXPECT_EQ(app.mCurLevel, 1) << "the adventure moved on";
    mGame->Frame();
    DialogButton* next = results.NoButton();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->mLabel, L"Next Level");
    EXPECT_GT(Colours(*mGame, results.mX + 40, results.mY + 40, results.mWidth - 80, results.mHeight - 80),
              10u)
        << "the results are drawn";

    mGame->TapWidget(*next);
    ASSERT_TRUE(mGame->RunUntil([&] { return board->mLevelName != firstLevel && !logic.mPegs.empty(); }, 600))
        << "the next level starts";
    EXPECT_TRUE(mGame->RunUntil([&] { return ReadyToAim(logic) || logic.mState == LOGIC_INITLEVEL; }, 600));
    Quit();

    // The player file keeps the progress: the next start's adventure is on the second level.
    ASSERT_NE(StartAgain(), nullptr);
    ASSERT_NE(App().mCurPlayer, nullptr);
    EXPECT_GE(App().mCurPlayer->GetmMaxLevel(), 1);
}

TEST_F(WholeGameEndToEndTest, AGameLeftInTheMiddleIsContinuedOnTheNextStartBitForBit)
{
    Board* board = FirstShotPlayedOut();
    ASSERT_NE(board, nullptr);
    const int score = board->mLogicMgr->mScore[0];
    const std::string savedGame = App().mCurPlayer->GetSavedGameName(App().mGameMode, 0);
    Quit();
    const std::string saved = ReadPlayerFile(savedGame);
    ASSERT_FALSE(saved.empty()) << "quitting saved the game in " << savedGame;

    LoadingScreen* loading = Launch();
    ASSERT_NE(loading, nullptr);
    DaraduvovApp& app = App();
    mGame->TapWidget(*loading->mPlayButton);
    if (app.mBoard == nullptr)
    {
        // Not taken up at start: the adventure asks whether to continue it.
        MainMenu* menu = MenuAtRest();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseFirstEdition(*menu));
        auto* question = dynamic_cast<ContinueDialog*>(RestingDialog(ContinueDialog::kDialogId));
        ASSERT_NE(question, nullptr);
        mGame->TapWidget(*question->mButtons[ContinueDialog::kContinueId]);
    }
    board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr) << "the saved game is continued";
    const std::string continued = BoardRecord(*board);
    EXPECT_EQ(continued.size(), saved.size());
    const auto differ = std::mismatch(continued.begin(), continued.end(), saved.begin(), saved.end());
    EXPECT_TRUE(continued == saved) << "the records differ from byte "
                                    << std::distance(continued.begin(), differ.first);
    EXPECT_EQ(board->mLogicMgr->mScore[0], score);
    WaitForPlayerFiles();
    EXPECT_TRUE(std::filesystem::exists(savedGame)) << "kept until the board writes a newer state";
    mGame->Ticks(30);
}

TEST_F(WholeGameEndToEndTest, TheMenuWithAnUpdateNoticeSlidesOffForTheAdventure)
{
    ASSERT_NE(FirstStart("Ann"), nullptr) << "no headless display, or the way to the menu failed";
    Quit();
    // The notice an installed update places, of a version newer than any the player was told of.
    WriteConfigFile(mHome.File("documents/") + kLatestVersionNoticePath,
                    L"version: \"99.0\"\ntext_en: \"Twelve new boards are waiting.\"\n");
    MainMenu* menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(mGame->RunUntil([&] { return menu->mPelkoX == 0 && menu->mUpdateButton->mVisible; }, 600));
    mGame->Ticks(5);
    // The menu slides off, its bubble drawn at every step, while the next page's pictures come in.
    ASSERT_TRUE(ChooseFirstEdition(*menu));
    for (int step = 0; step <= MovingWidget::kSteps; ++step)
        mGame->Ticks(1);
    EXPECT_EQ(App().mMainMenu, nullptr);
    EXPECT_TRUE(App().Mover().mMovingWidgets.empty()) << "the menu has gone";
    EXPECT_EQ(IMAGE_UPDATE_TEXT, nullptr) << "its pictures went with it";
    ASSERT_NE(BoardAfterTheStory(), nullptr);
    mGame->Ticks(10);
}

TEST_F(WholeGameEndToEndTest, TheOptionsChangeTheVolumesAndTheNextStartKeepsThem)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    OptionsDialog* options = OptionsFromMenu(*menu);
    ASSERT_NE(options, nullptr);
    // A tap on a slider's track away from its thumb sets the value there.
    const auto setSlider = [&](ZozuvaSlider& slider, double value)
    {
        const TPoint<int> at = slider.GetAbsPos();
        mGame->Tap(Coords::Landscape, at.mX + static_cast<int>(value * slider.mWidth),
                   at.mY + slider.mHeight / 2);
    };
    const double music = app.GetMusicVolume() > 0.5 ? 0.2 : 0.8;
    const double sfx = app.GetSfxVolume() > 0.5 ? 0.3 : 0.7;
    setSlider(*options->mMusicSlider, music);
    setSlider(*options->mSfxSlider, sfx);
    EXPECT_NEAR(app.GetMusicVolume(), music, 0.02);
    EXPECT_NEAR(app.GetSfxVolume(), sfx, 0.02);
    const double musicSet = app.GetMusicVolume();
    const double sfxSet = app.GetSfxVolume();
    mGame->TapWidget(*options->mDoneButton);
    ASSERT_TRUE(mGame->RunUntil([&] { return app.GetDialog(OptionsDialog::kDialogId) == nullptr; }, 300));
    Quit();

    menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(App().GetMusicVolume(), musicSet, 1e-6);
    EXPECT_NEAR(App().GetSfxVolume(), sfxSet, 1e-6);
    options = OptionsFromMenu(*menu);
    ASSERT_NE(options, nullptr);
    EXPECT_NEAR(options->mMusicSlider->mValue, musicSet, 1e-6) << "the sliders show the kept volumes";
    EXPECT_NEAR(options->mSfxSlider->mValue, sfxSet, 1e-6);

    // The options' credits link opens the credits.
    ASSERT_NE(options->mCreditsLink, nullptr);
    mGame->TapWidget(*options->mCreditsLink);
    EXPECT_TRUE(mGame->RunUntil([&] { return App().mCreditsScreen != nullptr; }, 300));
    mGame->Ticks(30);
}

TEST_F(WholeGameEndToEndTest, AQuickPlayScoreShowsInTheHighScoreTableAndIsKept)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    // Quick play offers the levels reached in the adventure; the player has reached the first
    // stage's last level; good shots on its first score well above the table's lowest entry.
    App().mCurPlayer->mMaxLevel[0] = 5;
    App().mCurPlayer->SaveDetails();
    Board* board = StartFromLevelPicker(*menu->mQuickPlayButton, false, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(App().mGameMode, GAMEMODE_QUICKPLAY);
    LogicMgr& logic = *board->mLogicMgr;
    const std::string level = board->GetLevelName();
    // Good shots: the table keeps scores from 50000 up.
    ASSERT_TRUE(PlayLevelToItsEnd(*board, 40)) << "state " << logic.mState;
    const int score = logic.mScore[0];
    ASSERT_GT(score, 50000);
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->mShowHighScores);
    ASSERT_NE(results->mHighScores, nullptr);
    const auto isNew = [&](const HighScoreEntry& entry)
    { return entry.mName == "Ann" && entry.mScore == score; };
    EXPECT_TRUE(std::any_of(results->mHighScores->begin(), results->mHighScores->end(), isNew))
        << "the table lists the new score";
    mGame->Ticks(100);
    EXPECT_GT(
        Colours(*mGame, results->mX + 40, results->mY + 40, results->mWidth - 80, results->mHeight - 80), 10u)
        << "the results are drawn";
    Quit();

    ASSERT_NE(StartAgain(), nullptr);
    HighScoreList* kept = App().HighScores().GetScores(level, false, -1);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(std::any_of(kept->begin(), kept->end(), isNew)) << "the next start reads the score back";
}

TEST_F(WholeGameEndToEndTest, ADuelAgainstTheComputerRunsToItsEnd)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    // Duels open once the adventure's first stage is finished; the player has got that far.
    app.mCurPlayer->mMaxStage[0] = 1;
    app.mCurPlayer->SaveDetails();
    Board* board = StartFromLevelPicker(*menu->mDuelButton, true);
    EXPECT_TRUE(mOpponentChosen) << "the computer was chosen on the character dialog's first page";
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(app.mGameMode, GAMEMODE_DUEL);
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(logic.mDuel);
    ASSERT_TRUE(logic.mComputer[1]) << "the computer plays the second side";
    ASSERT_TRUE(ShootUntilTheEnd(*board, 200)) << "state " << logic.mState;
    EXPECT_GT(logic.mStats[1].mNumShots, 0) << "the computer took its turns";
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->mShowTwoPlayer);
    EXPECT_EQ(app.mTwoPlayerWins[0] + app.mTwoPlayerWins[1], logic.mScore[0] == logic.mScore[1] ? 0 : 1);
}

// The player's searched shot leaves at the tick the search foresaw: aimed exactly at the angle
// found, on a level whose pegs move, the ball flies the search's path to its end (a ball fired a
// tick early or late parts from it at its first moving peg).
TEST_F(WholeGameEndToEndTest, ASearchedShotFiredAtItsAngleFliesAsTheSearchFlewIt)
{
    ASSERT_NE(FirstStart("Ann"), nullptr) << "no headless display, or the way to the menu failed";
    const LevelInfo* level = App().Stages().GetLevelInfoByName("carousel");
    ASSERT_NE(level, nullptr);
    Board* board =
        PlayLevel(GAMEMODE_QUICKPLAY, PackOfStage(level->mStageNum), level->mStageNum, level->mLevelNum);
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(std::any_of(logic.mPegs.begin(), logic.mPegs.end(),
                            [](const SmartPtr<PhysObj>& peg) { return peg->IsMoving(); }))
        << "the level's pegs move";

    const SearchedShot shot = SearchShot(*board);
    ASSERT_NE(board->mAIMgr->mBest, nullptr) << "a candidate scored";
    const std::vector<VezeVector2> searched = board->mAIMgr->mBest->mPath;
    // The aim put exactly on the angle found, as the taps and notches cannot put it.
    logic.SetGunAngle(shot.mAngle);
    ASSERT_TRUE(FireSearched(*board, shot));
    ASSERT_FALSE(board->mBalls.empty());
    const Ball* ball = board->mBalls.front().get();
    std::vector<VezeVector2> live;
    ASSERT_TRUE(mGame->RunUntil(
        [&]
        {
            if (board->mBalls.empty() || board->mBalls.front().get() != ball ||
                live.size() + 1 >= searched.size())
                return true;
            // The board moves the ball once in the tick it leaves: its first place is the
            // search's second.
            live.emplace_back(ball->mX, ball->mY);
            return false;
        },
        3000));
    ASSERT_GT(live.size(), 100u);
    for (size_t i = 0; i < live.size(); ++i)
    {
        ASSERT_NEAR(live[i].x, searched[i + 1].x, 1e-3) << "tick " << i;
        ASSERT_NEAR(live[i].y, searched[i + 1].y, 1e-3) << "tick " << i;
    }
}

TEST_F(WholeGameEndToEndTest, AShotsReplayIsSavedFoundInTheBrowserAndPlayedBackAlike)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    Board* board = StartAdventure(*menu);
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;

    // The shot as played, tick by tick.
    BallPath played;
    mGame->TapWidget(*board->mFireButton);
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState != LOGIC_AIMING; }, 100));
    ASSERT_TRUE(mGame->RunUntil(
        [&]
        {
            RecordBall(*board, played);
            return ReadyToAim(logic);
        },
        30000));
    ASSERT_GT(played.size(), 20u);

    // The replay corner replays the shot; the bar's Save asks for a caption.
    ASSERT_TRUE(SaveInstantReplay(*board, L"Long drop")) << "the instant replay's bar and its caption";
    const std::filesystem::path replays = std::filesystem::path(mHome.Path()) / "documents/userdata/replays";
    // The game's writer thread has the file; the folder is looked at once it is written.
    FileWriter::Shared().Flush();
    ASSERT_TRUE(std::filesystem::exists(replays));
    ASSERT_EQ(
        std::distance(std::filesystem::directory_iterator(replays), std::filesystem::directory_iterator()), 1)
        << "one replay file written";
    Quit();

    // The next start: the menu's replays, the tip's OK, the browser lists the file.
    menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = App();
    mGame->TapWidget(*menu->mReplaysButton);
    if (ZozuvaDialog* tip = RestingDialog(DaraduvovApp::kTipDialogId))
        mGame->TapWidget(*tip->mYesButton);
    auto* browser = dynamic_cast<ReplayFileDialog*>(RestingDialog(kReplayFileDialogId));
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->mThumbnails->mFiles.size(), 1u);
    EXPECT_EQ(browser->mThumbnails->mFiles[0].mCaption, L"Long drop");
    const TRect<int> row = browser->mThumbnails->GetRowRect(0);
    const TPoint<int> list = browser->mThumbnails->GetAbsPos();
    mGame->Tap(Coords::Landscape, list.mX + row.mX + row.mWidth / 2, list.mY + row.mY + row.mHeight / 2);
    EXPECT_EQ(browser->mThumbnails->mSelIndex, 0);
    mGame->TapWidget(*browser->mYesButton);

    // The file plays on a board: its ball takes the path the shot took.
    board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr) << "the replay plays on a board";
    EXPECT_TRUE(board->IsPlayingReplayFile());
    EXPECT_EQ(app.GetDialog(kReplayFileDialogId), nullptr);
    // The board has the keys: the space bar pauses it and resumes it.
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, board);
    mGame->Type(" ");
    EXPECT_TRUE(board->IsPaused()) << "the space bar reaches the board";
    mGame->Type(" ");
    EXPECT_FALSE(board->IsPaused());
    BallPath replayed;
    ASSERT_TRUE(mGame->RunUntil(
        [&]
        {
            RecordBall(*board, replayed);
            return !replayed.empty() && board->mBalls.empty();
        },
        30000));
    // The recordings may start a tick apart: the replay is matched from the shot's first place.
    const auto near = [](const std::pair<float, float>& a, const std::pair<float, float>& b)
    { return std::abs(a.first - b.first) < 0.01f && std::abs(a.second - b.second) < 0.01f; };
    size_t start = 0;
    while (start < replayed.size() && !near(replayed[start], played[0]))
        ++start;
    ASSERT_LT(start, replayed.size()) << "the replayed ball passes the shot's first place";
    ASSERT_EQ(replayed.size() - start, played.size());
    size_t alike = 0;
    for (size_t i = 0; i < played.size(); ++i)
        alike += near(played[i], replayed[start + i]) ? 1 : 0;
    EXPECT_EQ(alike, played.size()) << "the same ball path";
    mGame->Ticks(10);
}

TEST_F(WholeGameEndToEndTest, AWonChallengeShowsItsStarAndTheChallengesTrophyInTheTrophyRoom)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    // The challenge played is the first edition's first duel: the player's shots, chosen by the
    // computer's best search, against a computer of normal skill. (The search does not reliably
    // clear a level's goal pegs, which the other kinds of challenge ask.)
    int page = -1;
    int slot = -1;
    for (int p = 0; p < TrophyThumbnailsWidget::kFirstEditionPages && page < 0; ++p)
    {
        const TrophyPage* info = app.Trophies().GetTrophyPage(p);
        ASSERT_NE(info, nullptr);
        for (size_t k = 0; k < info->mTrophies.size() && page < 0; ++k)
        {
            TrophyInfo& trophy = *info->mTrophies[k].get();
            if (trophy.mLevels.size() == 1 && trophy.GetOpponentInfo(0) != nullptr &&
                trophy.GetOpponentInfo(0)->mCharacterId >= 0)
            {
                page = p;
                slot = static_cast<int>(k);
            }
        }
    }
    ASSERT_GE(page, 0) << "the catalogue has a duel challenge";
    const int challenge = app.Trophies().GetTrophyPage(page)->mTrophies[size_t(slot)]->mId;
    // Challenges open once the adventure is won. The player has won it (its ten stage badges
    // seen in the room) and every challenge of the first edition but this one, so that this win
    // earns the room's challenges trophy.
    PlayerInfo& player = *app.mCurPlayer;
    player.mAdventureWinCount[0] = 1;
    player.mMaxStage[0] = TrophyRoom::kNumBadges;
    player.mBadgeCount = TrophyRoom::kNumBadges;
    for (int p = 0; p < TrophyThumbnailsWidget::kFirstEditionPages; ++p)
        for (const SmartPtr<TrophyInfo>& trophy : app.Trophies().GetTrophyPage(p)->mTrophies)
            if (trophy->mId != challenge)
                player.mTrophySet[0].insert(trophy->mId);
    ASSERT_EQ(static_cast<int>(player.mTrophySet[0].size()) + 1, app.Trophies().GetNumTrophiesCurGame());
    player.SaveDetails();

    // The room before: the ten badges, and the challenges trophy drawn dim, not won yet.
    TrophyRoom* room = TrophyRoomFromMenu(*menu);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->mEarnedCount, TrophyRoom::kNumBadges);
    const TRect<int> award = AwardRect(TrophyRoom::kNumBadges);
    ASSERT_GT(award.mWidth * award.mHeight, 0);
    const std::vector<uint32_t> empty =
        mGame->LandscapePixels(award.mX, award.mY, award.mWidth, award.mHeight);
    mGame->TapWidget(*room->mLink);
    menu = MenuAtRest();
    ASSERT_NE(menu, nullptr);

    // The challenge picker: the grid dragged to the challenge's row, its thumbnail without a
    // star, its details, PLAY.
    TrophyScreen* picker = ChallengesFromMenu(*menu);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ScrollChallengeIntoView(*picker, page));
    const TRect<int> thumbnail = ChallengeThumbnail(*picker, page, slot);
    const std::vector<uint32_t> unwon = mGame->LandscapePixels(thumbnail.mX, thumbnail.mY, 24, 24);
    mGame->Tap(Coords::Landscape, thumbnail.mX + thumbnail.mWidth / 2, thumbnail.mY + thumbnail.mHeight / 2);
    ASSERT_EQ(picker->mThumbnails->mSelectedIndex, page * TrophyThumbnailsWidget::kPerPage + slot);
    TrophyDetailsDialog& panel = *picker->mDetailsDialog;
    ASSERT_TRUE(mGame->RunUntil([&] { return picker->IsPanelShown() && !panel.IsAnimating(); }, 300));
    mGame->Ticks(1);
    // The game's random draws (the goal pegs chosen as the level loads, the search) from a
    // fixed start, so that the play is the same on every run.
    gCommonMTRand.SRand(1);
    mGame->TapWidget(*panel.mPlayButton);
    Board* board = BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(app.mGameMode, GAMEMODE_CHALLENGE);
    ASSERT_NE(board->mTrophy, nullptr);
    EXPECT_EQ(board->mTrophy->mId, challenge);
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(logic.mDuel);
    ASSERT_TRUE(logic.mComputer[1]) << "the computer plays the second side";

    // Played to its end; a lost duel is played again from the results, as a player would. The
    // play is the same on every run, but how many tries the search needs follows the level's
    // design: room for a few.
    bool won = false;
    for (int attempt = 0; attempt < 8 && !won; ++attempt)
    {
        ASSERT_TRUE(PlayDuelToItsEnd(*board, 200)) << "state " << logic.mState;
        won = board->mEndLevelMode == END_MODE_CHALLENGE_WON;
        if (won)
            break;
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        mGame->TapWidget(*results->NoButton());
        ASSERT_EQ(BoardReadyToAim(), board) << "the challenge starts again on the same board";
    }
    ASSERT_TRUE(won) << logic.mScore[0] << " to " << logic.mScore[1];
    EXPECT_EQ(player.mTrophySet[0].count(challenge), 1u);

    // The won challenge's badge, tapped: the win completes the edition's challenges, a new rank,
    // whose story page comes in place of the results. Its Continue opens the trophy room.
    Effect* badge = board->mEffectMgr->GetEffectByType(EffectType::MasterBadge);
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(mGame->RunUntil([&] { return badge->mUpdateCnt >= 30; }, 400));
    mGame->Tap(Coords::Landscape, 512, 400);
    ASSERT_TRUE(PageAtRest(app.mStoryScreen));
    auto* story = dynamic_cast<StoryScreen*>(app.mStoryScreen);
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->mEnding);
    EXPECT_EQ(app.mBoard, nullptr) << "the board has gone, its results never shown";
    ASSERT_TRUE(mGame->RunUntil([&] { return story->mContinueLink->mVisible; }, 600));
    mGame->TapWidget(*story->mContinueLink);
    ASSERT_TRUE(PageAtRest(app.mTrophyRoom));
    room = dynamic_cast<TrophyRoom*>(app.mTrophyRoom);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(mGame->RunUntil([&] { return room->mLink->mVisible; }, 3000));
    mGame->Ticks(1);

    // The room shows the challenges trophy on its shelf in its own colours.
    EXPECT_EQ(room->mEarnedCount, TrophyRoom::kNumBadges + 1);
    EXPECT_GT(Differing(mGame->LandscapePixels(award.mX, award.mY, award.mWidth, award.mHeight), empty),
              empty.size() / 4)
        << "the trophy is drawn";
    mGame->TapWidget(*room->mLink);
    menu = MenuAtRest();
    ASSERT_NE(menu, nullptr);

    // In the picker, the challenge's thumbnail carries the star.
    picker = ChallengesFromMenu(*menu);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ScrollChallengeIntoView(*picker, page));
    const TRect<int> starred = ChallengeThumbnail(*picker, page, slot);
    EXPECT_GT(Differing(mGame->LandscapePixels(starred.mX, starred.mY, 24, 24), unwon), unwon.size() / 4)
        << "the star on the won challenge";
    Quit();

    // The files keep the win: the player's challenge and the challenge's statistics.
    ASSERT_NE(StartAgain(), nullptr);
    ASSERT_NE(App().mCurPlayer, nullptr);
    EXPECT_EQ(App().mCurPlayer->mTrophySet[0].count(challenge), 1u);
    EXPECT_EQ(App().mCurPlayer->mBadgeCount, TrophyRoom::kNumBadges + 1) << "the reveal is not shown again";
    EXPECT_GE(App().Stats().GetStatsForTrophy(challenge).mWins, 1);
}

} // namespace
} // namespace Veze::Test
