// Factories of the game's standard widgets, the label colours of the button font, the text-box
// frame and the centring of dialogs.
#include "framework/app/AppServices.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaListWidget.h"

#include <algorithm>

namespace Veze
{

namespace
{

// The alpha of the third layer's additive colour.
constexpr int kGlowLayerAlpha = 90;
// Font layers that carry a button colour, and so the number of columns in the colour table. A
// fourth or later layer keeps whatever colours it has.
constexpr int kColouredLayers = 3;

using StyleColors = Color[BUTTON_FONT_COLOR_COUNT][kColouredLayers];

// Built on first use (style 0 layer 0 is MakeColor(0.34, 0.03, 0.0, 0.8)). The third layer's alpha is
// not used.
const StyleColors& ButtonFontColors()
{
    // Rows are picked by style and columns by layer, so the position of a row is its style number.
    // A row beyond BUTTON_FONT_COLOR_COUNT does not compile, so the constant has to grow with the
    // table. Styles 6 and 7 hold the same colours.
    static const StyleColors colors = {
        {Color(86, 7, 0, 204), Color(255, 186, 2, 255), Color(252, 94, 0)},
        {Color(76, 252, 12, 204), Color(250, 200, 65, 255), Color(175, 175, 0)},
        {Color(196, 20, 0, 204), Color(246, 253, 66, 255), Color(244, 178, 20)},
        {Color(130, 28, 1, 255), Color(255, 243, 163, 255), Color(255, 204, 0)},
        {Color(179, 39, 2, 255), Color(255, 250, 218, 255), Color(255, 228, 0)},
        {Color(229, 94, 4, 255), Color(255, 255, 255, 255), Color(255, 254, 172)},
        {Color(15, 94, 20, 204), Color(211, 246, 92, 255), Color(10, 221, 40)},
        {Color(15, 94, 20, 204), Color(211, 246, 92, 255), Color(10, 221, 40)},
        {Color(81, 12, 114, 204), Color(243, 177, 253, 255), Color(221, 84, 255)},
        {Color(84, 15, 81, 204), Color(245, 179, 255, 255), Color(209, 81, 234)},
        {Color(91, 30, 84, 255), Color(251, 84, 234, 255), Color(204, 43, 183)},
        {Color(96, 2, 86, 255), Color(254, 148, 231, 255), Color(224, 140, 239)},
        {Color(229, 51, 204, 255), Color(253, 182, 247, 255), Color(153, 153, 255)},
        {Color(19, 51, 216, 255), Color(101, 243, 248, 255), Color(76, 196, 247)},
        {Color(26, 59, 214, 255), Color(255, 255, 255, 255), Color(210, 247, 255)},
        {Color(10, 93, 204, 255), Color(194, 246, 255, 255), Color(127, 250, 255)},
        {Color(0, 106, 41, 255), Color(255, 253, 228, 255), Color(246, 255, 0)},
    };
    return colors;
}

// Fades an alpha and drops the fraction: 255 at 0.5 gives 127. A factor of exactly 1 skips the
// float arithmetic and returns the table's value untouched.
int ScaledAlpha(int value, float alpha)
{
    return alpha == 1.0f ? value : static_cast<int>(static_cast<float>(value) * alpha);
}

} // namespace

// Takes channels as fractions from 0 to 1 and truncates instead of rounding, so 0.5 becomes 127.
// Nothing is clamped: 1.2 would pass 306 on to Color.
Color MakeColor(double r, double g, double b, double a)
{
    return Color(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255),
                 static_cast<int>(a * 255));
}

// Recolours the layers of the shared button font itself, not of one button. The colours stay until
// the next call, so the style has to be set right before the label that needs it is drawn. An
// unknown style, or a button font that is not an image font with data, leaves the layers as they
// were.
void SetButtonFontColor(int style, float alpha)
{
    auto* font = dynamic_cast<ImageFont*>(FONT_BUTTON);
    if (font == nullptr || font->mFontData == nullptr || style < 0 || style >= BUTTON_FONT_COLOR_COUNT)
        return;
    const StyleColors& colors = ButtonFontColors();
    int index = 0;
    for (FontLayer& layer : font->mFontData->mLayers)
    {
        if (index == kColouredLayers)
            break;
        const Color& color = colors[style][index];
        if (index < 2)
        {
            // The first two layers are tinted by multiplication, with the table's own alpha faded
            // by the caller's factor.
            layer.mColorMult = color;
            layer.mColorMult.mAlpha = ScaledAlpha(color.mAlpha, alpha);
        }
        else
        {
            // The third layer contributes light only: its multiplied part gets alpha 0 and the
            // colour goes into the additive part. At a fade of 0.5 the additive alpha is 45.
            layer.mColorMult.mAlpha = 0;
            layer.mColorAdd =
                Color(color.mRed, color.mGreen, color.mBlue, ScaledAlpha(kGlowLayerAlpha, alpha));
        }
        ++index;
    }
}

