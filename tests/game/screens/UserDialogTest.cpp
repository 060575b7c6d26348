// The player roster: its line order, the selection after a deletion, renaming in place, and the
// questions its buttons put to the application.
#include "game/screens/UserDialog.h"

#include "game/data/PlayerFiles.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/FakeRoles.h"

#include <gtest/gtest.h>

#include <memory>

namespace Veze
{
namespace
{

class UserDialogTest : public Test::ScreensFixture
{
protected:
    std::vector<VezeString> Lines(UserDialog& roster) { return roster.mListWidget->mLines; }
};

TEST_F(UserDialogTest, TheCurrentPlayerComesFirstAndIsSelected)
{
    AddPlayer("Ann");
    AddPlayer("bob");
    mApp.mCurPlayer = AddPlayer("Zed");
    UserDialog roster(&mApp, mApp, mApp.Position(), mApp);
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Zed", L"Ann", L"bob"}));
    EXPECT_EQ(roster.GetSelName(), "Zed");

    mApp.mCurPlayer = nullptr;
    UserDialog none(&mApp, mApp, mApp.Position(), mApp);
    EXPECT_EQ(Lines(none), (std::vector<VezeString>{L"Ann", L"bob", L"Zed"}));
    EXPECT_EQ(none.GetSelName(), "") << "nothing selected";
}

TEST_F(UserDialogTest, DeletingALineSelectsTheOneAboveOrTheNewFirst)
{
    for (const char* name : {"Ann", "Bea", "Cal"})
        AddPlayer(name);
    UserDialog roster(&mApp, mApp, mApp.Position(), mApp);
    roster.mListWidget->SetSelect(2);
    roster.FinishDeleteUser();
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Ann", L"Bea"}));
    EXPECT_EQ(roster.GetSelName(), "Bea") << "the line above";
    roster.mListWidget->SetSelect(0);
    roster.FinishDeleteUser();
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Bea"}));
    EXPECT_EQ(roster.GetSelName(), "Bea");
    roster.FinishDeleteUser();
    EXPECT_TRUE(Lines(roster).empty());
    EXPECT_EQ(roster.GetSelName(), "");
}

TEST_F(UserDialogTest, ARenamedLineKeepsItsPlace)
{
    AddPlayer("Ann");
    AddPlayer("Bea");
    UserDialog roster(&mApp, mApp, mApp.Position(), mApp);
    roster.mListWidget->SetSelect(0);
    roster.FinishRenameUser("Zoe");
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Zoe", L"Bea"}));
    EXPECT_EQ(roster.GetSelName(), "Zoe");
}

TEST_F(UserDialogTest, TheButtonsGoToThePlayerQuestionsAndOkOrCancelCloseTheRoster)
{
    AddPlayer("Ann");
    mApp.mCurPlayer = AddPlayer("Bea");
    Veze::Test::RoleLog asked;
    Veze::Test::RecordingPlayerQuestions questions(asked);
    UserDialog roster(&mApp, questions, mApp.Position(), mApp);
    roster.ButtonDepress(UserDialog::kRenameButtonId);
    roster.ButtonDepress(UserDialog::kDeleteButtonId);
    roster.ButtonDepress(UserDialog::kCreateButtonId);
    roster.ListClicked(0, 1, 1);
    roster.ButtonDepress(Dialog::ID_NO);
    EXPECT_EQ(roster.mResult, Dialog::ID_NO);
    roster.ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(roster.mResult, Dialog::ID_YES);
    roster.ListClicked(0, 0, 2);
    EXPECT_EQ(asked, (Veze::Test::RoleLog{"rename user Bea", "confirm delete user Bea", "create user",
                                          "finish users 0", "finish users 1", "finish users 1"}));
    EXPECT_EQ(roster.GetSelName(), "Bea") << "a double tap selects before it confirms";

    asked.clear();
    mApp.mCurPlayer = nullptr;
    UserDialog none(&mApp, questions, mApp.Position(), mApp);
    none.ButtonDepress(UserDialog::kRenameButtonId);
    none.ButtonDepress(UserDialog::kDeleteButtonId);
    EXPECT_TRUE(asked.empty()) << "nothing selected: nothing to rename or delete";
}

} // namespace
} // namespace Veze
