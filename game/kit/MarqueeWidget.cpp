// The score pod's text ticker.
#include "game/kit/MarqueeWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/kit/LayoutConstants.h"

#include <memory>

namespace Veze
{

namespace
{

// Renders wrapped text into one image and scrolls it pixel by pixel, pausing at line boundaries.
// SetText makes the image and sets mScrollLength, the distance of one pass; Update counts down the
// pause, then the step delay, moves mScrollOffset and lets AfterStep choose the next pause; Draw
// shows the image at that offset. On reaching mScrollLength the offset wraps to 0.
int LineHeightOf(Font* font, int lineHeight)
{
    if (lineHeight != -1)
        return lineHeight;
    return font != nullptr ? font->mHeight : 0;
}

} // namespace

MarqueeWidget::MarqueeWidget(Font* font, int firstPause, int stepDelay, int linePause, int endPause,
                             int lineHeight)
    : mFont(font), mStepDelay(stepDelay), mLinePause(linePause), mStepCountdown(stepDelay),
      mPauseCountdown(firstPause), mLineSpacing(LineHeightOf(font, lineHeight)), mFirstPause(firstPause),
      mEndPause(endPause), mLineStep(LineHeightOf(font, lineHeight))
{
}

MarqueeWidget::~MarqueeWidget()
{
    delete mTextImage;
}

void MarqueeWidget::DropImageOfOtherHeight(int height)
{
    if (mTextImage == nullptr || mTextImage->GetHeight() == height)
        return;
    delete mTextImage;
    mTextImage = nullptr;
    mScrollOffset = 0;
    mStepDelay = kStandardStepDelay;
    mLinePause = kStandardLinePause;
    mFirstPause = kStandardFirstPause;
    mEndPause = kStandardEndPause;
    mPauseCountdown = mFirstPause;
    mStepCountdown = mStepDelay;
}

void MarqueeWidget::SetText(const VezeString& text, int justification)
{
    if (mFont == nullptr)
        return;
    Graphics screen;
    screen.SetFont(mFont);
    const int height = screen.GetWordWrappedHeight(mWidth, text, mLineSpacing, nullptr, -1);
    DropImageOfOtherHeight(height);
    if (height <= 0)
    {
        // Nothing to show: the image of an earlier text is gone above, so nothing is drawn.
        mScrollLength = 0;
        return;
    }
    if (mTextImage == nullptr)
    {
        mTextImage = new MemoryImage();
        mTextImage->Create(mWidth, height, PixelFormat_RGBA4444);
    }
    const int imageHeight = mTextImage->GetHeight();
    // Only whole lines scroll: an image of 65 rows with a step of 20 gives a length of 60.
    mScrollLength = mLineStep > 0 ? imageHeight / mLineStep * mLineStep : imageHeight;

    mTextImage->Clear();
    std::unique_ptr<Graphics> g(mTextImage->GetGraphics());
    g->SetFont(mFont);
    g->SetColor(Color::White);
    g->WriteWordWrapped(TRect<int>(0, 0, mWidth, imageHeight), text, mLineSpacing, justification, nullptr, -1,
                        nullptr, nullptr);
}

void MarqueeWidget::Update()
{
    if (mPaused)
        return;
    // Tested before the pause countdown, so the end pause set on arrival is still whole when Reset
    // allows more passes.
    if (mScrollOffset == mScrollLength - mLineStep && mRepeatsLeft == 0)
        return;
    if (mPauseCountdown > 0)
    {
        // A pause that runs out lets the same tick go on.
        --mPauseCountdown;
        if (mPauseCountdown > 0)
            return;
    }
    if (mStepCountdown > 0)
    {
        --mStepCountdown;
        if (mStepCountdown != 0)
            return;
        ++mScrollOffset;
        mStepCountdown = mStepDelay;
    }
    AfterStep();
}

void MarqueeWidget::AfterStep()
{
    // Lines of 20 and a length of 60 pause at 20, at 40 as the last line, and at 60, which wraps
    // to 0. The order of the tests matters, since 40 and 60 are multiples of 20 too and would
    // otherwise get the ordinary line pause.
    if (mScrollOffset == mScrollLength)
    {
        mScrollOffset = 0;
        mPauseCountdown = mFirstPause;
    }
    else if (mScrollOffset == mScrollLength - mLineStep)
    {
        mPauseCountdown = mEndPause;
        // With 2 passes left, the first arrival leaves 1 and the second 0, which stops Update; a
        // negative count is not reduced, so it runs on.
        if (mRepeatsLeft > 0)
            --mRepeatsLeft;
    }
    else if (mLineStep > 0 && mScrollOffset % mLineStep == 0)
    {
        mPauseCountdown = mLinePause;
    }
}

void MarqueeWidget::Draw(Graphics* g)
{
    if (mTextImage == nullptr)
        return;
    const int imageHeight = mTextImage->GetHeight();
    // Zero or negative: 65 rows with a length of 60 start at -5, which puts the surplus rows above
    // the top.
    const int y0 = mScrollLength - imageHeight;
    Graphics pod(*g);
    // The score pod's band of the screen, written over the clip (not intersected with it).
    pod.mClipRect.mY = BOARD_SCORE_POD_Y + BOARD_SCORE_POD_CLIP_OFFSET_Y;
    pod.mClipRect.mHeight = BOARD_SCORE_POD_CLIP_HEIGHT;
    if (mScrollLength > mHeight)
    {
        pod.Translate(0, -mScrollOffset);
        pod.DrawImage(mTextImage, 0, y0);
        // The second copy, one scroll length lower, fills the space the first leaves as it moves
        // up. At the full length it would stand exactly where the first stood at 0, so the wrap
        // does not show.
        pod.DrawImage(mTextImage, 0, y0 + mScrollLength);
        pod.Translate(0, mScrollOffset);
    }
    else
    {
        pod.DrawImage(mTextImage, 0, y0);
    }
}

} // namespace Veze
