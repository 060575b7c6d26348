// The named properties of board objects: the "physobj_" keys, the alignment to the 640 by 480
// frame, and the delegation of "zid_" and "mover_" keys to the zid state and the path, which are
// attached on a write and released again when the write leaves them empty.
#include "game/board/PhysObj.h"

#include "game/kit/GameUtil.h"

namespace Veze
{

// Maps property names to the object's fields, reading or writing through mEditVal according to the
// direction of the edit. Plain keys go straight to a field, while position and alignment are
// computed from the original position and written back through EditSetPos. Keys with the "zid_" or
// "mover_" prefix pass to the attached state, which a write creates first and may drop afterwards.
// A result of false means that the key was not recognised.
bool PhysObj::EditGetSetValHook(const std::string& key, bool set)
{
    if (key == "physobj_xpos" || key == "physobj_ypos")
    {
        // With no value to exchange, the call just confirms that the key exists.
        if (mEditVal == nullptr)
            return true;
        const bool isX = key == "physobj_xpos";
        if (!set)
            return SetEditValNum(isX ? GetOrigX() : GetOrigY());
        const float v = static_cast<float>(mEditVal->ToNum());
        if (isX)
            EditSetPos(v, GetOrigY());
        else
            EditSetPos(GetOrigX(), v);
        return true;
    }
    if (key == "physobj_align")
        return EditAlign(set);
    if (key == "physobj_collidable")
        return EditValSyncBool(mCollidable);
    if (key == "physobj_visible")
        return EditValSyncBool(mVisible);
    if (key == "physobj_drawshadow")
        return EditValSyncBool(mDrawShadow);
    if (key == "physobj_moving")
        return EditValSyncBool(mMoving);
    if (key == "physobj_background")
        return EditValSyncBool(mBackground);
    if (key == "physobj_ballstopreset")
        return EditValSyncBool(mBallStopReset);
    if (key == "physobj_bouncy")
        return EditValSyncNum(mBouncy);
    if (key == "physobj_maxbouncevel")
        return EditValSyncNum(mMaxBounceVel);
    if (key == "physobj_rolly")
        return EditValSyncNum(mRolly);
    if (key == "physobj_solidcolor")
        return EditValSyncNum(mSolidColor);
    if (key == "physobj_outlinecolor")
        return EditValSyncNum(mOutlineColor);
    if (key == "physobj_id")
        return EditValSyncString(mId);
    if (key == "physobj_logic")
        return EditValSyncString(mLogic);
    if (key == "physobj_sound")
        return EditValSyncNum(mSound);
    if (key == "physobj_subid")
        return EditValSyncNum(mSubId);
    if (key == "physobj_flipperflags")
        return EditValSyncNum(mFlipperFlags);
    // This branch exchanges the name alone and does not call LoadImage, so mImage has to be
    // refreshed separately.
    if (key == "physobj_image")
        return EditValSyncString(mImageName);
    if (key == "physobj_imagedx")
        return EditValSyncNum(mImageDX);
    if (key == "physobj_imagedy")
        return EditValSyncNum(mImageDY);
    if (key == "physobj_foreground")
        return EditValSyncBool(mForeground);
    if (key == "physobj_foreground2")
        return EditValSyncBool(mForeground2);
    if (key == "physobj_drawsort")
        return EditValSyncBool(mDrawSort);
    if (key == "physobj_drawfloat")
        return EditValSyncBool(mDrawFloat);
    if (key == "physobj_baseobj")
        return EditValSyncBool(mBaseObj);
    // The property is in degrees and the field in radians: writing 90 stores about 1.5708.
    if (key == "physobj_imagerot")
    {
        if (mEditVal == nullptr)
            return true;
        if (set)
            mImageRot = DegToRad(static_cast<float>(mEditVal->ToNum()));
        else
            SetEditValNum(RadToDeg(mImageRot));
        return true;
    }
    if (EditKeyPrefix(key, "zid_"))
        return EditZidKey(key, set);
    if (EditKeyPrefix(key, "mover_"))
        return EditMoverKey(key, set);
    return false;
}

bool PhysObj::EditZidKey(const std::string& key, bool set)
{
    if (set && mZidInfo == nullptr)
        SetIsZid(true);
    // Taken after a missing state has been attached, so the comparison below sees the type change
    // made by the key itself.
    const ZidType oldType = mZidInfo != nullptr ? mZidInfo->mType : ZID_NONE;
    const bool result = EditGetSetValDelegate(mZidInfo, key);
    // A write that leaves the type at ZID_NONE drops the state, unless mEditKeepEmpty asks for it
    // to be kept, as when further keys are still to come.
    if (result && set && mZidInfo != nullptr && mZidInfo->mType == ZID_NONE && !mEditKeepEmpty)
        SetIsZid(false);
    const ZidType newType = mZidInfo != nullptr ? mZidInfo->mType : ZID_NONE;
    if (newType != oldType)
        ZidChangedHook(mZidInfo.get() != nullptr);
    return result;
}

bool PhysObj::EditMoverKey(const std::string& key, bool set)
{
    if (set && mMover == nullptr)
    {
        mMover = new Mover();
        // The new path starts at the object's present position, so that the key that creates it
        // does not begin from the path's own default.
        mMover->SetPos(GetXPos(), GetYPos());
    }
    const bool result = EditGetSetValDelegate(mMover, key);
    // A path counts as empty when it has type 0 and no base path under it; a base path alone is
    // enough to keep it.
    if (result && set && mMover != nullptr && mMover->mType == 0 && mMover->mBaseMover == nullptr &&
        !mEditKeepEmpty)
        mMover = nullptr;
    return result;
}

// Packs the alignment into one number, horizontal plus 16 times vertical, each 0 to 3. Right (3)
// with middle (2) gives 3 + 32 = 35, and a write unpacks 35 & 3 = 3 and 35 >> 4 = 2. On a write, 0
// leaves that axis where it is.
bool PhysObj::EditAlign(bool set)
{
    if (mEditVal == nullptr)
        return true;
    float x = GetOrigX();
    float y = GetOrigY();
    // These are the positions that would put an edge of the box on the frame. With x 100, mMinX 80
    // and mMaxX 130, left is 20 and right is 640 - 30 = 610.
    const float left = x - mMinX;
    const float right = 640.0f - (mMaxX - x);
    const float top = y - mMinY;
    const float bottom = 480.0f - (mMaxY - y);
    if (!set)
    {
        const int h = x == left ? 1 : (x == 320.0f ? 2 : (x == right ? 3 : 0));
        const int v = y == top ? 1 : (y == 240.0f ? 2 : (y == bottom ? 3 : 0));
        return SetEditValNum(h + 16 * v);
    }
    const int n = EditValToInt(mEditVal->ToNum());
    const int h = n & 3;
    const int v = (n >> 4) & 3;
    if (h == 1)
        x = left;
    else if (h == 2)
        x = 320.0f;
    else if (h == 3)
        x = right;
    if (v == 1)
        y = top;
    else if (v == 2)
        y = 240.0f;
    else if (v == 3)
        y = bottom;
    EditSetPos(x, y);
    return true;
}

} // namespace Veze
