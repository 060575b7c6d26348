// Draws one glyph: a rectangle of an image placed at a point of a drawing context, tinted by the
// context's colour while it colourises images, and cut to its clip rectangle.
#pragma once

#include "framework/graphics/TRect.h"

namespace Veze
{

class Graphics;
class Image;

// The glyph's top left goes to (x, y) in context coordinates.
void DrawGlyph(Graphics* g, Image* image, int x, int y, const TRect<int>& src);

} // namespace Veze
