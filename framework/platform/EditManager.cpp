// The shared text field's manager over the shell's text field.
#include "framework/platform/EditManager.h"

#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"

#include <algorithm>

namespace Veze
{
namespace
{

// Connects the shell's single text field with the widget that is editing: settings and text are
// written straight into the SharedTextField, and the field's callbacks go to mDelegate. The field
// is looked up again for each call; while there is none, setters do nothing and getters give empty
// text or 0. ShellTextField holds no state and forwards everything to the one EditManager.
// SetBounds records the orientation it placed the field for, and RightUIOrientation compares that
// with the application's current one.
SharedTextField* Field()
{
    return gAppController != nullptr ? gAppController->sharedUITextField() : nullptr;
}

// The manager as the bridge the edit fields talk to.
class ShellTextField : public EditFieldBridge
{
public:
    void SetBounds(int x, int y, int width, int height, bool resize) override
    {
        Manager().SetBounds(x, y, width, height, resize);
    }
    void SetText(const VezeString& text) override { Manager().SetText(text); }
    const wchar_t* GetText() override { return Manager().GetText(); }
    int GetTextLength() override { return Manager().GetTextLength(); }
    void SetTextColor(const Color& color) override { Manager().SetTextColor(color); }
    void SetBackgroundColor(const Color& color) override { Manager().SetBackgroundColor(color); }
    void SetDelegate(EditManagerDelegate* delegate) override { Manager().SetDelegate(delegate); }
    EditManagerDelegate* GetDelegate() override { return Manager().mDelegate; }
    void SetEnablesReturnKeyAutomatically(bool on) override
    {
        Manager().SetEnablesReturnKeyAutomatically(on);
    }
    void SetKeyboardType(KEYBOARD_TYPE type) override { Manager().SetKeyboardType(type); }
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) override
    {
        Manager().SetAutoCapitalizationType(type);
    }
    void SetBorderStyle(EDIT_BORDER_STYLE style) override { Manager().SetBorderStyle(style); }
    void SetReturnKeyType(RETURN_KEY_TYPE type) override { Manager().SetReturnKeyType(type); }
    void BeginEditing() override { Manager().BeginEditing(); }
    void EndEditing() override { Manager().EndEditing(); }
    bool RightUIOrientation() override { return Manager().RightUIOrientation(); }

private:
    static EditManager& Manager() { return EditManager::GetManager(); }
};

} // namespace

EditFieldBridge& EditManager::Bridge()
{
    static ShellTextField bridge;
    return bridge;
}

EditManager& EditManager::GetManager()
{
    // Built on the first call, which C++ guarantees happens once even if threads race. Calls on
    // the manager itself take no lock.
    static EditManager singleton;
    return singleton;
}

void EditManager::BeginEditing()
{
    if (gAppController != nullptr)
        gAppController->showTextField();
}

void EditManager::EndEditing()
{
    // Cleared before the field is hidden, so a callback caused by the hiding reaches no widget.
    // The next edit must set its delegate again.
    mDelegate = nullptr;
    if (SharedTextField* field = Field())
        field->mAngle = 0.0f;
    if (gAppController != nullptr)
        gAppController->hideTextField();
}

void EditManager::SetBounds(int x, int y, int w, int h, bool setFrame)
{
    SharedTextField* field = Field();
    if (field == nullptr || gVezeAppBase == nullptr)
        return;
    // While the status bar still shows another orientation the interface is turning; the widget
    // places the field again later.
    if (gAppController->statusBarOrientation() != gVezeAppBase->mOrientation)
        return;
    // The frame carries the size only; the position comes from the centre set below. Without
    // setFrame the field moves and turns but keeps its size.
    if (setFrame)
        field->mFrame = ViewRect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    float sx = 0.0f;
    float sy = 0.0f;
    // The centre is mapped rather than a corner, because the field is placed by its centre and
    // turned by an angle. The halves are whole numbers: x = 10 and w = 25 give 22.
    gVezeAppBase->MapLogicalPointToScreenPoint(static_cast<float>(x + w / 2), static_cast<float>(y + h / 2),
                                               &sx, &sy);
    const int shorter = std::min(gVezeAppBase->mWidth, gVezeAppBase->mHeight);
    // Screen pixels are reduced to units in which the shorter side is 320. On a 640x960 screen the
    // divisor is 2, so sx = 300 becomes 150. From 768 upwards pixels are used unchanged.
    const float divisor = shorter < 768 ? static_cast<float>(shorter) / 320.0f : 1.0f;
    mOrientation = gVezeAppBase->mOrientation;
    float angle = 0.0f;
    // Angles are in radians: a half turn for 2, quarter turns in opposite directions for 3 and 4,
    // and none for other values.
    switch (mOrientation)
    {
    case 2:
        angle = 3.1415927f;
        break;
    case 3:
        angle = 3.1415927f / 2.0f;
        break;
    case 4:
        angle = -3.1415927f / 2.0f;
        break;
    default:
        break;
    }
    field->mCenterX = sx / divisor;
    field->mCenterY = sy / divisor;
    field->mAngle = angle;
}

