// One corner of a textured triangle handed to the triangle drawing of Graphics.
#pragma once

namespace Veze
{

class TriVertex
{
public:
    TriVertex() : color(0) {}
    TriVertex(float ax, float ay, float au, float av) : x(ax), y(ay), u(au), v(av), color(0) {}

    float x = 0;
    float y = 0;
    float u = 0;        // fraction of the image width
    float v = 0;        // fraction of the image height
    unsigned int color; // 0xAARRGGBB; 0 takes the colour of the draw call
};

} // namespace Veze
