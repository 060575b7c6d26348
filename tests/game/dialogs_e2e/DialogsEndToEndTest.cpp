// End to end on the headless host over the game's bundle: the character dialog takes scripted
// taps and its choice survives a reload of the player file, the help pages turn by taps and
// close, the rating prompt's answer reaches the tracker, and typed text passes the entry filter.
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ScreenChecks.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/dialogs/CharacterDialog.h"
#include "game/dialogs/DialogAppOps.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/HelpScreen.h"
#include "game/dialogs/HelpWidget.h"
#include "game/dialogs/RateViewController.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Test::Coords;
using Test::GameDriver;

class SinglePlayBoard : public CharacterDialogBoard
{
public:
    bool IsTwoPlayer() override { return false; }
    GameMode GetGameMode() override { return GAMEMODE_ADVENTURE; }
    TrophyInfo* GetChallenge() override { return nullptr; }
    int GetChallengeOpponentIndex() override { return 0; }
    // Counts the calls instead of applying the choice, so a test can check that closing the dialog
    // synced exactly once; fromDialog is ignored.
    void SyncCharacterOptions(bool fromDialog) override { ++mSyncs; }
    void SetCharacterDialogOpen(bool open) override {}
    Widget* GetFocusWidget() override { return nullptr; }
    void UpdateInterfaceColor() override {}

    int mSyncs = 0;
};

// Each test gets a fresh fixture, and so its own temporary bundle and home directories. The game
// driver is a local of the test body, so it is destroyed before the fixture's destructor runs.
class DialogsEndToEndTest : public testing::Test
{
protected:
    DialogsEndToEndTest() : mBundle(Veze::Test::EndToEndBundle(mBundleDir.Path())) {}

    // Starts the game, waits for its loading and unpacks the dialog pictures, as the menus do
    // before they open a dialog.
    void StartAndLoad(GameDriver& game)
    {
        ASSERT_TRUE(game.Start()) << "no headless display";
        game.WaitForLoadingThread();
        ASSERT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
        game.Ticks(1);
        // The loading screen unpacks them when loading completes; unpacking again would make a
        // second set of pictures.
        if (!HasDialogPictures())
        {
            ASSERT_TRUE(ExtractResourcesByName(game.App().mResourceManager.get(), "Dialog", true));
        }
    }
    // The stand-in bundle has no atlases, so the dialog pictures stay unbound there.
    static bool HasDialogPictures() { return IMAGE_DLG_RIGHT_ARROW_BUTTON != nullptr; }
    // The home is the fixture's temporary directory, so the player files a test saves cannot mix
    // with those of another test.
    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }
    // Taps the middle of the widget, using its position as landscape screen coordinates: a widget
    // at x 100 and 50 wide is tapped at x 125.
    static void TapCentre(GameDriver& game, const Widget* widget)
    {
        game.Tap(Coords::Landscape, widget->mX + widget->mWidth / 2, widget->mY + widget->mHeight / 2);
    }

    // The unpacked pictures are held in globals that outlive a single game, so they are released
    // here, after the test's driver is gone and before the next test asks HasDialogPictures().
    ~DialogsEndToEndTest() override { ReleaseUnpackedImages("Dialog"); }

    // Must stay declared above mBundle: members are initialised in declaration order, and the
    // constructor calls mBundleDir.Path() to fill mBundle.
    Veze::Test::TempDir mBundleDir{"e2e-bundle"};
    Veze::Test::TempDir mHome{"e2e-home"};
    std::string mBundle;
};

TEST_F(DialogsEndToEndTest, ATappedCharacterChoiceIsInThePlayerFileAfterAReload)
{
    GameDriver game(Options());
    StartAndLoad(game);
    DaraduvovApp& app = game.App();
    PlayerInfo* player = app.Profiles().AddProfile("Ann");
    ASSERT_NE(player, nullptr);
    app.mCurPlayer = player;
    // Sets how far the player has come. With 3 here the test expects tile 3 to be selectable and
    // tile 9 to refuse the tap.
    player->mMaxStage[0] = 3;

    SinglePlayBoard board;
    auto* dialog = new CharacterDialog(&board, app, app.Position(), app, app, app);
    // The dialog keeps its own width, and its height is worked out from that width.
    dialog->Resize(0, 0, dialog->mWidth, dialog->GetPreferredHeight(dialog->mWidth));
    app.AddDialog(dialog);
    game.Ticks(1);
    if (IMAGE_CHR_CHARACTERS == nullptr)
        GTEST_SKIP()
            << "the bundle has no character pictures; set DARADUVOV_TEST_BUNDLE to the generated one";
    ASSERT_GT(dialog->mCharButtons[3]->mWidth, 0) << "the tiles took the bundle's size";

    TapCentre(game, dialog->mCharButtons[3]);
    EXPECT_EQ(dialog->mSelCharacter[0], 3);
    TapCentre(game, dialog->mCharButtons[9]);
    // The selection must still be the 3 from the tap before; a locked tile neither changes nor
    // clears it.
    EXPECT_EQ(dialog->mSelCharacter[0], 3) << "a locked tile";
    TapCentre(game, dialog->mDoneButton);
    game.Ticks(1);
    EXPECT_EQ(app.GetDialog(CharacterDialog::kDialogId), nullptr);
    EXPECT_EQ(board.mSyncs, 1);
    // Two saves are needed, the profile list and then the player's own details; the reload below
    // mirrors them with Load() and LoadDetails().
    ASSERT_TRUE(app.Profiles().Save());
    player->SaveIfDirty();

    // A second manager reads everything from disk, so the 3 checked below cannot come from the
    // player object still in memory.
    ProfileMgr reloaded;
    reloaded.Load();
    PlayerInfo* again = reloaded.GetProfile("Ann");
    ASSERT_NE(again, nullptr);
    again->LoadDetails();
    EXPECT_EQ(again->mSelCharacters[0], 3);
    app.mCurPlayer = nullptr;
}

