// The game's list widget: rows, chained columns, sorting, touches and drawing.
#include "game/kit/ZozuvaListWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Veze
{

namespace
{

// Indexed by ColorIndex, so the order of the rows has to follow that enum, and their number the
// count that the constructor passes to SetColors.
constexpr int kInitialColors[6][3] = {
    {255, 255, 255}, // background
    {255, 255, 255}, // outline
    {0, 0, 0},       // text of new lines
    {0, 192, 0},     // text of the hilited row
    {0, 0, 128},     // tint of the selection frame
    {255, 255, 255}, // text of the selected row
};

// Stands in the other columns of a new row until SetLine fills them. Until then it also takes part
// in the joined sort keys.
const VezeString kFillerLine = L"-";

} // namespace

// Takes the row height from the font once; without a font it stays -1 and GetRowHeight asks mFont
// each time. Font, listener and neighbouring columns are only pointed to and are not deleted with
// the list, so they have to outlive its use of them.
ZozuvaListWidget::ZozuvaListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListener(listener), mItemHeight(font != nullptr ? font->GetHeight() : -1)
{
    SetColors(kInitialColors, 6);
}

ZozuvaListWidget::~ZozuvaListWidget() = default;

// The listener is told last, after the base class has finished the removal. Each column reports
// its own id to its own listener.
void ZozuvaListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mListener != nullptr)
        mListener->ListClosed(mId);
}

void ZozuvaListWidget::OrderInManagerChanged()
{
    Widget::OrderInManagerChanged();
    // The next column stays directly in front of this one; its own hook moves the column after it.
    if (mChildList != nullptr && mParent != nullptr && mChildList->mParent == mParent)
        mParent->PutInfront(mChildList, this);
}

// Changes the colour table. AddLine copies COLOR_TEXT into each new row, so a later change of that
// entry does not recolour rows already present.
void ZozuvaListWidget::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
}

int ZozuvaListWidget::GetRowHeight() const
{
    // Only -1 means "use the font". Zero can come back, so callers that divide by the result check
    // it first.
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont != nullptr ? mFont->GetHeight() : 0;
}

// The page size is a fractional number of rows: height 118 with rows of 20 gives 110 / 20 = 5.5.
// It is worked out only here, so a change of mItemHeight or mFont needs another Resize. A list too
// low for more than one row counts as one row.
void ZozuvaListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int rowHeight = GetRowHeight();
    if (rowHeight > 0 && height > rowHeight + 2 * kMargin)
        mPageSize = static_cast<double>(height - 2 * kMargin) / static_cast<double>(rowHeight);
    else
        mPageSize = 1.0;
}

// Walks left to the first column, or stops at the last column not yet seen if the links form a
// ring.
ZozuvaListWidget* ZozuvaListWidget::FirstColumn()
{
    ZozuvaListWidget* first = this;
    std::vector<ZozuvaListWidget*> seen{this};
    while (first->mParentList != nullptr &&
           std::find(seen.begin(), seen.end(), first->mParentList) == seen.end())
    {
        first = first->mParentList;
        seen.push_back(first);
    }
    return first;
}

// Follows mChildList from the first column. This list is among the result only if both links
// agree, so mChildList and mParentList have to be set as a pair.
std::vector<ZozuvaListWidget*> ZozuvaListWidget::Columns()
{
    std::vector<ZozuvaListWidget*> columns;
    // A link back into the chain ends it, so a miswired chain cannot loop.
    for (ZozuvaListWidget* column = FirstColumn();
         column != nullptr && std::find(columns.begin(), columns.end(), column) == columns.end();
         column = column->mChildList)
        columns.push_back(column);
    return columns;
}

// Guards operations that use one row index in every column. Only mLines is compared, so
// mLineColors has to be kept at the same length by whoever changes mLines directly. A list on its
// own is trivially even.
bool ZozuvaListWidget::ChainIsEven()
{
    const std::vector<ZozuvaListWidget*> columns = Columns();
    return std::all_of(columns.begin(), columns.end(),
                       [this](const ZozuvaListWidget* column)
                       { return column->mLines.size() == mLines.size(); });
}

