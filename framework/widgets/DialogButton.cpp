// The dialog button.
#include "framework/widgets/DialogButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Veze
{

// Draws the button's box from the component image, then the label on top. With no image, Draw
// leaves everything to ButtonWidget. An empty mNormalRect means the whole image is the box;
// otherwise DrawSlice picks a part of the image by state. A press shifts the drawing by
// mTranslateX and mTranslateY, and Draw undoes the shift before it returns.
int gDialogButtonColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                 {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    SetColors(gDialogButtonColors, 6);
    mFingerOnHover = true;
}

void DialogButton::DrawSlice(Graphics* g, bool down)
{
    const TRect<int> box(0, 0, mWidth, mHeight);
    // The disabled slice counts when it has an area; without one a disabled button falls through
    // to the slices below.
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
    {
        g->DrawImageBox(box, mDisabledRect, mComponentImage);
    }
    else if (down)
    {
        g->DrawImageBox(box, mDownRect, mComponentImage);
    }
    else if (mOverAlpha <= 0)
    {
        g->DrawImageBox(box, mIsOver ? mOverRect : mNormalRect, mComponentImage);
    }
    else
    {
        // Normal and over slices are blended: at mOverAlpha 0.5 the normal slice goes down first
        // and the over slice covers it with alpha 127. At 1 the over slice hides the normal one,
        // which is then skipped.
        if (mOverAlpha < 1.0)
            g->DrawImageBox(box, mNormalRect, mComponentImage);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        g->DrawImageBox(box, mOverRect, mComponentImage);
        g->SetColorizeImages(false);
    }
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (mComponentImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    // A label without a font stops the whole drawing, box included; a button with no label needs
    // no font.
    if (!mLabel.empty() && !mFont)
        return;
    const bool down = IsButtonDown();
    // Here the shift comes before the box, so box and label move together; with slices the box
    // stays put and the label alone moves.
    if (mNormalRect.mWidth == 0)
    {
        if (down)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBox(TRect<int>(0, 0, mWidth, mHeight), mComponentImage);
    }
    else
    {
        DrawSlice(g, down);
        if (down)
            g->Translate(mTranslateX, mTranslateY);
    }
    if (mFont)
    {
        g->SetFont(mFont.get());
        g->SetColor(mIsOver ? GetColor(1) : GetColor(0));
        const int ascent = mFont->GetAscent();
        const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
        // Ascent 18, ascent padding 2 and height 40 give (18 + 40 - 2 - 3 - 1) / 2 = 26 as the
        // baseline, before the offset.
        const int y = (ascent + mHeight - mFont->GetAscentPadding() - ascent / 6 - 1) / 2 + mTextOffsetY;
        g->DrawString(mLabel, x, y);
    }
    if (down)
        g->Translate(-mTranslateX, -mTranslateY);
}

} // namespace Veze
