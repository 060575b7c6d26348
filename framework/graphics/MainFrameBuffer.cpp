// Holds the main framebuffer name set by the host layer.
#include "framework/graphics/MainFrameBuffer.h"

namespace Veze
{
namespace
{
unsigned gMainFrameBuffer = 0;
}

void SetMainFrameBuffer(unsigned framebuffer)
{
    gMainFrameBuffer = framebuffer;
}

unsigned GetMainFrameBuffer()
{
    return gMainFrameBuffer;
}

} // namespace Veze
