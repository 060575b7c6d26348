// The volume slider.
#include "game/kit/ZozuvaSlider.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>

namespace Veze
{

namespace
{

// Multiplied into the images while the slider is disabled, so they keep their detail but come out
// dark.
const Color kDisabledTint(100, 100, 100);

// Grey while disabled; otherwise the context is left as it is.
void TintWhenDisabled(Graphics* g, bool disabled)
{
    if (!disabled)
        return;
    g->SetColorizeImages(true);
    g->SetColor(kDisabledTint);
}

} // namespace

ZozuvaSlider::ZozuvaSlider(const VezeString& label, int id, SliderListener* listener)
    : Slider(nullptr, IMAGE_DLG_SLIDERORB, id, listener), mLabel(label)
{
    // Clipping to the slider's own rectangle would cut off the backdrop, the label and the bar.
    mClip = false;
}

ZozuvaSlider::~ZozuvaSlider() = default;

void ZozuvaSlider::Draw(Graphics* g)
{
    TintWhenDisabled(g, mDisabled);
    Image* backdrop = IMAGE_DLG_SLIDER;
    if (backdrop != nullptr)
        g->DrawImage(backdrop, ZOZUVA_BUTTON_SLIDER_X, ZOZUVA_BUTTON_SLIDER_Y);

    Font* font = FONT_BUTTON;
    if (font != nullptr)
    {
        SetButtonFontColor(13, 1.0f);
        g->SetFont(font);
        g->SetColor(Color::White);
        const int backdropHeight = backdrop != nullptr ? backdrop->GetHeight() : 0;
        const int x = ZOZUVA_BUTTON_SLIDER_X + ZOZUVA_BUTTON_TEXT_OFFSET_X - font->StringWidth(mLabel) / 2;
        // Centres the text's height on the backdrop: 60 high with a font 20 high gives 20 down,
        // and the ascent then leads to the baseline.
        const int y = ZOZUVA_BUTTON_SLIDER_Y + font->GetAscent() + (backdropHeight - font->GetHeight()) / 2;
        g->DrawString(mLabel, x, y);
    }

    // The label left white as the drawing colour, so the grey is set again for the bar and the
    // base's drawing.
    TintWhenDisabled(g, mDisabled);
    Image* bar = IMAGE_DLG_SLIDERHILIGHT;
    if (bar != nullptr)
    {
        const int half = (mThumbImage != nullptr ? mThumbImage->GetWidth() : 0) / 2;
        // Ends the fill under the thumb's centre. With a bar 200 wide and a thumb 20 wide, the
        // values 0, 0.5 and 1 give 10, 100 and 190. The clamp keeps the source rectangle inside
        // the image.
        const int fill =
            std::clamp(static_cast<int>((bar->GetWidth() - 2 * half) * mValue + half), 0, bar->GetWidth());
        g->DrawImage(bar, ZOZUVA_BUTTON_SLIDER_OFFSET_X, ZOZUVA_BUTTON_SLIDER_OFFSET_Y,
                     TRect<int>(0, 0, fill, bar->GetHeight()));
    }
    // The base draws after the bar, so its thumb lies on top.
    Slider::Draw(g);
    g->SetColorizeImages(false);
}

} // namespace Veze
