// The push button: drawing in colour or image mode, hover fades and listener calls.
#include "framework/widgets/ButtonWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Veze
{

// Draws a push button from its current state and passes mouse events on to a listener. The mouse
// handlers call the listener and, where the look may change, ask for a repaint; Draw then works
// out the look afresh from the pressed, over, disabled and inverted flags. The highlight opacity
// mOverAlpha links the parts: entering and leaving set its start, Update steps it and image mode
// reads it. Zero there means that no fade is under way, so a button under the finger still shows
// its full highlight.
int gButtonWidgetColors[6][3] = {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},
                                 {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

// Clears what is left of an earlier fade-out, because at zero DrawImageMode paints the over image
// opaque for a button under the finger. With a fade-in the value is kept and rises from where it
// stands.
void HoverFadeEnter(double& alpha, double inStep)
{
    if (inStep == 0 && alpha > 0)
        alpha = 0;
}

void HoverFadeLeave(double& alpha, double outStep)
{
    // Without a fade-in the highlight was shown in full while alpha stayed 0, so its fade-out has
    // to start from 1.0. A fade-in cut short at 0.4 fades out from 0.4.
    if (outStep == 0 && alpha > 0)
        alpha = 0;
    else if (outStep > 0 && alpha == 0)
        alpha = 1.0;
}

bool HoverFadeStep(double& alpha, double inStep, double outStep, bool down, bool over)
{
    // A held widget keeps its highlight when the finger slides off, as fading out needs both flags
    // clear. From 1.0 with an outStep of 0.25, four ticks give 0.75, 0.5, 0.25 and 0; the fifth
    // returns false.
    if (!down && !over && alpha > 0)
    {
        alpha = outStep <= 0 ? 0 : std::max(0.0, alpha - outStep);
        return true;
    }
    if (over && inStep > 0 && alpha < 1.0)
    {
        alpha = std::min(1.0, alpha + inStep);
        return true;
    }
    return false;
}

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mListener(listener)
{
    SetColors(gButtonWidgetColors, 6);
}

// Defined here because destroying the unique_ptr needs the complete Font type, which the header
// only declares.
ButtonWidget::~ButtonWidget() = default;

bool ButtonWidget::HaveButtonImage(Image* image, const TRect<int>& rect) const
{
    // A rectangle counts even with a null image, since DrawButtonImage then cuts it out of
    // mButtonImage.
    return image != nullptr || rect.mWidth != 0;
}

bool ButtonWidget::IsButtonDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y)
{
    // A rectangle with a width overrides the image argument: the source is then mButtonImage, the
    // shared sheet.
    if (rect.mWidth == 0)
    {
        if (image)
            g->DrawImage(image, x, y);
    }
    else if (mButtonImage)
    {
        g->DrawImage(mButtonImage, x, y, rect);
    }
}

void ButtonWidget::SetFont(Font* font)
{
    mFont.reset(font ? font->Duplicate() : nullptr);
}

void ButtonWidget::LabelPosition(int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (!mFont)
        return;
    const int width = mFont->StringWidth(mLabel);
    // Any alignment other than 0 (centred) or 1 (right) leaves x at 0. A centred label wider than
    // the button gets a negative x and sticks out on both sides.
    if (mLabelAlign == 0)
        *x = (mWidth - width) / 2;
    else if (mLabelAlign == 1)
        *x = mWidth - width;
    // With a height of 40 and an ascent of 12, y is (40 + 12 - 2 - 1) / 2 = 24.
    const int ascent = mFont->GetAscent();
    *y = (mHeight + ascent - ascent / 6 - 1) / 2;
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    const bool pressed = IsButtonDown();
    // Inversion swaps the two looks only; the listener calls do not depend on it.
    const bool drawnPressed = pressed != mInverted;
    int labelX = 0;
    int labelY = 0;
    LabelPosition(&labelX, &labelY);
    g->SetFont(mFont.get());
    // An over or disabled image alone does not select image mode.
    if (mButtonImage == nullptr && mDownImage == nullptr)
        DrawColorMode(g, drawnPressed, labelX, labelY);
    else
        DrawImageMode(g, drawnPressed, labelX, labelY);
}

void ButtonWidget::DrawColorMode(Graphics* g, bool drawnPressed, int labelX, int labelY)
{
    const int w = mWidth;
    const int h = mHeight;
    if (!mNoFrame)
    {
        g->SetColor(GetColor(5));
        g->FillRect(0, 0, w, h);
        // Swapping the light and dark edges makes the box look sunken. The top and left strips
        // stop one pixel short, leaving those corners to the bottom and right strips.
        const Color& topLeft = drawnPressed ? GetColor(2) : GetColor(3);
        const Color& bottomRight = drawnPressed ? GetColor(3) : GetColor(2);
        g->SetColor(topLeft);
        g->FillRect(0, 0, w - 1, 1);
        g->FillRect(0, 0, 1, h - 1);
        g->SetColor(bottomRight);
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(GetColor(4));
        if (drawnPressed)
        {
            g->FillRect(1, 1, w - 3, 1);
            g->FillRect(1, 1, 1, h - 3);
        }
        else
        {
            g->FillRect(1, h - 2, w - 2, 1);
            g->FillRect(w - 2, 1, 1, h - 2);
        }
    }
    g->SetColor(mIsOver ? GetColor(1) : GetColor(0));
    const int shift = drawnPressed ? 1 : 0;
    if (mFont)
        g->DrawString(mLabel, labelX + shift, labelY + shift);
}

void ButtonWidget::DrawImageMode(Graphics* g, bool drawnPressed, int labelX, int labelY)
{
    const bool haveNormal = HaveButtonImage(mButtonImage, mNormalRect);
    const bool haveOver = HaveButtonImage(mOverImage, mOverRect);
    // Missing pictures are replaced in the order down, over, normal; a substitute is shifted by
    // one pixel so that the press still shows.
    if (drawnPressed)
    {
        if (HaveButtonImage(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (haveOver)
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else
            DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
        g->SetColor(GetColor(1));
        if (mFont)
            g->DrawString(mLabel, labelX + 1, labelY + 1);
        return;
    }
    if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect))
    {
        DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
    }
    else if (mOverAlpha > 0 && haveOver)
    {
        // The normal picture is needed underneath only while the highlight is translucent; an
        // alpha of 0.5 draws the over image at opacity 127.
        if (haveNormal && mOverAlpha < 1.0)
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        g->SetColorizeImages(false);
    }
    else if ((mIsOver || mIsDown) && haveOver)
    {
        DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    }
    else if (haveNormal)
    {
        DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    }
    g->SetColor(mIsOver ? GetColor(1) : GetColor(0));
    if (mFont)
        g->DrawString(mLabel, labelX, labelY);
}

void ButtonWidget::RepaintOnHoverChange()
{
    // Hovering alters the look only through these three: the pressed state of a held button, an
    // over image, or a different label colour.
    if (mIsDown || HaveButtonImage(mOverImage, mOverRect) || GetColor(1) != GetColor(0))
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    HoverFadeEnter(mOverAlpha, mOverFadeInStep);
    RepaintOnHoverChange();
    if (mListener)
        mListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    HoverFadeLeave(mOverAlpha, mOverFadeOutStep);
    RepaintOnHoverChange();
    if (mListener)
        mListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y)
{
    if (mListener)
        mListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // The button is used again after this call, so the listener must not destroy it here.
    if (mListener)
        mListener->ButtonPress(mId, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int x, int y, int button, int clickCount)
{
    Widget::MouseUp(x, y, button, clickCount);
    // A button without a manager counts as focused. Releasing away from the button reports
    // nothing, which lets the user back out of a press.
    const bool appHasFocus = mWidgetManager == nullptr || mWidgetManager->mAppHasFocus;
    if (mIsOver && appHasFocus && mListener)
        mListener->ButtonDepress(mId);
    MarkDirty();
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(mDisabledImage, mDisabledRect))
        MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver)
    {
        if (mListener)
            mListener->ButtonDownTick(mId);
    }
    if (HoverFadeStep(mOverAlpha, mOverFadeInStep, mOverFadeOutStep, mIsDown, mIsOver))
        MarkDirty();
}

} // namespace Veze
