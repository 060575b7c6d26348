// Places rectangles on one texture: the power-of-two sheet of the smallest area that holds them
// all, each rectangle put into the free space that fits it best. Deterministic: ties keep the
// input order.
#pragma once

#include <vector>

namespace Veze::Content
{

struct PackedRect
{
    int mWidth = 0;
    int mHeight = 0;
    int mX = 0;
    int mY = 0;
};

// Places every rectangle with padding pixels around it; the sheet size comes back in width
// and height (powers of two). False when they do not fit on a sheet of maxSide.
bool PackRects(std::vector<PackedRect>& rects, int padding, int maxSide, int* width, int* height);

} // namespace Veze::Content