// Cuts the button's image into three equal cels for normal, over and down, side by side when
// horizontal and stacked otherwise. Integer division drops a remainder, so an image 100 wide gives
// cels of 33 and its last column is not shown. Without an image the cel rectangles stay as they
// are, but font and colours are still set.
void SetupButton(DialogButton* button, bool horizontal)
{
    if (button == nullptr)
        return;
    if (const Image* image = button->mComponentImage)
    {
        const int w = image->GetWidth();
        const int h = image->GetHeight();
        if (horizontal)
        {
            const int sw = w / 3;
            button->mNormalRect = TRect<int>(0, 0, sw, h);
            button->mOverRect = TRect<int>(sw, 0, sw, h);
            button->mDownRect = TRect<int>(2 * sw, 0, sw, h);
        }
        else
        {
            const int sh = h / 3;
            button->mNormalRect = TRect<int>(0, 0, w, sh);
            button->mOverRect = TRect<int>(0, sh, w, sh);
            button->mDownRect = TRect<int>(0, 2 * sh, w, sh);
        }
    }
    button->SetFont(FONT_BUTTON);
    button->SetColor(0, Color::White);
    button->SetColor(1, Color::White);
}

// Builds a button from an image of three stacked cels, falling back to the standard dialog image
// when none is given. The caller receives the new object, as with the other factories here, since
// none of them keeps a pointer to it.
ZozuvaButton* MakeButton(AppServices* app, int id, ButtonListener* listener, const VezeString& label,
                         Image* image)
{
    if (image == nullptr)
        image = IMAGE_DLG_BUTTON3;
    auto* button = new ZozuvaButton(app, image, id, listener);
    button->mLabel = label;
    // A third of the height is one cel, which matches the vertical split that SetupButton makes
    // below. The position is kept.
    if (image != nullptr)
        button->Resize(button->mX, button->mY, image->GetWidth(), image->GetHeight() / 3);
    button->mFontColor = 3;
    button->SetClickSound(SOUND_BUTTON1);
    SetupButton(button, false);
    return button;
}

// Builds a button from two stacked cels, the upper for normal and over, the lower for down. The
// cel size comes from sizeImage when given, and the rectangles derived from it are applied to
// image, so both need the same layout. A size image of 120 by 80 gives cels of 120 by 40 with the
// down cel starting at y 40.
ZozuvaButton* MakeHalfButton(AppServices* app, Image* image, Image* sizeImage, int id,
                             ButtonListener* listener, const VezeString& label)
{
    auto* button = new ZozuvaButton(app, image, id, listener);
    Image* size = sizeImage != nullptr ? sizeImage : image;
    // With neither image the button gets size zero and empty cels.
    const int w = size != nullptr ? size->GetWidth() : 0;
    const int h = size != nullptr ? size->GetHeight() / 2 : 0;
    button->Resize(0, 0, w, h);
    button->mNormalRect = TRect<int>(0, 0, w, h);
    button->mOverRect = button->mNormalRect;
    button->mDownRect = TRect<int>(0, h, w, h);
    button->mLabel = label;
    if (FONT_BUTTON != nullptr)
        button->SetFont(FONT_BUTTON);
    return button;
}

