// The widget base: state changes that involve the manager, colours, layout and text helpers.
#include "framework/widgets/Widget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/Touch.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Veze
{
namespace
{

// Stands in for colours that were never set. GetColor hands out a reference to it, so it has to
// outlive every call.
const Color gDefaultWidgetColor(0, 0, 0, 255);

// Restores the context's colour-code switch when a text call returns.
class ColoredStringSwitch
{
public:
    // The old switch is saved in the initializer list, before the body overwrites it with the
    // setting shared by all widgets.
    explicit ColoredStringSwitch(Graphics* g) : mGraphics(g), mOld(g->mWriteColoredString)
    {
        g->mWriteColoredString = Widget::mWriteColoredString;
    }
    ~ColoredStringSwitch() { mGraphics->mWriteColoredString = mOld; }
    // A copy would restore the switch a second time, possibly after someone else had changed it,
    // so copying is ruled out.
    ColoredStringSwitch(const ColoredStringSwitch&) = delete;
    ColoredStringSwitch& operator=(const ColoredStringSwitch&) = delete;

private:
    Graphics* mGraphics;
    bool mOld;
};

// Without a font the ascent counts as 0, so the line helpers still return a rectangle.
int FontAscent(Graphics* g)
{
    return g->GetFont() ? g->GetFont()->GetAscent() : 0;
}

int FontHeight(Graphics* g)
{
    return g->GetFont() ? g->GetFont()->GetHeight() : 0;
}

} // namespace

bool Widget::mWriteColoredString = true;

Widget::~Widget()
{
    mColors.clear();
}

void Widget::Update()
{
    WidgetContainer::Update();
}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    // Showing or hiding can change which widget lies under a pointer that has not moved, so the
    // manager is called once the flag holds its new value.
    if (mWidgetManager)
        mWidgetManager->RehupMouse();
}

// Replaces the whole list: entries at count and beyond disappear and read as the default colour
// again.
void Widget::SetColors(const int colors[][3], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    MarkDirty();
}

void Widget::SetColors(const int colors[][4], int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    // A negative index names no entry.
    if (index < 0)
        return;
    // Setting index 4 in an empty list also creates entries 0 to 3, all opaque black.
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, gDefaultWidgetColor);
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

// The reference points into mColors, so it must not be kept across a SetColor that grows the list
// or a SetColors that clears it.
const Color& Widget::GetColor(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return gDefaultWidgetColor;
    return mColors[static_cast<size_t>(index)];
}

// The fallback applies only past the end of the list. An entry created to fill a gap counts as
// set, so after SetColor(4, ...) index 2 returns black and not the fallback.
Color Widget::GetColor(int index, const Color& fallback)
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    if (disabled && mWidgetManager)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
    // Replaying the last mouse position lets a widget enabled under a resting pointer respond
    // without waiting for the mouse to move.
    if (!disabled && mWidgetManager && Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->MousePosition(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    // Marked once with the old rectangle and again after the fields change, so both the area left
    // behind and the new one are covered.
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager)
        mWidgetManager->RehupMouse();
}

void Widget::Resize(const TRect<int>& rect)
{
    // This overload and Move both go through the virtual four-number Resize, so a subclass that
    // overrides it, as ScrollWidget does, sees every change of bounds.
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Move(int x, int y)
{
    Resize(x, y, mWidth, mHeight);
}

bool Widget::WantsFocus()
{
    return mWantsFocus;
}

void Widget::DrawOverlay(Graphics* g, int priority)
{
    DrawOverlay(g);
}

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyDown(KeyCode key)
{
    if (key != KEYCODE_TAB || mWidgetManager == nullptr)
        return;
    // With Shift held, Tab goes backwards. A missing link leaves the focus where it is.
    Widget* target = mWidgetManager->mKeyDown[KEYCODE_SHIFT] ? mTabPrev : mTabNext;
    if (target)
        mWidgetManager->SetFocus(target);
}

// clickCount also carries the button: 3 becomes button 2 with one click, a negative count button 1
// (-2 is its double click), and the rest button 0. A subclass overriding this form, such as
// Slider, receives the raw count instead.
void Widget::MouseDown(int x, int y, int clickCount)
{
    if (clickCount == 3)
        MouseDown(x, y, 2, 1);
    else if (clickCount < 0)
        MouseDown(x, y, 1, -clickCount);
    else
        MouseDown(x, y, 0, clickCount);
}

void Widget::MouseUp(int x, int y, int clickCount)
{
    if (clickCount == 3)
        MouseUp(x, y, 2, 1);
    else if (clickCount < 0)
        MouseUp(x, y, 1, -clickCount);
    else
        MouseUp(x, y, 0, clickCount);
}

// By default a touch acts as a single click of button 0, which lets widgets written for the mouse
// work by touch. The cast drops the fraction, so 12.9 becomes 12.
void Widget::TouchBegan(_Touch* touch)
{
    MouseDown(static_cast<int>(touch->mLocation.x), static_cast<int>(touch->mLocation.y), 1);
}

void Widget::TouchMoved(_Touch* touch)
{
    MouseDrag(static_cast<int>(touch->mLocation.x), static_cast<int>(touch->mLocation.y));
}

void Widget::TouchEnded(_Touch* touch)
{
    MouseUp(static_cast<int>(touch->mLocation.x), static_cast<int>(touch->mLocation.y), 1);
}

bool Widget::IsPointVisible(int x, int y)
{
    return true;
}

// y is the baseline, so the returned rectangle starts one ascent above it. A line wider than the
// widget gets a negative x and spills over both sides equally.
TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const VezeString& line)
{
    const int width = g->StringWidth(line);
    const int x = (mWidth - width) / 2;
    g->DrawString(line, x, y);
    return TRect<int>(x, y - FontAscent(g), width, FontHeight(g));
}

