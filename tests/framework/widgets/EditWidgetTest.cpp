#include "framework/widgets/EditWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::EventLog;

// Stands in for the shell's text field: keeps the text and writes down what the widget asks.
class FakeTextField : public EditFieldBridge
{
public:
    void SetBounds(int x, int y, int width, int height, bool resize) override
    {
        mLog.push_back("Bounds " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) +
                       "," + std::to_string(height) + (resize ? " resize" : ""));
    }
    void SetText(const VezeString& text) override { mText = text; }
    const wchar_t* GetText() override { return mText.c_str(); }
    int GetTextLength() override { return static_cast<int>(mText.size()); }
    void SetTextColor(const Color& color) override {}
    void SetBackgroundColor(const Color& color) override {}
    void SetDelegate(EditManagerDelegate* delegate) override { mDelegate = delegate; }
    EditManagerDelegate* GetDelegate() override { return mDelegate; }
    void SetEnablesReturnKeyAutomatically(bool on) override { mReturnKeyAutomatic = on; }
    void SetKeyboardType(KEYBOARD_TYPE type) override {}
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) override {}
    void SetBorderStyle(EDIT_BORDER_STYLE style) override {}
    void SetReturnKeyType(RETURN_KEY_TYPE type) override {}
    void BeginEditing() override { mLog.push_back("Begin"); }
    void EndEditing() override
    {
        mDelegate = nullptr;
        mLog.push_back("End");
    }
    bool RightUIOrientation() override { return mRightOrientation; }

    // The platform field's callbacks, refused without a delegate.
    void EditingEnded()
    {
        if (mDelegate)
            mDelegate->EditingEnded();
    }
    bool ShouldClear() { return mDelegate && mDelegate->ShouldClear(); }
    // Applies a change the way the platform field does: only when the widget agrees.
    bool Type(int start, int length, const wchar_t* replacement)
    {
        if (!mDelegate || !mDelegate->ShouldChangeCharacters(start, length, replacement))
            return false;
        mText.replace(static_cast<size_t>(start), static_cast<size_t>(length), replacement);
        return true;
    }

    VezeString mText;
    EditManagerDelegate* mDelegate = nullptr;
    EventLog mLog;
    bool mReturnKeyAutomatic = false;
    bool mRightOrientation = true;
};

class NoDigits : public EditListener
{
public:
    void EditWidgetText(int id, const VezeString& text) override { mFinished.push_back(text); }
    bool AllowChar(int id, wchar_t c) override { return c < L'0' || c > L'9'; }
    bool ShouldClear() override { return mAllowClear; }
    void TextFull(int id) override { ++mFull; }

    std::vector<VezeString> mFinished;
    bool mAllowClear = true;
    int mFull = 0;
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
    EXPECT_FALSE(mField.Type(2, 0, L"xy7"));
    EXPECT_EQ(mEdit.mString, L"ab");
    EXPECT_EQ(VezeString(mField.GetText()), L"ab");
    EXPECT_TRUE(mField.Type(1, 1, L"XY"));
    EXPECT_EQ(mEdit.mString, L"aXY");
}

TEST_F(EditWidgetTest, TheLimitHoldsForInsertionsAndReplacements)
{
    mEdit.mMaxChars = 8;
    Focus();
    EXPECT_TRUE(mField.Type(0, 0, L"abcdefgh"));
    EXPECT_FALSE(mField.Type(8, 0, L"i"));
    EXPECT_FALSE(mField.Type(3, 1, L"XY")) << "a replacement must not grow the text past the limit";
    EXPECT_TRUE(mField.Type(3, 2, L"XY"));
    EXPECT_EQ(mEdit.mString, L"abcXYfgh");
}

// A full field shows why a character did not come: it blinks for a while and its listener hears
// (to play a sound); a character refused for another reason does neither.
TEST_F(EditWidgetTest, AFullFieldBlinksAndTellsItsListener)
{
    mEdit.mMaxChars = 3;
    Focus();
    EXPECT_FALSE(mField.Type(0, 0, L"ab7"));
    EXPECT_EQ(mListener.mFull, 0);
    EXPECT_EQ(mEdit.mFullBlinkTicks, 0);
    EXPECT_TRUE(mField.Type(0, 0, L"abc"));
    EXPECT_FALSE(mField.Type(3, 0, L"d"));
    EXPECT_EQ(mListener.mFull, 1);
    EXPECT_EQ(mEdit.mFullBlinkTicks, EditWidget::kFullBlinkTicks);
    for (int tick = 0; tick < EditWidget::kFullBlinkTicks; ++tick)
        mEdit.Update();
    EXPECT_EQ(mEdit.mFullBlinkTicks, 0) << "the blink ends";
}

TEST_F(EditWidgetTest, EditingInsideALongTextKeepsAllOfIt)
{
    const VezeString longText(600, L'a');
    mEdit.SetText(longText);
    Focus();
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
    EXPECT_TRUE(mField.ShouldClear());
    EXPECT_EQ(mEdit.mString, L"");

    EditWidget silent(7, nullptr);
    EXPECT_TRUE(silent.ShouldChangeCharacters(0, 0, L"12"));
    EXPECT_TRUE(silent.ShouldClear());
}

TEST_F(EditWidgetTest, PasswordFieldsShowOneCharacterPerCharacter)
{
    mEdit.mPasswordChar = L'*';
    mEdit.SetText(L"secret");
    EXPECT_EQ(mEdit.GetDisplayString(), L"******");
    Focus();
    EXPECT_EQ(VezeString(mField.GetText()), L"secret");
    mField.Type(6, 0, L"!");
    EXPECT_EQ(mEdit.GetDisplayString(), L"*******");
}

TEST_F(EditWidgetTest, DrawingFollowsARotationWhileEditing)
{
    Focus();
    mField.mLog.clear();
    mField.mRightOrientation = false;
    Graphics g;
    mEdit.Draw(&g);
    EXPECT_EQ(mField.mLog, (EventLog{"Bounds 40,50,300,40"}));
}

} // namespace
} // namespace Veze
