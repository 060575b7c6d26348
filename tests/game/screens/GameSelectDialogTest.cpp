// The edition chooser: its layout on the stored layout, and where each edition and "Back" lead
// for each flow.
#include "game/screens/GameSelectDialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// Notes the id of each dialog whose button press reaches the application, then lets the base class
// handle it as usual. The tests expect the list to stay empty: the chooser acts on its own buttons
// and does not pass them on.
class ChooserApp : public Test::RecordingApp
{
public:
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mHandled.push_back(dialogId);
        RecordingApp::DialogButtonDepress(dialogId, buttonId);
    }
    std::vector<int> mHandled;
};

// The chooser is opened and answered through the application's own operations (its opening, the
// pages and modes each choice leads to): these run on the whole application.
class GameSelectDialogTest : public Test::AppFixture
{
protected:
    // The edition in play is a static and outlives each application, so it is set to 0 both before
    // and after a test; otherwise one test's choice would be the next one's starting point.
    GameSelectDialogTest() { DaraduvovApp::mGameLevelPack = 0; }
    ~GameSelectDialogTest() override
    {
        mApp.Shutdown();
        DaraduvovApp::mGameLevelPack = 0;
    }

    // Returns null when no dialog with the chooser's id is open or when it is of another type. The
    // application keeps the dialog; the caller only borrows it.
    GameSelectDialog* Open(GameSelectDialogType type)
    {
        mApp.ShowGameSelectDialog(type);
        return dynamic_cast<GameSelectDialog*>(mApp.GetDialog(GameSelectDialog::kDialogId));
    }

    ChooserApp mApp;
};

TEST_F(GameSelectDialogTest, IsCentredAtTheDefaultWidthWithAHalfRowBackButton)
{
    GameSelectDialog* dialog = Open(GAMESELECT_TROPHIES);
    ASSERT_NE(dialog, nullptr);
    // The dialog opens by sliding in, so its resting position can be read only after the slide has
    // been ended and one update has run.
    dialog->FinishScroll();
    dialog->Update();
    EXPECT_EQ(dialog->mWidth, 840);
    // Centred on a 1024 wide screen: (1024 - 840) / 2 = 92.
    EXPECT_EQ(dialog->mX, 92);
    EXPECT_EQ(dialog->mHeight, 668);
    EXPECT_EQ(dialog->GetWidth(), 672);
    ASSERT_NE(dialog->mYesButton, nullptr);
    // Two such buttons take 664 of the 672 wide row, leaving 8 between them. The single one is
    // centred: 346 + 332 / 2 = 512, the middle of the dialog.
    EXPECT_EQ(dialog->mYesButton->mWidth, 332);
    EXPECT_EQ(dialog->mYesButton->mX, 346);
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(dialog->mFirstEditionButton));
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(dialog->mSecondEditionButton));
}

TEST_F(GameSelectDialogTest, ASecondRequestReplacesTheOpenChooser)
{
    GameSelectDialog* first = Open(GAMESELECT_STATS);
    GameSelectDialog* second = Open(GAMESELECT_CHALLENGE);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->mType, GAMESELECT_CHALLENGE);
    int chooser = 0;
    // The first chooser may still be among the widgets while it goes away, so it is left out of
    // the count. It is compared by address and not read again.
    for (Widget* w : mApp.mWidgetManager->mWidgets)
        chooser += dynamic_cast<GameSelectDialog*>(w) != nullptr && w != first ? 1 : 0;
    EXPECT_EQ(chooser, 1);
}

