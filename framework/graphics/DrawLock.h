// What every drawing operation of the context shares: the graphics lock held with the context's
// target set up, and the tint of image operations.
#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"

namespace Veze
{

class DrawLock
{
public:
    explicit DrawLock(Graphics& g) : mLock(GraphicsCritSect) { g.SetupDestContext(); }

private:
    AutoCrit mLock;
};

// The colour when the context colourises images, else opaque white.
inline const Color& ImageTint(const Graphics& g)
{
    return g.mColorizeImages ? g.mColor : Color::White;
}

} // namespace Veze
