// The game's check box.
#include "game/kit/ZozuvaCheckbox.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

// Draws a check box as one image slice stretched over its rectangle, with a centred label on top.
// The pointer handlers and Update drive mOverAlpha through shared hover-fade helpers, and Draw
// blends the over slice in by that amount. Draw recolours the label font on each call before
// writing, because every copy of that font shares its colours and another widget may have changed
// them since.
ZozuvaCheckbox::ZozuvaCheckbox(AppServices* app, Image* uncheckedImage, Image* checkedImage, int id,
                               CheckboxListener* listener)
    : Checkbox(uncheckedImage, checkedImage, id, listener), mApp(app), mFont(FONT_BUTTON)
{
}

ZozuvaCheckbox::~ZozuvaCheckbox() = default;

void ZozuvaCheckbox::SetFadeAlpha(float alpha)
{
    mFadeAlpha = alpha;
    MarkDirty();
}

// A checked radio button skips the base press, so pressing it cannot clear it, but the click sound
// still plays.
void ZozuvaCheckbox::MouseDown(int x, int y, int clickCount)
{
    if (!(mIsRadio && mChecked))
        Checkbox::MouseDown(x, y, clickCount);
    if (mClickSound >= 0)
        PlayAppSample(mApp, mClickSound);
}

void ZozuvaCheckbox::MouseUp(int x, int y, int clickCount)
{
    Checkbox::MouseUp(x, y, clickCount);
    MarkDirty();
}

// The hover fade of the push button, without listener calls.
void ZozuvaCheckbox::MouseEnter()
{
    HoverFadeEnter(mOverAlpha, mOverFadeInStep);
    MarkDirty();
}

void ZozuvaCheckbox::MouseLeave()
{
    HoverFadeLeave(mOverAlpha, mOverFadeOutStep);
    MarkDirty();
}

void ZozuvaCheckbox::Update()
{
    Checkbox::Update();
    if (HoverFadeStep(mOverAlpha, mOverFadeInStep, mOverFadeOutStep, mIsDown, mIsOver))
        MarkDirty();
}

// Style 1 gives 16 when checked or when held with the pointer inside, 15 when only hovered or
// pressed, else 13. Other styles tell hover (14) from rest (13) and ignore the press.
int ZozuvaCheckbox::LabelStyle() const
{
    if (mCheckboxStyle == 1)
    {
        if (mChecked || (mIsDown && mIsOver))
            return 16;
        return mIsDown || mIsOver ? 15 : 13;
    }
    return mIsOver ? 14 : 13;
}

void ZozuvaCheckbox::Draw(Graphics* g)
{
    SetButtonFontColor(LabelStyle(), mFadeAlpha);
    const TRect<int>& normal = mChecked ? mCheckedRect : mUncheckedRect;
    const TRect<int>& over = mChecked ? mCheckedOverRect : mUncheckedOverRect;
    const TRect<int> box(0, 0, mWidth, mHeight);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, static_cast<int>(mFadeAlpha * 255)));
    if (mUncheckedImage != nullptr)
    {
        if (mOverAlpha > 0 && over.mWidth > 0)
        {
            // Until the fade is complete the normal slice stays underneath: with mOverAlpha and
            // mFadeAlpha both 0.5 it has alpha 127 and the over slice 63 (63.75 truncated).
            if (mOverAlpha < 1)
                g->DrawImageBox(box, normal, mUncheckedImage);
            g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255 * mFadeAlpha)));
            g->DrawImageBox(box, over, mUncheckedImage);
        }
        else
        {
            // Without an over slice (width 0) a hovered box keeps its normal one.
            g->DrawImageBox(box, mIsOver && over.mWidth > 0 ? over : normal, mUncheckedImage);
        }
    }
    g->SetColorizeImages(false);
    DrawLabel(g);
}

void ZozuvaCheckbox::DrawLabel(Graphics* g)
{
    if (mFont == nullptr)
        return;
    g->SetFont(mFont);
    g->SetColor(Color::White);
    const int offsetX = mCheckboxStyle == 1 ? mTextOffsetX : ZOZUVA_BUTTON_POS_X;
    const int x = (mWidth - mFont->StringWidth(mLabel)) / 2 + offsetX;
    const int y = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent() + mTextOffsetY;
    g->DrawString(mLabel, x, y);
}

} // namespace Veze
