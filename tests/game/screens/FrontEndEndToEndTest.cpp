// End to end on the headless host over the generated bundle: the loading screen leads a new
// player to the certificate, the typed name becomes a profile with the stamp's sound, the main
// menu welcomes the player in pixels, and the next start reaches the menu with one tap.
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ScreenChecks.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/dialogs/NewUserDialog.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/PlacedPictures.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Pages.h"
#include "game/screens/UserDialog.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include "tests/support/SourceRoot.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace Veze
{
namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;

// Each test has its own empty home folder, shared by the drivers built from Options(). A second
// driver in the same test therefore starts on what the first one saved. The static helpers work on
// a running driver and report trouble by a failed expectation, often with a null result that the
// test has to check.
class FrontEndEndToEndTest : public testing::Test
{
protected:
    FrontEndEndToEndTest()
    {
        // The variable belongs to the whole process and replaces a value already there. It is set
        // before the bundle is prepared and stays set while the game runs.
        setenv("DARADUVOV_TEST_BUNDLE", Veze::Test::BundleDir().c_str(), 1);
        // The temporary folders are members with initialisers, so they exist before this body runs
        // and the path can be used here.
        mBundle = Veze::Test::EndToEndBundle(mFallback.Path());
    }
    ~FrontEndEndToEndTest() override { unsetenv("DARADUVOV_TEST_BUNDLE"); }

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }

    // Starts the game and runs it until the loading screen shows its play button.
    static LoadingScreen* StartAndLoad(GameDriver& game)
    {
        // The fatal checks of the test library cannot be used in a function that returns a value.
        // Failures are recorded with EXPECT here, and callers stop on the null result.
        EXPECT_TRUE(game.Start()) << "no headless display";
        // The loading thread is waited for first, so the limit of 200 below concerns only the
        // screen's own steps and not the speed of the disk.
        game.WaitForLoadingThread();
        auto* loading = dynamic_cast<LoadingScreen*>(game.App().mLoadingScreen);
        EXPECT_NE(loading, nullptr);
        if (loading == nullptr)
            return nullptr;
        EXPECT_TRUE(game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 200));
        return loading;
    }

    // Starts the game with Ann as the current player and goes to the main menu; null when a step
    // fails.
    static MainMenu* MenuOfAnn(GameDriver& game)
    {
        if (StartAndLoad(game) == nullptr)
            return nullptr;
        DaraduvovApp& app = game.App();
        // The player has to be current before the tap below. Without one the loading screen opens
        // the certificate and not the menu.
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        game.Tap(Coords::Landscape, 40, 40);
        auto* menu = dynamic_cast<MainMenu*>(app.mMainMenu);
        EXPECT_NE(menu, nullptr) << "the menu after the loading screen";
        return menu;
    }

    // Starts the game with the players Bea and Ann (current), goes to the menu and opens the
    // roster; null when any step fails.
    static UserDialog* OpenRosterOfBeaAndAnn(GameDriver& game)
    {
        if (StartAndLoad(game) == nullptr)
            return nullptr;
        DaraduvovApp& app = game.App();
        app.Profiles().AddProfile("Bea");
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        game.Tap(Coords::Landscape, 40, 40);
        app.DoUserDialog();
        // Its buttons wait for it to rest.
        return dynamic_cast<UserDialog*>(RestingDialog(game, DaraduvovApp::kUserDialogId));
    }

    // Taps the middle of WIDGET where it is on the screen.
    static void TapWidget(GameDriver& game, Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // A widget inside a dialog has its position relative to that dialog, so the screen
        // position is asked for at the moment of the tap. A widget that is still sliding would
        // have moved on, which is why callers wait for rest first.
        const TPoint<int> at = widget->GetAbsPos();
        game.Tap(Coords::Landscape, at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
    }

    // Runs until the dialog registered under ID has come to rest; null when none is open.
    static ZozuvaDialog* RestingDialog(GameDriver& game, int id)
    {
        // The look-up is done once, before the waiting. A dialog that is not open yet gives null
        // at once and is not waited for.
        auto* dialog = dynamic_cast<ZozuvaDialog*>(game.App().GetDialog(id));
        if (dialog != nullptr)
        {
            EXPECT_TRUE(game.RunUntil([&] { return !dialog->IsScrolling(); }, 300)) << id;
        }
        return dialog;
    }

    // Reads as an empty string until the game has written the roster for the first time, which the
    // tests use to show that nothing was saved.
    static std::string Roster(GameDriver& game) { return game.ReadHomeFile("documents/userdata/users.dat"); }

    // Pixels of the welcome colour inside the speech bubble's text box.
    static int WelcomePixels(GameDriver& game)
    {
        const int left = MAINMENU_SPEECH_BUBBLE_POS_X + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_X;
        const int top = MAINMENU_SPEECH_BUBBLE_POS_Y + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_Y;
        int count = 0;
        // The change-player link below the lines has the same colour.
        for (int y = top; y < MAINMENU_LINK_MENU_Y; ++y)
        {
            for (int x = left; x < left + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_W; ++x)
            {
                // Red is in the lowest byte, green in the next and blue in the third. The welcome
                // colour with red 0x86, green 0x06 and blue 0x5D therefore reads as 0x5D0686 in
                // the lower 24 bits.
                const uint32_t p = game.Pixel(Coords::Landscape, x, y);
                const int r = static_cast<int>(p & 0xFF);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int b = static_cast<int>((p >> 16) & 0xFF);
                // Each channel may be off by 8, so red counts from 126 to 142, green from 0 to 14
                // and blue from 85 to 101. The blended edges of the letters mostly fall outside,
                // so the count is lower than the area of the text.
                if (std::abs(r - 0x86) <= 8 && std::abs(g - 0x06) <= 8 && std::abs(b - 0x5D) <= 8)
                    ++count;
            }
        }
        return count;
    }

    // Pixels of the approval stamp's coral where it lands on the certificate.
    static int StampPixels(GameDriver& game, Widget& certificate)
    {
        const TPoint<int> at = certificate.GetAbsPos();
        int count = 0;
        // A square of 120 by 120 pixels with the stamp's position in its middle, measured from
        // where the certificate is now.
        for (uint32_t p : game.LandscapePixels(at.mX + NEWUSER_APPROVED_STAMP_X - 60,
                                               at.mY + NEWUSER_APPROVED_STAMP_Y - 60, 120, 120))
        {
            const int r = static_cast<int>(p & 0xFF);
            const int g = static_cast<int>((p >> 8) & 0xFF);
            const int b = static_cast<int>((p >> 16) & 0xFF);
            // Wide ranges are enough for a coral tone: red above 200, with green strictly between
            // 70 and 150 and blue strictly between 50 and 130.
            if (r > 200 && g > 70 && g < 150 && b > 50 && b < 130)
                ++count;
        }
        return count;
    }

    // Pixels in the name field's ink (0x000060, the certificate's text colour) where the field
    // is on the screen.
    static int InkPixels(GameDriver& game, Widget& field)
    {
        const TPoint<int> at = field.GetAbsPos();
        int count = 0;
        for (uint32_t p : game.LandscapePixels(at.mX, at.mY, field.mWidth, field.mHeight))
        {
            const int r = static_cast<int>(p & 0xFF);
            const int g = static_cast<int>((p >> 8) & 0xFF);
            const int b = static_cast<int>((p >> 16) & 0xFF);
            // Red and green may reach 24, and blue may lie between 72 and 120. The caret has this
            // colour too, so a test has to measure the empty field before it judges typed text.
            if (r <= 24 && g <= 24 && std::abs(b - 0x60) <= 24)
                ++count;
        }
        return count;
    }

    // The largest distance from zero in either direction, and 0 for an empty buffer.
    static float Peak(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    Veze::Test::TempDir mFallback{"front-end-bundle"};
    Veze::Test::TempDir mHome{"front-end-home"};
    std::string mBundle;
};

TEST_F(FrontEndEndToEndTest, ANewPlayerSignsTheCertificateAndIsWelcomedByTheMenu)
{
    {
        // The first run has a block of its own, so its driver is gone before the second one starts
        // on the same home folder.
        GameDriver game(Options());
        LoadingScreen* loading = StartAndLoad(game);
        ASSERT_NE(loading, nullptr);
        DaraduvovApp& app = game.App();
        // The home folder is empty, so no profile is loaded and the tap below has to lead to the
        // certificate.
        ASSERT_EQ(app.mCurPlayer, nullptr);

        game.Tap(Coords::Landscape, 40, 40);
        auto* certificate = dynamic_cast<NewUserDialog*>(app.GetDialog(DaraduvovApp::kCreateUserDialogId));
        ASSERT_NE(certificate, nullptr);
        EXPECT_TRUE(loading->mPlayButton->mDisabled);
        EXPECT_EQ(app.mMainMenu, nullptr);
        ASSERT_TRUE(game.RunUntil([&] { return !certificate->mFocusPending; }, 300))
            << "the name field has the focus";
        // One more step lets the focused field be drawn before its pixels are counted.
        game.Ticks(1);
        // The caret's pixels are the baseline. The typed name has to add more than 30 to them, so
        // the caret alone cannot pass for text.
        const int caret = InkPixels(game, *certificate->mNameWidget);
        EXPECT_GE(caret, 10) << "the empty field shows its caret from the start";

        game.Type("Ann");
        // The music is stopped so that the output is exactly silent. Any sound measured after
        // Return is then due to the stamp.
        app.StopMusic();
        game.Ticks(1);
        EXPECT_GT(InkPixels(game, *certificate->mNameWidget), caret + 30) << "the typed name shows";
        EXPECT_EQ(Peak(game.RenderAudio(2048)), 0.0f) << "silence before the stamp";
        game.PressReturn();
        // The profile exists as soon as Return is handled. Only the change to the menu waits for
        // the stamp.
        ASSERT_NE(app.mCurPlayer, nullptr);
        EXPECT_EQ(app.mCurPlayer->mName, "Ann");
        EXPECT_TRUE(certificate->mApproved);
        game.Ticks(1);
        EXPECT_EQ(certificate->mStampCount, 2);
        EXPECT_GT(Peak(game.RenderAudio(2048)), 0.01f) << "the stamp is heard";
        // The sound comes first, and the picture needs these further steps before the stamp has
        // landed and can be counted.
        game.Ticks(25);
        EXPECT_GT(StampPixels(game, *certificate), 400) << "the stamp lands on the certificate";

        ASSERT_TRUE(game.RunUntil([&] { return app.mMainMenu != nullptr; }, 200));
        // Gives the new menu time to come to rest at x = 0, since the welcome text is searched at
        // its resting place on the screen.
        game.Ticks(120);
        EXPECT_EQ(app.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr);
        EXPECT_EQ(app.mMainMenu->mX, 0);
        const int welcome = WelcomePixels(game);
        EXPECT_GT(welcome, 20) << "the welcome lines are drawn";
        PlayerInfo* ann = app.mCurPlayer;
        // Taking the player away for one step is the counter-check: the count falls to 0, so the
        // pixels found before were the welcome lines and not the bubble's picture. The player is
        // put back before the game quits.
        app.mCurPlayer = nullptr;
        game.Ticks(1);
        EXPECT_EQ(WelcomePixels(game), 0) << "without a player the bubble is empty";
        app.mCurPlayer = ann;
        EXPECT_NE(game.ReadHomeFile("documents/userdata/users.dat").find("Ann"), std::string::npos);
        game.Quit();
    }
    GameDriver game(Options());
    LoadingScreen* loading = StartAndLoad(game);
    ASSERT_NE(loading, nullptr);
    // The second start loads the saved profile and makes it current by itself, so the same tap now
    // leads straight to the menu.
    ASSERT_NE(game.App().mCurPlayer, nullptr);
    EXPECT_EQ(game.App().mCurPlayer->mName, "Ann");
    game.Tap(Coords::Landscape, 40, 40);
    EXPECT_NE(game.App().mMainMenu, nullptr);
    EXPECT_EQ(game.App().GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr);
}

TEST_F(FrontEndEndToEndTest, ADoubleTapOnTheRosterConfirmsTheLine)
{
    GameDriver game(Options());
    ASSERT_NE(StartAndLoad(game), nullptr);
    DaraduvovApp& app = game.App();
    app.Profiles().AddProfile("Bea");
    // Cal becomes the current player and so takes the top line, which leaves Bea on the second.
    app.mCurPlayer = app.Profiles().AddProfile("Cal");
    game.Tap(Coords::Landscape, 40, 40);
    ASSERT_NE(app.mMainMenu, nullptr);
    game.Ticks(100);
    app.DoUserDialog();
    auto* roster = dynamic_cast<UserDialog*>(app.GetDialog(DaraduvovApp::kUserDialogId));
    ASSERT_NE(roster, nullptr);
    game.Ticks(150);
    // The row position below is computed once and used for two taps, so the dialog must not be
    // moving any more.
    ASSERT_FALSE(roster->IsScrolling());
    const TPoint<int> list = roster->mListWidget->GetAbsPos();
    // One and a half row heights below the margin is the middle of the second row. With a height
    // of 40 this is 60, halfway between 40 and 80. Multiplying before dividing keeps the half.
    const int secondRow = list.mY + ZozuvaListWidget::kMargin + roster->mListWidget->GetRowHeight() * 3 / 2;
    game.Tap(Coords::Landscape, list.mX + 40, secondRow);
    EXPECT_EQ(roster->GetSelName(), "Bea") << "a single tap only selects";
    // Selecting a line does not change the current player. That happens only when the choice is
    // confirmed.
    EXPECT_EQ(app.mCurPlayer->mName, "Cal");
    game.DoubleTap(Coords::Landscape, list.mX + 40, secondRow);
    EXPECT_EQ(app.mCurPlayer->mName, "Bea") << "a double tap confirms";
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kUserDialogId), nullptr);
    game.Ticks(100);
}

