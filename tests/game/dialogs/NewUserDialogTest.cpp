// The player-name dialog: the cleaned name, the character filter and the length limit, the
// certificate's date, the stamp and the application's answer to an empty name.
#include "game/dialogs/NewUserDialog.h"

#include "framework/widgets/WidgetManager.h"
#include "game/kit/ResourceIds.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Veze
{
namespace
{

class NewUserDialogTest : public Test::ScreensFixture
{
protected:
    // Lets a dialog that slides off finish its slide and be deleted.
    void SettleOff(ZozuvaDialog* dialog)
    {
        dialog->FinishScroll();
        dialog->Update();
        mApp.ProcessSafeDeleteList();
    }
};

TEST_F(NewUserDialogTest, TheNameLosesItsOuterAndRepeatedSpaces)
{
    NewUserDialog dialog(&mApp, true, false, true);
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
    NewUserDialog dialog(&mApp, false, true, false);
    for (const wchar_t c : {L'a', L'Z', L'0', L'9', L' ', wchar_t(192), wchar_t(233), wchar_t(255)})
        EXPECT_TRUE(dialog.AllowChar(0, c)) << int(c);
    for (const wchar_t c :
         {L'^', L'.', L'!', L'-', L'_', L'\'', wchar_t(191), wchar_t(256), wchar_t(0x4E2D), L'\n'})
        EXPECT_FALSE(dialog.AllowChar(0, c)) << int(c);
}

TEST_F(NewUserDialogTest, TheFieldTakesSevenCharacters)
{
    NewUserDialog dialog(&mApp, false, true, false);
    EditWidget& field = *dialog.mNameWidget;
    field.SetText(L"");
    for (const wchar_t* c : {L"A", L"n", L"n", L"a", L"b", L"e", L"l"})
        EXPECT_TRUE(field.ShouldChangeCharacters(static_cast<int>(field.mString.size()), 0, c));
    EXPECT_EQ(field.mString, L"Annabel");
    EXPECT_FALSE(field.ShouldChangeCharacters(7, 0, L"e")) << "the eighth character";
    EXPECT_EQ(field.mString, L"Annabel");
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
    mApp.DoCreateUserDialog();
    auto* dialog = dynamic_cast<NewUserDialog*>(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(dialog, nullptr);
    dialog->FinishScroll();
    dialog->Update();
    mApp.mSamples.clear();
    dialog->DoApproved();
    int updates = 0;
    while (mApp.mMainMenu == nullptr && updates < 500)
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
    EXPECT_TRUE(dialog->mScrollingOff);
    SettleOff(dialog);
    SOUND_STAMP = savedStamp;
}

TEST_F(NewUserDialogTest, ReturnOnAnEmptyFieldWithAPlayerCreatesNothing)
{
    mApp.mCurPlayer = AddPlayer("Ann");
    mApp.DoCreateUserDialog();
    auto* dialog = dynamic_cast<NewUserDialog*>(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId));
    ASSERT_NE(dialog, nullptr);
    dialog->SetName(L"   ");
    dialog->EditWidgetText(0, L"   ");
    EXPECT_EQ(mApp.mProfileMgr->GetProfileMap().size(), 1u);
    EXPECT_EQ(mApp.mCurPlayer->mName, "Ann");
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr) << "the form leaves";
    EXPECT_FALSE(dialog->mApproved);
    SettleOff(dialog);
}

} // namespace
} // namespace Veze
