/*
 * Checks the edit widget against a fake of the one text field that the widgets share. Focus makes
 * the widget place the field, fill it and become its delegate. From then on each change goes from
 * the field to the widget, which asks its listener and updates its own string, and the field
 * applies the change only if the widget agreed. Many tests therefore compare both copies of the
 * text. The fake has to be installed before a widget takes the focus.
 */
#include "framework/widgets/EditWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/framework/widgets/FakeTextField.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::EventLog;
using Test::FakeTextField;

// Refuses the digits 0 to 9, collects the finished texts and lets a test switch clearing off.
class NoDigits : public EditListener
{
public:
    void EditWidgetText(int id, const VezeString& text) override { mFinished.push_back(text); }
    bool AllowChar(int id, wchar_t c) override { return c < L'0' || c > L'9'; }
    bool ShouldClear() override { return mAllowClear; }

    std::vector<VezeString> mFinished;
    bool mAllowClear = true;
};

class EditWidgetTest : public testing::Test
{
protected:
    EditWidgetTest()
    {
        EditFieldBridge::Install(&mField);
        mManager.Resize(1024, 768);
        mEdit.Resize(40, 50, 300, 40);
        mManager.AddWidget(&mEdit);
    }
    ~EditWidgetTest() override
    {
        mManager.RemoveWidget(&mEdit);
        // Done while mField is still alive, since the bridge would otherwise keep a pointer to a
        // destroyed field.
        EditFieldBridge::Install(nullptr);
    }

    void Focus() { mManager.SetFocus(&mEdit); }

    FakeTextField mField;
    WidgetManager mManager{nullptr};
    NoDigits mListener;
    EditWidget mEdit{6, &mListener};
};

TEST_F(EditWidgetTest, TakingTheFocusPlacesAndFillsTheSharedField)
{
    mEdit.SetText(L"abc");
    Focus();
    EXPECT_TRUE(mEdit.mEditing);
    // The text set before the focus reaches the field only now; while editing, as below, SetText
    // passes straight through.
    EXPECT_EQ(mField.mLog, (EventLog{"Bounds 40,50,300,40 resize", "Begin"}));
    EXPECT_EQ(VezeString(mField.GetText()), L"abc");
    EXPECT_EQ(mField.mDelegate, &mEdit);
    EXPECT_TRUE(mField.mReturnKeyAutomatic) << "return key off while the field is empty";
    mEdit.SetText(L"xyz");
    EXPECT_EQ(VezeString(mField.GetText()), L"xyz");
}

TEST_F(EditWidgetTest, ReturnReportsTheTextAndLosingFocusDoesNot)
{
    Focus();
    EXPECT_TRUE(mField.Type(0, 0, L"Ann"));
    // This is the call that hands the text to the listener. Once the focus is gone the field has
    // no delegate, so the same call reaches nobody.
    mField.EditingEnded();
    EXPECT_EQ(mListener.mFinished, std::vector<VezeString>{L"Ann"});
    EXPECT_FALSE(mEdit.mEditing);

    mManager.SetFocus(nullptr);
    EXPECT_EQ(mField.mDelegate, nullptr);
    mField.EditingEnded();
    EXPECT_EQ(mListener.mFinished.size(), 1u) << "no text callback after the focus went";
    EXPECT_FALSE(mField.Type(0, 0, L"x")) << "no delegate: refused";
}

TEST_F(EditWidgetTest, ChangesAreVettedAsAWhole)
{
    Focus();
    mField.Type(0, 0, L"ab");
    // The single digit turns down the whole paste, so x and y do not get in either.
    EXPECT_FALSE(mField.Type(2, 0, L"xy7"));
    EXPECT_EQ(mEdit.mString, L"ab");
    EXPECT_EQ(VezeString(mField.GetText()), L"ab");
    // Replaces one character at index 1, the b, by two.
    EXPECT_TRUE(mField.Type(1, 1, L"XY"));
    EXPECT_EQ(mEdit.mString, L"aXY");
}

// A full field refuses only a pure insertion: a replacement, or a paste below the limit, may
// lengthen the text past it.
TEST_F(EditWidgetTest, TheLimitRefusesOnlyAnInsertionIntoAFullField)
{
    mEdit.mMaxChars = 8;
    Focus();
    EXPECT_TRUE(mField.Type(0, 0, L"abcdefg"));
    // Seven of eight is not yet full, so both characters go in and make nine. Deleting one leaves
    // eight, and now a single insertion is refused, but replacing the d by two characters is
    // allowed and makes nine again.
    EXPECT_TRUE(mField.Type(7, 0, L"hi")) << "a paste into a field below its limit";
    EXPECT_EQ(mEdit.mString, L"abcdefghi");
    EXPECT_TRUE(mField.Type(8, 1, L""));
    EXPECT_FALSE(mField.Type(8, 0, L"i"));
    EXPECT_EQ(mEdit.mString, L"abcdefgh");
    EXPECT_TRUE(mField.Type(3, 1, L"XY"));
    EXPECT_EQ(mEdit.mString, L"abcXYefgh");
    EXPECT_EQ(VezeString(mField.GetText()), L"abcXYefgh");
}

TEST_F(EditWidgetTest, EditingInsideALongTextKeepsAllOfIt)
{
    const VezeString longText(600, L'a');
    mEdit.SetText(longText);
    Focus();
    // The text goes in at index 1, so the string starts with a, b, a and all 600 old characters
    // remain.
    EXPECT_TRUE(mField.Type(1, 0, L"b"));
    EXPECT_EQ(mEdit.mString.size(), 601u);
    EXPECT_EQ(mEdit.mString.substr(0, 3), L"aba");
}

TEST_F(EditWidgetTest, TheClearButtonAsksTheListener)
{
    mEdit.SetText(L"keep");
    Focus();
    mListener.mAllowClear = false;
    EXPECT_FALSE(mField.ShouldClear());
    EXPECT_EQ(mEdit.mString, L"keep");
    mListener.mAllowClear = true;
    // On agreeing, the widget empties its own string; the fake only passes on the answer.
    EXPECT_TRUE(mField.ShouldClear());
    EXPECT_EQ(mEdit.mString, L"");

    // With no listener to ask, digits and clearing are both accepted.
    EditWidget silent(7, nullptr);
    EXPECT_TRUE(silent.ShouldChangeCharacters(0, 0, L"12"));
    EXPECT_TRUE(silent.ShouldClear());
}

TEST_F(EditWidgetTest, PasswordFieldsShowOneCharacterPerCharacter)
{
    mEdit.mPasswordChar = L'*';
    mEdit.SetText(L"secret");
    // Only the display string is masked; the field still receives the real text.
    EXPECT_EQ(mEdit.GetDisplayString(), L"******");
    Focus();
    EXPECT_EQ(VezeString(mField.GetText()), L"secret");
    mField.Type(6, 0, L"!");
    EXPECT_EQ(mEdit.GetDisplayString(), L"*******");
}

TEST_F(EditWidgetTest, DrawingFollowsARotationWhileEditing)
{
    Focus();
    // Drops the entries from taking the focus, so the log holds only what drawing causes.
    mField.mLog.clear();
    // Makes the field report a wrong orientation, on which Draw places it again, this time without
    // the resize flag.
    mField.mRightOrientation = false;
    Graphics g;
    mEdit.Draw(&g);
    EXPECT_EQ(mField.mLog, (EventLog{"Bounds 40,50,300,40"}));
}

} // namespace
} // namespace Veze
