// The game's buttons: input with click sounds, blinking, fading, glow and captions.
#include "game/kit/ZozuvaButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <utility>

namespace Veze
{

namespace
{

// Ticks the pressed look holds at full strength in a smooth blink.
constexpr int kBlinkHoldTicks = 30;
// Captions of this many characters or more are word-wrapped.
constexpr size_t kWrappedCaptionLength = 13;

int FadeByte(float alpha)
{
    // Truncates, so 0.5 gives 127, and does not clamp: the alpha has to lie between 0 and 1.
    return static_cast<int>(alpha * 255);
}

} // namespace

ZozuvaButton::ZozuvaButton(AppServices* app, Image* image, int id, ButtonListener* listener)
    : DialogButton(image, id, listener), mApp(app)
{
    mOverFadeInStep = 0.2;
    mOverFadeOutStep = 0.08;
    // Returns before the comparisons below, where a null image would match a resource that is not
    // bound.
    if (image == nullptr)
        return;
    // The variant is found by comparing image pointers, so the resources have to be bound before
    // the button is made. With another image the button gets no variant and no caption here.
    if (image == IMAGE_BUTTON_ORANGE)
        mColorVariant = BUTTON_ORANGE_INDEX;
    else if (image == IMAGE_MM_VOVOZE_BUTTON_PURPLE)
        mColorVariant = BUTTON_PURPLE_INDEX;
    else if (image == IMAGE_MM_BUTTON_BLUE)
        mColorVariant = BUTTON_BLUE_INDEX;
    else
        return;
    mHasCaption = true;
}

ZozuvaButton::~ZozuvaButton() = default;

void ZozuvaButton::Blink(int count, bool whole)
{
    // With a period of 20, three whole blinks start at 59 and show the highlight first in a hard
    // blink. Without whole the count starts at 69, which puts half a period of the normal look in
    // front.
    mBlinkCount = count * mBlinkPeriod - 1;
    if (!whole)
        mBlinkCount += mBlinkPeriod / 2;
}

void ZozuvaButton::Update()
{
    DialogButton::Update();
    if (mBlinkCount != 0)
    {
        --mBlinkCount;
        // Also reached on the tick that brings the count to 0, so the normal look is drawn once
        // more after the blink.
        MarkDirty();
    }
}

void ZozuvaButton::MouseDown(int x, int y, int clickCount)
{
    // A negative sound id makes the button silent.
    if (mClickSound >= 0)
        PlayAppSample(mApp, mClickSound);
    DialogButton::MouseDown(x, y, clickCount);
}

void ZozuvaButton::MouseUp(int x, int y, int clickCount)
{
    // Stored before the base handles the release, so whatever the base calls in response already
    // sees it.
    mAltRelease = clickCount < 0;
    DialogButton::MouseUp(x, y, clickCount);
}

void ZozuvaButton::Draw(Graphics* g)
{
    if (!mDoDraw)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, FadeByte(mFadeAlpha)));
    if (mFontColor != BUTTON_FONT_COLOR_NONE)
    {
        // The colours come in runs of three from mFontColor: 0 for idle, 1 for hovering or for a
        // press dragged off the button, 2 for pressed.
        const int shift = mIsDown && mIsOver ? 2 : (mIsDown != mIsOver ? 1 : 0);
        SetButtonFontColor(mFontColor + shift, mFadeAlpha);
    }
    // Hovering or pressing suspends only the look of the blink; Update keeps counting down.
    if (mBlinkCount != 0 && !mIsDown && !mIsOver)
    {
        DrawBlink(g);
    }
    else
    {
        DialogButton::Draw(g);
        if (mAddGlow && mIsDown && mIsOver)
        {
            // Draws the button a second time in a dark tint for the glow, then puts the draw mode
            // back so that the caption is not affected.
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Color(0x404040, FadeByte(mFadeAlpha)));
            DialogButton::Draw(g);
            g->SetDrawMode(0);
            g->SetColorizeImages(false);
        }
    }
    DrawCaption(g);
    g->SetColorizeImages(false);
}