bool ZozuvaListWidget::IsRow(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < mLines.size();
}

int ZozuvaListWidget::GetLineCount()
{
    return static_cast<int>(mLines.size());
}

VezeString ZozuvaListWidget::GetStringAt(int index)
{
    return IsRow(index) ? mLines[static_cast<size_t>(index)] : VezeString();
}

// Does not move the row, so changing text in a sorted column can break the order that a sorted
// AddLine counts on.
void ZozuvaListWidget::SetLine(int index, const VezeString& line)
{
    if (!IsRow(index))
        return;
    mLines[static_cast<size_t>(index)] = line;
    MarkDirty();
}

int ZozuvaListWidget::GetLineIdx(const VezeString& line)
{
    const auto found = std::find(mLines.begin(), mLines.end(), line);
    return found == mLines.end() ? -1 : static_cast<int>(found - mLines.begin());
}

// A sorted insert compares this column's text only, not the joined key, and expects the column to
// be sorted already. Adding "c" to "a", "c", "c", "e" gives row 3.
int ZozuvaListWidget::AddLine(const VezeString& line, bool sorted)
{
    if (!ChainIsEven())
        return -1;
    size_t row = mLines.size();
    if (sorted)
    {
        // After existing equal lines: the first strictly greater one.
        const auto greater = std::find_if(mLines.begin(), mLines.end(),
                                          [&line](const VezeString& existing) { return existing > line; });
        row = static_cast<size_t>(greater - mLines.begin());
    }
    // The whole new row takes this column's text colour, even in columns with a different colour
    // table.
    const Color color = GetColor(COLOR_TEXT);
    for (ZozuvaListWidget* column : Columns())
    {
        const auto at = static_cast<std::ptrdiff_t>(row);
        column->mLines.insert(column->mLines.begin() + at, column == this ? line : kFillerLine);
        column->mLineColors.insert(column->mLineColors.begin() + at, color);
        column->MarkDirty();
    }
    return static_cast<int>(row);
}

// With duplicate lines only the first is coloured. A text that is not found gives -1, which
// SetLineColor ignores.
void ZozuvaListWidget::SetColor(const VezeString& line, const Color& color)
{
    SetLineColor(GetLineIdx(line), color);
}

void ZozuvaListWidget::SetLineColor(int index, const Color& color)
{
    if (!IsRow(index) || !ChainIsEven())
        return;
    for (ZozuvaListWidget* column : Columns())
    {
        column->mLineColors[static_cast<size_t>(index)] = color;
        column->MarkDirty();
    }
}

// The even chain guarantees that the index is valid in each column, so the erases need no check of
// their own.
void ZozuvaListWidget::RemoveLine(int index)
{
    if (!IsRow(index) || !ChainIsEven())
        return;
    for (ZozuvaListWidget* column : Columns())
    {
        const auto at = static_cast<std::ptrdiff_t>(index);
        column->mLines.erase(column->mLines.begin() + at);
        column->mLineColors.erase(column->mLineColors.begin() + at);
        column->MarkDirty();
    }
}

// Needs no even chain, since clearing works with any counts and leaves all columns equal at zero.
// The listener is not told that the hilite is gone.
void ZozuvaListWidget::RemoveAll()
{
    for (ZozuvaListWidget* column : Columns())
    {
        column->mLines.clear();
        column->mLineColors.clear();
        column->mSelectIdx = -1;
        column->mHiliteIdx = -1;
        column->MarkDirty();
    }
}

int ZozuvaListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont != nullptr)
    {
        for (const VezeString& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    }
    // Two margins are what the text clip takes away; the other two are spare room. A widest line
    // of 100 gives 116.
    return widest + 4 * kMargin;
}

int ZozuvaListWidget::GetOptimalHeight()
{
    // The counterpart of Resize: 5 rows of 20 give 108, from which Resize gets a page of exactly
    // 5.
    return GetRowHeight() * GetLineCount() + 2 * kMargin;
}

