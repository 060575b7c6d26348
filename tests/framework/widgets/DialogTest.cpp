/*
 * Checks the dialog's buttons, layout, height, colours, dragging and result, first on its own and
 * then inside a WidgetManager or a test application. A button reports to its dialog, which records
 * the result and passes the press on to its listener with the dialog's id. The buttons are widgets
 * of their own in the manager's list, so they have to be added, raised and removed along with the
 * dialog. The last test blocks in WaitForResult and relies on another widget's update to press a
 * button.
 */
#include "framework/widgets/Dialog.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::EventLog;
using Test::FakeFont;
using Test::MakeTouch;

class SizedImage : public Image
{
public:
    SizedImage(int w, int h)
    {
        mWidth = w;
        mHeight = h;
    }
};

class DialogLog : public DialogListener
{
public:
    void DialogButtonPress(int dialogId, int buttonId) override
    {
        mLog.push_back("Press " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mLog.push_back("Depress " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    EventLog mLog;
};

// Modes 1 and 2 make two buttons with fixed labels. Mode 3 makes only the yes button and labels it
// with the footer text, while modes 0 and 4 make none.
TEST(DialogTest, ButtonModesMakeTheirButtons)
{
    const struct
    {
        int mode;
        const wchar_t* yes;
        const wchar_t* no;
    } cases[] = {{1, L"YES", L"NO"},
                 {2, L"OK", L"CANCEL"},
                 {3, L"Go on", nullptr},
                 {0, nullptr, nullptr},
                 {4, nullptr, nullptr}};
    for (const auto& c : cases)
    {
        Dialog dialog(nullptr, nullptr, 1, true, L"", L"", L"Go on", c.mode);
        EXPECT_EQ(dialog.mYesButton != nullptr, c.yes != nullptr) << c.mode;
        EXPECT_EQ(dialog.mNoButton != nullptr, c.no != nullptr) << c.mode;
        if (c.yes)
        {
            EXPECT_EQ(dialog.mYesButton->mLabel, c.yes);
            EXPECT_EQ(dialog.mYesButton->mId, Dialog::ID_YES);
        }
        if (c.no)
        {
            EXPECT_EQ(dialog.mNoButton->mLabel, c.no);
            EXPECT_EQ(dialog.mNoButton->mId, Dialog::ID_NO);
        }
        // The value the result holds until a button is pressed.
        EXPECT_EQ(dialog.mResult, 0x7FFFFFFF);
        EXPECT_EQ(dialog.mPriority, 1);
    }
}

TEST(DialogTest, ButtonsAreLaidOutAlongTheBottom)
{
    Dialog two(nullptr, nullptr, 1, true, L"", L"", L"", 1);
    two.Resize(0, 0, 401, 200);
    // The sides take 24 each and the gap 8, so 401 - 48 - 8 = 345 is shared by two buttons of 172.
    // The second starts at 24 + 172 + 8 = 204.
    EXPECT_EQ(two.mYesButton->GetRect().mX, 24);
    EXPECT_EQ(two.mYesButton->mWidth, 172);
    EXPECT_EQ(two.mNoButton->mX, 204);
    EXPECT_EQ(two.mNoButton->mX + two.mNoButton->mWidth, 376) << "the odd pixel is left on the right";
    EXPECT_EQ(two.mYesButton->mY, 200 - 24 - 24);
    EXPECT_EQ(two.mYesButton->mHeight, 24);

    Dialog one(nullptr, nullptr, 1, true, L"", L"", L"Done", 3);
    one.Resize(100, 50, 400, 300);
    // Button positions include the dialog's own: 100 + 24 = 124 across and 50 + 300 - 24 - 24 =
    // 302 down. A single button takes the whole 400 - 48 = 352.
    EXPECT_EQ(one.mYesButton->mX, 124);
    EXPECT_EQ(one.mYesButton->mY, 302);
    EXPECT_EQ(one.mYesButton->mWidth, 352);
}

TEST(DialogTest, PreferredHeightCountsOnlyWhatIsShown)
{
    FakeFont header(20, 30, 4);
    FakeFont lines(10, 12);
    // 48 is the height of an empty dialog. A header adds its font height less the padding, 30 - 4
    // = 26, and a footer the full 30. In mode 3 the footer text is the button's label, so it adds
    // no line of its own. Each of these parts, and the button row of 24, brings 8 of spacing, but
    // a header directly above body text brings 10.
    const struct
    {
        const wchar_t* header;
        const wchar_t* lines;
        const wchar_t* footer;
        int mode;
        int expected; // without the body's own height
    } cases[] = {
        {L"", L"", L"", 0, 48},
        {L"", L"", L"", 1, 48 + 24 + 8},
        {L"Head", L"", L"", 1, 48 + 26 + 8 + 24 + 8},
        {L"Head", L"", L"Foot", 3, 48 + 26 + 8 + 24 + 8},
        {L"Head", L"", L"Foot", 1, 48 + 26 + 8 + 30 + 8 + 24 + 8},
        {L"", L"Body text", L"", 0, 48},
        {L"Head", L"Body text", L"", 0, 48 + 26 + 10},
    };
    for (const auto& c : cases)
    {
        Dialog dialog(nullptr, nullptr, 1, true, c.header, c.lines, c.footer, c.mode);
        dialog.SetHeaderFont(&header);
        dialog.SetLinesFont(&lines);
        int body = 0;
        if (*c.lines)
        {
            Graphics g;
            g.SetFont(&lines);
            // The body is measured with the same font at the wrap width the dialog is expected to
            // use, 400 - 48 - 4 = 348, so the table only has to state what surrounds it.
            body = g.GetWordWrappedHeight(400 - 48 - 4, c.lines, 12, nullptr, -1);
        }
        EXPECT_EQ(dialog.GetPreferredHeight(400), c.expected + body)
            << c.header << c.lines << c.footer << c.mode;
    }
}

TEST(DialogTest, PlainButtonLabelsTurnBlackOnThatDialogOnly)
{
    // Without a button image the labels are black, which must be set on this dialog and its
    // buttons and not in gDialogColors, where other dialogs would pick it up.
    Dialog plain(nullptr, nullptr, 1, true, L"", L"", L"", 1);
    EXPECT_FALSE(plain.GetColor(3) != Color::Black);
    EXPECT_FALSE(plain.mYesButton->GetColor(0) != Color::Black);
    EXPECT_FALSE(plain.mNoButton->GetColor(1) != Color::Black);
    EXPECT_EQ(gDialogColors[3][0], 255) << "the shared table is left alone";

    SizedImage buttonImage(30, 40);
    Dialog skinned(nullptr, &buttonImage, 2, true, L"", L"", L"", 1);
    EXPECT_FALSE(skinned.mYesButton->GetColor(0) != Color::White);
    // With a button image the height comes from the image instead of the default 24.
    EXPECT_EQ(skinned.mButtonHeight, 40);
    // A later change of the dialog's colour 4 reaches its buttons as their colour 1.
    skinned.SetColor(4, Color(1, 2, 3));
    EXPECT_EQ(skinned.mNoButton->GetColor(1).mBlue, 3);
}

TEST(DialogTest, ButtonsTravelWithTheDialogAndReportItsResult)
{
    WidgetManager manager(nullptr);
    manager.Resize(1024, 768);
    DialogLog listener;
    Dialog dialog(nullptr, nullptr, 9, true, L"", L"", L"", 1);
    dialog.mListener = &listener;
    dialog.Resize(100, 100, 400, 200);
    manager.AddWidget(&dialog);
    manager.AddBaseModal(&dialog);
    // Adding the dialog brings in its two buttons as well. The list runs from back to front, so
    // the dialog comes first and its buttons cover it.
    ASSERT_EQ(manager.mWidgets.size(), 3u);
    EXPECT_EQ(manager.mWidgets.front(), &dialog);

    // The yes button covers x 124 to 296 and y 252 to 276, so this point hits it.
    _Touch down = MakeTouch(130, 270);
    manager.TouchBegan(&down);
    _Touch up = MakeTouch(130, 270);
    manager.TouchEnded(&up);
    EXPECT_EQ(listener.mLog, (EventLog{"Press 9 1000", "Depress 9 1000"}));
    EXPECT_EQ(dialog.mResult, 1000);
    // An id that belongs to neither button leaves the result as it was.
    dialog.ButtonDepress(5);
    EXPECT_EQ(dialog.mResult, 1000);

    Widget other;
    manager.AddWidget(&other);
    manager.BringToFront(&dialog);
    const std::vector<Widget*> order(manager.mWidgets.begin(), manager.mWidgets.end());
    EXPECT_EQ(order, (std::vector<Widget*>{&other, &dialog, dialog.mNoButton.get(), dialog.mYesButton.get()}))
        << "the buttons stay just in front";
    // The buttons leave with their dialog, so only the other widget remains.
    manager.RemoveWidget(&dialog);
    EXPECT_EQ(manager.mWidgets.size(), 1u);
    manager.RemoveWidget(&other);
}

TEST(DialogTest, DraggingStopsEightPixelsPastTheEdge)
{
    WidgetManager manager(nullptr);
    manager.Resize(1024, 768);
    Dialog dialog(nullptr, nullptr, 9, false, L"", L"", L"", 0);
    dialog.Resize(900, 100, 200, 100);
    manager.AddWidget(&dialog);
    dialog.MouseDown(50, 50, 1);
    dialog.MouseDrag(150, 50);
    // The left edge may reach 1024 - 200 + 8 = 832. The kept grab point is the last window column
    // seen from there, 1023 - 832 = 191.
    EXPECT_EQ(dialog.mX, 832);
    EXPECT_EQ(dialog.mDragMouseX, 191);
    dialog.MouseDrag(-2000, -2000);
    EXPECT_EQ(dialog.mX, -8);
    EXPECT_EQ(dialog.mY, -8);
    // At the other end it is column 0 seen from -8, which gives 8.
    EXPECT_EQ(dialog.mDragMouseX, 8);
    dialog.MouseUp(0, 0, 1);
    dialog.MouseDrag(100, 100);
    EXPECT_EQ(dialog.mX, -8) << "the release ends the drag";
    // A press with 2 as its last argument starts no drag.
    dialog.MouseDown(50, 50, 2);
    EXPECT_FALSE(dialog.mDragging);
    manager.RemoveWidget(&dialog);
}

// A dialog hears its buttons through the application from the moment it is made, before any
// manager holds it; without an application it has no listener of its own.
TEST(DialogTest, TheApplicationListensFromConstruction)
{
    {
        // Kept in a scope ahead of the application, because the listener is chosen when the dialog
        // is made.
        const Dialog orphan(nullptr, nullptr, 7, false, L"", L"", L"", 1);
        EXPECT_EQ(orphan.mListener, nullptr);
    }
    Veze::Test::ResetHost();
    Veze::Test::TempDir dir("dialoglistener");
    Veze::Test::TestApp app(dir.File("prefs"));
    Dialog dialog(nullptr, nullptr, 7, false, L"", L"", L"", 1);
    EXPECT_EQ(dialog.mListener, static_cast<DialogListener*>(&app));
    dialog.ButtonDepress(Dialog::ID_NO);
    // The application is told 3000 plus the dialog's id for no, and 2000 plus the id for yes, as
    // in the next test.
    EXPECT_EQ(app.mDepressed, std::vector<int>{7 + 3000});
}

TEST(DialogTest, WaitForResultRunsTheApplicationUntilAButtonCloses)
{
    Veze::Test::ResetHost();
    Veze::Test::TempDir dir("dialogwait");
    Veze::Test::TestApp app(dir.File("prefs"));
    Dialog* dialog = app.DoDialog(12, true, L"", L"", L"", 1);
    EventLog log;
    Veze::Test::ProbeWidget clicker(&log, "Clicker");
    // WaitForResult does not return until the dialog has a result, and this update callback is the
    // only thing in the test that gives it one.
    clicker.mOnUpdate = [&] { dialog->ButtonDepress(Dialog::ID_YES); };
    app.mWidgetManager->AddWidget(&clicker);
    EXPECT_EQ(dialog->WaitForResult(true), 1000);
    // The application no longer knows the dialog after the wait, so the pointer must not be used
    // from here on.
    EXPECT_EQ(app.GetDialog(12), nullptr);
    EXPECT_EQ(app.mDepressed, std::vector<int>{2012});
    app.mWidgetManager->RemoveWidget(&clicker);
}

} // namespace
} // namespace Veze
