// Ellipse outlines of the editor overlays: rings of line segments around a centre.
#pragma once

namespace Veze
{

class Graphics;

// Outlines the ellipse of radii (rx, ry) about (x, y) with N segments, THICKNESS times with both
// radii offset by k for k from -(thickness / 2) to thickness - thickness / 2 - 1.
void DrawEllipse(Graphics* g, int x, int y, int rx, int ry, int thickness, int n);

} // namespace Veze
