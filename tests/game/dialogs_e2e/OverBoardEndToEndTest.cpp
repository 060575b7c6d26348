// End to end on the headless host: the stage dialog's help page shows its picture in pixels and
// "Next" and "Ok" hand the level start back; the options reached from the main menu by taps set the
// volumes, which persist in the preferences; the replays reached from the main menu list a
// saved replay, rename it (read back from the file), play it on a board, and delete
// it.
#include "framework/platform/host/NativeServices.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/dialogs/DialogAppOps.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/StageDialog.h"
#include "game/kit/AppBoard.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaSlider.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ReplayFileDialog.h"
#include "tests/game/rules/ReplayFileBytes.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Veze
{
namespace
{

using Test::Coords;
using Test::GameDriver;

// The board's part for the stage dialog: its flag and the focus.
class StageBoard : public StageDialogBoard
{
public:
    // With the board at x 0, the screen point the test computes from BOARD_STAGE_DIALOG_X needs no
    // board offset.
    int GetBoardX() override { return 0; }
    void SetStageDialogOpen(bool open) override { mOpen = open; }
    void SetCharacterOverlayTicks(int ticks) override { mOverlayTicks = ticks; }
    void DoCharMove(int, int) override {}
    Widget* GetFocusWidget() override { return nullptr; }

    // Starts false, so finding it true later proves that the dialog set it, and finding it false
    // after "Ok" proves that the dialog cleared it again.
    bool mOpen = false;
    int mOverlayTicks = 0;
};

// GoogleTest builds a new fixture for each test, so every test has its own bundle and home
// directories and sees no preferences or replays left by another.
class OverBoardEndToEndTest : public testing::Test
{
protected:
    OverBoardEndToEndTest() : mBundle(Veze::Test::EndToEndBundle(mBundleDir.Path())) {}
    // The unpacked pictures hang on global pointers such as IMAGE_DLG_INSTRUCTIONS_WHEEL, which
    // outlive the GameDriver local to the test body. They are released here, after that driver is
    // gone, so that the next test does not start with them.
    ~OverBoardEndToEndTest() override { ReleaseUnpackedImages("Dialog"); }

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }

    // Starts the game with the player Ann and runs it to the main menu at rest.
    static MainMenu* StartToMenu(GameDriver& game)
    {
        // The checks in this helper are EXPECT because GoogleTest's ASSERT macros need a function
        // returning void. A failure therefore does not stop the start; callers must check the
        // returned pointer.
        EXPECT_TRUE(game.Start()) << "no headless display";
        game.WaitForLoadingThread();
        DaraduvovApp& app = game.App();
        EXPECT_TRUE(game.RunUntil([&] { return app.mLoadingScreen != nullptr; }, 10));
        // The player is set while the loading screen is still up, before the tap that moves on to
        // the main menu, so the menu comes up with a current player.
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        game.Ticks(200);
        game.Tap(Coords::Landscape, 40, 40);
        game.Ticks(200);
        // Null when the tap did not lead to a main menu, hence the ASSERT_NE in each test.
        return dynamic_cast<MainMenu*>(app.mMainMenu);
    }

    // The offsets are for widgets whose position is relative to a dialog: a child at x 100 and 40
    // wide in a dialog at x 50 is tapped at 50 + 100 + 20 = 170. The tests pass none for the
    // mYesButton and mNoButton of a dialog, whose positions are already those of the screen.
    static void TapCentre(GameDriver& game, const Widget* widget, int offsetX = 0, int offsetY = 0)
    {
        game.Tap(Coords::Landscape, offsetX + widget->mX + widget->mWidth / 2,
                 offsetY + widget->mY + widget->mHeight / 2);
    }

    // Taps a child of a dialog at a point of its own.
    static void TapIn(GameDriver& game, const Dialog* dialog, const Widget* child, int x)
    {
        game.Tap(Coords::Landscape, dialog->mX + child->mX + x, dialog->mY + child->mY + child->mHeight / 2);
    }

    // Must stay declared before mBundle: members are initialised in order of declaration, and the
    // initialiser of mBundle calls Path() on this one.
    Veze::Test::TempDir mBundleDir{"e2e-bundle"};
    Veze::Test::TempDir mHome{"e2e-home"};
    std::string mBundle;
};

TEST_F(OverBoardEndToEndTest, TheStageDialogsHelpPageShowsAndHandsTheLevelBack)
{
    GameDriver game(Options());
    ASSERT_NE(StartToMenu(game), nullptr);
    DaraduvovApp& app = game.App();
    if (IMAGE_DLG_INSTRUCTIONS_WHEEL == nullptr)
    {
        // The pictures may not be unpacked at this point, so the test asks for them itself. If the
        // extraction succeeds and the pointer is still null, the bundle has no such picture and
        // the test is skipped, not failed.
        ASSERT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), "Dialog", true));
    }
    if (IMAGE_DLG_INSTRUCTIONS_WHEEL == nullptr)
        GTEST_SKIP() << "the bundle has no dialog pictures; set DARADUVOV_TEST_BUNDLE to the generated one";
    // The first level of the adventure, as a new player starts it.
    SmartPtr<StageInfo> stage(new StageInfo);
    SmartPtr<LevelInfo> level(new LevelInfo);
    level->mDialogText = L"Welcome to the pegs.";
    stage->mLevels.push_back(level);
    // Replaces whatever stages were loaded by this single one, so that stage 0 and level 0 below
    // can only mean the level built here.
    app.Stages().mStages.assign(1, stage);
    app.mCurStage = 0;
    app.mCurLevel = 0;
    app.mCurPlayer->mFirstStage = 0;
    // The menu has to go and one tick has to run before the pixel is sampled. Otherwise the later
    // difference could come from the menu disappearing and not from the wheel picture.
    app.CleanupScreens(true, true);
    game.Ticks(1);
    // The sample point is the middle of the icon's clip rectangle, the left and top edges plus
    // half the width and height.
    const int x = BOARD_STAGE_DIALOG_X + STAGE_DIALOG_ICON_CLIP_X + STAGE_DIALOG_ICON_CLIP_W / 2;
    const int y = BOARD_STAGE_DIALOG_Y + STAGE_DIALOG_ICON_CLIP_Y + STAGE_DIALOG_ICON_CLIP_H / 2;
    const uint32_t before = game.Pixel(Coords::Landscape, x, y);

    StageBoard board;
    StageDialog* dialog = DoStageDialog(&board, app, app.Position(), app, false);
    ASSERT_NE(dialog, nullptr);
    game.Ticks(1);
    EXPECT_NE(game.Pixel(Coords::Landscape, x, y), before) << "the wheel picture shows";
    EXPECT_EQ(dialog->mYesButton->mLabel, L"Next");

    TapCentre(game, dialog->mYesButton.get());
    // "Next" hides the button at once while the pages slide; it returns as "Ok" after kSlideTicks.
    // The test must run those ticks before it taps again.
    EXPECT_FALSE(dialog->mYesButton->mVisible);
    game.Ticks(StageDialog::kSlideTicks);
    ASSERT_TRUE(dialog->mYesButton->mVisible);
    EXPECT_EQ(dialog->mYesButton->mLabel, L"Ok");
    EXPECT_TRUE(board.mOpen);
    TapCentre(game, dialog->mYesButton.get());
    // No tick runs between the tap and these checks: "Ok" clears the flag, sets the overlay ticks
    // and removes the dialog within the tap itself.
    EXPECT_FALSE(board.mOpen);
    EXPECT_EQ(board.mOverlayTicks, StageDialog::kCharacterOverlayTicks);
    EXPECT_EQ(app.GetDialog(StageDialog::kDialogId), nullptr);
    game.Ticks(200);
}

