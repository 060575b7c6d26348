// The speech bubble: text bounds, attach point, the composed image and the pop-in and fade-out.
#include "game/kit/SpeechBubble.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <memory>

namespace Veze
{
namespace
{

// Indices of the skin pieces.
enum Piece
{
    // The constructor fills mPieces in exactly this order, so a piece added or moved here has to
    // be added or moved there too, or the frame is drawn with the wrong images.
    kBottomRight,
    kBottomLeft,
    kBottom,
    kTopLeft,
    kTop,
    kTopRight,
    kLeft,
    kRight,
    kCentre,
    kBottomArrow,
    kLeftArrow,
    kRightArrow,
    kTopArrow,
    kPieceCount,
};

// Each show curve runs its in-value from 0 to 0.15, each hide curve to 0.1, in steps of 0.01.
const char* const kShowAlphaCurve = "b+0,1,0.01,0.15,####         ~~###";
const char* const kShowScaleCurve = "b+0,1,0.01,0.15,;1^<         ~~###";
const char* const kShowOffsetCurve = "b+-50,50,0.01,0.15,####        )Y#jG xPP##";
const char* const kHideAlphaCurve = "b+0,1,0.01,0.1,~###         ~####";
const char* const kHideScaleCurve = "b+0,1,0.01,0.1,~###         ~(@[*";
const char* const kHideOffsetCurve = "b+0,20,0.01,0.1,#%Yr         ~~ccC";

// Tells ClampSideArrow which side arrows get the tighter lower end of their range.
bool IsSideUpper(int placement)
{
    return placement == SpeechBubble::ARROW_LEFT_UPPER || placement == SpeechBubble::ARROW_RIGHT_UPPER;
}

} // namespace

// The skin pieces and the line spacing are read once, here, so the images and FONT_STAGE must be
// loaded before a bubble is made. The spacing stays that of FONT_STAGE even when SetText is given
// another font.
SpeechBubble::SpeechBubble()
    : mPieces{IMAGE_TR_VOVOZE_SPEECH_BR, IMAGE_TR_VOVOZE_SPEECH_BL, IMAGE_TR_VOVOZE_SPEECH_B,
              IMAGE_TR_VOVOZE_SPEECH_TL, IMAGE_TR_VOVOZE_SPEECH_T,  IMAGE_TR_VOVOZE_SPEECH_TR,
              IMAGE_TR_VOVOZE_SPEECH_L,  IMAGE_TR_VOVOZE_SPEECH_R,  IMAGE_TR_VOVOZE_SPEECH_C,
              IMAGE_TR_VOVOZE_SPEECH_BP, IMAGE_TR_VOVOZE_SPEECH_LP, IMAGE_TR_VOVOZE_SPEECH_RP,
              IMAGE_TR_VOVOZE_SPEECH_TP},
      mLineSpacing(FONT_STAGE->GetMaxCharHeight())
{
    mShowAlpha.SetCurve(kShowAlphaCurve);
    mShowScale.SetCurve(kShowScaleCurve);
    mShowOffset.SetCurve(kShowOffsetCurve);
    mHideAlpha.SetCurve(kHideAlphaCurve);
    mHideScale.SetCurve(kHideScaleCurve);
    mHideOffset.SetCurve(kHideOffsetCurve);
}

// Only the composed image is owned; the skin pieces and the font belong to others.
SpeechBubble::~SpeechBubble()
{
    delete mImage;
}

// Keeps the address of the font, which therefore has to live as long as the bubble uses it.
// Nothing is drawn here: the new bounds mark the image dirty and the next Update composes it.
void SpeechBubble::SetText(const VezeString& text, Font& font, const Color& colour)
{
    mText = text;
    mFont = &font;
    mTextColour = colour;
    RecomputeTextBounds();
}

// The width includes the padding on both sides, so the lines themselves wrap at a smaller width.
void SpeechBubble::SetTextMaxWidth(int width)
{
    mMaxTextWidth = width;
    RecomputeTextBounds();
}

void SpeechBubble::SetMinTextHeight(int height)
{
    mMinTextHeight = height;
    RecomputeTextBounds();
}

void SpeechBubble::SetFontPadding(int x, int y)
{
    mTextPaddingX = x;
    mTextPaddingY = y;
    RecomputeTextBounds();
}

void SpeechBubble::SetFontJustification(int justification)
{
    mJustification = justification;
    RecomputeTextBounds();
}

// The width is taken from the maximum, not measured; only the height follows the text. With a
// maximum of 200 and paddings of 10 and 6, the text wraps at 180, and a wrapped height of 48 gives
// bounds of 200 by 60. Without text or font the former bounds stay.
void SpeechBubble::RecomputeTextBounds()
{
    if (!mText.empty() && mFont != nullptr)
    {
        mTextWidth = mMaxTextWidth;
        // Used for measuring only; nothing is drawn with it.
        Graphics screen;
        screen.SetFont(mFont);
        mTextHeight =
            screen.GetWordWrappedHeight(mTextWidth - 2 * mTextPaddingX, mText, mLineSpacing, nullptr, -1) +
            2 * mTextPaddingY;
    }
    RecomputeAttachPoint();
}

// The box is at least as wide as the centre piece and as high as the set minimum. It only raises
// the bounds, so running it again changes nothing more.
void SpeechBubble::ApplyLowerBounds()
{
    mTextWidth = std::max(mTextWidth, mPieces[kCentre]->GetWidth());
    mTextHeight = std::max(mTextHeight, mMinTextHeight);
}

// The attach point is where the arrow's tip lies, measured from the bubble's own top left corner.
// Move subtracts it from the target and DrawArrow places the arrow by it, so both must see the
// same value. It depends on the text bounds, so each setter that changes them ends here.
void SpeechBubble::RecomputeAttachPoint()
{
    ApplyLowerBounds();
    const int tw = mTextWidth;
    const int th = mTextHeight;
    const auto w = [this](Piece p) { return mPieces[p]->GetWidth(); };
    const auto h = [this](Piece p) { return mPieces[p]->GetHeight(); };
    const int rightX = w(kLeft) + w(kRightArrow) + tw + PROGRESS_SPEECH_ATTACH_POINT_RIGHT_X;
    const int bottomY = h(kTopLeft) + h(kBottomArrow) + th - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y;
    switch (mArrowPlacement)
    {
    case ARROW_NONE:
        // Without an arrow Move puts the top left corner itself on the target.
        mAttachPoint = VezeVector2(0, 0);
        break;
    case ARROW_LEFT_UPPER:
        mAttachPoint = VezeVector2(float(PROGRESS_SPEECH_ATTACH_POINT_LEFT_X),
                                   float(h(kTopLeft) + h(kLeftArrow) + PROGRESS_SPEECH_ATTACH_POINT_LEFT_Y));
        break;
    case ARROW_LEFT_LOWER:
        mAttachPoint =
            VezeVector2(float(PROGRESS_SPEECH_ATTACH_POINT_LEFT_X),
                        float(h(kTopLeft) + th + h(kLeftArrow) - PROGRESS_SPEECH_ATTACH_POINT_LEFT_Y));
        break;
    case ARROW_RIGHT_UPPER:
        // The right placements measure with the top-right corner where the left ones use the arrow.
        mAttachPoint = VezeVector2(float(rightX),
                                   float(h(kTopLeft) + h(kTopRight) + PROGRESS_SPEECH_ATTACH_POINT_RIGHT_Y));
        break;
    case ARROW_RIGHT_LOWER:
        mAttachPoint = VezeVector2(
            float(rightX), float(h(kTopLeft) + th + h(kTopRight) - PROGRESS_SPEECH_ATTACH_POINT_RIGHT_Y));
        break;
    case ARROW_TOP_LEFT:
        mAttachPoint = VezeVector2(float(w(kTopLeft) - w(kTopArrow) + PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X),
                                   float(PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y));
        break;
    case ARROW_TOP_RIGHT:
        mAttachPoint =
            VezeVector2(float(w(kTopLeft) - w(kTopArrow) + tw - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X),
                        float(PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_Y));
        break;
    case ARROW_BOTTOM_LEFT:
        mAttachPoint = VezeVector2(
            float(w(kBottomLeft) - w(kBottomArrow) + PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X), float(bottomY));
        break;
    case ARROW_BOTTOM_RIGHT:
        mAttachPoint =
            VezeVector2(float(w(kBottomLeft) - w(kBottomArrow) + tw - PROGRESS_SPEECH_ATTACH_POINT_BOTTOM_X),
                        float(bottomY));
        break;
    default:
        break;
    }
    // The offsets shift the tip along the bubble, so on the next Move the bubble goes the other
    // way: an offset of 10 to the right places it 10 further left, with the tip still on the
    // target.
    mAttachPoint.x += float(mArrowOffsetX);
    mAttachPoint.y += float(mArrowOffsetY);
    // The arrow is painted into the image at this point, so the old image no longer fits.
    mImageDirty = true;
}

// Changes the attach point but not mX and mY; the bubble lines up with its target again only at
// the next Move.
void SpeechBubble::SetArrowPlacement(EArrowPlacement placement, int offsetX, int offsetY)
{
    mArrowPlacement = placement;
    mArrowOffsetX = offsetX;
    mArrowOffsetY = offsetY;
    RecomputeAttachPoint();
}

// A target of (300, 200) with an attach point of (40, 120) puts the bubble at (260, 80).
void SpeechBubble::Move(int x, int y, EArrowPlacement placement, int offsetX, int offsetY)
{
    // Keeping the placement without offsets leaves the image valid, so a bubble can follow a
    // moving target without being composed again.
    if (!(placement == ARROW_KEEP && offsetX == 0 && offsetY == 0))
        SetArrowPlacement(placement, offsetX, offsetY);
    mX = int(float(x) - mAttachPoint.x);
    mY = int(float(y) - mAttachPoint.y);
}

// The frame alone: ComposeImage adds the room for the arrow on top of this.
TRect<int> SpeechBubble::GetExtents() const
{
    return TRect<int>(mX, mY, mPieces[kTopLeft]->GetWidth() + mTextWidth + mPieces[kBottomRight]->GetWidth(),
                      mPieces[kTopLeft]->GetHeight() + mTextHeight + mPieces[kBottomRight]->GetHeight());
}

// Accepted only while hidden. A delayed Show leaves the state hidden until it is due, so a second
// Show is accepted as well and replaces the first.
bool SpeechBubble::Show(int delay)
{
    if (mState != STATE_HIDDEN)
        return false;
    SetState(STATE_SHOWING, delay);
    return true;
}

// Accepted only once the pop-in is over; during it the call returns false and nothing is
// remembered.
bool SpeechBubble::Hide(int delay)
{
    if (mState != STATE_SHOWN)
        return false;
    SetState(STATE_HIDING, delay);
    return true;
}

void SpeechBubble::SetState(EState state, int delay)
{
    if (delay > 0)
    {
        // There is one waiting slot, so a later delayed change overwrites an earlier one.
        mPendingState = state;
        mPendingDelay = delay;
        return;
    }
    // A change made at once also cancels one still waiting.
    mPendingDelay = 0;
    if (state == mState)
        return;
    mState = state;
    // The curves still stand where their last run ended, so they are rewound when the new run
    // really starts, not when it is requested. Reaching STATE_SHOWN rewinds nothing, because Draw
    // goes on reading the end values of the show curves.
    if (state == STATE_SHOWING)
    {
        mShowScale.SetInVal(0);
        mShowOffset.SetInVal(0);
        mShowAlpha.SetInVal(0);
    }
    else if (state == STATE_HIDING)
    {
        mHideScale.SetInVal(0);
        mHideOffset.SetInVal(0);
        mHideAlpha.SetInVal(0);
    }
}

void SpeechBubble::Update()
{
    // Setters only mark the image, so several changes between two updates cost one composition.
    // This also runs while hidden, which has the image ready when the pop-in starts.
    if (mImage == nullptr || mImageDirty)
        ComposeImage();
    // Show(3) starts in the third Update from then. As the switch comes after this, the first
    // curve step is taken in that same Update.
    if (mPendingDelay > 0 && --mPendingDelay == 0)
        SetState(mPendingState, 0);
    switch (mState)
    {
    case STATE_HIDDEN:
        break;
    case STATE_SHOWING:
        mShowScale.IncInVal();
        mShowOffset.IncInVal();
        mShowAlpha.IncInVal();
        // The scale curve alone decides the end. The three show curves cover the same in-range, so
        // the others are done with it; curves of different length would be cut off or overrun. The
        // hide curves work the same way.
        if (mShowScale.IsFinished())
            SetState(STATE_SHOWN, 0);
        break;
    case STATE_SHOWN:
        // Counts only while the bubble is fully shown, so the pop-in does not use up the time. A
        // value of 1 hides it in the first shown Update; a negative value keeps it up until Hide
        // is called.
        if (mExpireTime > 0)
            --mExpireTime;
        if (mExpireTime == 0)
            Hide(0);
        break;
    case STATE_HIDING:
        mHideScale.IncInVal();
        mHideOffset.IncInVal();
        mHideAlpha.IncInVal();
        if (mHideScale.IsFinished())
            SetState(STATE_HIDDEN, 0);
        break;
    }
}

void SpeechBubble::ComposeImage()
{
    mImageDirty = false;
    delete mImage;
    mImage = nullptr;

    // The frame's origin inside the image. An arrow on the left or top pushes the frame away from
    // the edge, one on the right or bottom only enlarges the image: a left arrow 30 wide gives mx
    // 30 and 30 more width, a right one mx 0 and the same extra width.
    int mx = 0;
    int my = 0;
    int extraW = 0;
    int extraH = 0;
    switch (mArrowPlacement)
    {
    case ARROW_LEFT_UPPER:
    case ARROW_LEFT_LOWER:
        mx = mPieces[kLeftArrow]->GetWidth();
        extraW = mx;
        break;
    case ARROW_RIGHT_UPPER:
    case ARROW_RIGHT_LOWER:
        extraW = mPieces[kRightArrow]->GetWidth();
        break;
    case ARROW_TOP_LEFT:
    case ARROW_TOP_RIGHT:
        my = mPieces[kTopArrow]->GetHeight();
        extraH = my;
        break;
    case ARROW_BOTTOM_LEFT:
    case ARROW_BOTTOM_RIGHT:
        extraH = mPieces[kBottomArrow]->GetHeight();
        break;
    default:
        break;
    }

    ApplyLowerBounds();
    const TRect<int> extents = GetExtents();
    mImage = new MemoryImage();
    mImage->Create(extents.mWidth + extraW, extents.mHeight + extraH, PixelFormat_RGBA8888);
    std::unique_ptr<Graphics> g(mImage->GetGraphics());
    // The arrow goes over the finished frame to cover its edge, and the text comes last.
    DrawFrame(g.get(), mx, my);
    DrawArrow(g.get(), mx, my);
    if (mText.empty() || mFont == nullptr)
        return;
    g->SetColor(mTextColour);
    g->SetFont(mFont);
    // Takes off the same padding as RecomputeTextBounds. If the two differed, the lines would wrap
    // differently from how they were measured and could miss the box.
    const TRect<int> textRect(mx + mPieces[kTopLeft]->GetWidth() + mTextPaddingX,
                              my + mPieces[kTopLeft]->GetHeight() + mTextPaddingY,
                              mTextWidth - 2 * mTextPaddingX, mTextHeight - 2 * mTextPaddingY);
    g->WriteWordWrapped(textRect, mText, mLineSpacing, mJustification, nullptr, -1, nullptr, nullptr);
}

void SpeechBubble::DrawFrame(Graphics* g, int mx, int my)
{
    // Each row's middle piece starts OH before the end of its left piece and its right piece
    // overlaps the middle by OH; each row starts OV above the end of the one before.
    const int oh = PROGRESS_SPEECH_IPAD_OFFSET_HORZ;
    const int ov = PROGRESS_SPEECH_IPAD_OFFSET_VERT;
    const int tw = mTextWidth;
    const int th = mTextHeight;
    // A negative height draws the pieces at their own height, as the top and bottom rows need;
    // otherwise all three are stretched to the given height.
    const auto row = [&](int y, Piece left, Piece middle, Piece right, int height)
    {
        Image* l = mPieces[left];
        Image* m = mPieces[middle];
        Image* r = mPieces[right];
        // With a left piece 40 wide, an overlap of 5 and a text width of 200, the middle runs from
        // 35 to 240 and the right piece starts at 235.
        const int middleX = mx + l->GetWidth() - oh;
        if (height < 0)
        {
            g->DrawImage(l, mx, y);
            g->DrawImage(m, middleX, y, oh + tw, m->GetHeight());
            g->DrawImage(r, middleX + tw, y);
        }
        else
        {
            g->DrawImage(l, mx, y, l->GetWidth(), height);
            g->DrawImage(m, middleX, y, oh + tw, height);
            g->DrawImage(r, middleX + tw, y, r->GetWidth(), height);
        }
    };
    // With a top left piece 30 high, an overlap of 4 and a text height of 100, the middle row runs
    // from 26 to 126 and the bottom row starts at 122.
    const int middleY = my + mPieces[kTopLeft]->GetHeight() - ov;
    row(my, kTopLeft, kTop, kTopRight, -1);
    row(middleY, kLeft, kCentre, kRight, th);
    row(middleY + th - ov, kBottomLeft, kBottom, kBottomRight, -1);
}

// Keeps a side arrow, given by its top edge in the image, beside the text area. With a top right
// piece 30 high and a text height of 100, the range is 25 to 130, or 25 to 105 for the upper
// placements.
int SpeechBubble::ClampSideArrow(int y, int my)
{
    const int top = my + mPieces[kTopRight]->GetHeight();
    const int lower = top - 5;
    const int upper = IsSideUpper(mArrowPlacement) ? top + mTextHeight - 25 : top + mTextHeight;
    // The bounds apply one after the other: with crossed bounds the upper one wins.
    int clamped = y;
    if (clamped < lower)
        clamped = lower;
    if (clamped > upper)
        clamped = upper;
    const int moved = clamped - y;
    // The tip moves in the bubble and the bubble moves back by the same amount, so the tip keeps
    // its place on the screen. An arrow lifted by 10 lowers the bubble by 10. Composing can
    // therefore change mY, and GetExtents gives the final position only after the Update that
    // follows a change.
    mAttachPoint.y += float(moved);
    mY -= moved;
    return clamped;
}

void SpeechBubble::DrawArrow(Graphics* g, int mx, int my)
{
    // Turns the tip into image coordinates. Top arrows hang down from that point, bottom arrows
    // end at it, and side arrows have their lower outer corner there: a right arrow of 30 by 20
    // with its tip at (260, 90) is drawn at (230, 70).
    const float ax = float(mx) + mAttachPoint.x;
    const float ay = float(my) + mAttachPoint.y;
    switch (mArrowPlacement)
    {
    case ARROW_TOP_LEFT:
    case ARROW_TOP_RIGHT:
        g->DrawImage(mPieces[kTopArrow], int(ax), int(ay));
        break;
    case ARROW_RIGHT_UPPER:
    case ARROW_RIGHT_LOWER:
    {
        Image* arrow = mPieces[kRightArrow];
        const int y = ClampSideArrow(int(ay - float(arrow->GetHeight())), my);
        g->DrawImage(arrow, int(ax - float(arrow->GetWidth())), y);
        break;
    }
    case ARROW_BOTTOM_LEFT:
    case ARROW_BOTTOM_RIGHT:
        g->DrawImage(mPieces[kBottomArrow], int(ax), int(ay - float(mPieces[kBottomArrow]->GetHeight())));
        break;
    case ARROW_LEFT_UPPER:
    case ARROW_LEFT_LOWER:
    {
        Image* arrow = mPieces[kLeftArrow];
        const int y = ClampSideArrow(int(ay - float(arrow->GetHeight())), my);
        g->DrawImage(arrow, int(ax), y);
        break;
    }
    default:
        break;
    }
}

void SpeechBubble::Draw(Graphics* g, int x, int y)
{
    // There is no image before the first Update, so a bubble shown and drawn ahead of it stays
    // invisible.
    if (mState == STATE_HIDDEN || mImage == nullptr)
        return;
    const bool hiding = mState == STATE_HIDING;
    // A fully shown bubble uses the show curves too, resting at their end values.
    const CurvedVal& alpha = hiding ? mHideAlpha : mShowAlpha;
    const CurvedVal& scale = hiding ? mHideScale : mShowScale;
    const CurvedVal& offset = hiding ? mHideOffset : mShowOffset;

    int bx = mX + x;
    int by = int(double(mY + y) + offset.GetOutVal());
    // The image begins with the arrow's column, so it is drawn that much further left to keep the
    // frame itself at mX.
    if (mArrowPlacement == ARROW_LEFT_UPPER || mArrowPlacement == ARROW_LEFT_LOWER)
        bx -= mPieces[kLeftArrow]->GetWidth();
    if (mArrowPlacement == ARROW_TOP_LEFT || mArrowPlacement == ARROW_TOP_RIGHT)
        by -= mPieces[kTopLeft]->GetHeight();

    g->SetColor(Color(255, 255, 255, int(alpha.GetOutVal() * 255)));
    // Needed for the alpha in the colour to act on the image.
    g->SetColorizeImages(true);
    const double s = scale.GetOutVal();
    const double w = mImage->GetWidth();
    const double h = mImage->GetHeight();
    // Scales about the image's centre: at 0.5 an image 200 wide is drawn 100 wide, starting 50
    // further right.
    g->DrawImage(mImage, int(bx + w * (1 - s) / 2), int(by + h * (1 - s) / 2), int(w * s), int(h * s));
    // The caller gets the context back white and without colorizing, whatever it had set before.
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

} // namespace Veze
