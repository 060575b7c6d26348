// The board object base: construction and defaults, the per-tick update with its countdowns and
// path, slow-motion placement, cycle positions, type bits and the geometric editing operations.
#include "game/board/PhysObj.h"

#include "framework/graphics/Graphics.h"

namespace Veze
{

float PhysObj::mGravity = 0.05f;
const float PhysObj::mDefaultGravity = 0.05f;
int PhysObj::mCurSortId = 0;
int PhysObj::mSyncType = 0;
bool PhysObj::mFastLoad = false;
bool PhysObj::mSlowMoPending = false;
PhysObj::NotifyCollisionFunc PhysObj::mNotifyCollisionFunc = nullptr;
void* PhysObj::mNotifyCollisionData = nullptr;

PhysObj::PhysObj()
{
    // Ids grow in order of construction. InitDefaults does not touch the id, so resetting an
    // object keeps its place in that order.
    mSortId = ++mCurSortId;
    InitDefaults();
}

PhysObj::~PhysObj()
{
    // The image belongs to the cache; only the reference is dropped.
    DeleteImage();
}

void PhysObj::DropHeldObjects(HeldObjects& held)
{
    held.Take(mMover);
}

void PhysObj::InitDefaults()
{
    mId.clear();
    mLogic.clear();
    mImageName.clear();
    mBouncy = 0;
    mRolly = 0;
    mMaxBounceVel = 0;
    mSolidColor = 0;
    mMoveUpdateCnt = 0;
    mMoveStopCnt = 0;
    mSound = 0;
    mDeactivateCnt = 0;
    mFlipperFlags = 0;
    mImageDX = 0;
    mImageDY = 0;
    mImageRot = 0;
    mOutlineColor = 0xFFFFFF;
    mZidInfo = nullptr;
    mMover = nullptr;
    DeleteImage();
    mForeground = false;
    mForeground2 = false;
    mDrawSort = false;
    mDrawFloat = false;
    mDrawShadow = true;
}

void PhysObj::SetActive(bool active)
{
    mCollidable = active;
    mVisible = active;
}

void PhysObj::SetIsZid(bool isZid)
{
    if (isZid && mZidInfo == nullptr)
    {
        mZidInfo = new ZidInfo();
        ZidChangedHook(true);
    }
    else if (!isZid && mZidInfo != nullptr)
    {
        // Cleared before the hook runs, so the hook finds mZidInfo null here, while in the branch
        // above it finds the new info in place. Asking for the state the object already has calls
        // no hook.
        mZidInfo = nullptr;
        ZidChangedHook(false);
    }
}

void PhysObj::SetZidType(ZidType type)
{
    if (mZidInfo == nullptr || !IsValidZidType(type))
        return;
    mZidInfo->mType = type;
    ZidChangedHook(true);
}

bool PhysObj::CheckRectCollision(const PhysObj* other) const
{
    return CheckRectCollision(other->mMinX, other->mMinY, other->mMaxX, other->mMaxY);
}

// Shared edges count as overlap: boxes spanning 0 to 10 and 10 to 20 collide.
bool PhysObj::CheckRectCollision(float minX, float minY, float maxX, float maxY) const
{
    return mMinX <= maxX && minX <= mMaxX && mMinY <= maxY && minY <= mMaxY;
}

int PhysObj::GetClass() const
{
    return CLASS_PHYSOBJ;
}

int PhysObj::GetTypeFlags() const
{
    // The first five properties have one bit for yes and another for no, so a mask can ask for
    // either; the later ones have a single bit. A collidable object with no ZidInfo, no mBaseObj
    // and no sound that is not a ball, brick or emitter gets 0x20000 + 0x1000 + 0x2000 + 0x4000 +
    // 0x8000 + 0x10000 = 0x3F000.
    int flags = 0x20000;
    flags |= (mZidInfo != nullptr && mZidInfo->mType != ZID_NONE) ? 0x1 : 0x1000;
    flags |= (mKind == KIND_BALL || mKind == KIND_ZID) ? 0x2 : 0x2000;
    flags |= GetClass() == CLASS_BRICK ? 0x4 : 0x4000;
    flags |= mCollidable ? 0x8000 : 0x8;
    flags |= mBaseObj ? 0x10 : 0x10000;
    if (mZidInfo != nullptr && !mZidInfo->mVariable)
        flags |= 0x20;
    if (mZidInfo != nullptr && mZidInfo->mCrumble)
        flags |= 0x40;
    if (mSound != 0)
        flags |= 0x80;
    if (GetClass() == CLASS_EMITTER)
        flags |= 0x40000;
    return flags;
}

void PhysObj::EditDrawMovement(Graphics* g)
{
    if (mMover != nullptr)
        mMover->DrawMovement(g);
}

void PhysObj::EditDrawOutline(Graphics* g)
{
    g->DrawRect(static_cast<int>(mMinX), static_cast<int>(mMinY), static_cast<int>(mMaxX - mMinX),
                static_cast<int>(mMaxY - mMinY));
}

void PhysObj::EditDrawPoints(Graphics*) {}

bool PhysObj::EditContains(float x, float y, bool)
{
    return x >= mMinX && x <= mMaxX && y >= mMinY && y <= mMaxY;
}

bool PhysObj::EditIntersects(const TRect<int>& rect)
{
    const TRect<int> box(static_cast<int>(mMinX), static_cast<int>(mMinY), static_cast<int>(mMaxX - mMinX),
                         static_cast<int>(mMaxY - mMinY));
    return box.Intersects(rect);
}

// The path has to move along with the object, or the next Update would put the object back at the
// path's old position. A shared path moves for the other objects on it as well.
void PhysObj::EditTranslate(float dx, float dy)
{
    if (mMover != nullptr)
        mMover->Translate(dx, dy);
    Translate(dx, dy);
}

// With a path, x and y say where the path's centre goes, not the object, which keeps its current
// offset from that centre. The differences are taken before the path moves, because GetOrigX and
// GetOrigY read its centre.
void PhysObj::EditSetPos(float x, float y)
{
    if (mMover == nullptr)
    {
        SetPos(x, y);
        return;
    }
    const float dx = x - GetOrigX();
    const float dy = y - GetOrigY();
    mMover->Translate(dx, dy);
    Translate(dx, dy);
}

void PhysObj::EditGetDragMode(float, float)
{
    mEditDragMode = 0;
}

void PhysObj::EditDoPointDrag(float, float) {}

void PhysObj::EditFinishDrag() {}

void PhysObj::EditReloadImage()
{
    LoadImage();
}

// Mirrors the position, not the shape: with the axis at 100 and the object at 70, it moves by 60
// to 130.
void PhysObj::EditReflect(float x, float y, bool horizontal, bool)
{
    if (horizontal)
        EditTranslate(2 * (x - GetXPos()), 0);
    else
        EditTranslate(0, 2 * (y - GetYPos()));
}

void PhysObj::SetPos(float, float) {}

// Moves the bounding box alone; a class with geometry of its own has to shift that in its
// override.
void PhysObj::Translate(float dx, float dy)
{
    mMinX += dx;
    mMaxX += dx;
    mMinY += dy;
    mMaxY += dy;
}

void PhysObj::SetVelocity(float, float) {}

void PhysObj::ZidChangedHook(bool) {}

void PhysObj::DeleteImage()
{
    mImage = nullptr;
}

void PhysObj::Update()
{
    if (mDeactivateCnt != 0 && --mDeactivateCnt == 0)
        SetActive(false);

    if (mZidInfo != nullptr)
        mZidInfo->Update(this);

    if (mMover != nullptr)
    {
        // Taken before CalcPos overwrites it, so the difference below is the distance covered in
        // this tick and serves as the velocity. An object that stands still on a path without a
        // base gets velocity 0.
        const VezeVector2 old = mMover->mPos;
        if (mMoving)
        {
            ++mMoveUpdateCnt;
            mMover->CalcPos(mMoveUpdateCnt, 0);
        }
        else if (mMover->mBaseMover != nullptr)
        {
            // A standing object still follows the path it rides on.
            mMover->CalcPos(mMoveUpdateCnt, 0);
        }
        const VezeVector2 pos = mMover->mPos;
        SetPos(pos.x, pos.y);
        SetVelocity(pos.x - old.x, pos.y - old.y);
    }

    // Counted down after the move, so a count of n still allows n steps. SetMovingPercent relies
    // on this to stop the object exactly at the requested phase.
    if (mMoveStopCnt != 0 && --mMoveStopCnt == 0)
        mMoving = false;
}

// Places the object between its previous tick and the current one: with mMoveUpdateCnt 10 and
// fraction 0.5 it stands where frame 9.5 would put it. The path's mPos is restored afterwards
// because Update measures the velocity from it.
void PhysObj::UpdateSlowMo(float fraction)
{
    if (mMover == nullptr || !mMoving)
        return;
    const VezeVector2 saved = mMover->mPos;
    mMover->CalcPos(mMoveUpdateCnt - 1, fraction);
    SetPos(mMover->mPos.x, mMover->mPos.y);
    mMover->mPos = saved;
}

void PhysObj::DrawShadow(Graphics*) {}

void PhysObj::Draw(Graphics*) {}

void PhysObj::DrawLight(Graphics* g)
{
    if (mZidInfo != nullptr)
        mZidInfo->DrawLight(this, g);
}

void PhysObj::AddedToGame() {}

void PhysObj::NotifyCollision(PhysObj*) {}

VezeVector2 PhysObj::GetCenter() const
{
    return VezeVector2((mMinX + mMaxX) / 2, (mMinY + mMaxY) / 2);
}

float PhysObj::GetXPos() const
{
    return (mMinX + mMaxX) / 2;
}

float PhysObj::GetYPos() const
{
    return (mMinY + mMaxY) / 2;
}

bool PhysObj::IsCollidableWith(PhysObj* other)
{
    return other->mCollidable;
}

void PhysObj::SetActiveWithGrowAnim(bool active)
{
    SetActive(active);
}

void PhysObj::SetMoveUpdateCnt(int frame)
{
    mMoveUpdateCnt = frame;
    SyncPosWithMover();
}

void PhysObj::SyncPosWithMover()
{
    if (mMover == nullptr)
        return;
    mMover->CalcPos(mMoveUpdateCnt, 0);
    SetPos(mMover->mPos.x, mMover->mPos.y);
}

void PhysObj::SetMovingPercent(float phase, bool immediate)
{
    if (mMover == nullptr)
        return;
    // A negative phase asks for a whole cycle where the path is there already.
    const bool wholeCycle = phase < 0;
    if (wholeCycle)
        phase = -phase;
    int ticks = mMover->GetTimeTillPhase(mMoveUpdateCnt, phase);
    // A wait of 0 means the path is at the phase now. For a whole cycle the full length is added,
    // pauses included: 200 + 20 + 30 gives 250 ticks. Without that request the method returns and
    // changes nothing.
    if (ticks <= 0 && wholeCycle)
        ticks += mMover->mTime + mMover->mPause1 + mMover->mPause2;
    if (ticks <= 0)
        return;
    if (immediate)
    {
        SetMoveUpdateCnt(mMoveUpdateCnt + ticks);
    }
    else
    {
        mMoving = true;
        mMoveStopCnt = ticks;
    }
}

float PhysObj::GetOrigX() const
{
    return mMover != nullptr ? mMover->mCenter.x : GetXPos();
}

float PhysObj::GetOrigY() const
{
    return mMover != nullptr ? mMover->mCenter.y : GetYPos();
}

// Looks ahead by running the path to a later frame and then putting mPos back, so the velocity in
// the next Update is still measured from the present position. A standing object reports where it
// is.
float PhysObj::GetFutureX(int ticks)
{
    if (!mMoving || mMover == nullptr)
        return GetXPos();
    const VezeVector2 saved = mMover->mPos;
    mMover->CalcPos(mMoveUpdateCnt + ticks, 0);
    const float x = mMover->mPos.x;
    mMover->mPos = saved;
    return x;
}

} // namespace Veze
