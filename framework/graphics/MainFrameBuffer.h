// The GL name of the main framebuffer the screen is drawn into (the portrait framebuffer object
// the host layer makes); the renderer binds it again after drawing into a render target.
#pragma once

namespace Veze
{

void SetMainFrameBuffer(unsigned framebuffer);
unsigned GetMainFrameBuffer();

} // namespace Veze
