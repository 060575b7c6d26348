/*
 * Advances a character count in Update, and Draw shows that many characters of the two passages
 * joined together. A tick countdown spaces the characters out. With level pack 1, reaching the end
 * of a passage also sets a pause on the owning story screen.
 */
#include "game/screens/TypingTextWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/kit/Edition.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/screens/StoryScreen.h"

namespace Veze
{
namespace
{

// Ticks to hold the typing after C.
int DelayAfter(wchar_t c)
{
    if (c == L'!' || c == L'?')
        return 20;
    if (c == L',' || c == L'.')
        return 10;
    return 2;
}

constexpr int kPassageEndTicks = 50;

} // namespace

TypingTextWidget::TypingTextWidget(StoryScreen* owner) : mStoryScreen(owner) {}

bool TypingTextWidget::IsDone() const
{
    return mTypedChars >= static_cast<int>(mText.size() + mMoreText.size());
}

void TypingTextWidget::Finish()
{
    // A count beyond the text makes IsDone true at once. It also matches no character in Update,
    // so no further pause is started.
    mTypedChars = 10000000;
    mDelay = 0;
}

int TypingTextWidget::GetPreferredHeight(int width, int maxChars)
{
    if (mFont == nullptr)
        return 4;
    Graphics scratch;
    scratch.SetFont(mFont);
    return scratch.GetWordWrappedHeight(width, mText + mMoreText, -1, nullptr, maxChars) + 4;
}

void TypingTextWidget::TypeOne()
{
    ++mTypedChars;
    mStoryScreen->mApp.PlaySample(SOUND_TYPING);
}

void TypingTextWidget::Update()
{
    Widget::Update();
    if (mDelay > 0)
    {
        --mDelay;
        return;
    }
    if (gGameLevelPack != 1)
    {
        if (IsDone())
            return;
        TypeOne();
        // Only characters of mText slow the typing here; those of mMoreText follow one per tick.
        const int i = mTypedChars - 1;
        if (i < 0 || i >= static_cast<int>(mText.size()))
            return;
        mDelay = DelayAfter(mText[i]);
        return;
    }
    if (!IsDone())
        TypeOne();
    // The last shown character and whether it ends its passage.
    int j = mTypedChars - 1;
    // Finds the passage by subtracting lengths: with 10 and 5 characters, the twelfth has j = 11,
    // then 1 in the second passage. Once all is typed, the last character is found again whenever
    // the delay runs out, which renews the pause.
    for (const VezeString* passage : {&mText, &mMoreText})
    {
        const int length = static_cast<int>(passage->size());
        if (length == 0)
            return;
        if (j >= 0 && j < length)
        {
            mDelay = DelayAfter((*passage)[j]);
            if (j == length - 1)
            {
                mStoryScreen->mPauseTicks = kPassageEndTicks;
                mDelay = kPassageEndTicks;
            }
            return;
        }
        j -= length;
    }
}

void TypingTextWidget::Draw(Graphics* g)
{
    if (mText.empty())
    {
        mLineCount = 0;
        return;
    }
    // Dream mode hides the text without stopping Update from typing it.
    if ((gGameLevelPack == 1 && mStoryScreen->mDreamMode) || mFont == nullptr)
        return;
    g->SetFont(mFont);
    g->SetColor(mColor);
    g->WriteWordWrapped(TRect<int>(0, 4, mWidth, mHeight), mText + mMoreText, -1, -1, nullptr, mTypedChars,
                        nullptr, &mLineCount);
}

void TypingTextWidget::MouseDown(int x, int y, int clickCount)
{
    mStoryScreen->MouseDown(x, y, clickCount);
}

} // namespace Veze