TRect<int> Widget::WriteCenteredLine(Graphics* g, int y, const VezeString& line, const Color& color1,
                                     const Color& color2, const TPoint<int>& offset)
{
    const int width = g->StringWidth(line);
    const int x = (mWidth - width) / 2;
    // The offset copy goes first so that the main text covers it. The context is left set to
    // color1.
    g->SetColor(color2);
    g->DrawString(line, x + offset.mX, y + offset.mY);
    g->SetColor(color1);
    g->DrawString(line, x, y);
    // The rectangle covers both copies: offset (-2, 3) moves its left edge 2 to the left, keeps
    // its top, and adds 2 to the width and 3 to the height.
    return TRect<int>(x + std::min(0, offset.mX), y - FontAscent(g) + std::min(0, offset.mY),
                      width + std::abs(offset.mX), FontHeight(g) + std::abs(offset.mY));
}

int Widget::WriteString(Graphics* g, const VezeString& text, int x, int y, int width, int justification,
                        bool drawString, int offset, int length)
{
    // Lives until the return value has been computed, so the whole call runs under the widgets'
    // switch and the context then gets its own back.
    ColoredStringSwitch colorCodes(g);
    return g->WriteString(text, x, y, width, justification, drawString, offset, length, -1);
}

int Widget::WriteWordWrapped(Graphics* g, const TRect<int>& rect, const VezeString& text, int lineSpacing,
                             int justification)
{
    ColoredStringSwitch colorCodes(g);
    return g->WriteWordWrapped(rect, text, lineSpacing, justification, nullptr, -1, nullptr, nullptr);
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const VezeString& text, int lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing, nullptr, -1);
}

int Widget::GetNumDigits(int number)
{
    // Starts at 1 so that zero still takes one digit; 1000 passes 10, 100 and 1000 and gives 4.
    int digits = 1;
    // Widened so that a number near the int limit does not overflow the power.
    for (long long power = 10; power <= number; power *= 10)
        ++digits;
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing)
{
    const int digits = GetNumDigits(number);
    // A ten-digit number needs a starting divisor of 10 to the 10th, which does not fit in an int.
    long long divisor = 1;
    for (int i = 0; i < digits; ++i)
        divisor *= 10;
    // The strip holds the digits 0 to 9 side by side in cells of equal width.
    const int cell = strip->GetWidth() / 10;
    const int step = cell + spacing;
    for (int i = 0; i < digits; ++i)
    {
        divisor /= 10;
        // For 407 the divisor goes 100, 10, 1 and picks 4, 0, 7, from left to right.
        const int digit = static_cast<int>((number / divisor) % 10);
        Graphics copy(*g);
        copy.ClipRect(x + step * i, y, cell, strip->GetHeight());
        // The whole strip is shifted left until the wanted cell falls inside the clip. Each digit
        // takes a fresh copy of the context, since its clip would otherwise cut off the next one.
        copy.DrawImage(strip, x + step * i - digit * cell, y);
    }
}

// Takes coordinates in the same space as mX and mY, not relative to the widget. The right and
// bottom edges are outside, so neighbours that touch never share a point.
bool Widget::Contains(int x, int y)
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

