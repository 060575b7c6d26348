// A fixture that gives each test a fresh renderer on a recording GL dispatch.
#pragma once

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MainFrameBuffer.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"

#include <gtest/gtest.h>

namespace Veze::Test
{

// Puts every renderer global back to its start value.
inline void ResetRenderer()
{
    VertexCount = 0;
    ColorsCount = 0;
    GlobalColor = 0xFFFFFFFF;
    CurrentPrimitive = kNoPrimitive;
    CurrentDrawingMode = 0;
    CurrentTexture = 0;
    NoTextureBound = true;
    gGLTextureEnabled = false;
    gGLColorArrayEnabled = false;
    glGLGlobalColor = 0xFFFFFFFF;
    WorldRotation = 0;
    NeedToSetWorldRotation = false;
    CurrentRenderTargetLogicalWidth = 0;
    CurrentRenderTargetLogicalHeight = 0;
    LastDrawTarget = 0;
    // A transform left on the stack by one test would shift the drawing of the next.
    Graphics::GetTransformStack().clear();
}

class RecordingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRenderer();
        SetScreenSize(1024, 768);
        SetMainFrameBuffer(7);
        // The recording dispatch has to be in place before InitGraphics, so that the GL calls made
        // there go to it.
        mPrevious = SetGLDispatch(&mGL);
        InitGraphics();
        // Drops the calls made during set-up, so that a test finds only its own.
        mGL.ClearRecord();
    }
    void TearDown() override
    {
        // mGL is destroyed with the fixture, so the global dispatch must stop pointing at it
        // first.
        SetGLDispatch(mPrevious);
        ResetRenderer();
    }

    // GoogleTest builds a new fixture object for each test, so no recorded state carries over.
    RecordingGLDispatch mGL;
    GLDispatch* mPrevious = nullptr;
};

} // namespace Veze::Test