// Passes the position on to the right only, so it has to be called on the first column to scroll
// the whole table. The recursion ends at a null mChildList.
void ZozuvaListWidget::ScrollPosition(int id, double position)
{
    if (mChildList != nullptr)
        mChildList->ScrollPosition(id, position);
    mPosition = position;
    MarkDirty();
}

// The index is not checked: -1 clears the selection, and a number without a row matches nothing
// when drawing. No listener is called.
void ZozuvaListWidget::SetSelect(int index)
{
    for (ZozuvaListWidget* column : Columns())
    {
        column->mSelectIdx = index;
        column->MarkDirty();
    }
}

// Changes this column only and does not mark it dirty; callers loop over the chain and do both.
// The index is stored before the call, so the listener already sees the new state.
void ZozuvaListWidget::SetHilite(int index, bool notify)
{
    const int previous = mHiliteIdx;
    mHiliteIdx = index;
    if (previous != index && notify && mListener != nullptr)
        mListener->ListHiliteChanged(mId, previous, index);
}

// The zeros make numbers sort correctly as text: with a minimum width of 3, "7" becomes "007" and
// comes before "010". Next to a child key "x" the result is "007x", or "x007" when mSortFromChild
// is set.
VezeString ZozuvaListWidget::GetSortKey(int index)
{
    VezeString key = GetStringAt(index);
    if (key.size() < static_cast<size_t>(std::max(mMinKeyWidth, 0)))
        key.insert(0, static_cast<size_t>(mMinKeyWidth) - key.size(), L'0');
    if (mChildList == nullptr)
        return key;
    if (mSortFromChild)
        return mChildList->GetSortKey(index) + key;
    return key + mChildList->GetSortKey(index);
}

void ZozuvaListWidget::Sort(bool ascending)
{
    if (!ChainIsEven())
        return;
    const int n = GetLineCount();
    // Maps each new row to its old one. Keys "b", "a", "c" sorted ascending give 1, 0, 2.
    std::vector<size_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<VezeString> keys;
    keys.reserve(order.size());
    // The keys are built once, before any line moves, and are then swapped together with the
    // order.
    for (int i = 0; i < n; ++i)
        keys.push_back(GetSortKey(i));
    // Bubble sort: equal keys are never swapped, so rows with equal keys keep their order.
    for (int pass = 1; pass < n; ++pass)
    {
        for (int j = 0; j < n - pass; ++j)
        {
            const auto a = static_cast<size_t>(j);
            const bool swap = ascending ? keys[a] > keys[a + 1] : keys[a] < keys[a + 1];
            if (swap)
            {
                std::swap(keys[a], keys[a + 1]);
                std::swap(order[a], order[a + 1]);
            }
        }
    }
    for (ZozuvaListWidget* column : Columns())
    {
        std::vector<VezeString> lines;
        std::vector<Color> colors;
        lines.reserve(order.size());
        colors.reserve(order.size());
        for (size_t from : order)
        {
            // Moving out is possible because each old row occurs exactly once in the order. The
            // colour goes along with its line.
            lines.push_back(std::move(column->mLines[from]));
            colors.push_back(column->mLineColors[from]);
        }
        column->mLines = std::move(lines);
        column->mLineColors = std::move(colors);
        column->MarkDirty();
    }
}

// Turns y into a row through the scroll position: y 30, rows of 20 and position 1.5 give 26 / 20 +
// 1.5 = 2.8, so row 2. A touch below the last row clears the hilite and reports no click.
void ZozuvaListWidget::MouseDown(int x, int y, int clickCount)
{
    const int rowHeight = GetRowHeight();
    if (rowHeight <= 0)
        return;
    // Values between -1 and 0 truncate to row 0, so the top margin belongs to the first row.
    int row = static_cast<int>(static_cast<double>(y - kMargin) / static_cast<double>(rowHeight) + mPosition);
    if (!IsRow(row))
        row = -1;
    // Touching the hilited row again skips the hilite calls but still reports a click.
    if (row != mHiliteIdx)
    {
        for (ZozuvaListWidget* column : Columns())
        {
            column->SetHilite(row, true);
            column->MarkDirty();
        }
    }
    // Only the touched column reports the click, while the hilite change goes to the listener of
    // every column.
    if (mHiliteIdx != -1 && mListener != nullptr)
        mListener->ListClicked(mId, mHiliteIdx, clickCount);
}