// With an update waiting, or the rate bubble up, the menu's update character and the bubble stand
// clear of the sun or the moon and of the welcome bubble, in both skins (at midday and in the
// evening); and neither the menu's buttons nor the evening's hills drawn over its character cover
// what its characters draw. The update button and the rate text share one bubble at one place.
TEST_F(FrontEndEndToEndTest, TheUpdateAndRateNoticesStandApartFromTheSkyAndTheWelcome)
{
    for (const bool vovoze : {false, true})
    {
        SCOPED_TRACE(vovoze ? "second skin" : "first skin");
        // Each skin gets a home of its own, so the second pass starts without the profile that the
        // first one saved.
        Veze::Test::TempDir home("evening-home");
        Veze::Test::GameDriverOptions options = Options();
        options.mHome = home.Path();
        // The clock decides the skin: 12 o'clock gives the first and 20 o'clock the second. The
        // check after the start confirms it before any picture is judged.
        options.mWallClock = Veze::Test::LocalTime(2026, 6, 10, vovoze ? 20 : 12, 0);
        GameDriver game(options);
        MainMenu* menu = MenuOfAnn(game);
        ASSERT_NE(menu, nullptr);
        DaraduvovApp& app = game.App();
        ASSERT_EQ(app.mVovozeSkin, vovoze);
        // The update button, once hidden, does not come back to the same menu: the rate bubble first.
        for (const bool update : {false, true})
        {
            SCOPED_TRACE(update ? "update" : "rate");
            // The start's update check found nothing new; a notice comes with the next one.
            app.mCurPlayer->mUpdateNoticeCount = update ? 1 : 0;
            // Exactly one of the two notices is up in each pass, so their pictures are checked
            // separately.
            menu->mShowRateBubble = !update;
            game.Ticks(2);
            // A set only tells whether a name is present. The overlap check below gets the full
            // list, in which a name may occur more than once.
            std::set<std::string> names;
            const std::vector<PlacedPicture> pictures = menu->Pictures();
            for (const PlacedPicture& picture : pictures)
                names.insert(picture.mName);
            for (const char* name : {vovoze ? "moon" : "sun", "character", "welcome_bubble", "more_games",
                                     update ? "update_bubble" : "rate_bubble"})
                EXPECT_EQ(names.count(name), 1u) << name;
            EXPECT_EQ(names.count("update_character"), update ? 0u : 1u) << "drawn with the rate bubble";
            EXPECT_EQ(names.count("front"), vovoze ? 1u : 0u);
            // Each fault becomes a failure of its own and the loop goes on, so one run shows all
            // overlaps in both skins.
            for (const ScreenFault& fault : PictureOverlaps("main-menu", "MainMenu", pictures))
                ADD_FAILURE() << fault.mWidget << " " << fault.mWhat;
            // Only visible buttons are collected, because a hidden one cannot cover a character.
            // With the update notice its button is visible too, hence the minimum of 9 and not 8.
            std::vector<PlacedButton> buttons;
            for (Widget* widget : menu->mWidgets)
                if (widget->mVisible && dynamic_cast<ButtonWidget*>(widget) != nullptr)
                    buttons.push_back({ScreenWidgetName(*widget),
                                       TRect<int>(widget->mX, widget->mY, widget->mWidth, widget->mHeight)});
            EXPECT_GE(buttons.size(), update ? 9u : 8u) << "the modes, the four below, more games, the update";
            for (const ScreenFault& fault : CoveredCharacters("main-menu", "MainMenu", pictures, buttons))
                ADD_FAILURE() << fault.mWidget << " " << fault.mWhat;
        }
        // The update notice is still set from the last pass, so now both are wanted at once. The
        // update button keeps the place of the rate bubble.
        menu->mShowRateBubble = true;
        game.Ticks(2);
        ASSERT_TRUE(menu->mUpdateButton->mVisible);
        EXPECT_EQ(menu->mUpdateButton->mX, MAINMENU_RATE_BUBBLE_X);
        EXPECT_EQ(menu->mUpdateButton->mY, MAINMENU_RATE_BUBBLE_Y);
    }
}