TRect<int> Widget::GetInsetRect()
{
    return TRect<int>(mX + mInsets.mLeft, mY + mInsets.mTop, mWidth - mInsets.mLeft - mInsets.mRight,
                      mHeight - mInsets.mTop - mInsets.mBottom);
}

void Widget::WidgetRemovedHelper()
{
    if (mWidgetManager == nullptr)
        return;
    // Children go first, while this widget still has its manager; a widget without one returns at
    // once, so a repeated call does nothing.
    for (Widget* child : mWidgets)
        child->WidgetRemovedHelper();
    WidgetManager* manager = mWidgetManager;
    manager->DisableWidget(this);
    // Modal entries remember widgets to go back to later. Clearing them here keeps the manager
    // from returning to a widget that has left.
    for (PreModalInfo& info : manager->mModalStack)
    {
        if (info.mPrevBaseModalWidget == this)
            info.mPrevBaseModalWidget = nullptr;
        if (info.mPrevFocusWidget == this)
            info.mPrevFocusWidget = nullptr;
    }
    RemovedFromManager(manager);
    MarkDirtyFull(this);
    // Cleared last, because the calls above still need the widget attached.
    mWidgetManager = nullptr;
}

void Widget::DeferOverlay(int priority)
{
    if (mWidgetManager)
        mWidgetManager->DeferOverlay(this, priority);
}

void Widget::Layout(int flags, Widget* other, int padX, int padY, int padW, int padH)
{
    int left = other->mX;
    int top = other->mY;
    // Children are placed relative to their parent, so when laying out against the parent its
    // origin is 0, 0 and not its own position.
    if (other == mParent)
    {
        left = 0;
        top = 0;
    }
    const int width = other->mWidth;
    const int height = other->mHeight;
    const int right = left + width;
    const int bottom = top + height;
    int x = mX;
    int y = mY;
    int w = mWidth;
    int h = mHeight;
    // Flags are applied in bit order, however the caller combined them, and each step sees the
    // results of the earlier ones. With other 100 wide at x 20, LAYOUT_SAME_WIDTH with padW -20
    // gives w 80, and LAYOUT_CENTER_H then gives x 30.
    for (int bit = LAYOUT_SAME_WIDTH; bit <= LAYOUT_CENTER_V; bit <<= 1)
    {
        if ((flags & bit) == 0)
            continue;
        switch (bit)
        {
        case LAYOUT_SAME_WIDTH:
            w = width + padW;
            break;
        case LAYOUT_SAME_HEIGHT:
            h = height + padH;
            break;
        case LAYOUT_SET_X:
            x = padX;
            break;
        case LAYOUT_SET_Y:
            y = padY;
            break;
        case LAYOUT_SET_WIDTH:
            w = padW;
            break;
        case LAYOUT_SET_HEIGHT:
            h = padH;
            break;
        case LAYOUT_ABOVE:
            // Pads are added, never subtracted, so a gap above needs a negative padY: top 100, h
            // 30 and padY -5 give 65, leaving 5 pixels free.
            y = top - h + padY;
            break;
        case LAYOUT_BELOW:
            y = bottom + padY;
            break;
        case LAYOUT_RIGHT_OF:
            x = right + padX;
            break;
        case LAYOUT_LEFT_OF:
            x = left - w + padX;
            break;
        case LAYOUT_ALIGN_LEFT:
            x = left + padX;
            break;
        case LAYOUT_ALIGN_RIGHT:
            x = right - w + padX;
            break;
        case LAYOUT_ALIGN_TOP:
            y = top + padY;
            break;
        case LAYOUT_ALIGN_BOTTOM:
            y = bottom - h + padY;
            break;
        case LAYOUT_STRETCH_TO_RIGHT:
            // Stretching keeps x and changes only the size, so it depends on the x reached so far:
            // right 300 and x 40 give 260.
            w = right - x + padW;
            break;
        case LAYOUT_STRETCH_TO_LEFT:
            w = left - x + padW;
            break;
        case LAYOUT_STRETCH_TO_TOP:
            h = top - y + padH;
            break;
        case LAYOUT_STRETCH_TO_BOTTOM:
            h = bottom - y + padH;
            break;
        case LAYOUT_CENTER_H:
            x = (width - w) / 2 + left + padX;
            break;
        case LAYOUT_CENTER_V:
            y = (height - h) / 2 + top + padY;
            break;
        default:
            break;
        }
    }
    // The result is applied in one call, so the intermediate positions never reach Resize or its
    // overrides.
    Resize(x, y, w, h);
}

} // namespace Veze
