// Free-rectangle packing over power-of-two sheets, smallest sheet first.
#include "tools/content/AtlasPacker.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <utility>

namespace Veze::Content
{
namespace
{

struct FreeRect
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;

    bool Contains(const FreeRect& other) const
    {
        return other.mX >= mX && other.mY >= mY && other.mX + other.mWidth <= mX + mWidth &&
               other.mY + other.mHeight <= mY + mHeight;
    }
};

// How a free rectangle is chosen for the next picture; the smaller score wins.
enum class Fit
{
    ShortSide,
    LongSide,
    Area,
    BottomLeft
};

std::pair<long, long> Score(Fit fit, const FreeRect& free, int w, int h)
{
    const long leftW = free.mWidth - w, leftH = free.mHeight - h;
    switch (fit)
    {
    case Fit::ShortSide:
        return {std::min(leftW, leftH), std::max(leftW, leftH)};
    case Fit::LongSide:
        return {std::max(leftW, leftH), std::min(leftW, leftH)};
    case Fit::Area:
        return {long(free.mWidth) * free.mHeight - long(w) * h, std::min(leftW, leftH)};
    case Fit::BottomLeft:
        return {long(free.mY) + h, free.mX};
    }
    return {0, 0};
}

// Removes the placed area from every free rectangle it overlaps (keeping the parts around it),
// then drops the free rectangles that another one holds.
void Split(std::vector<FreeRect>& free, const FreeRect& used)
{
    std::vector<FreeRect> next;
    for (const FreeRect& f : free)
    {
        if (used.mX >= f.mX + f.mWidth || used.mX + used.mWidth <= f.mX || used.mY >= f.mY + f.mHeight ||
            used.mY + used.mHeight <= f.mY)
        {
            next.push_back(f);
            continue;
        }
        if (used.mX > f.mX)
            next.push_back({f.mX, f.mY, used.mX - f.mX, f.mHeight});
        if (used.mX + used.mWidth < f.mX + f.mWidth)
            next.push_back({used.mX + used.mWidth, f.mY, f.mX + f.mWidth - used.mX - used.mWidth, f.mHeight});
        if (used.mY > f.mY)
            next.push_back({f.mX, f.mY, f.mWidth, used.mY - f.mY});
        if (used.mY + used.mHeight < f.mY + f.mHeight)
            next.push_back(
                {f.mX, used.mY + used.mHeight, f.mWidth, f.mY + f.mHeight - used.mY - used.mHeight});
    }
    free.clear();
    for (size_t i = 0; i < next.size(); ++i)
    {
        bool held = false;
        for (size_t j = 0; j < next.size() && !held; ++j)
            held = j != i && next[j].Contains(next[i]) &&
                   (j < i || next[j].mWidth != next[i].mWidth || next[j].mHeight != next[i].mHeight);
        if (!held)
            free.push_back(next[i]);
    }
}

// Places the rectangles in the order given on a width by height sheet; false when one does
// not fit. Each picture keeps padding pixels free on every side, towards its neighbours and
// towards the sheet's edges alike.
bool Place(std::vector<PackedRect>& rects, const std::vector<size_t>& order, int padding, int width,
           int height, Fit fit)
{
    // A picture takes its own size plus the padding on its right and below; the sheet's first
    // row and column of padding are never free.
    std::vector<FreeRect> free = {{padding, padding, width - padding, height - padding}};
    for (size_t i : order)
    {
        const int w = rects[i].mWidth + padding, h = rects[i].mHeight + padding;
        const FreeRect* best = nullptr;
        std::pair<long, long> bestScore;
        for (const FreeRect& f : free)
        {
            if (w > f.mWidth || h > f.mHeight)
                continue;
            const std::pair<long, long> score = Score(fit, f, w, h);
            if (best == nullptr || score < bestScore)
            {
                best = &f;
                bestScore = score;
            }
        }
        if (best == nullptr)
            return false;
        rects[i].mX = best->mX;
        rects[i].mY = best->mY;
        Split(free, {best->mX, best->mY, w, h});
    }
    return true;
}

} // namespace

bool PackRects(std::vector<PackedRect>& rects, int padding, int maxSide, int* width, int* height)
{
    long area = 0;
    for (const PackedRect& r : rects)
        area += long(r.mWidth + padding) * (r.mHeight + padding);
    // The sheets from the smallest area up; of two with the same area the squarer first, then
    // the wider.
    std::vector<std::pair<int, int>> sheets;
    for (int w = 64; w <= maxSide; w *= 2)
        for (int h = 64; h <= maxSide; h *= 2)
            if (long(w) * h >= area)
                sheets.emplace_back(w, h);
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b)
                     {
                         const long areaA = long(a.first) * a.second, areaB = long(b.first) * b.second;
                         if (areaA != areaB)
                             return areaA < areaB;
                         const int skewA = std::max(a.first, a.second) / std::min(a.first, a.second);
                         const int skewB = std::max(b.first, b.second) / std::min(b.first, b.second);
                         if (skewA != skewB)
                             return skewA < skewB;
                         return a.first > b.first;
                     });

    // Orders in which to place the pictures: largest area, tallest, longest side first; ties
    // keep the input order.
    using Key = std::function<long(const PackedRect&)>;
    const std::array<Key, 3> keys = {[](const PackedRect& r) { return long(r.mWidth) * r.mHeight; },
                                     [](const PackedRect& r) { return long(r.mHeight); },
                                     [](const PackedRect& r) { return long(std::max(r.mWidth, r.mHeight)); }};
    std::vector<std::vector<size_t>> orders;
    for (const Key& key : keys)
    {
        std::vector<size_t> order(rects.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return key(rects[a]) > key(rects[b]); });
        orders.push_back(std::move(order));
    }
    for (const auto& [w, h] : sheets)
        for (const std::vector<size_t>& order : orders)
            for (Fit fit : {Fit::ShortSide, Fit::LongSide, Fit::Area, Fit::BottomLeft})
                if (Place(rects, order, padding, w, h, fit))
                {
                    *width = w;
                    *height = h;
                    return true;
                }
    return false;
}

} // namespace Veze::Content
