// The player-name dialog: the cleaned name, the character filter and the length limit, the
// certificate's date, the stamp, and the application's answer to an empty name.
#include "game/dialogs/NewUserDialog.h"

#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerFiles.h"
#include "game/dialogs/EditDialog.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/widgets/FakeTextField.h"
#include "tests/game/dialogs/DialogFixture.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace Veze
{
namespace
{

// Lets a dialog that slides off finish its slide and be deleted.
void SettleOff(VezeAppBase& app, ZozuvaDialog* dialog)
{
    dialog->FinishScroll();
    dialog->Update();
    app.ProcessSafeDeleteList();
}

class NewUserDialogTest : public Test::DialogFixture
{
protected:
    // The form for a new player (not a renaming), as the roster's Create opens it.
    NewUserDialog* OpenCreate()
    {
        auto* dialog =
            new NewUserDialog(mApp, mSettings, mFlow, mQuestions, mAchievements, false, true, false);
        mApp.AddDialog(NewUserDialog::kCreateDialogId, dialog);
        return dialog;
    }
};

TEST_F(NewUserDialogTest, TheNameLosesItsOuterAndRepeatedSpaces)
{
    NewUserDialog dialog(mApp, mSettings, mFlow, mQuestions, mAchievements, true, false, true);
    const struct
    {
        const wchar_t* mTyped;
        const char* mName;
    } cases[] = {
        {L"  Ab   Cd  ", "Ab Cd"}, {L"     ", ""},    {L"", ""},
        {L"Ann", "Ann"},           {L" A B ", "A B"}, {L"\u00c9mile", "\xc9mile"},
    };
    for (const auto& c : cases)
    {
        dialog.SetName(c.mTyped);
        EXPECT_EQ(dialog.GetName(), c.mName) << c.mName;
    }
}

TEST_F(NewUserDialogTest, OnlyLettersDigitsSpacesAndLatinOneLettersAreAllowed)
{
    NewUserDialog dialog(mApp, mSettings, mFlow, mQuestions, mAchievements, false, true, false);
    for (const wchar_t c : {L'a', L'Z', L'0', L'9', L' ', wchar_t(192), wchar_t(233), wchar_t(255)})
        EXPECT_TRUE(dialog.AllowChar(0, c)) << int(c);
    for (const wchar_t c :
         {L'^', L'.', L'!', L'-', L'_', L'\'', wchar_t(191), wchar_t(256), wchar_t(0x4E2D), L'\n'})
        EXPECT_FALSE(dialog.AllowChar(0, c)) << int(c);
}

// The eighth character typed into the shell's field is refused without a sound.
TEST_F(NewUserDialogTest, TheFieldTakesSevenCharacters)
{
    NewUserDialog dialog(mApp, mSettings, mFlow, mQuestions, mAchievements, false, true, false);
    EditWidget& field = *dialog.mNameWidget;
    Veze::Test::FakeTextField shell;
    EditFieldBridge::Install(&shell);
    shell.SetDelegate(&field);
    mApp.mSamples.clear();
    for (const wchar_t* c : {L"A", L"n", L"n", L"a", L"b", L"e", L"l"})
        EXPECT_TRUE(shell.Type(static_cast<int>(field.mString.size()), 0, c));
    EXPECT_EQ(field.mString, L"Annabel");
    EXPECT_FALSE(shell.Type(7, 0, L"e")) << "the eighth character";
    EXPECT_EQ(field.mString, L"Annabel");
    EXPECT_TRUE(mApp.mSamples.empty());
    EditFieldBridge::Install(nullptr);
}

TEST_F(NewUserDialogTest, LettersPastAsciiTypedIntoEachTextField)
{
    // Typed after an "A" into the player's name and into a replay's caption. The name is kept a
    // byte a letter, so it takes Latin-1 letters only; a caption takes any letter. Neither takes a
    // control character. (The stats page shows a name kept here: AdventureScreenTest.)
    NewUserDialog names(mApp, mSettings, mFlow, mQuestions, mAchievements, false, true, false);
    EditDialog caption(&mApp, 1, L"Save Replay", L"", false);
    const struct
    {
        const wchar_t* mTyped;
        bool mInName;
        bool mInCaption;
    } cases[] = {
        {L"\u00e9", true, true},      {L"\u00df", true, true},   {L"\u4e2d", false, true},
        {L"\U0001F600", false, true}, {L"\u0007", false, false}, {L"\u009b", false, false},
    };
    for (const auto& c : cases)
    {
        const std::wstring typed = c.mTyped;
        EditWidget& nameField = *names.mNameWidget;
        nameField.SetText(L"A");
        EXPECT_EQ(nameField.ShouldChangeCharacters(1, 0, c.mTyped), c.mInName) << int(typed[0]);
        EXPECT_EQ(names.GetName(), c.mInName ? "A" + WStringToBytes(typed) : "A") << int(typed[0]);
        EditWidget& captionField = *caption.mEditWidget;
        captionField.SetText(L"A");
        EXPECT_EQ(captionField.ShouldChangeCharacters(1, 0, c.mTyped), c.mInCaption) << int(typed[0]);
        EXPECT_EQ(caption.GetString(), c.mInCaption ? L"A" + typed : L"A") << int(typed[0]);
    }
}

TEST_F(NewUserDialogTest, OkCancelAndReturnFinishTheNameEntryItStandsFor)
{
    NewUserDialog create(mApp, mSettings, mFlow, mQuestions, mAchievements, false, true, false);
    NewUserDialog rename(mApp, mSettings, mFlow, mQuestions, mAchievements, true, false, true);
    create.ButtonDepress(Dialog::ID_YES);
    create.ButtonDepress(Dialog::ID_NO);
    create.EditWidgetText(0, L"Ann");
    rename.ButtonDepress(Dialog::ID_NO);
    rename.EditWidgetText(0, L"Ann");
    rename.ButtonDepress(7);
    EXPECT_EQ(mLog,
              (Veze::Test::RoleLog{"finish create user 1", "finish create user 0", "finish create user 1",
                                   "finish rename user 0", "finish rename user 1"}));
}

TEST(CertificateDateTest, ThePatternPlacesTheParts)
{
    std::tm march{};
    march.tm_year = 2027 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 5;
    EXPECT_EQ(FormatCertificateDate(L"D.m.y", march), L"5.3.2027");
    EXPECT_EQ(FormatCertificateDate(L"m/d/y", march), L"3/5/2027");
    EXPECT_EQ(FormatCertificateDate(L"Y-M-D!", march), L"2027-3-5!");
}

TEST_F(NewUserDialogTest, TheStampSoundsOnceAndTheFormClosesAfter129Updates)
{
    const int savedStamp = SOUND_STAMP;
    SOUND_STAMP = 11;
    NewUserDialog* dialog = OpenCreate();
    dialog->Update();
    mApp.mSamples.clear();
    dialog->DoApproved();
    int updates = 0;
    while (mLog.empty() && updates < 500)
    {
        dialog->Update();
        ++updates;
        if (updates == 1)
        {
            EXPECT_EQ(dialog->mStampCount, 2);
        }
    }
    EXPECT_EQ(updates, 129);
    EXPECT_EQ(std::count(mApp.mSamples.begin(), mApp.mSamples.end(), 11), 1);
    EXPECT_EQ(mLog, Veze::Test::RoleLog{"focus main menu"}) << "no achievements service to log in to";
    EXPECT_TRUE(dialog->mScrollingOff);
    SettleOff(mApp, dialog);
    SOUND_STAMP = savedStamp;
}

// The application's answer to the form (the player it makes or keeps) is its own operation: these
// run on the whole application.
class NewUserFormOnTheAppTest : public Test::ScreensFixture
{
};

TEST_F(NewUserFormOnTheAppTest, ReturnOnAnEmptyFieldWithAPlayerCreatesNothing)
{
    mApp.mCurPlayer = AddPlayer("Ann");
    mApp.DoCreateUserDialog();
    auto* dialog = dynamic_cast<NewUserDialog*>(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(dialog, nullptr);
    dialog->SetName(L"   ");
    dialog->EditWidgetText(0, L"   ");
    EXPECT_EQ(mApp.Profiles().GetProfileMap().size(), 1u);
    EXPECT_EQ(mApp.mCurPlayer->mName, "Ann");
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr) << "the form leaves";
    EXPECT_FALSE(dialog->mApproved);
    SettleOff(mApp, dialog);
}

// A full roster whose least recently used player is the current one: the new player takes the
// place of the oldest other, and the current player's unsaved progress is saved.
TEST_F(NewUserFormOnTheAppTest, AFullRosterKeepsTheCurrentPlayerWhenItIsTheOldestByUse)
{
    const size_t full = ProfileMgr::MAX_PROFILES;
    mApp.mCurPlayer = AddPlayer("Ann");
    for (size_t i = 1; i < full; ++i)
        AddPlayer("p" + std::to_string(i));
    ProfileMap& roster = mApp.Profiles().GetProfileMap();
    ASSERT_EQ(roster.size(), full);
    const int annId = mApp.mCurPlayer->mId;
    const int oldestOtherId = roster.at("p1").mId;
    ASSERT_TRUE(roster.at("p1").SaveDetails());
    mApp.mCurPlayer->mMaxStage[0] = 3;
    mApp.mCurPlayer->mDirty = true;

    mApp.DoCreateUserDialog();
    auto* dialog = dynamic_cast<NewUserDialog*>(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(dialog, nullptr);
    dialog->SetName(L"Zed");
    dialog->EditWidgetText(0, L"Zed");
    ASSERT_NE(mApp.mCurPlayer, nullptr);
    EXPECT_EQ(mApp.mCurPlayer->mName, "Zed");
    EXPECT_EQ(roster.size(), full);
    EXPECT_EQ(roster.count("Ann"), 1u) << "the player in use stays";
    EXPECT_EQ(roster.count("p1"), 0u) << "the oldest other goes";
    WaitForPlayerFiles();
    PlayerInfo stored;
    stored.mId = annId;
    stored.LoadDetails();
    EXPECT_EQ(stored.mMaxStage[0], 3) << "the previous player's progress is saved";
    EXPECT_FALSE(std::filesystem::exists(GetPlayerDocumentsDir() + "userdata/user" +
                                         std::to_string(oldestOtherId) + ".dat"));
}

} // namespace
} // namespace Veze
