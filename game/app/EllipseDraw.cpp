// Ellipse outlines as rings of lines.
#include "game/app/EllipseDraw.h"

#include "framework/graphics/Graphics.h"

#include <cmath>

namespace Veze
{

// Draws concentric rings of n chords, each starting at the right-hand end and returning there when
// i reaches n. Thickness 3 gives radius offsets -1, 0 and 1, thickness 4 gives -2 to 1, and zero
// thickness draws nothing.
void DrawEllipse(Graphics* g, int x, int y, int rx, int ry, int thickness, int n)
{
    if (n < 1)
        return;
    const double step = 2 * 3.141592653589793 / n;
    for (int k = -(thickness / 2); k < thickness - thickness / 2; ++k)
    {
        const double ax = rx + k;
        const double ay = ry + k;
        int lastX = x + static_cast<int>(ax);
        int lastY = y;
        for (int i = 1; i <= n; ++i)
        {
            const int px = x + static_cast<int>(ax * std::cos(step * i));
            const int py = y + static_cast<int>(ay * std::sin(step * i));
            g->DrawLine(lastX, lastY, px, py);
            lastX = px;
            lastY = py;
        }
    }
}

} // namespace Veze
