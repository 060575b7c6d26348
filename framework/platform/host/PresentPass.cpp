// Geometry and drawing of the present pass.
#include "framework/platform/host/PresentPass.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"

#include <algorithm>
#include <cmath>

namespace Veze
{
namespace
{

// The view point shown at a point of the upright picture (picture points, y down).
void PicturePointToView(const PresentGeometry& g, float u, float v, float* vx, float* vy)
{
    // Width and height here are those of the unturned view, so in the sideways cases u, which runs
    // along the picture's width, is measured against h.
    const auto w = static_cast<float>(g.mViewWidth);
    const auto h = static_cast<float>(g.mViewHeight);
    switch (g.mOrientation)
    {
    // 1 shows the view upright, so picture and view points are the same.
    case 1:
        *vx = u;
        *vy = v;
        break;
    // 2 is a half turn: the picture's top-left corner shows the view's bottom-right.
    case 2:
        *vx = w - u;
        *vy = h - v;
        break;
    // 4 is a quarter turn: the picture's top-left corner shows the view's bottom-left (0, h).
    case 4:
        *vx = v;
        *vy = h - u;
        break;
    // 3 is the opposite quarter turn: the picture's top-left corner shows the view's top-right (w,
    // 0).
    default:
        *vx = w - v;
        *vy = u;
        break;
    }
}

} // namespace

PresentGeometry ComputePresentGeometry(int windowWidth, int windowHeight, int viewWidth, int viewHeight,
                                       int orientation)
{
    PresentGeometry g;
    // Settled once here, so that the size below and PicturePointToView agree on the turn.
    g.mOrientation = orientation >= 1 && orientation <= 4 ? orientation : 3;
    g.mViewWidth = viewWidth;
    g.mViewHeight = viewHeight;
    const bool portrait = g.mOrientation == 1 || g.mOrientation == 2;
    // A quarter turn swaps the sides: a 768 by 1024 view held in 3 gives a picture of 1024 by 768.
    const auto pictureWidth = static_cast<float>(portrait ? viewWidth : viewHeight);
    const auto pictureHeight = static_cast<float>(portrait ? viewHeight : viewWidth);
    if (pictureWidth <= 0.0f || pictureHeight <= 0.0f || windowWidth <= 0 || windowHeight <= 0)
        return g;
    // The smaller ratio makes both sides fit. In a 1920 by 1080 window a 1024 by 768 picture has
    // ratios 1.875 and 1.40625; the second gives 1440 by 1080, with mX 240 and mY 0. For an empty
    // window or view the early return keeps the scale at 1, so that callers can still divide by
    // it.
    g.mScale = std::min(static_cast<float>(windowWidth) / pictureWidth,
                        static_cast<float>(windowHeight) / pictureHeight);
    g.mWidth = pictureWidth * g.mScale;
    g.mHeight = pictureHeight * g.mScale;
    g.mX = (static_cast<float>(windowWidth) - g.mWidth) / 2.0f;
    g.mY = (static_cast<float>(windowHeight) - g.mHeight) / 2.0f;
    return g;
}

void WindowPointToView(const PresentGeometry& geometry, float wx, float wy, float* vx, float* vy)
{
    // Undoes the placing that DrawPresentPass does. Nothing is clamped: left of the picture u is
    // negative, and the view point falls outside.
    const float u = (wx - geometry.mX) / geometry.mScale;
    const float v = (wy - geometry.mY) / geometry.mScale;
    PicturePointToView(geometry, u, v, vx, vy);
}

void DrawPresentPass(unsigned colourTexture, int viewWidth, int viewHeight, int windowWidth, int windowHeight,
                     int orientation)
{
    DrawPresentPass(GL(), colourTexture, viewWidth, viewHeight, windowWidth, windowHeight, orientation);
}

void DrawPresentPass(GLDispatch& gl, unsigned colourTexture, int viewWidth, int viewHeight, int windowWidth,
                     int windowHeight, int orientation)
{
    const PresentGeometry g =
        ComputePresentGeometry(windowWidth, windowHeight, viewWidth, viewHeight, orientation);
    // Back from window pixels to picture points, the unit PicturePointToView takes.
    const float pictureWidth = g.mWidth / g.mScale;
    const float pictureHeight = g.mHeight / g.mScale;
    // The picture's corners as a strip: top-left, top-right, bottom-left, bottom-right.
    const float corners[4][2] = {
        {0, 0}, {pictureWidth, 0}, {0, pictureHeight}, {pictureWidth, pictureHeight}};
    float positions[8];
    float texCoords[8];
    for (int i = 0; i < 4; ++i)
    {
        positions[2 * i] = g.mX + corners[i][0] * g.mScale;
        positions[2 * i + 1] = g.mY + corners[i][1] * g.mScale;
        float vx = 0.0f;
        float vy = 0.0f;
        PicturePointToView(g, corners[i][0], corners[i][1], &vx, &vy);
        // The view's top row is the texture's last: the main framebuffer is drawn y-up.
        texCoords[2 * i] = vx / static_cast<float>(viewWidth);
        // In orientation 3 the top-left corner shows view point (768, 0), which becomes texture
        // coordinate (1, 1).
        texCoords[2 * i + 1] = 1.0f - vy / static_cast<float>(viewHeight);
    }

    gl.Viewport(0, 0, windowWidth, windowHeight);
    gl.ClearColor(0, 0, 0, 1);
    // Paints the bars: the strip covers the picture's rectangle only.
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    // Bottom is the height and top is 0, so positions count window pixels with y down, as
    // PresentGeometry does.
    gl.Orthof(0, static_cast<float>(windowWidth), static_cast<float>(windowHeight), 0, -1, 1);
    gl.MatrixMode(GL_TEXTURE);
    gl.LoadIdentity();
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Disable(GL_BLEND);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, colourTexture);
    {
        // Laid one to one on whole pixels, each texel lands on a pixel centre: nearest sampling
        // gives the same pixels as linear, for less work.
        const bool oneToOne = g.mScale == 1.0f && g.mX == std::floor(g.mX) && g.mY == std::floor(g.mY);
        // An odd pixel left over at scale 1 gives an mX such as 0.5, and the picture is then
        // filtered linearly.
        const int f = oneToOne ? GL_NEAREST : GL_LINEAR;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    gl.Color4ub(255, 255, 255, 255);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    // An enabled colour array would take the place of the white set above.
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.VertexPointer(2, GL_FLOAT, 0, positions);
    gl.TexCoordPointer(2, GL_FLOAT, 0, texCoords);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Veze