void ZozuvaButton::DrawBlink(Graphics* g)
{
    // The base draws from the hover state, so the blink fakes that state for one call and restores
    // it at the end, leaving input and fading undisturbed.
    const bool wasOver = mIsOver;
    const double overAlpha = mOverAlpha;
    if (!mSmoothBlink)
    {
        const int halfPeriod = mBlinkPeriod / 2;
        // With a period of 20, counts 10 to 19 show the highlight and 20 to 29 the normal look.
        // The period has to be at least 2, as its half is a divisor.
        if ((mBlinkCount / halfPeriod) % 2 == 0)
        {
            DialogButton::Draw(g);
            return;
        }
        mIsOver = true;
        mOverAlpha = 0;
        DialogButton::Draw(g);
    }
    else
    {
        const int cycle = mBlinkPeriod + kBlinkHoldTicks;
        const int half = mBlinkPeriod / 2;
        // With a period of 20 the cycle is 50 ticks: strength is 0.5 at t = 5, 1 from 10 to 39,
        // and 0.5 again at 45. Squaring softens the ramp, so 0.5 gives an alpha of 0.175 on an
        // unfaded button.
        const int t = mBlinkCount % cycle;
        double strength = 1.0;
        if (t < half)
            strength = static_cast<double>(t) / half;
        else if (t >= half + kBlinkHoldTicks)
            strength = static_cast<double>(cycle - t) / half;
        mOverAlpha = strength * strength * 0.7 * mFadeAlpha;
        mIsOver = false;
        // Lets the base blend in the pressed picture where it would use the hover one; the second
        // swap undoes this.
        std::swap(mOverRect, mDownRect);
        DialogButton::Draw(g);
        std::swap(mOverRect, mDownRect);
    }
    mIsOver = wasOver;
    mOverAlpha = overAlpha;
}

void ZozuvaButton::DrawCaption(Graphics* g)
{
    // The caption is drawn fully opaque, so it is left out while the button is faded.
    if (!mHasCaption || mFadeAlpha != 1.0f)
        return;
    Font* font = nullptr;
    int color = 0;
    if (mColorVariant == BUTTON_ORANGE_INDEX)
    {
        font = FONT_OVERLOAD24GRAD_ORANGE;
        color = 0xFEF5B8;
    }
    else if (mColorVariant == BUTTON_PURPLE_INDEX)
    {
        font = FONT_OVERLOAD24GRAD_PURPLE;
        color = 0xFFDDF6;
    }
    else if (mColorVariant == BUTTON_BLUE_INDEX)
    {
        font = FONT_OVERLOAD24GRAD_BLUE;
        color = 0x01E8FF;
    }
    if (font == nullptr)
        return;
    // The scale is the caption's own: children and later drawing keep the context's.
    g->PushState();
    // Narrows the text about the button's centre, so a position worked out at full width stays
    // centred: on a button 200 wide, text from 50 to 150 ends up from 60 to 140.
    g->SetScale(0.8f, 1.0f, static_cast<float>(mWidth / 2), static_cast<float>(mHeight / 2));
    g->SetColorizeImages(true);
    g->SetFont(font);
    g->SetColor(Color(color, 255));
    const int x = (mWidth - font->StringWidth(mCaption)) / 2;
    const int y = (font->GetCenteredHeight() + mHeight) / 2;
    // The choice goes by character count, not by measured width: 12 characters stay on one line,
    // 13 are wrapped.
    if (mCaption.size() < kWrappedCaptionLength)
        g->DrawString(mCaption, x, y + ZOZUVA_BUTTON_SINGLE_LINE_TEXT_OFFSET_Y);
    else
        WriteWordWrapped(g, TRect<int>(0, ZOZUVA_BUTTON_MULTI_LINE_TEXT_OFFSET_Y, mWidth, mHeight), mCaption,
                         -1, 0);
    g->PopState();
}

SimpleButton::SimpleButton(AppServices* app, Image* image, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mApp(app), mImage(image)
{
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    // Centres the image in the widget; one larger than the widget gets a negative offset and
    // overhangs evenly.
    int x = (mWidth - mImage->GetWidth()) / 2;
    int y = (mHeight - mImage->GetHeight()) / 2;
    int tint = mNormalColor;
    // The pressed look adds a shift of one pixel right and down. A press dragged off the button
    // falls through to the normal tint.
    if (mIsDown && mIsOver)
    {
        tint = mDownColor;
        ++x;
        ++y;
    }
    else if (mIsOver)
    {
        tint = mOverColor;
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(tint, 255));
    g->DrawImage(mImage, x, y);
    g->SetColorizeImages(false);
}

void SimpleButton::MouseEnter()
{
    ButtonWidget::MouseEnter();
    // Draw picks its tint from the hover state, so a change of that state needs a redraw.
    MarkDirty();
}

void SimpleButton::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirty();
}

void SimpleButton::MouseDown(int x, int y, int clickCount)
{
    ButtonWidget::MouseDown(x, y, clickCount);
    PlayAppSample(mApp, SOUND_BUTTON1);
    MarkDirty();
}

void SimpleButton::MouseUp(int x, int y, int button, int clickCount)
{
    ButtonWidget::MouseUp(x, y, button, clickCount);
    // Redraws so that the pressed tint and shift do not linger after the release.
    MarkDirty();
}

} // namespace Veze
