// Stands in for the shell's text field in widget and dialog tests.
#pragma once

#include "framework/widgets/EditFieldBridge.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <string>

namespace Veze::Test
{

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

} // namespace Veze::Test
