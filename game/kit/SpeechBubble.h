// A framed text bubble with an arrow that points at something on the screen. The bubble is
// composed into one off-screen image from thirteen skin pieces (four corners, four edges, the
// centre and four arrow pieces) around word-wrapped text whenever its text bounds or its arrow
// change, and drawn every frame as that image, faded, scaled about its centre and lifted by
// curves while it pops in and fades out. The owner places it so that the arrow tip lands on a
// point, shows it (after a delay, for a number of updates), updates it every tick and draws it.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VezeVector.h"
#include "framework/util/StringUtil.h"
#include "game/curves/CurvedVal.h"

#include <vector>

namespace Veze
{

class Font;
class Graphics;
class Image;
class MemoryImage;

class SpeechBubble
{
public:
    enum EState
    {
        STATE_HIDDEN = 0,
        STATE_SHOWING = 1,
        STATE_SHOWN = 2,
        STATE_HIDING = 3,
    };

    // Which arrow piece is used and where its tip lies.
    enum EArrowPlacement
    {
        ARROW_NONE = 0,
        ARROW_LEFT_UPPER = 1,
        ARROW_LEFT_LOWER = 2,
        ARROW_RIGHT_UPPER = 3,
        ARROW_RIGHT_LOWER = 4,
        ARROW_TOP_LEFT = 5,
        ARROW_TOP_RIGHT = 6,
        ARROW_BOTTOM_LEFT = 7,
        ARROW_BOTTOM_RIGHT = 8,
        // In Move with both offsets 0: keep the placement, offsets and attach point.
        ARROW_KEEP = 9,
    };

    // Needs FONT_STAGE and the thirteen bubble pieces bound.
    SpeechBubble();
    ~SpeechBubble();
    SpeechBubble(const SpeechBubble&) = delete;
    SpeechBubble& operator=(const SpeechBubble&) = delete;

    void SetText(const VezeString& text, Font& font, const Color& colour);
    void SetTextMaxWidth(int width);
    void SetMinTextHeight(int height);
    void SetFontPadding(int x, int y);
    void SetFontJustification(int justification);
    // Updates to stay fully shown before hiding by itself; -1 never.
    void SetExpireTime(int updates) { mExpireTime = updates; }
    void SetArrowPlacement(EArrowPlacement placement, int offsetX, int offsetY);
    // Places the bubble so that the arrow tip lands on (x, y).
    void Move(int x, int y, EArrowPlacement placement, int offsetX, int offsetY);
    // The frame without the arrow and the animation.
    TRect<int> GetExtents() const;
    // False, changing nothing, unless hidden.
    bool Show(int delay);
    // False, changing nothing, unless shown.
    bool Hide(int delay);
    bool IsHidden() const { return mState == STATE_HIDDEN; }
    bool IsStatePending() const { return mPendingDelay > 0; }
    EState GetState() const { return mState; }
    // One update tick: composes the image when needed, runs the pending state and the animation.
    void Update();
    // The bubble with its position offset by (x, y); nothing while hidden or before the first
    // update.
    void Draw(Graphics* g, int x, int y);

    CurvedVal mShowAlpha;
    CurvedVal mShowScale;
    CurvedVal mShowOffset;
    CurvedVal mHideAlpha;
    CurvedVal mHideScale;
    CurvedVal mHideOffset;
    std::vector<Image*> mPieces; // not owned
    VezeVector2 mAttachPoint;
    EArrowPlacement mArrowPlacement = ARROW_NONE;
    MemoryImage* mImage = nullptr; // owned
    bool mImageDirty = false;
    int mExpireTime = -1;
    EState mPendingState = STATE_HIDDEN;
    int mPendingDelay = 0;
    int mTextWidth = 0;
    int mTextHeight = 0;
    int mMinTextHeight = 0;
    int mMaxTextWidth = 200;
    int mArrowOffsetX = 0;
    int mArrowOffsetY = 0;
    int mJustification = -1;
    int mX = 0;
    int mY = 0;
    EState mState = STATE_HIDDEN;
    VezeString mText;
    int mLineSpacing = 0;
    Font* mFont = nullptr; // not owned
    Color mTextColour = Color(0, 0, 0);
    int mTextPaddingX = -5;
    int mTextPaddingY = -5;

private:
    void SetState(EState state, int delay);
    void RecomputeTextBounds();
    void ApplyLowerBounds();
    void RecomputeAttachPoint();
    void ComposeImage();
    void DrawFrame(Graphics* g, int mx, int my);
    void DrawArrow(Graphics* g, int mx, int my);
    // Keeps a side arrow's top Y inside the frame; moves the frame so the tip stays put.
    int ClampSideArrow(int y, int my);
};

} // namespace Veze
