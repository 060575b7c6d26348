// The link button.
#include "framework/widgets/HyperlinkWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Veze
{

// Draws a centred label with underline rows beneath it, in a colour picked by mIsOver, and marks
// the widget dirty when the finger enters or leaves so that the new colour shows.
HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener)
{
    mFingerOnHover = true;
}

void HyperlinkWidget::Draw(Graphics* g)
{
    if (!mFont)
        return;
    const int labelWidth = mFont->StringWidth(mLabel);
    const int x = (mWidth - labelWidth) / 2;
    const int y = (mFont->GetAscent() + mHeight) / 2 - 1;
    g->SetColor(mIsOver ? mOverColor : mColor);
    g->SetFont(mFont.get());
    g->DrawString(mLabel, x, y);
    // Rows are one pixel high: size 2 with offset 3 fills y + 3 and y + 4.
    for (int i = 0; i < mUnderlineSize; ++i)
        g->FillRect(x, y + mUnderlineOffset + i, labelWidth, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

} // namespace Veze
