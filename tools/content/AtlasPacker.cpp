// Shelf packing.
#include "tools/content/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace Veze::Content
{
namespace
{

int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value)
        p *= 2;
    return p;
}

// Height of the shelves for a sheet width, or -1 when a rectangle is wider than the sheet.
int Shelve(std::vector<PackedRect>& rects, const std::vector<size_t>& order, int padding, int width)
{
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order)
    {
        PackedRect& r = rects[i];
        if (r.mWidth + 2 * padding > width)
            return -1;
        if (x + r.mWidth + padding > width)
        {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        r.mX = x;
        r.mY = y;
        x += r.mWidth + padding;
        shelf = std::max(shelf, r.mHeight);
    }
    return y + shelf + padding;
}

} // namespace

bool PackRects(std::vector<PackedRect>& rects, int padding, int maxSide, int* width, int* height)
{
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&rects](size_t a, size_t b) { return rects[a].mHeight > rects[b].mHeight; });
    long bestArea = -1;
    int bestWidth = 0;
    for (int w = 64; w <= maxSide; w *= 2)
    {
        const int used = Shelve(rects, order, padding, w);
        if (used < 0)
            continue;
        const int h = NextPowerOfTwo(used);
        if (h > maxSide)
            continue;
        const long area = long(w) * h;
        // Prefer the squarer sheet when areas tie.
        if (bestArea < 0 || area < bestArea)
        {
            bestArea = area;
            bestWidth = w;
        }
    }
    if (bestArea < 0)
        return false;
    *width = bestWidth;
    *height = NextPowerOfTwo(Shelve(rects, order, padding, bestWidth));
    return true;
}

} // namespace Veze::Content
