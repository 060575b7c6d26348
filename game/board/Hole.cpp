// Holes: placement and size, the hit test of a ball's centre against the rectangle or ellipse,
// the flash countdown, the named properties, the record and the drawing.
#include "game/board/Hole.h"

#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/graphics/Graphics.h"
#include "game/board/Ball.h"

namespace Veze
{

namespace
{
constexpr int kFlashTicks = 100;
constexpr int kMinSize = 1;
constexpr int kMaxSize = 100000;

int ClampSize(int size)
{
    return size < kMinSize ? kMinSize : (size > kMaxSize ? kMaxSize : size);
}
} // namespace

Hole::Hole()
{
    mKind = KIND_HOLE;
    SetSize(100, 20);
}

Hole::~Hole() = default;

int Hole::GetClass() const
{
    return CLASS_HOLE;
}

void Hole::CalcBox()
{
    const float hw = static_cast<float>(mWidth) / 2;
    const float hh = static_cast<float>(mHeight) / 2;
    mMinX = mX - hw;
    mMinY = mY - hh;
    mMaxX = mX + hw;
    mMaxY = mY + hh;
}

void Hole::SetSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
    CalcBox();
}

void Hole::SetPos(float x, float y)
{
    Translate(x - mX, y - mY);
}

void Hole::Translate(float dx, float dy)
{
    mX += dx;
    mMinX += dx;
    mMaxX += dx;
    mY += dy;
    mMinY += dy;
    mMaxY += dy;
}

void Hole::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

bool Hole::CheckCollision(Ball* ball)
{
    const float bx = ball->mX;
    const float by = ball->mY;
    const float hw = static_cast<float>(mWidth) / 2;
    const float hh = static_cast<float>(mHeight) / 2;
    if (!(mX - hw <= bx && bx <= mX + hw && mY - hh <= by && by <= mY + hh))
        return false;
    if (mCircular)
    {
        // A zero-sized hole only holds its centre line; it has no ellipse to divide by.
        if (hw == 0 || hh == 0)
            return false;
        const float dx = bx - mX;
        const float dy = by - mY;
        if (dx * dx / (hw * hw) + dy * dy / (hh * hh) > 1)
            return false;
    }
    if (mNotifyCollisionFunc != nullptr)
    {
        mNotifyCollisionFunc(ball, this);
        SetFlashCount(kFlashTicks);
    }
    return true;
}

void Hole::Update()
{
    PhysObj::Update();
    if (mFlashCount != 0)
        --mFlashCount;
}

bool Hole::EditGetSetValHook(const std::string& key, bool set)
{
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height")
    {
        EditValSyncNum(key == "poly_width" ? mWidth : mHeight, kMinSize, kMaxSize);
        if (set && mEditVal != nullptr)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (key == "hole_circular")
        return EditValSyncBool(mCircular);
    if (key == "hole_score")
        return EditValSyncNum(mScore);
    if (key == "hole_outdelay")
        return EditValSyncNum(mOutDelay);
    return false;
}

void Hole::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        mFlashCount = 0;
        mScore = 0;
        mOutDelay = 0;
        mExitObj = nullptr;
    }

    bool hasFlash = mFlashCount != 0;
    bool hasPosition = mMover == nullptr;
    bool hasScore = mScore != 0;
    bool hasExit = mExitObj != nullptr;
    bool hasOutDelay = mOutDelay != 0;
    bool hasVelocity = mVelX != 0 || mVelY != 0;
    sync.SyncBoolBit(mCircular);
    sync.SyncBoolBit(hasFlash);
    sync.SyncBoolBit(hasPosition);
    sync.SyncBoolBit(hasScore);
    sync.SyncBoolBit(hasExit);
    sync.SyncBoolBit(hasOutDelay);
    sync.SyncBoolBit(hasVelocity);
    sync.EndBit();

    sync.SyncLong(mWidth);
    sync.SyncLong(mHeight);
    // The hit test divides by the half sizes: a read size is kept in the range the named
    // properties allow.
    if (reading)
    {
        mWidth = ClampSize(mWidth);
        mHeight = ClampSize(mHeight);
    }
    if (hasFlash)
        sync.SyncShort(mFlashCount);
    if (hasScore)
        sync.SyncLong(mScore);
    if (hasOutDelay)
        sync.SyncLong(mOutDelay);
    if (hasExit)
        DataSync_SyncSmartPtrFactory(sync, mExitObj);

    if (hasPosition)
    {
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
    }
    else if (reading && mMover != nullptr)
    {
        mX = mMover->mPos.x;
        mY = mMover->mPos.y;
    }
    if (hasVelocity)
    {
        sync.SyncFloat(mVelX);
        sync.SyncFloat(mVelY);
    }
    else
    {
        mVelX = 0;
        mVelY = 0;
    }
    SetSize(mWidth, mHeight);
}

void Hole::EditDrawOutline(Graphics* g)
{
    g->DrawRect(static_cast<int>(mMinX - 3), static_cast<int>(mMinY - 3), static_cast<int>(mMaxX - mMinX + 6),
                static_cast<int>(mMaxY - mMinY + 6));
    if (mExitObj != nullptr)
        g->DrawLine(static_cast<int>(mX), static_cast<int>(mY), static_cast<int>(mExitObj->GetXPos()),
                    static_cast<int>(mExitObj->GetYPos()));
}

void Hole::Draw(Graphics* g)
{
    if (mImage != nullptr)
        PhysObj::DrawImage(g, mX, mY, 0, g->Is3D(), false);
}

void Hole::DrawLight(Graphics* g)
{
    PhysObj::DrawLight(g);
}

} // namespace Veze