TEST_F(DialogsEndToEndTest, TheHelpPagesTurnByTapsAndClose)
{
    GameDriver game(Options());
    StartAndLoad(game);
    DaraduvovApp& app = game.App();
    if (!HasDialogPictures())
        GTEST_SKIP() << "the bundle has no dialog pictures; set DARADUVOV_TEST_BUNDLE to the generated one";
    app.ShowHelpScreen(false, false);
    auto* help = dynamic_cast<HelpScreen*>(app.mHelpScreen);
    ASSERT_NE(help, nullptr);
    EXPECT_NE(IMAGE_HELP_ICONS, nullptr) << "the help group is bound";
    // Gives the help screen time to come to rest before its buttons are tapped.
    game.Ticks(200);
    // The screen opens on page 1, so twelve taps lead through pages 2 to 13, the last one, where
    // the next button disappears.
    for (int page = 2; page <= 13; ++page)
    {
        TapCentre(game, help->mNextButton);
        game.Ticks(1);
        EXPECT_EQ(help->GetCurPage(), page);
    }
    EXPECT_FALSE(help->mNextButton->mVisible);
    TapCentre(game, help->mPrevButton);
    EXPECT_EQ(help->GetCurPage(), 12);
    TapCentre(game, help->mYesButton.get());
    EXPECT_EQ(app.mHelpScreen, nullptr);
    game.Ticks(2);
}

TEST_F(DialogsEndToEndTest, RateNowReachesTheTrackerAndNoStorePageOpens)
{
    GameDriver game(Options());
    StartAndLoad(game);
    DaraduvovApp& app = game.App();
    if (!HasDialogPictures())
        GTEST_SKIP() << "the bundle has no dialog pictures; set DARADUVOV_TEST_BUNDLE to the generated one";
    // The mascot and its bubble, which the main menu unpacks.
    if (IMAGE_PELKO_WANTS_YOU == nullptr)
    {
        ASSERT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), "MainMenuCommon", true));
    }
    auto* prompt = new RateViewController(&app, app);
    prompt->Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddWidget(prompt);
    game.Ticks(12);
    EXPECT_FLOAT_EQ(prompt->mDimAlpha, 100.0f);
    // Not on the screen tour: its answers are checked against their buttons' faces here.
    for (ZozuvaButton* button : prompt->mRateButtons)
        EXPECT_EQ(CaptionFault(*button, [&app](const std::string& name) { return app.GetInteger(name, 0); }), "");
    // The message stands out from the dark fill behind it: its letters are light.
    const TRect<int>& text = prompt->mTextRect;
    // Counts pixels whose three colour channels add up to more than 480, an average above 160. A
    // grey of 200 sums to 600 and counts; a grey of 100 sums to 300 and does not.
    int light = 0;
    for (uint32_t pixel : game.LandscapePixels(text.mX, text.mY, text.mWidth, text.mHeight))
        light += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF) > 3 * 160 ? 1 : 0;
    EXPECT_GT(light, 200) << "the message is readable over the fill";
    TapCentre(game, prompt->mRateButtons[0]);
    // Answering takes the prompt out of the widget manager but does not delete it, so its fields
    // can still be read here.
    EXPECT_TRUE(prompt->mAnswered);
    EXPECT_FALSE(app.mWidgetManager->HasWidget(prompt));
    PreferencesStore* store = GetHostServices().mPreferences;
    ASSERT_NE(store, nullptr);
    const auto rated = store->Get("kVezeAppRated");
    ASSERT_TRUE(rated.has_value()) << "the tracker took the rating; no store page exists to open";
    EXPECT_EQ(rated->mInteger, 1);
    game.Ticks(1);
    // The prompt was added as a plain widget, not through AddDialog, so the test deletes it once
    // it has left the widget manager.
    delete prompt;
}

TEST_F(DialogsEndToEndTest, TypedTextReachesTheEntryThroughItsFilter)
{
    GameDriver game(Options());
    StartAndLoad(game);
    DaraduvovApp& app = game.App();
    auto* dialog = new EditDialog(&app, 30, L"Name", L"", true);
    dialog->Resize(100, 0, 800, dialog->GetPreferredHeight(800));
    app.AddDialog(dialog);
    game.Ticks(3);
    // Typing must wait until the pending focus has been settled during the ticks above.
    ASSERT_FALSE(dialog->mFocusPending) << "the field has the focus";
    // The two UTF-8 bytes of one character: 0xC3 gives 3 * 64 and 0xA9 adds 41, which makes code
    // 233.
    game.Type("\xC3\xA9");
    game.Type("_");
    game.Type("b");
    game.Ticks(1);
    // Three characters were typed and two remain: the accented letter arrives as one wide
    // character, the underscore is filtered out and the b follows.
    EXPECT_EQ(dialog->GetString(), VezeString(1, wchar_t(233)) + L"b");
    app.KillDialog(dialog);
    game.Ticks(1);
}

} // namespace
} // namespace Veze
