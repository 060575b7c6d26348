// The story text of the adventure's story page, shown one character at a time as if typed: each
// new character plays the typing sound and punctuation holds the typing for a moment. In the
// second edition the text is two passages typed one after the other; the end of each passage
// starts a pause on the story page, which changes the portrait then.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

namespace Veze
{

class Font;
class StoryScreen;

class TypingTextWidget : public Widget
{
public:
    explicit TypingTextWidget(StoryScreen* owner);
    ~TypingTextWidget() override = default;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    // A tap on the text acts like a tap anywhere on the story page.
    void MouseDown(int x, int y, int clickCount) override;

    bool IsDone() const;
    void Finish();
    // The height of the first MAXCHARS characters (-1: all) wrapped into WIDTH, plus the 4 pixels
    // the text starts below the top.
    int GetPreferredHeight(int width, int maxChars);

    StoryScreen* mStoryScreen; // not owned
    VezeString mText;
    VezeString mMoreText;
    Color mColor = Color::White;
    Font* mFont = nullptr; // not owned
    int mTypedChars = 0;
    int mDelay = 0;
    int mLineCount = 0;

private:
    void TypeOne();
};

} // namespace Veze