TEST_F(FrontEndEndToEndTest, LockedModesExplainHowToUnlockThem)
{
    GameDriver game(Options());
    MainMenu* menu = MenuOfAnn(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    // Gives the text of the locked notice, or an empty text when none is open, so that the checks
    // need no test for null.
    const auto notice = [&]
    {
        Dialog* dialog = app.GetDialog(MainMenu::kLockedDialogId);
        return dialog != nullptr ? dialog->mLines : VezeString();
    };

    // One step forward in either edition is enough to unlock the duel. The first edition counts
    // from 1 and the second from 12, so 0 and 11 together are the last locked state.
    const struct
    {
        int mFirst;
        int mSecond;
        bool mLocked;
    } duels[] = {{0, 11, true}, {1, 11, false}, {0, 12, false}};
    for (const auto& c : duels)
    {
        // Closes the notice of the previous case. Otherwise its text would still be found after a
        // press that opens nothing.
        app.KillDialog(MainMenu::kLockedDialogId);
        app.mCurPlayer->mMaxStage[0] = c.mFirst;
        app.mCurPlayer->mMaxStage[1] = c.mSecond;
        menu->ButtonDepress(MAINMENU_DUEL);
        // The mode is set by the press even when the duel is locked. Only the notice tells the two
        // outcomes apart.
        EXPECT_EQ(app.mGameMode, GAMEMODE_DUEL);
        EXPECT_EQ(notice().find(L"DUEL MODE LOCKED!") != VezeString::npos, c.mLocked)
            << c.mFirst << " " << c.mSecond;
    }

    app.KillDialog(MainMenu::kLockedDialogId);
    menu->ButtonDepress(MAINMENU_CHALLENGE);
    EXPECT_NE(notice().find(L"Complete Adventure Mode in Edition I or Edition II!"), VezeString::npos);
    // Kept for the comparison below, which shows that the second notice really has a width of its
    // own.
    const int defaultWidth = app.GetDialog(MainMenu::kLockedDialogId)->mWidth;
    app.KillDialog(MainMenu::kLockedDialogId);
    // One win in the first edition is enough to pass the general lock, and the second edition
    // stays without a win.
    app.mCurPlayer->mAdventureWinCount[0] = 1;
    menu->ButtonDepress(MAINMENU_CHALLENGE);
    EXPECT_EQ(notice(), L"") << "the edition chooser opens instead";
    // The chooser picks the second edition, whose adventure is not won.
    DaraduvovApp::mGameLevelPack = 1;
    app.mGameMode = GAMEMODE_CHALLENGE;
    // The lock is checked again when the game starts, this time for the chosen edition. A win in
    // the first edition does not open the challenge of the second.
    menu->StartGame();
    EXPECT_NE(notice().find(L"EDITION II CHALLENGE MODE LOCKED!"), VezeString::npos);
    EXPECT_EQ(app.GetDialog(MainMenu::kLockedDialogId)->mWidth, MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
    EXPECT_NE(defaultWidth, MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
    // The chosen edition is a static member that outlives this game, so it is reset for the tests
    // that run later in the same process.
    DaraduvovApp::mGameLevelPack = 0;
}

TEST_F(FrontEndEndToEndTest, DeletionsFromTheRosterKeepOrReplaceTheCurrentPlayer)
{
    GameDriver game(Options());
    UserDialog* roster = OpenRosterOfBeaAndAnn(game);
    ASSERT_NE(roster, nullptr);
    DaraduvovApp& app = game.App();
    // Reads the list anew at each call, so the checks see its state after the latest deletion.
    const auto lines = [&] { return roster->mListWidget->mLines; };

    roster->ListClicked(0, 1, 1);
    roster->ButtonDepress(UserDialog::kDeleteButtonId);
    Dialog* confirm = app.GetDialog(DaraduvovApp::kConfirmDeleteUserDialogId);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->mLines, L"This will permanently remove 'Bea' from the player roster!");
    app.DialogButtonDepress(DaraduvovApp::kConfirmDeleteUserDialogId, Dialog::ID_YES);
    EXPECT_EQ(lines(), std::vector<VezeString>{L"Ann"});
    // With the deleted line gone, the selection moves to the one that is left. The current player
    // was not touched.
    EXPECT_EQ(roster->GetSelName(), "Ann");
    ASSERT_NE(app.mCurPlayer, nullptr);
    EXPECT_EQ(app.mCurPlayer->mName, "Ann");
    game.Ticks(100);

    // No click is needed this time, because Ann is already selected after the first deletion.
    roster->ButtonDepress(UserDialog::kDeleteButtonId);
    app.DialogButtonDepress(DaraduvovApp::kConfirmDeleteUserDialogId, Dialog::ID_YES);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(roster->GetSelName(), "");
    // Once the last profile is deleted there is no current player, so a new one has to be created
    // before the game can go on.
    EXPECT_EQ(app.mCurPlayer, nullptr);
    EXPECT_TRUE(app.Profiles().GetProfileMap().empty());
    EXPECT_NE(app.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr) << "the new-player form opens";
    game.Ticks(100);
}

TEST_F(FrontEndEndToEndTest, RenamingKeepsTheLineAndRefusesANameInUse)
{
    GameDriver game(Options());
    UserDialog* roster = OpenRosterOfBeaAndAnn(game);
    ASSERT_NE(roster, nullptr);
    DaraduvovApp& app = game.App();

    roster->ButtonDepress(UserDialog::kRenameButtonId);
    auto* rename = dynamic_cast<NewUserDialog*>(app.GetDialog(DaraduvovApp::kRenameUserDialogId));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetName(), "Ann") << "preset with the old name";
    rename->SetName(L"bea");
    // SetName only fills the field. This call stands for the confirmation and carries the same
    // text. "bea" differs from the other player's "Bea" only in case, which is enough to be
    // refused.
    rename->EditWidgetText(0, L"bea");
    EXPECT_NE(app.GetDialog(DaraduvovApp::kRenameErrorDialogId), nullptr) << "the name is in use";
    EXPECT_EQ(roster->mListWidget->mLines, (std::vector<VezeString>{L"Ann", L"Bea"}));
    // Answering the error closes only the message. The rename form below it stays open and is used
    // again for the next attempt.
    app.DialogButtonDepress(DaraduvovApp::kRenameErrorDialogId, Dialog::ID_YES);

    ASSERT_NE(app.mCurPlayer, nullptr);
    // The order value is taken before the rename, so that the later check can show it has grown.
    const int stamp = app.mCurPlayer->mUseOrder;
    // The spaces at both ends are dropped: the list, the selection and the profile all hold "Zoe".
    rename->SetName(L" Zoe ");
    rename->EditWidgetText(0, L" Zoe ");
    EXPECT_EQ(roster->mListWidget->mLines, (std::vector<VezeString>{L"Zoe", L"Bea"}))
        << "the line keeps its place";
    EXPECT_EQ(roster->GetSelName(), "Zoe");
    ASSERT_NE(app.mCurPlayer, nullptr);
    EXPECT_EQ(app.mCurPlayer->mName, "Zoe");
    EXPECT_GT(app.mCurPlayer->mUseOrder, stamp) << "the look-ups stamp its use";
    // The profile has moved to the new name and no second one is left under the old.
    EXPECT_EQ(app.Profiles().GetProfile("Ann"), nullptr);
    game.Ticks(100);
}

TEST_F(FrontEndEndToEndTest, TheFirstStartWaitsForANameAndKeepsTheTypedOne)
{
    GameDriver game(Options());
    ASSERT_NE(StartAndLoad(game), nullptr);
    DaraduvovApp& app = game.App();
    game.Tap(Coords::Landscape, 40, 40);
    auto* certificate = dynamic_cast<NewUserDialog*>(app.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(certificate, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !certificate->mFocusPending; }, 300));

    // The platform's keyboard dismissed without a name answers Cancel.
    certificate->ButtonDepress(Dialog::ID_NO);
    ZozuvaDialog* message = RestingDialog(game, DaraduvovApp::kNameErrorDialogId);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->mHeader, L"Enter Your Name");
    // The same object is still registered, so the form was kept and not closed and opened again.
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kCreateUserDialogId), certificate) << "the form stays";
    TapWidget(game, message->mYesButton.get());
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kNameErrorDialogId), nullptr);
    // Focus has to return by itself. The typing below goes straight to the keyboard without a tap
    // on the field.
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, certificate->mNameWidget)
        << "the name field has the keys again";
    EXPECT_TRUE(Roster(game).empty()) << "nothing written on Cancel";

    game.Type("Ann");
    game.PressReturn();
    ASSERT_NE(app.mCurPlayer, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return app.mMainMenu != nullptr; }, 300)) << "the menu after the stamp";
    EXPECT_NE(Roster(game).find("Ann"), std::string::npos);
    // The path is taken while the game still runs, as the player should not be used after it has
    // quit.
    const std::string details = app.mCurPlayer->GetDetailsPath();
    game.Ticks(150);
    game.Quit();
    EXPECT_TRUE(std::filesystem::exists(details));
}

