// Touches and pixels of an application held in landscape-left on the headless GL context: the
// shell hands touches over in the portrait view's points, so logical (x, y) becomes view
// (768 - y, x), and logical pixels lie turned by the 90 degree world rotation.
#pragma once

#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <cstdint>

namespace Veze::Test
{

// Phase 0 began, 1 moved, anything else ended.
inline void LandscapeTouch(int x, int y, int phase)
{
    _Touch touch = MakeTouch(static_cast<float>(768 - y), static_cast<float>(x));
    if (phase == 0)
        VezeAppBridge_TouchBegan(&touch);
    else if (phase == 1)
        VezeAppBridge_TouchMoved(&touch);
    else
        VezeAppBridge_TouchEnded(&touch);
}

// The main framebuffer's pixel of logical (x, y), 0xAABBGGRR.
inline uint32_t LandscapePixel(const HeadlessGLContext& context, int x, int y)
{
    return context.ReadPixels(context.MainFrameBuffer(), 767 - y, HeadlessGLContext::kMainHeight - 1 - x, 1,
                              1)[0];
}

} // namespace Veze::Test
