// The drawing context's state, clipping, saved states, transform stack and target selection.
#include "framework/graphics/Graphics.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"

namespace Veze
{
namespace
{

// Keeps the state that drawing reads and points GL at the right target. Translation is folded into
// clip rectangles and the scale centre when they are set, so later translations leave those in
// place. Saved states belong to one context, while this transform stack is shared by all contexts
// and untouched by PushState. Target switches and clears flush the vertex batch first, under
// GraphicsCritSect.
std::vector<VezeMatrix3> gTransformStack;

} // namespace

Graphics::Graphics(MemoryImage* dest)
{
    mDestImage = dest;
    // Needs mDestImage set first, as it picks the image's size or the screen's.
    ClearClipRect();
}

Graphics::Graphics(const Graphics& other) : GraphicsState()
{
    // The saved states are not copied, so the new context starts with an empty stack.
    CopyStateFrom(&other);
}

Graphics::~Graphics()
{
    if (mDestImage != nullptr)
    {
        AutoCrit lock(GraphicsCritSect);
        FlushGraphics();
    }
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += float(dx);
    mTransY += float(dy);
}

void Graphics::SetScale(float sx, float sy, float ox, float oy)
{
    mScaleX = sx;
    mScaleY = sy;
    // With mTransX 100 and ox 20 the centre stays at 120, even after another Translate.
    mScaleOrigX = ox + mTransX;
    mScaleOrigY = oy + mTransY;
}

void Graphics::ClearClipRect()
{
    if (mDestImage != nullptr)
        mClipRect = TRect<int>(0, 0, mDestImage->mWidth, mDestImage->mHeight);
    else
        mClipRect = TRect<int>(0, 0, GetScreenWidth(), GetScreenHeight());
}

void Graphics::SetClipRect(int x, int y, int w, int h)
{
    // Starting from the whole target lets this call widen an earlier clip, unlike ClipRect.
    ClearClipRect();
    const TRect<int> whole = mClipRect;
    mClipRect = TRect<int>(int(float(x) + mTransX), int(float(y) + mTransY), w, h).Intersection(whole);
}

void Graphics::ClipRect(int x, int y, int w, int h)
{
    mClipRect = mClipRect.Intersection(TRect<int>(int(float(x) + mTransX), int(float(y) + mTransY), w, h));
}

void Graphics::PushState()
{
    // Only the GraphicsState part is stored, without the stack itself.
    mStateStack.push_back(*this);
}

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    // Copy before popping, because back() refers to the element that pop_back destroys.
    CopyStateFrom(&mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::PushTransform(const VezeMatrix3& m, bool concatenate)
{
    if (!gTransformStack.empty() && concatenate)
        gTransformStack.push_back(m * gTransformStack.back());
    else
        gTransformStack.push_back(m);
}

void Graphics::PopTransform()
{
    if (!gTransformStack.empty())
        gTransformStack.pop_back();
}

std::vector<VezeMatrix3>& Graphics::GetTransformStack()
{
    return gTransformStack;
}

void Graphics::SetupDestContext()
{
    const unsigned id = mDestImage != nullptr ? unsigned(mDestImage->mRenderTargetId) : 0;
    if (id == LastDrawTarget)
        return;
    // The waiting vertices belong to the old target, so they must go out before the switch.
    FlushGraphics();
    GL().Flush();
    NoTextureBound = true;
    if (mDestImage != nullptr)
        SetRenderTarget(mDestImage->mFrameBuffer, mDestImage->mTextureWidth, mDestImage->mTextureHeight);
    else
        SetRenderTargetToMainFrameBuffer();
    LastDrawTarget = id;
}

void Graphics::Clear()
{
    AutoCrit lock(GraphicsCritSect);
    SetupDestContext();
    // Drawing still waiting in the batch belongs before the clear, not after it.
    FlushGraphics();
    GL().ClearColor(0, 0, 0, 0);
    GL().Clear(GL_COLOR_BUFFER_BIT);
}

} // namespace Veze