// Builds a button without a label colour whose cel layout follows from the image. Fewer than two
// columns means two stacked halves, otherwise two halves side by side; with glow, a one-cel image
// is used whole.
ZozuvaButton* MakeEmbeddedButton(AppServices* app, int id, ButtonListener* listener, Image* image, bool glow)
{
    auto* button = new ZozuvaButton(app, image, id, listener);
    button->mFontColor = BUTTON_FONT_COLOR_NONE;
    button->SetClickSound(SOUND_BUTTON1);
    if (image == nullptr)
        return button;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    int celWidth = w;
    int celHeight = h;
    if (glow && image->mNumCols == 1 && image->mNumRows == 1)
    {
        // A one-cel image is used whole.
    }
    else if (image->mNumCols < 2)
    {
        celHeight = h / 2;
    }
    else
    {
        celWidth = w / 2;
    }
    button->Resize(button->mX, button->mY, celWidth, celHeight);
    button->mNormalRect = TRect<int>(0, 0, celWidth, celHeight);
    button->mOverRect = button->mNormalRect;
    // An unchanged height means the cels lie side by side, so the down cel is to the right;
    // otherwise it is below. For a glowing one-cel image this rectangle lies past the image's
    // right edge, but the glow branch replaces it.
    if (celHeight == h)
        button->mDownRect = TRect<int>(celWidth, 0, celWidth, celHeight);
    else
        button->mDownRect = TRect<int>(0, celHeight, celWidth, celHeight);
    // A glowing button shows the same cel in all three states, so a second cel in the image is not
    // used for the pressed look.
    if (glow)
    {
        button->mAddGlow = true;
        button->mDownRect = button->mOverRect;
    }
    return button;
}

// The padding enlarges the button beyond its image, and with it the area given to Resize. Without
// an image the padding is ignored and the size stays as constructed.
SimpleButton* MakeSimpleButton(AppServices* app, int id, ButtonListener* listener, Image* image, int padWidth,
                               int padHeight)
{
    auto* button = new SimpleButton(app, image, id, listener);
    if (image != nullptr)
        button->Resize(button->mX, button->mY, image->GetWidth() + padWidth, image->GetHeight() + padHeight);
    return button;
}

// Builds a checkbox whose states are stacked in one image, passed for both the unchecked and the
// checked look. Any style but 1 counts as 0. Without an image it returns early with no cels or
// size set.
ZozuvaCheckbox* MakeCheckbox(AppServices* app, int id, CheckboxListener* listener, int style)
{
    if (style != 1)
        style = 0;
    Image* image = style == 0 ? IMAGE_DLG_BUTTON1 : IMAGE_DLG_BUTTON2;
    auto* box = new ZozuvaCheckbox(app, image, image, id, listener);
    box->mCheckboxStyle = style;
    box->SetClickSound(SOUND_BUTTON2);
    if (image == nullptr)
        return box;
    const int w = image->GetWidth();
    // Style 0 has four cels: unchecked, unchecked over, checked, checked over. Style 1 has three
    // and leaves the checked over rectangle as constructed. An image 160 high gives cels of 40 in
    // style 0.
    const int sh = image->GetHeight() / (style == 0 ? 4 : 3);
    box->mUncheckedRect = TRect<int>(0, 0, w, sh);
    box->mUncheckedOverRect = TRect<int>(0, sh, w, sh);
    box->mCheckedRect = TRect<int>(0, 2 * sh, w, sh);
    if (style == 0)
        box->mCheckedOverRect = TRect<int>(0, 3 * sh, w, sh);
    box->Resize(0, 0, w, sh);
    return box;
}

ZozuvaCheckbox* MakeCheckbox2(AppServices* app, int id, CheckboxListener* listener, const VezeString& label,
                              int style)
{
    ZozuvaCheckbox* box = MakeCheckbox(app, id, listener, style);
    box->mLabel = label;
    const int labelWidth = box->mFont != nullptr ? box->mFont->StringWidth(label) : 0;
    // The width is the label's plus a fixed allowance, and replaces the cel width set by
    // MakeCheckbox. The style is read back from the box because MakeCheckbox may have changed it:
    // a request for style 5 gets 60, like style 0.
    box->Resize(box->mX, box->mY, labelWidth + (box->mCheckboxStyle == 0 ? 60 : 30), box->mHeight);
    return box;
}

ZozuvaCheckbox* MakeRadioButton(AppServices* app, int id, CheckboxListener* listener, const VezeString& label,
                                int style)
{
    ZozuvaCheckbox* box = MakeCheckbox2(app, id, listener, label, style);
    box->mIsRadio = true;
    return box;
}

