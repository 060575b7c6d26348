// A text ticker: word-wraps a text to its own width, renders it once into an image of its own and
// shows it one line at a time, scrolling the lines upwards a pixel at a time with a pause at each
// line, a longer one when the last line has reached the top and another before starting over.
// After a chosen number of passes it rests on the last line; -1 passes runs it forever. The board
// puts two in its score pod; the drawing is clipped to the pod's band of the screen.
//
// Durations count update ticks (10 ms), lengths are pixels.
#pragma once

#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"

namespace Veze
{

class Font;
class MemoryImage;

class MarqueeWidget : public Widget
{
public:
    // The timing a text of a new height starts with (the board's tickers use it too): 2.4 s
    // before moving, a pixel every 3 ticks, 0.3 s at each line, 2.4 s at the last line.
    static constexpr int kStandardFirstPause = 240;
    static constexpr int kStandardStepDelay = 3;
    static constexpr int kStandardLinePause = 30;
    static constexpr int kStandardEndPause = 240;

    // A line height of -1 takes the font's height.
    MarqueeWidget(Font* font, int firstPause, int stepDelay, int linePause, int endPause, int lineHeight);
    ~MarqueeWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;

    // Renders a new text (justification -1 left, 0 centred, 1 right). A text of the height of the
    // one shown goes on where it was; another height starts at the top with the standard timing.
    // A text of no height makes no image and draws nothing.
    void SetText(const VezeString& text, int justification);
    // The passes the next Reset allows.
    void SetRepeats(int repeats) { mRepeats = repeats; }
    void Reset() { mRepeatsLeft = mRepeats; }
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }

    bool mPaused = false;
    int mRepeats = -1;
    // 0 rests the ticker on its last line; negative never does.
    int mRepeatsLeft = -1;
    Font* mFont;
    MemoryImage* mTextImage = nullptr;
    int mStepDelay;
    int mLinePause;
    int mScrollOffset = 0;
    int mStepCountdown;
    int mPauseCountdown;
    int mLineSpacing;
    int mFirstPause;
    int mEndPause;
    int mScrollLength = 0;
    int mLineStep;

private:
    // Drops an image of another height and restarts at the top with the standard timing.
    void DropImageOfOtherHeight(int height);
    // After a one-pixel step: the wrap-around, the last line's arrival or a line boundary.
    void AfterStep();
};

} // namespace Veze
