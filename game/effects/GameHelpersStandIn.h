// Stand-in for two of the game's drawing and naming helpers that the effects and floating-text
// patterns use, until the game's shared helpers provide them: a circle image centred on a point,
// and the localized form of the default player names. Remove this file (and its .cpp) when those
// helpers land, and include theirs instead.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/util/StringUtil.h"

namespace Veze
{

class Graphics;
class Image;

// IMAGE (or its part SRC) stretched into the square of side 2 (radius + radiusAdjust) centred on
// (x, y), or unscaled at the sub-pixel position when it already has that size.
void DrawCircle(Graphics* g, float x, float y, float radius, Image* image, TRect<int>* src, int radiusAdjust);
// "Computer", "Player2", "Player 2", "Player1" and "Player 1" localized; other names unchanged.
VezeString GetLocalizedPlayerName(const VezeString& name);

} // namespace Veze
