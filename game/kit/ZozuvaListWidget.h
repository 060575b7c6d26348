// The game's list: lines of text in rows of equal height, each line in its own colour, one
// selected row drawn on a tinted frame, one hilited row (the row last touched) in a colour of its
// own, and a fractional scroll position. A listener hears when a row is touched, when the hilite
// moves and when the list leaves the widget tree.
//
// Lists can be chained side by side as the columns of one table (each column's mChildList is the
// next column, whose mParentList points back). The chain keeps line counts, order, selection and
// hilite of all its columns in step; sorting uses a key that joins the columns. Operations that
// change rows of several columns refuse a chain whose columns hold unequal line counts.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"

#include <vector>

namespace Veze
{

class Font;

class ListListener
{
public:
    virtual void ListClicked(int id, int index, int clickCount) {}
    virtual void ListClosed(int id) {}
    virtual void ListHiliteChanged(int id, int oldIndex, int newIndex) {}

protected:
    ~ListListener() = default;
};

class ZozuvaListWidget : public Widget
{
public:
    // Indices of the list's colour table.
    enum ColorIndex : int
    {
        COLOR_BKG = 0,
        COLOR_OUTLINE = 1,
        COLOR_TEXT = 2,
        COLOR_HILITE = 3,
        COLOR_SELECT = 4,
        COLOR_SELECT_TEXT = 5,
    };
    // Justification values; any other value right-aligns.
    static constexpr int JUSTIFY_LEFT = 0;
    static constexpr int JUSTIFY_CENTER = 1;
    // Margin around the rows, in pixels.
    static constexpr int kMargin = 4;

    ZozuvaListWidget(int id, Font* font, ListListener* listener);
    ~ZozuvaListWidget() override;

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    using Widget::SetColor;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;

    // This column's line, padded on the left with "0" to the minimum key width, joined with the
    // keys of the columns to its right.
    virtual VezeString GetSortKey(int index);
    // A stable sort of every column by the keys; the selected and hilited row numbers stay.
    virtual void Sort(bool ascending);
    // Empty for a row that does not exist.
    virtual VezeString GetStringAt(int index);
    // Inserts a row in every column (the others get "-") and returns its index: sorted, before
    // the first greater line of this column, else at the end. -1 when the chain is refused.
    virtual int AddLine(const VezeString& line, bool sorted);
    // Replaces line INDEX of this column only; nothing for a row that does not exist.
    virtual void SetLine(int index, const VezeString& line);
    virtual int GetLineCount();
    // The first line equal to LINE, else -1.
    virtual int GetLineIdx(const VezeString& line);
    virtual void SetColor(const VezeString& line, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    // Erases row INDEX from every column; -1 or a row that does not exist changes nothing.
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void ScrollPosition(int id, double position);
    virtual void SetSelect(int index);
    void SetHilite(int index, bool notify);

    // The row height in pixels: the item height, or the font's height when that is -1.
    int GetRowHeight() const;

    int mId;
    Font* mFont;
    int mJustify = JUSTIFY_LEFT;
    std::vector<VezeString> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0.0;
    double mPageSize = 0.0;
    int mHiliteIdx = -1;
    int mSelectIdx = -1;
    ListListener* mListener;
    ZozuvaListWidget* mParentList = nullptr;
    ZozuvaListWidget* mChildList = nullptr;
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    int mMinKeyWidth = 0;
    int mItemHeight;
    bool mDrawHiliteBox = false;

private:
    ZozuvaListWidget* FirstColumn();
    // Every column of the chain, from the first.
    std::vector<ZozuvaListWidget*> Columns();
    // True when every column holds as many lines as this one.
    bool ChainIsEven();
    bool IsRow(int index) const;
    void DrawRow(Graphics* frame, Graphics* text, int row, int rowHeight, int textOffset);
};

} // namespace Veze
