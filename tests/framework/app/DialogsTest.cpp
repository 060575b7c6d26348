/*
 * Checks how the application places, replaces, kills and finally deletes its dialogs. The tests
 * hand heap-allocated dialogs to mApp, then look at its dialog list, the widget manager and the
 * delete queue. A dialog that has left the list can live on in the queue until UpdateFrames runs a
 * tick, so a counter raised by each dying ProbeDialog shows when it is really gone.
 */
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// Counts its own deletion.
class ProbeDialog : public Dialog
{
public:
    ProbeDialog(int id, bool modal, int* deaths)
        : Dialog(nullptr, nullptr, id, modal, L"", L"", L"", 0), mDeaths(deaths)
    {
    }
    ~ProbeDialog() override { ++*mDeaths; }
    // Ties the height to the width, so a default width of 512 must give 512 / 4 + 1 = 129.
    int GetPreferredHeight(int width) override { return width / 4 + 1; }

    int* mDeaths;
};

class DialogsTest : public testing::Test
{
protected:
    DialogsTest() { Veze::Test::ResetHost(); }

    Veze::Test::TempDir mDir{"dialogs"};
    Veze::Test::TestApp mApp{mDir.File("prefs")};
    int mDeaths = 0;
};

TEST_F(DialogsTest, AnUnsizedDialogIsCentredInTheUpperPart)
{
    auto* dialog = new ProbeDialog(1, false, &mDeaths);
    mApp.AddDialog(dialog);
    // On the 1024 x 768 screen half the width is 512, which leaves (1024 - 512) / 2 = 256 on
    // either side; 153 is 768 / 5 rounded down.
    EXPECT_EQ(dialog->mX, 256);
    EXPECT_EQ(dialog->mY, 153);
    EXPECT_EQ(dialog->mWidth, 512);
    EXPECT_EQ(dialog->mHeight, 129);
    EXPECT_EQ(mApp.GetDialog(1), dialog);
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(dialog));

    auto* sized = new ProbeDialog(2, false, &mDeaths);
    // A size set before AddDialog is kept; only an unsized dialog gets the default place.
    sized->Resize(1, 2, 3, 4);
    mApp.AddDialog(sized);
    EXPECT_EQ(sized->mX, 1);
    EXPECT_EQ(sized->mY, 2);
    EXPECT_EQ(sized->mWidth, 3);
    EXPECT_EQ(sized->mHeight, 4);
    EXPECT_EQ(mApp.GetDialogCount(), 2);
}

TEST_F(DialogsTest, ReplacingADialogDeletesTheOldOneAtTheEndOfTheTick)
{
    Dialog* first = mApp.DoDialog(7, true, L"A", L"", L"", 0);
    Dialog* second = mApp.DoDialog(7, true, L"B", L"", L"", 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(mApp.GetDialogCount(), 1);
    EXPECT_EQ(mApp.GetDialog(7), second);
    EXPECT_FALSE(mApp.mWidgetManager->HasWidget(first));
    EXPECT_EQ(mApp.mSafeDeleteList.size(), 1u);
    EXPECT_EQ(mApp.mSafeDeleteList.front().mWidget, first);
    mApp.UpdateFrames();
    EXPECT_TRUE(mApp.mSafeDeleteList.empty());
    EXPECT_EQ(mApp.mDialogList, std::list<Dialog*>{second});
}

TEST_F(DialogsTest, AddingTheShownDialogAgainKeepsItAlive)
{
    auto* dialog = new ProbeDialog(3, false, &mDeaths);
    mApp.AddDialog(dialog);
    // The same pointer already holds id 3. If it were replaced like another dialog, it would queue
    // itself for deletion and the next tick would destroy it.
    mApp.AddDialog(dialog);
    mApp.UpdateFrames();
    EXPECT_EQ(mDeaths, 0);
    EXPECT_EQ(mApp.GetDialog(3), dialog);
    EXPECT_EQ(mApp.mDialogList.size(), 1u);
}

TEST_F(DialogsTest, KillingSettlesTheResult)
{
    struct Case
    {
        // The result before KillDialog and the one expected after it: -1 turns into 0, the other
        // values here stay.
        int result, after;
    } cases[] = {{-1, 0}, {Dialog::NO_RESULT, Dialog::NO_RESULT}, {1000, 1000}, {1001, 1001}};
    for (const Case& c : cases)
    {
        auto* dialog = new ProbeDialog(4, false, &mDeaths);
        mApp.AddDialog(dialog);
        dialog->mResult = c.result;
        EXPECT_TRUE(mApp.KillDialog(4, false, false));
        EXPECT_EQ(dialog->mResult, c.after);
        // With both flags false the widget is still in the manager, so it has to leave before the
        // test deletes it.
        mApp.mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    EXPECT_FALSE(mApp.KillDialog(4)) << "no dialog has the id";
}

TEST_F(DialogsTest, KillWithoutRemovalLeavesTheWidgetAliveAndEndsTheModalLayer)
{
    auto* dialog = new ProbeDialog(5, true, &mDeaths);
    mApp.AddDialog(dialog);
    EXPECT_TRUE(mApp.mWidgetManager->IsModalBase(dialog));
    EXPECT_TRUE(mApp.KillDialog(5, false, false));
    EXPECT_EQ(mApp.GetDialog(5), nullptr);
    EXPECT_TRUE(mApp.mWidgetManager->HasWidget(dialog));
    EXPECT_FALSE(mApp.mWidgetManager->IsModalBase(dialog));
    mApp.UpdateFrames();
    EXPECT_EQ(mDeaths, 0);
    mApp.mWidgetManager->RemoveWidget(dialog);
    delete dialog;
}

TEST_F(DialogsTest, YesAndNoReachTheApplicationAsDerivedButtonIds)
{
    struct Case
    {
        int button;
        // Button 1000 of dialog 7 arrives as 2000 + 7, button 1001 as 3000 + 7, and button 5 is
        // not passed on.
        std::vector<int> ids;
    } cases[] = {{1000, {2007}}, {1001, {3007}}, {5, {}}};
    for (const Case& c : cases)
    {
        mApp.mPressed.clear();
        mApp.mDepressed.clear();
        DialogListener& listener = mApp;
        listener.DialogButtonPress(7, c.button);
        listener.DialogButtonDepress(7, c.button);
        EXPECT_EQ(mApp.mPressed, c.ids) << c.button;
        EXPECT_EQ(mApp.mDepressed, c.ids) << c.button;
    }
}

TEST_F(DialogsTest, TheApplicationDeletesTheDialogsStillShown)
{
    {
        Veze::Test::TestApp app(mDir.File("other"));
        app.AddDialog(new ProbeDialog(1, true, &mDeaths));
        app.AddDialog(new ProbeDialog(2, false, &mDeaths));
        // Dialog 2 leaves the list, but no tick follows, so the destructor has to delete it as
        // well as dialog 1, which is still shown.
        app.KillDialog(2);
    }
    EXPECT_EQ(mDeaths, 2);
}

} // namespace
} // namespace Veze
