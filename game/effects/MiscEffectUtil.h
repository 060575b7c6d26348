// Drawing helpers of the front-end screens' effects.
#pragma once

namespace Veze
{

class CurvedVal;
class Graphics;
class Image;

namespace MiscEffectUtil
{

// Draws IMAGE with its top-left at (x, y) as a stack of horizontal strips STRIPHEIGHT pixels
// high, each widened by the amplitude on both sides and shifted sideways by a sine wave of WAVES
// periods over the picture: the wobbling "dream" look. The amplitude and phase are the curves'
// out-values at CURVEIN times their scales; at zero both give the plain picture.
void DrawDreamImage(Graphics* g, Image* image, double phaseScale, double amplitudeScale, double curveIn,
                    int x, int y, CurvedVal& amplitudeCurve, CurvedVal& phaseCurve, int stripHeight,
                    float waves);

} // namespace MiscEffectUtil

} // namespace Veze
