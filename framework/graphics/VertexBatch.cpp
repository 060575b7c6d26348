// The vertex batch, its submission rules and the GL state caches around it.
#include "framework/graphics/VertexBatch.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MainFrameBuffer.h"
#include "framework/graphics/ScreenSize.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace Veze
{

BatchVertex Vertices[kMaxBatchVertices];
uint32_t VertexColors[kMaxBatchVertices];
int VertexCount = 0;
int ColorsCount = 0;
uint32_t GlobalColor = 0xFFFFFFFF;
unsigned CurrentPrimitive = kNoPrimitive;
int CurrentDrawingMode = 0;
bool BlendingOff = false;
unsigned CurrentTexture = 0;
bool NoTextureBound = true;
bool gGLTextureEnabled = false;
bool gGLColorArrayEnabled = false;
uint32_t glGLGlobalColor = 0xFFFFFFFF;
float WorldRotation = 0;
bool NeedToSetWorldRotation = false;
int CurrentRenderTargetLogicalWidth = 0;
int CurrentRenderTargetLogicalHeight = 0;
unsigned LastDrawTarget = 0;
CritSect GraphicsCritSect;

namespace
{

// A vertex field without its fraction, held to the 16 bits of the vertex format: a coordinate
// beyond them lands on the edge of the range, never wrapped to the other side (and a value that
// is not a number becomes 0).
int16_t ToVertexShort(float value)
{
    if (!(value == value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
}

void SetGLColor(uint32_t c)
{
    if (c == glGLGlobalColor)
        return;
    GL().Color4ub(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24);
    glGLGlobalColor = c;
}

void BindTexture(unsigned t)
{
    if (!NoTextureBound && t == CurrentTexture)
        return;
    FlushGraphics();
    GL().BindTexture(GL_TEXTURE_2D, t);
    CurrentTexture = t;
    NoTextureBound = false;
}

void BindNoTexture()
{
    if (NoTextureBound)
        return;
    FlushGraphics();
    GL().BindTexture(GL_TEXTURE_2D, 0);
    NoTextureBound = true;
}

void ApplyWorldRotation()
{
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const int s = std::min(w, h);
    const int l = std::max(w, h);
    GLDispatch& gl = GL();
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Translatef(float(s / 2), float(l / 2), 0);
    gl.Rotatef(WorldRotation, 0, 0, 1);
    gl.Translatef(float(-w / 2), float(-h / 2), 0);
    gl.Scalef(0.125f, 0.125f, 1);
}

// The main framebuffer is portrait (short side across); the logical screen is rotated into it.
void SetupMainRenderTarget()
{
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const int s = std::min(w, h);
    const int l = std::max(w, h);
    CurrentRenderTargetLogicalWidth = w;
    CurrentRenderTargetLogicalHeight = h;
    GLDispatch& gl = GL();
    gl.Viewport(0, 0, s, l);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Orthof(0, float(s), float(l), 0, 1, -1);
    ApplyWorldRotation();
}

void InitializeContext()
{
    GLDispatch& gl = GL();
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.Enable(GL_BLEND);
    gl.VertexPointer(2, GL_SHORT, 8, Vertices);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, 4, VertexColors);
    gl.TexCoordPointer(2, GL_SHORT, 8, &Vertices[0].s);
    gl.MatrixMode(GL_TEXTURE);
    gl.LoadIdentity();
    gl.Scalef(1.0f / 2048, 1.0f / 2048, 1);
    gl.Translatef(32768, 32768, 0);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    CurrentDrawingMode = 0;
    BlendingOff = false;
    NoTextureBound = true;
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.Disable(GL_TEXTURE_2D);
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gGLTextureEnabled = false;
}

} // namespace

void InitGraphics()
{
    AutoCrit lock(GraphicsCritSect);
    SwitchToMainContext();
    SetupMainRenderTarget();
    InitializeContext();
}

void PrepareDrawStates()
{
    // Once a process: the programs outlive the frames.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The programs depend on the target too: the screen's, not a picture's.
    SwitchToMainContext();
    FlushGraphics();
    GLDispatch& gl = GL();
    // A texture as the pictures' are made (linear, clamped to its edges): the renderer's program
    // depends on how its texture is sampled.
    unsigned texture = NewTexture(gl);
    const uint32_t pixels[4] = {0xFFFFFFFF, 0x80808080, 0x00000000, 0xFFFFFFFF};
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.Enable(GL_TEXTURE_2D);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    // One triangle in two colours, left of the screen: no pixel is drawn.
    const BatchVertex corners[3] = {{-80, 0, 0, 0}, {-72, 0, 100, 0}, {-80, 8, 0, 100}};
    std::copy(std::begin(corners), std::end(corners), Vertices);
    VertexColors[0] = 0xFFFFFFFF;
    VertexColors[1] = 0x80000080;
    VertexColors[2] = 0xFF00FF00;
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // The same without a texture, added: sparks and glows filled in colours of their own.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.Disable(GL_TEXTURE_2D);
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.BlendFunc(GL_ONE, GL_ONE);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.DeleteTextures(1, &texture);
    if (BlendingOff)
        gl.Disable(GL_BLEND);
    // Back to what the caches say, as at the frame's start.
    gl.BlendFunc(GL_ONE, CurrentDrawingMode == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    NoTextureBound = true;
    if (gGLTextureEnabled)
    {
        gl.Enable(GL_TEXTURE_2D);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (!gGLColorArrayEnabled)
        gl.DisableClientState(GL_COLOR_ARRAY);
    // The current colour is not known after a draw from a colour array.
    gl.Color4ub(glGLGlobalColor & 0xFF, (glGLGlobalColor >> 8) & 0xFF, (glGLGlobalColor >> 16) & 0xFF,
                glGLGlobalColor >> 24);
}

void RestoreGLState()
{
    AutoCrit lock(GraphicsCritSect);
    GL().BindFramebufferOES(GL_FRAMEBUFFER_OES, GetMainFrameBuffer());
    LastDrawTarget = 0;
    SetupMainRenderTarget();
    InitializeContext();
    GL().DisableClientState(GL_COLOR_ARRAY);
    gGLColorArrayEnabled = false;
    GL().Color4ub(255, 255, 255, 255);
    glGLGlobalColor = 0xFFFFFFFF;
}

void SetWorldRotation(float degrees)
{
    WorldRotation = degrees;
    NeedToSetWorldRotation = true;
}

void BeginFrame()
{
    if (NeedToSetWorldRotation)
    {
        ApplyWorldRotation();
        NeedToSetWorldRotation = false;
    }
    GL().ClearColor(0, 0, 0, 0);
    GL().Clear(GL_COLOR_BUFFER_BIT);
    NoTextureBound = true;
}

void EndFrame()
{
    FlushGraphics();
}

void SwitchToMainContext()
{
    if (LastDrawTarget == 0)
        return;
    FlushGraphics();
    GL().Flush();
    NoTextureBound = true;
    SetRenderTargetToMainFrameBuffer();
    LastDrawTarget = 0;
}

void BeginPrimitive(int vertexCount, unsigned primitive)
{
    assert(vertexCount >= 0 && vertexCount <= kMaxBatchVertices);
    if (primitive == CurrentPrimitive && VertexCount + vertexCount <= kMaxBatchVertices)
        return;
    FlushGraphics();
    CurrentPrimitive = primitive;
}

void AddVertex(float x, float y, unsigned colour, float u, float v)
{
    // BeginPrimitive made room for every vertex its caller announced.
    assert(VertexCount < kMaxBatchVertices);
    if (ColorsCount > 0)
        VertexColors[ColorsCount++] = colour;
    else if (colour != GlobalColor)
    {
        if (VertexCount == 0)
            GlobalColor = colour;
        else
        {
            // The batch stops sharing one colour: earlier vertices get it spelled out.
            std::fill(VertexColors, VertexColors + VertexCount, GlobalColor);
            VertexColors[VertexCount] = colour;
            ColorsCount = VertexCount + 1;
        }
    }
    BatchVertex& vert = Vertices[VertexCount];
    vert.x = ToVertexShort(x * 8);
    vert.y = ToVertexShort(y * 8);
    if (!NoTextureBound)
    {
        vert.s = ToVertexShort(u * 2048 - 32768);
        vert.t = ToVertexShort(v * 2048 - 32768);
    }
    ++VertexCount;
}

void FlushGraphics()
{
    if (VertexCount > 0)
    {
        GLDispatch& gl = GL();
        if (!NoTextureBound && !gGLTextureEnabled)
        {
            gl.Enable(GL_TEXTURE_2D);
            gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLTextureEnabled = true;
        }
        else if (NoTextureBound && gGLTextureEnabled)
        {
            gl.Disable(GL_TEXTURE_2D);
            gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
            gGLTextureEnabled = false;
        }
        if (ColorsCount < 1)
        {
            if (gGLColorArrayEnabled)
            {
                gl.DisableClientState(GL_COLOR_ARRAY);
                gGLColorArrayEnabled = false;
            }
            SetGLColor(GlobalColor);
        }
        else if (!gGLColorArrayEnabled)
        {
            gl.EnableClientState(GL_COLOR_ARRAY);
            gGLColorArrayEnabled = true;
            SetGLColor(0xFFFFFFFF);
        }
        gl.DrawArrays(CurrentPrimitive, 0, VertexCount);
        VertexCount = 0;
        ColorsCount = 0;
    }
    CurrentPrimitive = kNoPrimitive;
}

void SetupDraw(Image* image, int drawMode, bool linearFilter, bool exact, bool opaque)
{
    Image* owner = nullptr;
    bool recordChanges = false;
    bool samplingChanges = false;
    bool nearest = !linearFilter;
    if (image == nullptr)
        BindNoTexture();
    else
    {
        BindTexture(image->mTexture);
        owner = image->mParentImage ? image->mParentImage : image;
        recordChanges = owner->mLinearFilter != linearFilter;
        // Texels laid one to one on the pixels come out the same either way; nearest is cheaper.
        nearest = exact || !linearFilter;
        samplingChanges = nearest != (owner->mSampledNearest || !owner->mLinearFilter);
    }
    const bool modeChanges = drawMode != CurrentDrawingMode;
    const bool blendingChanges = opaque != BlendingOff;
    if (modeChanges || samplingChanges || blendingChanges)
        FlushGraphics();
    if (samplingChanges)
    {
        const int f = nearest ? GL_NEAREST : GL_LINEAR;
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    if (owner != nullptr)
    {
        if (recordChanges)
        {
            owner->mLinearFilter = linearFilter;
            image->mLinearFilter = linearFilter;
        }
        owner->mSampledNearest = nearest && linearFilter;
    }
    if (modeChanges)
    {
        GL().BlendFunc(GL_ONE, drawMode == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        CurrentDrawingMode = drawMode;
    }
    if (blendingChanges)
    {
        // An opaque picture drawn whole over the pixels replaces them: blending would too.
        if (opaque)
            GL().Disable(GL_BLEND);
        else
            GL().Enable(GL_BLEND);
        BlendingOff = opaque;
    }
}

void SetRenderTarget(unsigned framebuffer, int width, int height)
{
    GLDispatch& gl = GL();
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    CurrentRenderTargetLogicalWidth = width;
    CurrentRenderTargetLogicalHeight = height;
    gl.Viewport(0, 0, width, height);
    // y grows upward in the framebuffer, so logical row 0 lands in the texture's first row.
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.Orthof(0, float(width), 0, float(height), 1, -1);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.Scalef(0.125f, 0.125f, 1);
}

void SetRenderTargetToMainFrameBuffer()
{
    GL().BindFramebufferOES(GL_FRAMEBUFFER_OES, GetMainFrameBuffer());
    SetupMainRenderTarget();
}

bool IsFullScreenClip(const TRect<int>* clip)
{
    return clip->mX == 0 && clip->mY == 0 && clip->mWidth == CurrentRenderTargetLogicalWidth &&
           clip->mHeight == CurrentRenderTargetLogicalHeight;
}

int GetClosestPowerOf2Above(int n)
{
    // Stops at 2^30: larger sizes have no power of two in the int range.
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

bool IsGLExtensionSupported(const char* name)
{
    if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const char* const all = GL().GetString(GL_EXTENSIONS);
    if (all == nullptr)
        return false;
    const size_t len = std::strlen(name);
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + 1, name))
    {
        const bool startsWord = p == all || p[-1] == ' ';
        const bool endsWord = p[len] == ' ' || p[len] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace Veze