// Also usable on an edit that already exists: position and width are kept and only the height is
// replaced. Colours 0 and 1 are fully transparent, leaving the visible frame to DrawEditBox.
void SetupEditWidget(EditWidget* edit, bool noExtraRoom)
{
    edit->SetFont(FONT_PLAIN);
    edit->SetColor(0, Color(0, 0, 0, 0));
    edit->SetColor(1, Color(0, 0, 0, 0));
    edit->SetColor(2, Color(0, 0, 0, 255));
    edit->SetColor(3, Color(0, 0, 128, 255));
    edit->SetColor(4, Color::White);
    edit->mReturnKeyType = RETURN_KEY_TYPE(9);
    edit->mAutoCapitalizationType = AUTO_CAPITALIZATION_TYPE(1);
    const int height =
        DIALOG_EDIT_ITEM_HEIGHT + (noExtraRoom ? 0 : DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX);
    edit->Resize(edit->mX, edit->mY, edit->mWidth, height);
}

EditWidget* CreateEditWidget(int id, EditListener* listener, bool noExtraRoom)
{
    auto* edit = new EditWidget(id, listener);
    SetupEditWidget(edit, noExtraRoom);
    return edit;
}

// Expands the edit's rectangle to that of the frame around it. Raise moves the frame up without
// changing its height: a raise of 5 puts both top and bottom 5 pixels higher.
TRect<int> EditBoxRect(const EditWidget& edit, int raise)
{
    return TRect<int>(edit.mX - DIALOG_EDIT_BOX_PAD_X,
                      edit.mY - (DIALOG_EDIT_BOX_PAD_Y + DIALOG_SAVE_REPLAY_EDIT_EXT_CHAR_OFFSET_FIX + raise),
                      edit.mWidth + DIALOG_EDIT_BOX_PAD_W, edit.mHeight + DIALOG_EDIT_BOX_PAD_H);
}

void DrawEditBox(Graphics* g, EditWidget* edit, int raise)
{
    if (IMAGE_DLG_TEXTBOX == nullptr)
        return;
    TRect<int> box = EditBoxRect(*edit, raise);
    // The edit's position does not include the translation of g, which is added again on drawing,
    // so it is taken off first. With a translation of 100, a box at x 120 is passed as 20 and
    // lands at 120.
    box.mX = static_cast<int>(static_cast<float>(box.mX) - g->mTransX);
    box.mY = static_cast<int>(static_cast<float>(box.mY) - g->mTransY);
    g->DrawImageBox(box, IMAGE_DLG_TEXTBOX);
}

// Centres the dialog in the app's logical area, widening it when the requested width cannot hold
// the header and the insets. The last two parameters have no effect.
void PositionDialog(const AppServices* app, Dialog* dialog, int width, bool, int)
{
    const Insets& c = dialog->mContentInsets;
    const Insets& b = dialog->mBackgroundInsets;
    const int headerWidth = dialog->mHeaderFont ? dialog->mHeaderFont->StringWidth(dialog->mHeader) : 0;
    const int minimum = headerWidth + c.mLeft + c.mRight + b.mLeft + b.mRight + 20;
    const int w = std::max(width, minimum);
    // The height is asked for only after the width is final, because it depends on it.
    const int h = dialog->GetPreferredHeight(w);
    const int appWidth = app != nullptr ? app->GetLogicalWidth() : 0;
    const int appHeight = app != nullptr ? app->GetLogicalHeight() : 0;
    // Each half is truncated on its own: an app 800 wide and a dialog 301 wide give x = 400 - 150
    // = 250. Without an app the dialog is centred on the origin.
    dialog->Resize(appWidth / 2 - w / 2, appHeight / 2 - h / 2, w, h);
}

// Replaces the constructor's colours except the selected row's text, which stays white. The item
// height is set before the caller's first Resize, which needs it to work out the page size.
ZozuvaListWidget* MakeListWidget(int id, ListListener* listener)
{
    auto* list = new ZozuvaListWidget(id, GetFontById(FONT_OVERLOAD12OUTLINE_ID), listener);
    list->SetColor(ZozuvaListWidget::COLOR_BKG, Color(0, 0));
    list->SetColor(ZozuvaListWidget::COLOR_OUTLINE, Color(128, 0, 0));
    list->SetColor(ZozuvaListWidget::COLOR_TEXT, Color(255, 255, 80));
    list->SetColor(ZozuvaListWidget::COLOR_HILITE, Color(255, 255, 255));
    list->SetColor(ZozuvaListWidget::COLOR_SELECT, Color(0, 67, 244));
    list->mDrawOutline = false;
    list->mItemHeight = DIALOG_LIST_ITEM_HEIGHT;
    return list;
}

} // namespace Veze