TEST_F(FrontEndEndToEndTest, TheRosterIsWrittenAfterEachChangeAndNeverOnARefusal)
{
    GameDriver game(Options());
    UserDialog* roster = OpenRosterOfBeaAndAnn(game);
    ASSERT_NE(roster, nullptr);
    DaraduvovApp& app = game.App();
    ASSERT_NE(RestingDialog(game, DaraduvovApp::kUserDialogId), nullptr);

    // Add: a name that differs from one in the roster only in case is refused.
    TapWidget(game, roster->mCreateButton);
    auto* create = dynamic_cast<NewUserDialog*>(app.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !create->mFocusPending; }, 300));
    game.Type("ANN");
    game.PressReturn();
    ZozuvaDialog* conflict = RestingDialog(game, DaraduvovApp::kNameErrorDialogId);
    ASSERT_NE(conflict, nullptr);
    EXPECT_EQ(conflict->mHeader, L"Name Conflict");
    // The two profiles were added directly and not through the form, so the roster has not been
    // written yet. An empty file therefore shows that the refusal saved nothing.
    EXPECT_TRUE(Roster(game).empty()) << "nothing written on a refusal";
    EXPECT_EQ(app.Profiles().GetProfileMap().size(), 2u);
    TapWidget(game, conflict->mYesButton.get());
    // Sets the whole text in one go, so nothing of the refused "ANN" remains in front of the new
    // name.
    create->SetName(L"Cal");
    game.PressReturn();
    EXPECT_NE(Roster(game).find("Cal"), std::string::npos);
    ASSERT_NE(app.mCurPlayer, nullptr);
    EXPECT_EQ(app.mCurPlayer->mName, "Cal");
    // The old roster pointer must not be used after this point. The dialog is opened again and
    // fetched anew below.
    ASSERT_TRUE(game.RunUntil([&] { return app.GetDialog(DaraduvovApp::kUserDialogId) == nullptr; }, 300))
        << "the stamp closes the roster too";

    // Rename the current player to its own name in other case.
    app.DoUserDialog();
    roster = dynamic_cast<UserDialog*>(RestingDialog(game, DaraduvovApp::kUserDialogId));
    ASSERT_NE(roster, nullptr);
    // The player just created is current and therefore preselected, so the rename and the deletion
    // below act on it without a click.
    ASSERT_EQ(roster->GetSelName(), "Cal");
    TapWidget(game, roster->mRenameButton);
    auto* rename = dynamic_cast<NewUserDialog*>(RestingDialog(game, DaraduvovApp::kRenameUserDialogId));
    ASSERT_NE(rename, nullptr);
    rename->ButtonDepress(Dialog::ID_NO);
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kRenameUserDialogId), nullptr);
    // The search is for the capital spelling, which appears nowhere yet. The roster still holds
    // "Cal".
    EXPECT_EQ(Roster(game).find("CAL"), std::string::npos) << "Cancel renames nothing";

    TapWidget(game, roster->mRenameButton);
    rename = dynamic_cast<NewUserDialog*>(RestingDialog(game, DaraduvovApp::kRenameUserDialogId));
    ASSERT_NE(rename, nullptr);
    rename->SetName(L"CAL");
    // Apart from case the name is in use, but by the very player being renamed, so it is no
    // conflict and no error appears.
    rename->EditWidgetText(0, L"CAL");
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kRenameErrorDialogId), nullptr);
    ASSERT_NE(app.mCurPlayer, nullptr);
    EXPECT_EQ(app.mCurPlayer->mName, "CAL");
    // Looking up the new spelling gives the same object as the current player, so no second
    // profile was made.
    EXPECT_EQ(app.Profiles().GetProfile("CAL"), app.mCurPlayer);
    EXPECT_NE(Roster(game).find("CAL"), std::string::npos);

    // Delete the current player: the new selection becomes current.
    TapWidget(game, roster->mDeleteButton);
    ZozuvaDialog* confirm = RestingDialog(game, DaraduvovApp::kConfirmDeleteUserDialogId);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->mLines, L"This will permanently remove 'CAL' from the player roster!");
    EXPECT_EQ(confirm->mWidth, DIALOG_DEFAULT_WIDTH) << "the width of the standard dialog, kept";
    TapWidget(game, confirm->mYesButton.get());
    // The file is already rewritten when the answer returns, with no further step and no quit.
    EXPECT_EQ(Roster(game).find("CAL"), std::string::npos);
    ASSERT_NE(app.mCurPlayer, nullptr);
    // Either remaining player would do. What counts is that the current player and the selected
    // line name the same one.
    EXPECT_EQ(app.mCurPlayer->mName, roster->GetSelName());
    game.Ticks(100);
}

