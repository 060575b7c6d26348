// Small pieces shared by the effect kinds' drawing: restoring the graphics state, alpha limits
// and dimming the current colour.
#pragma once

#include "framework/graphics/Graphics.h"
#include "game/kit/GameUtil.h"

namespace Veze
{

// Restores what every effect drawing leaves behind: normal drawing and no tint.
inline void EndEffectDraw(Graphics* g)
{
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

inline int ClampAlpha(int alpha)
{
    return ClampRange(alpha, 0, 255);
}

// Multiplies the red, green and blue of the current colour by F (the alpha stays): in additive
// mode this fades what is drawn.
inline void DimColor(Graphics* g, float f)
{
    Color c = g->GetColor();
    c.mRed = static_cast<int>(static_cast<float>(c.mRed) * f);
    c.mGreen = static_cast<int>(static_cast<float>(c.mGreen) * f);
    c.mBlue = static_cast<int>(static_cast<float>(c.mBlue) * f);
    g->SetColor(c);
}

// Switches on additive drawing of tinted images.
inline void BeginAdditive(Graphics* g)
{
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
}

} // namespace Veze
