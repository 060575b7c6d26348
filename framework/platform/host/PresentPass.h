// The present pass: the portrait main framebuffer's colour texture drawn into the landscape
// window, turned by the orientation the display is held in and scaled to fit, with black bars
// where the window's shape differs (letterbox). The same geometry maps window points back to the
// view's portrait points, so that touches land where the picture shows them.
#pragma once

namespace Veze
{

class GLDispatch;

struct PresentGeometry
{
    // The picture's rectangle in the window, in window pixels (y down).
    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    // Window pixels per view point.
    float mScale = 1.0f;
    int mOrientation = 3;
    int mViewWidth = 768;
    int mViewHeight = 1024;
};

// The picture of a view of viewWidth by viewHeight points, held in the orientation (1 to 4;
// anything else counts as 3) and fitted into the window.
PresentGeometry ComputePresentGeometry(int windowWidth, int windowHeight, int viewWidth, int viewHeight,
                                       int orientation);
// The view point under a window point (outside the picture it lies outside the view).
void WindowPointToView(const PresentGeometry& geometry, float wx, float wy, float* vx, float* vy);

// Draws through the installed GL dispatch into the bound framebuffer, which is the window
// (windowWidth by windowHeight pixels). Changes the current context's state freely: a host that
// presents from the context the frame was drawn with calls RestoreGLState afterwards.
void DrawPresentPass(unsigned colourTexture, int viewWidth, int viewHeight, int windowWidth, int windowHeight,
                     int orientation);
// The same through the dispatch given (a thread that draws beside the installed one).
void DrawPresentPass(GLDispatch& gl, unsigned colourTexture, int viewWidth, int viewHeight, int windowWidth,
                     int windowHeight, int orientation);

} // namespace Veze
