// Circles and ellipses as rings of lines, and circle and ellipse images.
#include "game/kit/EllipseDraw.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <cmath>

namespace Veze
{

// Draws outlines as closed rings of line segments, and round images by fitting them to a box
// around a centre. The outline circle is an ellipse with equal radii, while the image versions
// work out a destination rectangle themselves. Image versions draw nothing for a null image.
void DrawEllipse(Graphics* g, int x, int y, int radiusX, int radiusY, int thickness, int segments)
{
    if (segments < 1)
        return;
    // One ring is drawn per unit of thickness, centred on the radius: 3 gives offsets -1 to 1, and
    // 4 gives -2 to 1, the extra ring falling inside.
    for (int k = -(thickness / 2); k < thickness - thickness / 2; ++k)
    {
        const double ax = radiusX + k;
        const double ay = radiusY + k;
        // The ring starts at angle 0, and the step at i == segments comes back there to close it.
        int lastX = x + static_cast<int>(ax);
        int lastY = y;
        for (int i = 1; i <= segments; ++i)
        {
            // Angle and its sine and cosine are single precision, the products double: the
            // truncated points depend on it (sin of the float nearest pi / 2 is exactly 1).
            const float angle = static_cast<float>(i) * 6.2831855f / static_cast<float>(segments);
            const int px = x + static_cast<int>(ax * static_cast<double>(std::cos(angle)));
            const int py = y + static_cast<int>(ay * static_cast<double>(std::sin(angle)));
            g->DrawLine(px, py, lastX, lastY);
            lastX = px;
            lastY = py;
        }
    }
}

void DrawCircle(Graphics* g, int x, int y, int radius, int thickness, int segments)
{
    DrawEllipse(g, x, y, radius, radius, thickness, segments);
}

void DrawCircle(Graphics* g, float x, float y, float radius, Image* image, TRect<int>* srcRect,
                int radiusAdjust)
{
    if (image == nullptr)
        return;
    // A null srcRect means the whole image.
    const TRect<int> src =
        srcRect != nullptr ? *srcRect : TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
    const float r = radius + static_cast<float>(radiusAdjust);
    // A source that already matches the diameter is drawn unscaled: 40 by 40 with radius 18 and
    // adjustment 2. Only the 3D path keeps the fractional position.
    if (static_cast<float>(src.mWidth) == 2 * r && static_cast<float>(src.mHeight) == 2 * r)
    {
        const float left = x - static_cast<float>(src.mWidth / 2);
        const float top = y - static_cast<float>(src.mHeight / 2);
        if (g->Is3D())
            g->DrawImageF(image, left, top, src);
        else
            g->DrawImage(image, static_cast<int>(left), static_cast<int>(top), src);
        return;
    }
    // Corner and size are truncated separately, so x = 10.5 with r = 5.25 gives left 5 and width
    // 10.
    const TRect<int> dest(static_cast<int>(x - r), static_cast<int>(y - r), static_cast<int>(2 * r),
                          static_cast<int>(2 * r));
    g->DrawImage(image, dest, src);
}

void DrawEllipse(Graphics* g, float x, float y, float radiusX, float radiusY, Image* image)
{
    if (image == nullptr)
        return;
    // The caller's colorize setting is saved here and put back after the draw, because this image
    // is always drawn with colorizing on.
    const bool colorize = g->GetColorizeImages();
    g->SetFastStretch(true);
    g->SetColorizeImages(true);
    const TRect<int> dest(static_cast<int>(x - radiusX), static_cast<int>(y - radiusY),
                          static_cast<int>(2 * radiusX), static_cast<int>(2 * radiusY));
    g->DrawImage(image, dest, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
    g->SetColorizeImages(colorize);
}

} // namespace Veze
