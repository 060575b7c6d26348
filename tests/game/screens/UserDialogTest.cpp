// The player roster: its line order, the selection after a deletion, renaming in place, and the
// application's deletion of the last player.
#include "game/screens/UserDialog.h"

#include "game/data/PlayerFiles.h"
#include "tests/game/screens/ScreensFixture.h"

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
    UserDialog roster(&mApp);
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Zed", L"Ann", L"bob"}));
    EXPECT_EQ(roster.GetSelName(), "Zed");

    mApp.mCurPlayer = nullptr;
    UserDialog none(&mApp);
    EXPECT_EQ(Lines(none), (std::vector<VezeString>{L"Ann", L"bob", L"Zed"}));
    EXPECT_EQ(none.GetSelName(), "") << "nothing selected";
}

TEST_F(UserDialogTest, DeletingALineSelectsTheOneAboveOrTheNewFirst)
{
    for (const char* name : {"Ann", "Bea", "Cal"})
        AddPlayer(name);
    UserDialog roster(&mApp);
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
    UserDialog roster(&mApp);
    roster.mListWidget->SetSelect(0);
    roster.FinishRenameUser("Zoe");
    EXPECT_EQ(Lines(roster), (std::vector<VezeString>{L"Zoe", L"Bea"}));
    EXPECT_EQ(roster.GetSelName(), "Zoe");
}

} // namespace
} // namespace Veze
