// Draws the picture of an image spec: every cel of its grid through the spec's painter.
#pragma once

#include <cstdint>
#include <vector>

namespace Veze::Content
{

struct ImageSpec;

// Straight RGBA pixels, width x height of the spec.
std::vector<uint32_t> PaintImage(const ImageSpec& spec);

} // namespace Veze::Content
