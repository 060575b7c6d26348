// The dream image: strips of a picture shifted by a sine wave, drawn as textured triangles.
#include "game/effects/MiscEffectUtil.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TriVertex.h"
#include "game/effects/CurvedVal.h"

#include <cmath>
#include <memory>

namespace Veze
{

void MiscEffectUtil::DrawDreamImage(Graphics* g, Image* image, double phaseScale, double amplitudeScale,
                                    double curveIn, int x, int y, CurvedVal& amplitudeCurve,
                                    CurvedVal& phaseCurve, int stripHeight, float waves)
{
    if (image == nullptr || stripHeight < 1)
        return;
    const double phase = phaseScale * phaseCurve.GetOutVal(curveIn);
    const double amplitude = amplitudeScale * amplitudeCurve.GetOutVal(curveIn);
    const double w = image->GetWidth();
    const double h = image->GetHeight();
    // Only whole strips count: a picture 100 high in strips of 30 gives three, and its last 10
    // rows are not drawn.
    const int n = static_cast<int>(h / stripHeight);
    if (n < 1)
        return;
    // A strip one pixel high is one triangle, any other two; only the filled ones are drawn.
    const int perStrip = stripHeight == 1 ? 1 : 2;
    const int count = n * perStrip;
    std::unique_ptr<TriVertex[][3]> triangles(new TriVertex[static_cast<size_t>(count)][3]);
    for (int i = 0; i < n; ++i)
    {
        // The sine runs through WAVES periods over the N strips, and the phase moves the whole
        // wave up or down the picture. The cast keeps each shift to whole pixels.
        const int offset = static_cast<int>(std::sin(waves * 3.1415927 * 2 * i / n + phase) * amplitude);
        // The shift stays within the amplitude, so with a non-negative amplitude the left edge
        // never lies right of x and the right edge never left of x + w. A picture 100 wide at
        // amplitude 10 is stretched to 120, which leaves no gaps at its sides as it sways.
        const auto left = static_cast<float>(x + offset - amplitude);
        const auto right = static_cast<float>(x + offset + w + amplitude);
        const auto top = static_cast<float>(y + stripHeight * i);
        const auto bottom = static_cast<float>(y + stripHeight * (i + 1));
        const auto v0 = static_cast<float>(stripHeight * i / h);
        const auto v1 = static_cast<float>(stripHeight * (i + 1) / h);
        // Triangles of one strip lie side by side in the array, so strip 3 with two per strip
        // fills entries 6 and 7.
        TriVertex* first = triangles[static_cast<size_t>(i * perStrip)];
        first[0] = TriVertex(left, top, 0, v0);
        first[1] = TriVertex(right, top, 1, v0);
        first[2] = TriVertex(left, bottom, 0, v1);
        if (perStrip == 2)
        {
            TriVertex* second = triangles[static_cast<size_t>(i * perStrip + 1)];
            second[0] = TriVertex(right, top, 1, v0);
            second[1] = TriVertex(right, bottom, 1, v1);
            second[2] = TriVertex(left, bottom, 0, v1);
        }
    }
    g->DrawTrianglesTex(image, triangles.get(), count);
}

} // namespace Veze
