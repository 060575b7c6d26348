// The bridge between edit widgets and the platform's one shared text field: the widget that
// edits is its delegate and receives the field's callbacks; the widget places, fills and shows
// the field through it. The host installs the driver of its own field; without one, a field
// that only keeps its text and settings stands in.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/util/StringUtil.h"

namespace Veze
{

// The platform's own numbering, passed to the field unchanged.
enum KEYBOARD_TYPE : int
{
};
enum AUTO_CAPITALIZATION_TYPE : int
{
};
enum EDIT_BORDER_STYLE : int
{
};
enum RETURN_KEY_TYPE : int
{
};

class EditManagerDelegate
{
public:
    virtual ~EditManagerDelegate() = default;

    virtual void EditingEnded() = 0;
    // May the length characters at start be replaced by the zero-terminated replacement?
    virtual bool ShouldChangeCharacters(int start, int length, const wchar_t* replacement) = 0;
    virtual bool ShouldClear() = 0;
};

class EditManager
{
public:
    EditManager() = default;
    virtual ~EditManager() = default;
    EditManager(const EditManager&) = delete;
    EditManager& operator=(const EditManager&) = delete;

    // The installed driver, else the built-in stand-in.
    static EditManager* GetManager();
    // Installs the host's driver (not owned); null returns to the stand-in.
    static void SetManager(EditManager* manager);

    virtual void SetDelegate(EditManagerDelegate* delegate) { mDelegate = delegate; }
    virtual void BeginEditing() {}
    // Drops the delegate and hides the field.
    virtual void EndEditing() { mDelegate = nullptr; }
    virtual void SetBounds(int x, int y, int width, int height, bool resize) {}
    virtual void SetText(const VezeString& text) { mText = text; }
    virtual const wchar_t* GetText() { return mText.c_str(); }
    virtual int GetTextLength() { return static_cast<int>(mText.size()); }
    virtual void SetTextColor(const Color& color) {}
    virtual void SetBackgroundColor(const Color& color) {}
    virtual void SetEnablesReturnKeyAutomatically(bool on) {}
    virtual void SetKeyboardType(KEYBOARD_TYPE type) {}
    virtual void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) {}
    virtual void SetBorderStyle(EDIT_BORDER_STYLE style) {}
    virtual void SetReturnKeyType(RETURN_KEY_TYPE type) {}
    virtual bool RightUIOrientation() { return true; }

    // The field's callbacks, passed to the delegate; refused when there is none.
    void EditingEnded()
    {
        if (mDelegate)
            mDelegate->EditingEnded();
    }
    bool ShouldChangeCharacters(int start, int length, const wchar_t* replacement)
    {
        return mDelegate && mDelegate->ShouldChangeCharacters(start, length, replacement);
    }
    bool ShouldClear() { return mDelegate && mDelegate->ShouldClear(); }

    EditManagerDelegate* mDelegate = nullptr;

protected:
    VezeString mText;
};

} // namespace Veze