TEST_F(GameSelectDialogTest, EachFlowLeadsWhereTheChosenEditionSays)
{
    mApp.mCurPlayer = mApp.Profiles().AddProfile("Ann");
    const struct
    {
        GameSelectDialogType mType;
        int mButton;
        int mPack;
        GameMode mMode;
        // A pointer to the application's page member, so that the loop can look up a different
        // page for each row. Null means that no page is checked.
        Widget* DaraduvovApp::*mPage;
    } cases[] = {
        {GAMESELECT_CHALLENGE, GameSelectDialog::kSecondEditionId, 1, GAMEMODE_CHALLENGE, nullptr},
        {GAMESELECT_STATS, GameSelectDialog::kFirstEditionId, 0, GAMEMODE_CHALLENGE,
         &DaraduvovApp::mAdventureScreen},
        {GAMESELECT_STATS, GameSelectDialog::kSecondEditionId, 1, GAMEMODE_CHALLENGE,
         &DaraduvovApp::mAdventureScreen},
        {GAMESELECT_TROPHIES, GameSelectDialog::kFirstEditionId, 0, GAMEMODE_NONE,
         &DaraduvovApp::mTrophyRoom},
        {GAMESELECT_TROPHIES, GameSelectDialog::kSecondEditionId, 1, GAMEMODE_NONE,
         &DaraduvovApp::mProgressScreen},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mType * 10 + c.mButton);
        // The other edition is current before the choice.
        mApp.SetLevelPack(1 - c.mPack);
        // Cleared for each row, so the mode checked below comes from this choice and not from the
        // row before.
        mApp.mGameMode = GAMEMODE_NONE;
        GameSelectDialog* dialog = Open(c.mType);
        // The chooser takes touches while it slides in.
        ASSERT_TRUE(dialog->IsScrolling());
        ZozuvaButton& edition = c.mButton == GameSelectDialog::kFirstEditionId
                                    ? *dialog->mFirstEditionButton
                                    : *dialog->mSecondEditionButton;
        // The events go straight to the button and not through the widget manager, so the test
        // sets the hover flag itself.
        edition.mIsOver = true;
        edition.MouseDown(5, 5, 1);
        edition.MouseUp(5, 5, 1);
        EXPECT_EQ(DaraduvovApp::mGameLevelPack, c.mPack);
        EXPECT_EQ(mApp.mGameMode, c.mMode);
        // The dialog stops being found by its id as soon as a choice is made, without waiting for
        // a slide.
        EXPECT_EQ(mApp.GetDialog(GameSelectDialog::kDialogId), nullptr);
        if (c.mPage != nullptr)
        {
            EXPECT_NE(mApp.*c.mPage, nullptr);
        }
        // Deletion is deferred. The first pass frees what the choice left behind, the clean-up
        // retires the page it opened, and the second pass frees that, so the next row starts
        // without pages.
        mApp.ProcessSafeDeleteList();
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
    }
    EXPECT_TRUE(mApp.mHandled.empty());
}

TEST_F(GameSelectDialogTest, BackRebuildsTheMainMenuOnlyForStatisticsAndTrophies)
{
    for (GameSelectDialogType type :
         {GAMESELECT_ADVENTURE, GAMESELECT_CHALLENGE, GAMESELECT_STATS, GAMESELECT_TROPHIES})
    {
        SCOPED_TRACE(type);
        mApp.ShowMainMenu();
        // The menu is built and then removed, so a menu found after "Back" can only be a new one.
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
        EXPECT_EQ(mApp.mMainMenu, nullptr);
        GameSelectDialog* dialog = Open(type);
        dialog->ButtonDepress(Dialog::ID_YES);
        EXPECT_EQ(mApp.GetDialog(GameSelectDialog::kDialogId), nullptr);
        // Relies on the order of the enumeration: statistics and trophies come after adventure and
        // challenge.
        const bool rebuilt = type >= GAMESELECT_STATS;
        EXPECT_EQ(mApp.mMainMenu != nullptr, rebuilt);
        // The slide-off ends by deleting the dialog.
        dialog->FinishScroll();
        dialog->Update();
        mApp.ProcessSafeDeleteList();
    }
    EXPECT_TRUE(mApp.mHandled.empty());
}

} // namespace
} // namespace Veze
