// The base of every element on the screen: visibility and enable state, the hooks through which
// the widget manager delivers touches, mouse-style events, keys and focus, a colour table,
// hit-test insets, relative layout and a few text and number drawing routines. Everything a
// widget receives is in its own coordinates.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Insets.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetContainer.h"

#include <vector>

namespace Veze
{

class Image;
struct _Touch;

// Key codes the widgets look at.
enum KeyCode : int
{
    KEYCODE_TAB = 9,
    KEYCODE_SHIFT = 16,
    KEYCODE_SPACE = 32,
    KEYCODE_LEFT = 37,
    KEYCODE_UP = 38,
    KEYCODE_RIGHT = 39,
    KEYCODE_DOWN = 40,
};

// Layout rules, applied from the lowest bit up.
constexpr int LAYOUT_SAME_WIDTH = 0x1;
constexpr int LAYOUT_SAME_HEIGHT = 0x2;
constexpr int LAYOUT_SET_X = 0x10;
constexpr int LAYOUT_SET_Y = 0x20;
constexpr int LAYOUT_SET_WIDTH = 0x40;
constexpr int LAYOUT_SET_HEIGHT = 0x80;
constexpr int LAYOUT_ABOVE = 0x100;
constexpr int LAYOUT_BELOW = 0x200;
constexpr int LAYOUT_RIGHT_OF = 0x400;
constexpr int LAYOUT_LEFT_OF = 0x800;
constexpr int LAYOUT_ALIGN_LEFT = 0x1000;
constexpr int LAYOUT_ALIGN_RIGHT = 0x2000;
constexpr int LAYOUT_ALIGN_TOP = 0x4000;
constexpr int LAYOUT_ALIGN_BOTTOM = 0x8000;
constexpr int LAYOUT_STRETCH_TO_RIGHT = 0x10000;
constexpr int LAYOUT_STRETCH_TO_LEFT = 0x20000;
constexpr int LAYOUT_STRETCH_TO_TOP = 0x40000;
constexpr int LAYOUT_STRETCH_TO_BOTTOM = 0x80000;
constexpr int LAYOUT_CENTER_H = 0x100000;
constexpr int LAYOUT_CENTER_V = 0x200000;

class Widget : public WidgetContainer
{
public:
    Widget() = default;
    // Must be removed from its parent first: destruction does not detach.
    ~Widget() override;

    void Update() override;

    virtual void OrderInManagerChanged() {}
    virtual void SetVisible(bool visible);
    // Rows of red, green, blue (opaque) or red, green, blue, alpha.
    virtual void SetColors(const int colors[][3], int count);
    virtual void SetColors(const int colors[][4], int count);
    virtual void SetColor(int index, const Color& color);
    // The shared opaque black for an index outside the table.
    virtual const Color& GetColor(int index);
    virtual Color GetColor(int index, const Color& fallback);
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool on) {}
    virtual void Resize(int x, int y, int width, int height);
    virtual void Resize(const TRect<int>& rect);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g) {}
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t c) {}
    virtual void KeyDown(KeyCode key);
    virtual void KeyUp(KeyCode key) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int x, int y) {}
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseDown(int x, int y, int button, int clickCount) {}
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int button, int clickCount) {}
    virtual void MouseDrag(int x, int y) {}
    virtual void MouseWheel(int delta) {}
    virtual void TouchBegan(_Touch* touch);
    virtual void TouchMoved(_Touch* touch);
    virtual void TouchEnded(_Touch* touch);
    virtual void TouchesCanceled() {}
    // Own coordinates; false lets a touch through to what lies behind.
    virtual bool IsPointVisible(int x, int y);
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const VezeString& line);
    // color2 is the shadow drawn first, moved by offset.
    virtual TRect<int> WriteCenteredLine(Graphics* g, int y, const VezeString& line, const Color& color1,
                                         const Color& color2, const TPoint<int>& offset);
    virtual int WriteString(Graphics* g, const VezeString& text, int x, int y, int width, int justification,
                            bool drawString, int offset, int length);
    virtual int WriteWordWrapped(Graphics* g, const TRect<int>& rect, const VezeString& text, int lineSpacing,
                                 int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, const VezeString& text, int lineSpacing);
    virtual int GetNumDigits(int number);
    // A non-negative number from a strip of the ten digits in equal cells.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    // Parent coordinates.
    virtual bool Contains(int x, int y);
    virtual TRect<int> GetInsetRect();

    // Runs when the widget leaves its container while attached.
    void WidgetRemovedHelper();
    void DeferOverlay(int priority);
    void Layout(int flags, Widget* other, int padX, int padY, int padW, int padH);

    int Left() const { return mX; }
    int Top() const { return mY; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    static bool mWriteColoredString;

    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    std::vector<Color> mColors;
    Insets mInsets;
    bool mFingerOnHover = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
};

} // namespace Veze
