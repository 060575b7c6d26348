// Drawing a floating text: hidden while it waits, blinks off or has faded out; written line by
// line onto the screen while it is unscaled and unrotated (direct path, with shadow, back shade,
// colour codes and the tip arrow); drawn as its text image under a transform once it is scaled or
// rotated (image path). The image, once made, stays for the rest of the text's life.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "game/effects/FloatingText.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"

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

// Where the direct path writes: while rendering into the text image, positions and widths are
// image pixels; otherwise positions are board units and widths pixels.
struct DirectLayout
{
    bool mInImage;
    int mFontHeight;
    float mX;     // anchor x
    float mY;     // baseline of the first line, before conversion to pixels
    int mTopLine; // integer part of mY
    int mLeft;    // left edge of the text in pixels
};

float ToPixels(const DirectLayout& layout, float v)
{
    return layout.mInImage ? v : BoardToScreen(v);
}

DirectLayout LayOut(const FloatingText& text, int fontHeight)
{
    DirectLayout layout;
    layout.mInImage = text.mRenderingImage;
    layout.mFontHeight = fontHeight;
    layout.mX = text.mX;
    layout.mY = text.mY + (text.mFontHeightInBoardUnits ? ScreenToBoard(static_cast<float>(fontHeight))
                                                        : static_cast<float>(fontHeight));
    // Centred vertically about mY; any other alignment hangs the text from mY.
    if (text.mVAlign == 0)
        layout.mY -= static_cast<float>(text.mTextHeight / 2);
    layout.mTopLine = static_cast<int>(layout.mY);
    const float x = ToPixels(layout, layout.mX);
    if (text.mHAlign == 0)
        layout.mLeft = static_cast<int>(x - static_cast<float>(text.mTextWidth / 2));
    else if (text.mHAlign == 1)
        layout.mLeft = static_cast<int>(x - static_cast<float>(text.mTextWidth));
    else
        layout.mLeft = static_cast<int>(x);
    return layout;
}

// The translucent dark box behind the text.
void DrawBackShade(const FloatingText& text, Graphics* g, const DirectLayout& layout, int alpha)
{
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    const int pad = FLOAT_TEXT_MGR_BACK_SHADE_PAD;
    TRect<int> box(layout.mLeft - pad,
                   static_cast<int>(ToPixels(layout, layout.mY) - float(layout.mFontHeight)),
                   text.mTextWidth + 2 * pad, text.mTextHeight + pad);
    box.Inflate(2, 2);
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, alpha * kBackShadeAlpha / 255));
    g->DrawImageBox(box, IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

// Writes one line, with colour codes when the text has them; OLDCOLOR is what "^oldclr^"
// restores (-1: the current colour).
void WriteLine(const FloatingText& text, Graphics* g, const VezeString& line, int x, int y, int oldColor)
{
    if (text.mColorCodes)
        g->DrawStringColor(line, x, y, oldColor);
    else
        g->DrawString(line, x, y);
}

// The lines one below the other, each with its shadow first.
void DrawLines(const FloatingText& text, Graphics* g, const DirectLayout& layout, int alpha)
{
    float y = ToPixels(layout, layout.mY);
    int lineColor = text.mColor;
    for (size_t i = 0; i < text.mLines.size(); ++i)
    {
        const VezeString& line = text.mLines[i];
        const float width =
            layout.mInImage ? float(text.mLineWidths[i]) : ScreenToBoard(float(text.mLineWidths[i]));
        float lineX = layout.mX;
        if (text.mHAlign == 0)
            lineX -= width / 2;
        else if (text.mHAlign == 1)
            lineX -= width;
        const int screenX = static_cast<int>(ToPixels(layout, lineX));
        const int screenY = static_cast<int>(y);
        if (text.mShadowColor != 0)
        {
            g->SetColor(Color(text.mShadowColor, alpha));
            WriteLine(text, g, line, screenX + 2, screenY + 2, -1);
        }
        g->SetColor(Color(lineColor, alpha));
        WriteLine(text, g, line, screenX, screenY, text.mColor);
        // A colour code still open at the end of a line carries into the next one.
        if (text.mColorCodes)
        {
            const Color& now = g->GetColor();
            lineColor = (now.mRed << 16) | (now.mGreen << 8) | now.mBlue;
        }
        y += static_cast<float>(layout.mFontHeight);
    }
}

// The arrow of a turn tip, above or below the text.
void DrawArrow(const FloatingText& text, Graphics* g, const DirectLayout& layout, int alpha)
{
    Image* arrow = IMAGE_TIPARROW;
    if (arrow == nullptr)
        return;
    if (alpha < 255)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, alpha));
    }
    const int top = static_cast<int>(ToPixels(layout, static_cast<float>(layout.mTopLine)) -
                                     static_cast<float>(layout.mFontHeight));
    const int celW = arrow->GetWidth() / 2;
    if (text.mArrow == 2)
        g->DrawImageCel(arrow, layout.mLeft - celW / 2 - 6, top + text.mTextHeight - 7,
                        FLOATING_TEXT_MGR_ARROW_DOWN);
    else if (text.mArrow == 1)
        g->DrawImageCel(arrow, FLOATINGTEXTMGR_IPAD_OFFSET + layout.mLeft - celW / 2 - 6, top - 7,
                        FLOATING_TEXT_MGR_ARROW_UP);
    g->SetColorizeImages(false);
}

} // namespace

int FloatingText::GetAlpha() const
{
    if (mFadeInTicks > 0 && mUpdateCnt < mFadeInTicks)
        return mUpdateCnt * 255 / mFadeInTicks;
    // The fade-out ends at the end of the life: a text without a life has faded already.
    if (mFadeOutTicks > 0 && mUpdateCnt > mDuration - mFadeOutTicks)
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
    const DirectLayout layout = LayOut(*this, FontHeight(font));
    if (mBackShade)
        DrawBackShade(*this, g, layout, alpha);
    DrawLines(*this, g, layout, alpha);
    if (mArrow != 0)
        DrawArrow(*this, g, layout, alpha);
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
