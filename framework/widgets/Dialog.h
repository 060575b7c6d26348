// The message box: a header line, a word-wrapped body and a footer line inside a frame, with
// zero, one or two buttons along its bottom edge that live beside it in the widget manager. It
// reports its buttons to a DialogListener and keeps the id of the button that closed it.
#pragma once

#include "framework/graphics/Insets.h"
#include "framework/widgets/Widget.h"

#include <climits>
#include <memory>

namespace Veze
{

class DialogButton;
class Font;
class WidgetHost;

// Header, body, footer, button label, button label while hovered, frame fill, frame outline.
extern int gDialogColors[7][3];
// The application object while one exists (it sets this and clears it): a new dialog's listener.
extern DialogListener* gAppDialogListener;
extern VezeString DIALOG_YES_STRING;
extern VezeString DIALOG_NO_STRING;
extern VezeString DIALOG_OK_STRING;
extern VezeString DIALOG_CANCEL_STRING;

class Dialog : public Widget, public ButtonListener
{
public:
    static constexpr int ID_YES = 1000;
    static constexpr int ID_NO = 1001;
    static constexpr int NO_RESULT = INT_MAX;

    // buttonMode 1: YES and NO; 2: OK and CANCEL; 3: one button labelled with the footer;
    // anything else: no buttons.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const VezeString& header,
           const VezeString& lines, const VezeString& footer, int buttonMode);
    ~Dialog() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();
    // Runs the application until a button closes the dialog or it leaves the manager.
    virtual int WaitForResult(bool autoKill);
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override {}

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    void EnsureFonts() {}

    // Who hears the yes and no buttons: the application from construction; null (no application
    // yet, or set so): the application of the manager holding the dialog.
    DialogListener* mListener = nullptr;
    Image* mComponentImage;
    std::unique_ptr<DialogButton> mYesButton;
    std::unique_ptr<DialogButton> mNoButton;
    VezeString mHeader;
    VezeString mFooter;
    VezeString mLines;
    int mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    int mTextAlign = 0;
    int mLineSpacingOffset = 0;
    int mButtonHeight;
    Insets mBackgroundInsets;
    Insets mContentInsets = Insets(24, 24, 24, 24);
    int mSpaceAfterHeader = 10;
    bool mDragging = false;
    int mDragMouseX = 0;
    int mDragMouseY = 0;
    int mId;
    bool mIsModal;
    int mResult = NO_RESULT;
    int mButtonSpacing = 8;
    int mButtonSidePadding = 0;

protected:
    // The application of the widget manager that holds the dialog; null while it is in none.
    WidgetHost* Host() const;

private:
    void LayoutButtons();
    DialogListener* Listener() const;
};

} // namespace Veze