void ZozuvaListWidget::MouseLeave()
{
    for (ZozuvaListWidget* column : Columns())
    {
        column->SetHilite(-1, true);
        column->MarkDirty();
    }
}

void ZozuvaListWidget::DrawRow(Graphics* frame, Graphics* text, int row, int rowHeight, int textOffset)
{
    // A partly scrolled row starts above the margin: at position 1.5 with rows of 20, row 1 gets y
    // -6 and the clip cuts off its top.
    const int y = static_cast<int>((row - mPosition) * rowHeight) + kMargin;
    if (row == mSelectIdx || (row == mHiliteIdx && mDrawHiliteBox))
    {
        frame->SetColor(GetColor(COLOR_SELECT));
        frame->SetColorizeImages(true);
        MyDrawImageBox(frame, TRect<int>(0, y, mWidth, rowHeight), IMAGE_DLG_GROUPRECT);
        frame->SetColorizeImages(false);
    }
    if (mFont == nullptr)
        return;
    // The hilite colour wins over the selection's.
    const size_t index = static_cast<size_t>(row);
    if (row == mHiliteIdx)
        text->SetColor(GetColor(COLOR_HILITE));
    else if (row == mSelectIdx && mColors.size() > static_cast<size_t>(COLOR_SELECT_TEXT))
        text->SetColor(GetColor(COLOR_SELECT_TEXT));
    else if (index < mLineColors.size())
        text->SetColor(mLineColors[index]);
    else
        text->SetColor(GetColor(COLOR_TEXT));
    const VezeString& line = mLines[index];
    const int width = mFont->StringWidth(line);
    // In a list 100 wide, a text of 40 starts at 4 when left-aligned, 30 when centred and 56 when
    // right-aligned.
    int x = kMargin;
    if (mJustify == JUSTIFY_CENTER)
        x = (mWidth - width) / 2;
    else if (mJustify != JUSTIFY_LEFT)
        x = mWidth - width - kMargin;
    text->DrawString(line, x, textOffset + y + mFont->GetAscent());
}

void ZozuvaListWidget::Draw(Graphics* g)
{
    g->SetColor(GetColor(COLOR_BKG));
    g->FillRect(0, 0, mWidth, mHeight);

    // Two copies carry different clips: text stays inside all four margins, while the selection
    // frame may use the full width. Clip and font changes stay off g.
    Graphics text(*g);
    text.ClipRect(kMargin, kMargin, mWidth - 2 * kMargin, mHeight - 2 * kMargin);
    text.SetFont(mFont);
    Graphics frame(*g);
    frame.ClipRect(0, kMargin, mWidth, mHeight - 2 * kMargin);

    const int rowHeight = GetRowHeight();
    // Centres the text in rows of a fixed item height: height 30 with a font of 20 shifts it down
    // by 5.
    const int textOffset = mItemHeight != -1 && mFont != nullptr ? (mItemHeight - mFont->GetHeight()) / 2 : 0;
    // Only the rows from the top one to one past the page are visited.
    const int top = static_cast<int>(mPosition);
    const int first = std::max(top, 0);
    // The extra row covers the two dropped fractions: position 2.9 with a page of 5.5 reaches 8.4,
    // so row 8 = 2 + 5 + 1 is still partly visible.
    const int last = std::min(GetLineCount() - 1, top + static_cast<int>(mPageSize) + 1);
    for (int row = first; row <= last; ++row)
        DrawRow(&frame, &text, row, rowHeight, textOffset);

    // Drawn last and on the unclipped g, so rows cannot cover it.
    if (mDrawOutline)
    {
        g->SetColor(GetColor(COLOR_OUTLINE));
        g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
}

} // namespace Veze
