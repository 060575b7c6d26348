// The player roster: its line order, the selection after a deletion, renaming in place, and the
// questions its buttons put to the application.
#include "game/screens/UserDialog.h"

#include "framework/widgets/DialogButton.h"
#include "game/data/PlayerFiles.h"
#include "game/data/ProfileMgr.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Adds players to the profile manager, builds a roster over them and calls its handlers directly
// or sends presses to its buttons. What the roster did to itself shows in its list lines and
// GetSelName; what it asked of the application shows in the fixture's mLog. The current player is
// set in mPosition before a roster is built, and a test that wants another one builds a second
// roster.
class UserDialogTest : public Test::DialogFixture
{
protected:
    PlayerInfo* AddPlayer(const std::string& name) { return mManagers.Profiles().AddProfile(name); }
    std::vector<VezeString> Lines(UserDialog& roster) { return roster.mListWidget->mLines; }
};

TEST_F(UserDialogTest, TheCurrentPlayerComesFirstAndIsSelected)
{
    AddPlayer("Ann");
    AddPlayer("bob");
    mPosition.mCurPlayer = AddPlayer("Zed");
    UserDialog roster(&mApp, mQuestions, mPosition, mManagers);
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Zed", L"Ann", L"bob"}));
    EXPECT_EQ(roster.GetSelName(), "Zed");

    mPosition.mCurPlayer = nullptr;
    UserDialog none(&mApp, mQuestions, mPosition, mManagers);
    // With no current player no line is moved to the front. By character code Z (90) would come
    // before b (98), so a plain case-sensitive sort would fail here.
    EXPECT_EQ(Lines(none), (std::vector<VezeString>{L"Ann", L"bob", L"Zed"}));
    EXPECT_EQ(none.GetSelName(), "") << "nothing selected";
}

TEST_F(UserDialogTest, DeletingALineSelectsTheOneAboveOrTheNewFirst)
{
    for (const char* name : {"Ann", "Bea", "Cal"})
        AddPlayer(name);
    UserDialog roster(&mApp, mQuestions, mPosition, mManagers);
    roster.mListWidget->SetSelect(2);
    // Called directly, this skips the confirming question and deletes the selected line: Cal at 2
    // goes and the selection falls to 1.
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
    UserDialog roster(&mApp, mQuestions, mPosition, mManagers);
    roster.mListWidget->SetSelect(0);
    roster.FinishRenameUser("Zoe");
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Zoe", L"Bea"}));
    EXPECT_EQ(roster.GetSelName(), "Zoe");
}

TEST_F(UserDialogTest, TheButtonsGoToThePlayerQuestionsAndOkOrCancelCloseTheRoster)
{
    AddPlayer("Ann");
    mPosition.mCurPlayer = AddPlayer("Bea");
    UserDialog roster(&mApp, mQuestions, mPosition, mManagers);
    roster.ButtonDepress(UserDialog::kRenameButtonId);
    roster.ButtonDepress(UserDialog::kDeleteButtonId);
    roster.ButtonDepress(UserDialog::kCreateButtonId);
    roster.ListClicked(0, 1, 1);
    roster.ButtonDepress(Dialog::ID_NO);
    EXPECT_EQ(roster.mResult, Dialog::ID_NO);
    roster.ButtonDepress(Dialog::ID_YES);
    EXPECT_EQ(roster.mResult, Dialog::ID_YES);
    roster.ListClicked(0, 0, 2);
    EXPECT_EQ(mLog, (Veze::Test::RoleLog{"rename user Bea", "confirm delete user Bea", "create user",
                                         "finish users 0", "finish users 1", "finish users 1"}));
    EXPECT_EQ(roster.GetSelName(), "Bea") << "a double tap selects before it confirms";

    mLog.clear();
    mPosition.mCurPlayer = nullptr;
    UserDialog none(&mApp, mQuestions, mPosition, mManagers);
    none.ButtonDepress(UserDialog::kRenameButtonId);
    none.ButtonDepress(UserDialog::kDeleteButtonId);
    EXPECT_TRUE(mLog.empty()) << "nothing selected: nothing to rename or delete";
}

// The roster's buttons wait for its slide-in: a click then does nothing, though it sounds. They
// are heard at their release: pressed during the slide and released once the roster rests, each
// does what it says.
TEST_F(UserDialogTest, ItsButtonsWaitForTheSlideIn)
{
    // Rename and Delete do nothing without a selection, so the roster needs a current player for
    // their rows to log anything.
    mPosition.mCurPlayer = AddPlayer("Ann");
    using Control = DialogButton* (*)(UserDialog&);
    const struct
    {
        const char* mName;
        Control mButton;
        std::string mEffect;
    } cases[] = {
        {"OK", [](UserDialog& d) { return d.mYesButton.get(); }, "finish users 1"},
        {"Cancel", [](UserDialog& d) { return d.mNoButton.get(); }, "finish users 0"},
        {"Rename", [](UserDialog& d) -> DialogButton* { return d.mRenameButton; }, "rename user Ann"},
        {"Delete", [](UserDialog& d) -> DialogButton* { return d.mDeleteButton; }, "confirm delete user Ann"},
        {"Create", [](UserDialog& d) -> DialogButton* { return d.mCreateButton; }, "create user"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto* roster = new UserDialog(&mApp, mQuestions, mPosition, mManagers);
        mApp.AddDialog(UserDialog::kDialogId, roster);
        roster->DoScroll(1);
        DialogButton& button = *c.mButton(*roster);
        button.mIsOver = true;
        mLog.clear();
        mApp.mSamples.clear();
        button.MouseDown(5, 5, 1);
        button.MouseUp(5, 5, 1);
        EXPECT_TRUE(mLog.empty());
        EXPECT_EQ(mApp.mSamples, std::vector<int>{Veze::Test::kButtonClick});
        // This press starts during the slide, and the slide ends before the release. The effect
        // still arrives, so the wait is judged at the release and not at the press.
        button.MouseDown(5, 5, 1);
        roster->FinishScroll();
        roster->Update();
        button.MouseUp(5, 5, 1);
        EXPECT_EQ(mLog, (Veze::Test::RoleLog{c.mEffect}));
        // The roster was handed to the application, so it is removed through it, which leaves the
        // dialog id to the next row.
        mApp.KillDialog(UserDialog::kDialogId);
        mApp.ProcessSafeDeleteList();
    }
}

} // namespace
} // namespace Veze
