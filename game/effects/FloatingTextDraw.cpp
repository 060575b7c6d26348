// Drawing a floating text: hidden while it waits, blinks off or has faded out; written line by
// line onto the screen while it is unscaled and unrotated (direct path, with shadow, back shade,
// colour codes and the tip arrow); drawn as its text image under a transform once it is scaled or
// rotated (image path). The image, once made, stays for the rest of the text's life.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "game/app/GameUtil.h"
#include "game/app/LayoutConstants.h"
#include "game/app/ResourceIds.h"
#include "game/effects/FloatingText.h"

#include <optional>

namespace Veze
{

namespace
{

constexpr int kBlinkPhase = 30;
constexpr int kBackShadeAlpha = 125;

int FontHeight(Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}

// Pixel lengths in board units.
float ScreenToBoard(float pixels)
{
    return pixels * 600.0f / static_cast<float>(gPhysicalDisplayHeight);
}

} // namespace

int FloatingText::GetAlpha() const
{
    if (mFadeInTicks > 0 && mUpdateCnt < mFadeInTicks)
        return mUpdateCnt * 255 / mFadeInTicks;
    // A text without a life has no end to fade towards.
    if (mFadeOutTicks > 0 && mDuration != 0 && mUpdateCnt > mDuration - mFadeOutTicks)
    {
        const int alpha = 255 - (mUpdateCnt - (mDuration - mFadeOutTicks)) * 255 / mFadeOutTicks;
        return alpha > 255 ? 255 : alpha;
    }
    return 255;
}

void FloatingText::Draw(Graphics* g)
{
    if (mUpdateCnt < 0)
        return;
    if (mBlinkTicks != 0 && (mBlinkTicks / kBlinkPhase) % 2 == 0)
        return;
    const int alpha = GetAlpha();
    if (alpha < 1)
        return;
    if (mScale != 1.0f || mAngle != 0 || mTextImage != nullptr)
        DrawImagePath(g, alpha);
    else
        DrawDirect(g, alpha);
}

void FloatingText::DrawImagePath(Graphics* g, int alpha)
{
    if (mTextImage == nullptr)
        CreateTextImage();
    if (mTextImage == nullptr)
        return;
    Transform t;
    if (mScale != 1.0f)
        t.Scale(mScale, mScale);
    if (mAngle != 0)
        t.RotateRad(mAngle);
    float x = BoardToScreen(mX);
    float y = BoardToScreen(mY);
    const int halfW = mTextImage->GetWidth() / 2;
    const int halfH = mTextImage->GetHeight() / 2;
    if (mHAlign == -1)
        x += static_cast<float>(halfW);
    else if (mHAlign == 1)
        x -= static_cast<float>(halfW);
    if (mVAlign == -1)
        y += static_cast<float>(halfH);
    else if (mVAlign == 1)
        y -= static_cast<float>(halfH);
    if (alpha < 255)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
    }
    g->DrawImageTransform(mTextImage, t, x, y);
    g->SetColorizeImages(false);
}

