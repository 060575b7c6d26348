// Draws the picture of an image spec: every cel of its grid through the spec's painter.
#pragma once

#include <cstdint>
#include <vector>

namespace Veze::Content
{

struct ImageSpec;

// Straight RGBA pixels, width x height of the spec.
std::vector<uint32_t> PaintImage(const ImageSpec& spec);

// How many whole columns of a picture, from its left and from its right edge, are clear (alpha 0)
// from its top to its bottom; the whole width on both sides for a picture with nothing drawn.
struct ClearSides
{
    int mLeft = 0;
    int mRight = 0;
};
ClearSides MeasureClearSides(const std::vector<uint32_t>& pixels, int width, int height);

} // namespace Veze::Content