TEST_F(OverBoardEndToEndTest, OptionsSetTheVolumesWhichPersist)
{
    GameDriver game(Options());
    MainMenu* menu = StartToMenu(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    TapCentre(game, menu->mOptionsButton);
    auto* options = dynamic_cast<OptionsDialog*>(app.GetDialog(OptionsDialog::kDialogId));
    ASSERT_NE(options, nullptr);
    // Taps are aimed at the position read at that moment, so the dialog must have stopped
    // scrolling first. The wait gives up after 300 ticks.
    ASSERT_TRUE(game.RunUntil([&] { return !options->IsScrolling(); }, 300));
    EXPECT_EQ(options->mHeader, L"OPTIONS");

    // A tap at the left end of the music track turns the music off; at the right end on again.
    TapIn(game, options, options->mMusicSlider, 1);
    EXPECT_FALSE(app.mMusicEnabled);
    EXPECT_EQ(options->mMusicSlider->mLabel, L"Music Volume (off)");
    // Two pixels short of the width keeps the tap inside the slider, so the volume is only
    // required to exceed 0.9, not to equal 1.
    TapIn(game, options, options->mMusicSlider, options->mMusicSlider->mWidth - 2);
    EXPECT_TRUE(app.mMusicEnabled);
    const double music = app.GetMusicVolume();
    EXPECT_GT(music, 0.9);

    TapIn(game, options, options->mSfxSlider, options->mSfxSlider->mWidth / 4);
    const double sfx = app.GetSfxVolume();
    EXPECT_NEAR(sfx, 0.25, 0.05);

    TapCentre(game, options->mDoneButton, options->mX, options->mY);
    EXPECT_EQ(app.GetDialog(OptionsDialog::kDialogId), nullptr);
    game.Ticks(100);
    app.WriteToRegistry();
    // A stored volume cannot be -1, so a value missing from the preferences is told apart from a
    // volume of 0.
    int storedMusic = -1;
    int storedSfx = -1;
    app.RegistryReadInteger("MusicVolume", &storedMusic);
    app.RegistryReadInteger("SfxVolume", &storedSfx);
    // Volumes are stored as whole percents, cut and not rounded: 0.257 is stored as 25.
    EXPECT_EQ(storedMusic, static_cast<int>(music * 100));
    EXPECT_EQ(storedSfx, static_cast<int>(sfx * 100));
}

TEST_F(OverBoardEndToEndTest, ReplaysAreListedRenamedAndDeleted)
{
    GameDriver game(Options());
    MainMenu* menu = StartToMenu(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();

    SmartPtr<LevelInfo> level(new LevelInfo);
    level->mLevelName = "e2e";
    level->mDisplayName = L"End To End";
    // The replay holds only the level name "e2e"; this entry lets the list find the display name
    // it shows in the details.
    app.Stages().mLevelMap["e2e"] = level;
    const std::string folder = GetDocumentsDir() + "userdata/replays/";
    std::filesystem::create_directories(folder);
    Veze::Test::ReplayBytes replay;
    replay.mCaption = L"First try";
    replay.mLevelName = "e2e";
    const std::vector<uint8_t> bytes = replay.Bytes();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the list reads the folder.
    std::ofstream(folder + "Replay0.gvr", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    TapCentre(game, menu->mReplaysButton);
    // A player new to replays learns about them first; its "Ok" opens the list.
    if (app.GetDialog(DaraduvovApp::kTipDialogId) != nullptr)
        app.DialogButtonDepress(DaraduvovApp::kTipDialogId, Dialog::ID_YES);
    auto* list = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kDialogId));
    ASSERT_NE(list, nullptr);
    // Must stop the test on failure, as the next line reads element 0.
    ASSERT_EQ(list->mThumbnails->mFiles.size(), 1u);
    EXPECT_EQ(list->mThumbnails->mFiles[0].mDetails, L"Stage 1-1: End To End");
    EXPECT_EQ(app.mGameMode, GAMEMODE_REPLAY);
    game.Ticks(100);

    TapCentre(game, list->mEditButton, list->mX, list->mY);
    auto* edit = dynamic_cast<EditDialog*>(app.GetDialog(ReplayFileDialog::kCaptionDialogId));
    ASSERT_NE(edit, nullptr);
    // Waits for the end of the scroll and of the pending focus, so that neither is still under way
    // when the text is set and the button tapped.
    ASSERT_TRUE(game.RunUntil([&] { return !edit->IsScrolling() && !edit->mFocusPending; }, 300));
    edit->SetString(L"Best try");
    TapCentre(game, edit->mYesButton.get());
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kCaptionDialogId), nullptr);
    // The expected file is the same replay with only the caption changed, so comparing all bytes
    // also shows that renaming leaves the rest of the file alone.
    replay.mCaption = L"Best try";
    // Player files may still be being written when the dialog closes; reading before this wait
    // could give the old contents.
    WaitForPlayerFiles();
    std::ifstream in(folder + "Replay0.gvr", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), replay.Bytes());
    game.Ticks(100);

    // PLAY leaves the list for a board that plays the file; the list opens again afterwards.
    TapCentre(game, list->mYesButton.get());
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kOpenErrorDialogId), nullptr);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kDialogId), nullptr);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(app.mBoard->IsPlayingReplayFile());
    game.Ticks(100);
    app.ViewReplays();
    // The former dialog went away when the replay started, so the old pointer must not be used;
    // the list is looked up anew.
    list = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kDialogId));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->mThumbnails->mFiles.size(), 1u);
    game.Ticks(100);

    TapCentre(game, list->mDeleteButton, list->mX, list->mY);
    Dialog* confirm = app.GetDialog(ReplayFileDialog::kDeleteDialogId);
    ASSERT_NE(confirm, nullptr);
    game.Ticks(100);
    TapCentre(game, confirm->mYesButton.get());
    WaitForPlayerFiles();
    EXPECT_FALSE(std::filesystem::exists(folder + "Replay0.gvr"));
    // The entry has to leave the open list as well as the disk.
    EXPECT_TRUE(list->mThumbnails->mFiles.empty());
    game.Ticks(100);

    TapCentre(game, list->mNoButton.get());
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kDialogId), nullptr);
    game.Ticks(200);
    EXPECT_NE(app.mMainMenu, nullptr);
}

} // namespace
} // namespace Veze