void FloatingText::DrawDirect(Graphics* g, int alpha)
{
    Font* font = GetFontById(mFontId);
    g->SetFont(font);
    const int fontHeight = FontHeight(font);
    // While rendering into the text image, positions and widths are image pixels.
    auto toScreen = [this](float v) { return mRenderingImage ? v : BoardToScreen(v); };
    auto toBoard = [this](float v) { return mRenderingImage ? v : ScreenToBoard(v); };

    const float x = mX;
    float y = mY + (mFontHeightInBoardUnits ? ScreenToBoard(static_cast<float>(fontHeight))
                                            : static_cast<float>(fontHeight));
    if (mVAlign == 0)
        y -= static_cast<float>(mTextHeight / 2);
    const int topLine = static_cast<int>(y);

    int left = static_cast<int>(toScreen(x));
    if (mHAlign == 0)
        left = static_cast<int>(toScreen(x) - static_cast<float>(mTextWidth / 2));
    else if (mHAlign == 1)
        left = static_cast<int>(toScreen(x) - static_cast<float>(mTextWidth));

    if (mBackShade && IMAGE_DLG_TEXTRECT != nullptr)
    {
        const int pad = FLOAT_TEXT_MGR_BACK_SHADE_PAD;
        TRect<int> box(left - pad, static_cast<int>(toScreen(y) - static_cast<float>(fontHeight)),
                       mTextWidth + 2 * pad, mTextHeight + pad);
        box.Inflate(2, 2);
        g->SetColorizeImages(true);
        g->SetColor(Color(0, 0, 0, alpha * kBackShadeAlpha / 255));
        g->DrawImageBox(box, IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }

    y = toScreen(y);
    int lineColor = mColor;
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        const VezeString& line = mLines[i];
        const float width = toBoard(static_cast<float>(mLineWidths[i]));
        float lineX = x;
        if (mHAlign == 0)
            lineX -= width / 2;
        else if (mHAlign == 1)
            lineX -= width;
        const int screenX = static_cast<int>(toScreen(lineX));
        const int screenY = static_cast<int>(y);
        if (mShadowColor != 0)
        {
            g->SetColor(Color(mShadowColor, alpha));
            if (mColorCodes)
                g->DrawStringColor(line, screenX + 2, screenY + 2, -1);
            else
                g->DrawString(line, screenX + 2, screenY + 2);
        }
        g->SetColor(Color(lineColor, alpha));
        if (mColorCodes)
        {
            g->DrawStringColor(line, screenX, screenY, mColor);
            // A colour code still open at the end of the line carries into the next one.
            const Color& now = g->GetColor();
            lineColor = (now.mRed << 16) | (now.mGreen << 8) | now.mBlue;
        }
        else
        {
            g->DrawString(line, screenX, screenY);
        }
        y += static_cast<float>(fontHeight);
    }

    Image* arrow = IMAGE_TIPARROW;
    if (mArrow == 0 || arrow == nullptr)
        return;
    if (alpha < 255)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
    }
    const int top = static_cast<int>(toScreen(static_cast<float>(topLine)) - static_cast<float>(fontHeight));
    const int celW = arrow->GetWidth() / 2;
    if (mArrow == 2)
        g->DrawImageCel(arrow, left - celW / 2 - 6, top + mTextHeight - 7, FLOATING_TEXT_MGR_ARROW_DOWN);
    else if (mArrow == 1)
        g->DrawImageCel(arrow, FLOATINGTEXTMGR_IPAD_OFFSET + left - celW / 2 - 6, top - 7,
                        FLOATING_TEXT_MGR_ARROW_UP);
    g->SetColorizeImages(false);
}

void FloatingText::CreateTextImage()
{
    mRenderingImage = true;
    delete mTextImage;
    mTextImage = nullptr;

    // The rendering into the image is not transformed; the stack is left as it was found.
    std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    std::optional<VezeMatrix3> top;
    if (!stack.empty())
    {
        top = stack.back();
        Graphics::PopTransform();
    }

    Font* font = GetFontById(mFontId);
    const int fontHeight = FontHeight(font);
    const int pad = font != nullptr ? 2 * font->StringWidth(L"W") : 0;
    const int width = mTextWidth + pad;
    int height = mTextHeight + fontHeight + 10;
    if (height % 2 != 0)
        ++height;

    if (width > 0)
    {
        auto* image = new MemoryImage();
        image->Create(width, height, PixelFormat_RGBA4444);
        Graphics* g = image->GetGraphics();

        const int blinkTicks = mBlinkTicks;
        const float x = mX;
        const float y = mY;
        const int vAlign = mVAlign;
        const float scale = mScale;
        const float angle = mAngle;
        const int fadeInTicks = mFadeInTicks;
        mBlinkTicks = 0;
        mX = 0;
        mY = 0;
        mVAlign = 0;
        mScale = 1.0f;
        mAngle = 0;
        mFadeInTicks = 0;

        if (mHAlign == 0)
            mX = static_cast<float>(width / 2);
        else if (mHAlign == 1)
            mX = static_cast<float>(width - pad / 2);
        else
            mX = static_cast<float>(pad / 2);
        mY = static_cast<float>(height - (mTextHeight + 5));
        Draw(g);
        delete g;

        mBlinkTicks = blinkTicks;
        mX = x;
        mY = y;
        mVAlign = vAlign;
        mScale = scale;
        mAngle = angle;
        mFadeInTicks = fadeInTicks;
        mTextImage = image;
    }

    mRenderingImage = false;
    if (top)
        stack.push_back(*top);
}

} // namespace Veze
