// Circles and ellipses: outlines made of rings of line segments, and circle and ellipse images.
#pragma once

namespace Veze
{

class Graphics;
class Image;
template <typename T> class TRect;

// Outlines the ellipse of radii (radiusX, radiusY) about (x, y) with SEGMENTS lines per ring,
// THICKNESS rings with both radii offset by k for k from -(thickness / 2) to
// thickness - thickness / 2 - 1.
void DrawEllipse(Graphics* g, int x, int y, int radiusX, int radiusY, int thickness, int segments);
void DrawCircle(Graphics* g, int x, int y, int radius, int thickness, int segments);
// The part SRC_RECT of IMAGE (the whole image when null) as a circle of radius
// radius + radiusAdjust centred at (x, y): unscaled when it has exactly that size, else stretched.
void DrawCircle(Graphics* g, float x, float y, float radius, Image* image, TRect<int>* srcRect,
                int radiusAdjust);
// IMAGE stretched over the ellipse's bounding box and tinted by the context's colour; leaves fast
// stretching on.
void DrawEllipse(Graphics* g, float x, float y, float radiusX, float radiusY, Image* image);

} // namespace Veze