void EditManager::SetText(const std::wstring& text)
{
    // Copies element by element, with no conversion between encodings.
    if (SharedTextField* field = Field())
        field->mText.assign(text.begin(), text.end());
}

const wchar_t* EditManager::GetText()
{
    // The buffer holds kMaxTextLength characters and the zero: a longer text is cut, never
    // written past the buffer.
    size_t length = 0;
    if (SharedTextField* field = Field())
    {
        length = std::min(field->mText.size(), static_cast<size_t>(kMaxTextLength));
        std::copy_n(field->mText.begin(), length, mBuffer);
    }
    // With no field the length is still 0, so the caller gets an empty string, not null. A text of
    // 300 characters puts the zero at index 255, the buffer's last element.
    mBuffer[length] = L'\0';
    return mBuffer;
}

int EditManager::GetTextLength() const
{
    const SharedTextField* field = Field();
    if (field == nullptr)
        return 0;
    // Counted in 16-bit units: characters beyond the basic plane take two.
    int units = 0;
    // The letter a followed by U+1F600 counts as 3. The count covers the whole text, so it can
    // exceed what GetText returns.
    for (const char32_t c : field->mText)
        units += c >= 0x10000 ? 2 : 1;
    return units;
}

void EditManager::SetTextColor(const Color& color)
{
    if (SharedTextField* field = Field())
        field->mTextColor = color;
}

void EditManager::SetBackgroundColor(const Color& color)
{
    if (SharedTextField* field = Field())
        field->mBackgroundColor = color;
}

void EditManager::SetEnablesReturnKeyAutomatically(bool on)
{
    if (SharedTextField* field = Field())
        field->mEnablesReturnKeyAutomatically = on;
}

void EditManager::SetKeyboardType(KEYBOARD_TYPE type)
{
    if (SharedTextField* field = Field())
        field->mKeyboardType = type;
}

void EditManager::SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type)
{
    if (SharedTextField* field = Field())
        field->mAutoCapitalizationType = type;
}

void EditManager::SetBorderStyle(EDIT_BORDER_STYLE style)
{
    if (SharedTextField* field = Field())
        field->mBorderStyle = style;
}

void EditManager::SetReturnKeyType(RETURN_KEY_TYPE type)
{
    if (SharedTextField* field = Field())
        field->mReturnKeyType = type;
}

void EditManager::EditingEnded()
{
    // Nothing is read from mDelegate after this call, so the widget may call EndEditing from
    // inside it.
    if (mDelegate != nullptr)
        mDelegate->EditingEnded();
}

bool EditManager::ShouldChangeCharacters(int location, int length, const wchar_t* text)
{
    // With no delegate the answer is false, which refuses the change; ShouldClear does the same.
    return mDelegate != nullptr && mDelegate->ShouldChangeCharacters(location, length, text);
}

bool EditManager::ShouldClear()
{
    return mDelegate != nullptr && mDelegate->ShouldClear();
}

bool EditManager::RightUIOrientation() const
{
    // mOrientation starts at 4, so before the first SetBounds this is true only if the application
    // is in orientation 4.
    return gVezeAppBase != nullptr && mOrientation == gVezeAppBase->mOrientation;
}

} // namespace Veze
