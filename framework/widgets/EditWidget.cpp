// The edit field: focus hands the platform field over, proposed changes are vetted and mirrored,
// and the widget draws its text, with the caret while it edits.
#include "framework/widgets/EditWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cwchar>

namespace Veze
{

int gEditWidgetColors[5][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};

namespace
{

// No field at all: what edit fields talk to before the shell has started or after it has gone.
class NoTextField : public EditFieldBridge
{
public:
    void SetBounds(int, int, int, int, bool) override {}
    void SetText(const VezeString&) override {}
    const wchar_t* GetText() override { return L""; }
    int GetTextLength() override { return 0; }
    void SetTextColor(const Color&) override {}
    void SetBackgroundColor(const Color&) override {}
    void SetDelegate(EditManagerDelegate* delegate) override { mDelegate = delegate; }
    EditManagerDelegate* GetDelegate() override { return mDelegate; }
    void SetEnablesReturnKeyAutomatically(bool) override {}
    void SetKeyboardType(KEYBOARD_TYPE) override {}
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE) override {}
    void SetBorderStyle(EDIT_BORDER_STYLE) override {}
    void SetReturnKeyType(RETURN_KEY_TYPE) override {}
    void BeginEditing() override {}
    void EndEditing() override { mDelegate = nullptr; }
    bool RightUIOrientation() override { return false; }

private:
    EditManagerDelegate* mDelegate = nullptr;
};

EditFieldBridge* gShellField = nullptr;
EditFieldBridge* gInstalledField = nullptr;

} // namespace

EditFieldBridge& EditFieldBridge::Get()
{
    static NoTextField none;
    if (gInstalledField != nullptr)
        return *gInstalledField;
    return gShellField != nullptr ? *gShellField : none;
}

void EditFieldBridge::Install(EditFieldBridge* bridge)
{
    gInstalledField = bridge;
}

void EditFieldBridge::SetShellField(EditFieldBridge* field)
{
    gShellField = field;
}

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    SetColors(gEditWidgetColors, 5);
}

EditWidget::~EditWidget()
{
    // The shared field must not call back into a widget that is gone.
    EditFieldBridge& field = EditFieldBridge::Get();
    if (field.GetDelegate() == this)
        field.SetDelegate(nullptr);
}

void EditWidget::SetFont(Font* font)
{
    mFont.reset(font ? font->Duplicate() : nullptr);
}

void EditWidget::SetText(const VezeString& text)
{
    mString = text;
    if (mHasFocus)
        EditFieldBridge::Get().SetText(mString);
    MarkDirty();
}

const VezeString& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mString;
    if (mPasswordDisplayString.size() != mString.size())
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mEditing = true;
    const TPoint<int> abs = GetAbsPos();
    mFieldBounds = TRect<int>(abs.mX, abs.mY, mWidth, mHeight);
    EditFieldBridge* manager = &EditFieldBridge::Get();
    manager->SetBounds(mFieldBounds.mX, mFieldBounds.mY, mFieldBounds.mWidth, mFieldBounds.mHeight, true);
    manager->SetText(mString);
    manager->SetTextColor(GetColor(2));
    manager->SetBackgroundColor(GetColor(0));
    manager->SetDelegate(this);
    manager->SetEnablesReturnKeyAutomatically(!mReturnKeyAlwaysEnabled);
    manager->SetKeyboardType(mKeyboardType);
    manager->SetAutoCapitalizationType(mAutoCapitalizationType);
    manager->SetBorderStyle(mBorderStyle);
    manager->SetReturnKeyType(mReturnKeyType);
    manager->BeginEditing();
}

void EditWidget::LostFocus()
{
    EditFieldBridge::Get().EndEditing();
    mEditing = false;
    Widget::LostFocus();
}

bool EditWidget::ShouldChangeCharacters(int start, int length, const wchar_t* replacement)
{
    const VezeString inserted = replacement ? VezeString(replacement) : VezeString();
    // A full field refuses a pure insertion; a replacement may still lengthen the text.
    if (mMaxChars > 0 && EditFieldBridge::Get().GetTextLength() >= mMaxChars && length == 0)
        return false;
    const VezeString old = mString;
    const size_t oldLength = old.size();
    const size_t from = start < 0 ? 0 : std::min(static_cast<size_t>(start), oldLength);
    const size_t to = length < 0 ? from : std::min(from + static_cast<size_t>(length), oldLength);
    // The whole rest of the text follows the replacement, however long it is.
    const VezeString proposed = old.substr(0, from) + inserted + old.substr(to);
    mString = proposed;
    if (mEditListener)
    {
        for (const wchar_t c : inserted)
        {
            if (!mEditListener->AllowChar(mId, c))
            {
                mString = old;
                return false;
            }
        }
        if (!mEditListener->AllowText(mId, proposed))
        {
            mString = old;
            return false;
        }
    }
    return true;
}

void EditWidget::EditingEnded()
{
    mEditing = false;
    mString = EditFieldBridge::Get().GetText();
    if (mEditListener)
        mEditListener->EditWidgetText(mId, mString);
}

bool EditWidget::ShouldClear()
{
    const bool clear = mEditListener == nullptr || mEditListener->ShouldClear();
    if (clear)
        mString.clear();
    return clear;
}

void EditWidget::Update()
{
    Widget::Update();
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
}

bool EditWidget::WantsFocus()
{
    return true;
}

void EditWidget::Draw(Graphics* g)
{
    EditFieldBridge* manager = &EditFieldBridge::Get();
    if (mEditing && !manager->RightUIOrientation())
        manager->SetBounds(mFieldBounds.mX, mFieldBounds.mY, mFieldBounds.mWidth, mFieldBounds.mHeight,
                           false);
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, mWidth, mHeight);
    // The baseline centres the font's height in the widget's own height.
    const int top = mFont ? (mHeight - mFont->GetHeight()) / 2 : mHeight / 4;
    const int baseline = mFont ? top + mFont->GetAscent() : mHeight / 2;
    {
        std::unique_ptr<Graphics> text(g->Create());
        text->SetFont(mFont.get());
        text->SetColor(GetColor(2));
        text->DrawString(GetDisplayString(), 4, baseline);
    }
    if (mEditing)
    {
        // This host has no native field over the widget: the widget shows the field in its
        // place, borderless, with the caret after the text from the moment the editing begins.
        const int textWidth = mFont ? mFont->StringWidth(GetDisplayString()) : 0;
        const int caretHeight = mFont ? mFont->GetHeight() : mHeight / 2;
        g->SetColor(GetColor(2));
        g->FillRect(std::min(4 + textWidth + 1, mWidth - 2), top, 2, caretHeight);
        return;
    }
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

} // namespace Veze
