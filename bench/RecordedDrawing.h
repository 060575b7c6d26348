// Shared set-up of the benchmarks that draw into the recording GL (the renderer's own CPU cost,
// no driver): a 1024 x 768 landscape screen, and one flat square picture that stands in for every
// picture a drawing needs. Everything set is put back when the object goes.
#pragma once

#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/RecordingGLDispatch.h"
#include "framework/graphics/ScreenSize.h"
#include "framework/graphics/VertexBatch.h"
#include "game/kit/GameUtil.h"

namespace Veze::Bench
{

class RecordedDrawing
{
public:
    // The picture is 64 x 64 in COLS x ROWS cels; a ROTATION of 0 or more turns the world first.
    explicit RecordedDrawing(int cols = 1, int rows = 1, int rotation = -1) : mPrevious(SetGLDispatch(&mGL))
    {
        mGL.mRecordCalls = false;
        mGL.mCaptureVertices = false;
        SetScreenSize(1024, 768);
        if (rotation >= 0)
            SetWorldRotation(rotation);
        InitGraphics();
        gPhysicalDisplayHeight = 768;
        mImage.mWidth = mImage.mFullWidth = 64;
        mImage.mHeight = mImage.mFullHeight = 64;
        mImage.mNumCols = cols;
        mImage.mNumRows = rows;
        mImage.mTexture = 1;
        mImage.mMaxU = mImage.mMaxV = 1;
    }
    ~RecordedDrawing()
    {
        gPhysicalDisplayHeight = mSavedHeight;
        SetGLDispatch(mPrevious);
    }
    RecordedDrawing(const RecordedDrawing&) = delete;
    RecordedDrawing& operator=(const RecordedDrawing&) = delete;

    Image mImage;

private:
    RecordingGLDispatch mGL;
    GLDispatch* mPrevious;
    int mSavedHeight = gPhysicalDisplayHeight;
};

} // namespace Veze::Bench
