// The pulsing two-face button.
#include "game/kit/GameButton.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Veze
{
namespace
{

// 100 steps of the pulse in single precision reach the peak.
constexpr float kGlowStep = 0.009f;
constexpr float kGlowPeak = 0.9f;

} // namespace

// Each face gets half of the image by integer division, so an odd size leaves the last row or
// column out: a height of 101 gives two faces of 50, starting at rows 0 and 50. Without an image
// both rectangles are empty, and Draw returns before using them.
GameButton::GameButton(Image* image, int id, ButtonListener* listener, bool vertical)
    : ButtonWidget(id, listener), mImage(image), mVertical(vertical)
{
    const int w = image != nullptr ? image->GetWidth() : 0;
    const int h = image != nullptr ? image->GetHeight() : 0;
    if (vertical)
    {
        mNormalRect = TRect<int>(0, 0, w, h / 2);
        mGlowRect = TRect<int>(0, h / 2, w, h / 2);
    }
    else
    {
        mNormalRect = TRect<int>(0, 0, w / 2, h);
        mGlowRect = TRect<int>(w / 2, 0, w / 2, h);
    }
}

GameButton::~GameButton()
{
    mImage = nullptr;
}

void GameButton::Update()
{
    ButtonWidget::Update();
    MarkDirty();
    if (IsButtonDown())
    {
        // Holding the button keeps the pulse at its start, so after release the lit face fades in
        // from nothing.
        mGlowAlpha = 0.0f;
        mGlowRising = true;
    }
    else if (mGlowRising)
    {
        mGlowAlpha += kGlowStep;
        if (mGlowAlpha >= kGlowPeak)
        {
            mGlowAlpha = kGlowPeak;
            mGlowRising = false;
        }
    }
    else
    {
        mGlowAlpha -= kGlowStep;
        if (mGlowAlpha <= 0.0f)
        {
            mGlowAlpha = 0.0f;
            mGlowRising = true;
        }
    }
}

void GameButton::Draw(Graphics* g)
{
    if (mImage == nullptr)
        return;
    if (IsButtonDown())
    {
        g->DrawImage(mImage, 0, 0, mGlowRect);
        return;
    }
    g->DrawImage(mImage, 0, 0, mNormalRect);
    // At the peak 255 * 0.9 truncates to an alpha of 229, short of the full 255.
    g->SetColor(Color(255, 255, 255, int(255 * mGlowAlpha)));
    g->SetColorizeImages(true);
    g->DrawImage(mImage, 0, 0, mGlowRect);
    // Left on, the tint would reach images drawn later with this context.
    g->SetColorizeImages(false);
}

} // namespace Veze