TEST_F(FrontEndEndToEndTest, TheReplaysButtonExplainsReplaysFirst)
{
    GameDriver game(Options());
    MainMenu* menu = MenuOfAnn(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    // The menu slides in and rests at x = 0. The button is tapped by its position, so the test
    // waits for that.
    ASSERT_TRUE(game.RunUntil([&] { return menu->mX == 0; }, 300));
    game.Ticks(10);

    // Without replays: the longer text each time, and the menu stays.
    for (int press = 0; press < 2; ++press)
    {
        TapWidget(game, menu->mReplaysButton);
        ZozuvaDialog* tip = RestingDialog(game, DaraduvovApp::kTipDialogId);
        ASSERT_NE(tip, nullptr) << press;
        EXPECT_EQ(tip->mWidth, 900);
        EXPECT_NE(tip->mLines.find(L"You don't have any saved replays"), VezeString::npos);
        TapWidget(game, tip->mYesButton.get());
        game.Ticks(50);
        EXPECT_EQ(app.mMainMenu, menu);
        // Ok does not lead to the browser while there is nothing to show in it.
        EXPECT_EQ(app.GetDialog(kReplayFileDialogId), nullptr);
    }

    // A new player with a replay: the tip once, then the browser.
    const std::filesystem::path replays = game.Home() + "/documents/userdata/replays";
    std::filesystem::create_directories(replays);
    std::ofstream(replays / "Replay1.gvr") << "replay";
    // Bea has not seen the tip yet. She becomes current while the menu stays open, so the next
    // press is judged by her own record.
    app.mCurPlayer = app.Profiles().AddProfile("Bea");
    TapWidget(game, menu->mReplaysButton);
    ZozuvaDialog* tip = RestingDialog(game, DaraduvovApp::kTipDialogId);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->mLines.find(L"You don't have"), VezeString::npos);
    ASSERT_NE(tip->mYesButton, nullptr);
    EXPECT_GE(tip->mYesButton->mWidth, 360);
    TapWidget(game, tip->mYesButton.get());
    EXPECT_NE(app.GetDialog(kReplayFileDialogId), nullptr) << "Ok opens the browser";
    game.Ticks(50);

    app.KillDialog(kReplayFileDialogId);
    // The menu is shown again after the browser, and its pointer is fetched anew because the old
    // one may no longer be valid.
    app.ShowMainMenu();
    menu = dynamic_cast<MainMenu*>(app.mMainMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return menu->mX == 0; }, 300));
    game.Ticks(10);
    TapWidget(game, menu->mReplaysButton);
    // Bea's first look at the tip is recorded in her profile, so the press now goes straight to
    // the browser.
    EXPECT_EQ(app.GetDialog(DaraduvovApp::kTipDialogId), nullptr) << "seen once";
    EXPECT_NE(app.GetDialog(kReplayFileDialogId), nullptr);
    game.Ticks(5);
    // A few steps are enough to see the direction: x falls below 0 while the browser is already
    // open.
    EXPECT_LT(menu->mX, 0) << "the menu slides off to the left";
    game.Ticks(100);
}

} // namespace
} // namespace Veze

