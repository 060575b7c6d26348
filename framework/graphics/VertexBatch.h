// The process-wide vertex batch over OpenGL ES 1.1: every primitive the program draws becomes
// vertices here, submitted with one glDrawArrays whenever something the batch cannot carry
// changes, when it is full and at the end of each frame. Also the GL context set-up, the screen
// and render-target projections with the world rotation, and the caches of GL state.
//
// Drawing protocol: hold GraphicsCritSect, Graphics::SetupDestContext(), SetupDraw(),
// BeginPrimitive(n, mode) with n <= kMaxBatchVertices, n calls of AddVertex, release the lock.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/util/CritSect.h"

#include <cstdint>

namespace Veze
{

class Image;

// One batch vertex as GL reads it (stride 8): position in eighths of a logical unit, texture
// coordinates as u * 2048 - 32768.
struct BatchVertex
{
    int16_t x;
    int16_t y;
    int16_t s;
    int16_t t;
};

inline constexpr int kMaxBatchVertices = 8096;
inline constexpr unsigned kNoPrimitive = 0xFFFFFFFF;

extern BatchVertex Vertices[kMaxBatchVertices];
extern uint32_t VertexColors[kMaxBatchVertices]; // premultiplied 0xAABBGGRR
extern int VertexCount;
extern int ColorsCount; // 0 while every vertex has GlobalColor, else VertexCount
extern uint32_t GlobalColor;
extern unsigned CurrentPrimitive;
extern int CurrentDrawingMode;
// Blending is off for the batch (an opaque picture drawn one to one).
extern bool BlendingOff;
extern unsigned CurrentTexture;
extern bool NoTextureBound;
extern bool gGLTextureEnabled;
extern bool gGLColorArrayEnabled;
extern uint32_t glGLGlobalColor;
extern float WorldRotation;
extern bool NeedToSetWorldRotation;
extern int CurrentRenderTargetLogicalWidth;
extern int CurrentRenderTargetLogicalHeight;
extern unsigned LastDrawTarget; // render-target id GL is bound to; 0 is the screen
extern CritSect GraphicsCritSect;

void InitGraphics();
// Puts the current context's GL state back to what the renderer's caches say, bound to the main
// framebuffer, after code outside the renderer (the present pass) drew with the same context.
void RestoreGLState();
// Draws nothing, once a process, as a batch of textured vertices with colours of their own is
// drawn (a text in two colours, the pieces of an effect) and as one of untextured vertices with
// colours of their own is added (the loading screen's sparks), so that a software renderer makes its
// programs for that state in the first frame, before the loading's end, and not in the frame of
// a screen that first draws so. Called with the frame's target bound: the programs depend on it.
void PrepareDrawStates();
void SetWorldRotation(float degrees);
void BeginFrame();
void EndFrame();
void SwitchToMainContext();
void BeginPrimitive(int vertexCount, unsigned primitive);
// colour is premultiplied 0xAABBGGRR; no capacity check (BeginPrimitive announced the room).
void AddVertex(float x, float y, unsigned colour, float u, float v);
void FlushGraphics();
// exact: the draw lays the image's texels one to one on pixel centres (sampled nearest); opaque:
// it also covers its pixels fully (an opaque picture, an opaque colour, the normal mode), so it
// draws without blending.
void SetupDraw(Image* image, int drawMode, bool linearFilter, bool exact = false, bool opaque = false);
void SetRenderTarget(unsigned framebuffer, int width, int height);
void SetRenderTargetToMainFrameBuffer();
bool IsFullScreenClip(const TRect<int>* clip);
int GetClosestPowerOf2Above(int n);
bool IsGLExtensionSupported(const char* name);

} // namespace Veze
