// The base of every object on the play field: bounding box, collision and drawing flags, the
// surface values of the ball's collision response, identifying strings, an image with its offset
// and rotation, and two optional attachments: the zid state, which makes the object a zid, and a
// movement path, which moves it. Objects are shared by reference count and travel in level
// files, saved games and replays through their SyncState records.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VezeVector.h"
#include "game/board/EditValObj.h"
#include "game/board/Mover.h"
#include "game/board/ZidInfo.h"

#include <cstdint>
#include <string>

namespace Veze
{

class DataSync;
class Graphics;
class Image;

enum BoardObjectKind : int
{
    KIND_PHYSOBJ = 0,
    KIND_HOLE = 1,
    KIND_BALL = 2,
    KIND_ZID = 3,
    KIND_LINE = 4,
    KIND_POLY = 5,
    KIND_EMITTER = 6,
};

enum BoardObjectClass : int
{
    CLASS_PHYSOBJ = 1,
    CLASS_LINE = 2,
    CLASS_POLY = 3,
    CLASS_BALL = 4,
    CLASS_ZID = 5,
    CLASS_BRICK = 6,
    CLASS_GUN = 7,
    CLASS_HOLE = 8,
    CLASS_EMITTER = 9,
};

class PhysObj : public EditValObj
{
public:
    using NotifyCollisionFunc = void (*)(PhysObj* a, PhysObj* b);
    // Makes a new object of one class for the class factory.
    using ClassMaker = PhysObj* (*)();

    PhysObj();
    ~PhysObj() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    // The object's path (whose own path under it the walk then drops); each kind of object drops
    // its own links to other objects as well.
    void DropHeldObjects(HeldObjects& held) override;
    virtual void SyncState(DataSync& sync);
    virtual int GetClass() const;
    virtual int GetTypeFlags() const;
    virtual void EditDrawMovement(Graphics* g);
    virtual void EditDrawOutline(Graphics* g);
    virtual void EditDrawPoints(Graphics* g);
    virtual bool EditContains(float x, float y, bool exact);
    virtual bool EditIntersects(const TRect<int>& rect);
    virtual void EditTranslate(float dx, float dy);
    virtual void EditSetPos(float x, float y);
    virtual void EditGetDragMode(float x, float y);
    virtual void EditDoPointDrag(float x, float y);
    virtual void EditFinishDrag();
    virtual void EditReloadImage();
    virtual void EditReflect(float x, float y, bool horizontal, bool reflectShape);
    virtual void SetPos(float x, float y);
    virtual void Translate(float dx, float dy);
    virtual void SetVelocity(float vx, float vy);
    virtual void ZidChangedHook(bool isZid);
    virtual void DeleteImage();
    virtual void Update();
    virtual void UpdateSlowMo(float fraction);
    virtual void DrawShadow(Graphics* g);
    virtual void Draw(Graphics* g);
    virtual void DrawLight(Graphics* g);
    virtual void AddedToGame();
    virtual void NotifyCollision(PhysObj* other);
    virtual VezeVector2 GetCenter() const;
    virtual float GetXPos() const;
    virtual float GetYPos() const;
    virtual bool IsCollidableWith(PhysObj* other);
    virtual void SetActiveWithGrowAnim(bool active);

    void InitDefaults();
    void SetActive(bool active);
    bool IsCollidable() const { return mCollidable; }
    bool IsVisible() const { return mVisible; }
    bool IsMoving() const { return mMoving; }
    bool IsBackground() const { return mBackground; }
    void SetIsZid(bool isZid);
    void SetZidType(ZidType type);
    // Bounding-box overlap, touching edges included.
    bool CheckRectCollision(const PhysObj* other) const;
    bool CheckRectCollision(float minX, float minY, float maxX, float maxY) const;

    // Makes an object from its class id in a record: the registered maker of ids 1 to 9, a plain
    // PhysObj for every other id or an id whose class is not registered.
    static PhysObj* ClassFactory(int classId);
    // Registers the maker of one class id (1 to 9); the classes derived from PhysObj register
    // themselves here so that records can recreate them.
    static void RegisterClass(int classId, ClassMaker maker);

    void SetMoveUpdateCnt(int frame);
    void SyncPosWithMover();
    void SetMovingPercent(float phase, bool immediate);
    float GetOrigX() const;
    float GetOrigY() const;
    float GetFutureX(int ticks);

    bool LoadImage();
    void DrawImage(Graphics* g, Image* image, float x, float y, float rot, bool smooth, bool mirror);
    void DrawImage(Graphics* g, float x, float y, float rot, bool smooth, bool mirror);
    void DrawImage(Graphics* g, float x, float y, float rot, bool smooth, int mode, float fraction);

    int mKind = KIND_PHYSOBJ;
    float mMinX = 0;
    float mMinY = 0;
    float mMaxX = 0;
    float mMaxY = 0;
    bool mCollidable = true;
    bool mVisible = true;
    bool mMoving = true;
    bool mBackground = false;
    bool mForeground = false;
    bool mForeground2 = false;
    bool mBaseObj = false;
    bool mBallStopReset = false;
    bool mDrawSort = false;
    bool mDrawFloat = false;
    bool mImageCached = false;
    bool mAICopy = false;
    bool mDrawShadow = true;
    float mBouncy = 0;
    float mRolly = 0;
    float mMaxBounceVel = 0;
    uint32_t mSolidColor = 0;
    uint32_t mOutlineColor = 0xFFFFFF;
    SmartPtr<Mover> mMover;
    int mMoveUpdateCnt = 0;
    int mMoveStopCnt = 0;
    int mSound = 0;
    int mSortId = 0;
    std::string mId;
    std::string mLogic;
    std::string mImageName;
    int mSubId = 0;
    Image* mImage = nullptr; // not owned: it belongs to the image cache or the resource set
    float mImageDX = 0;
    float mImageDY = 0;
    float mImageRot = 0;
    int mDeactivateCnt = 0;
    int mFlipperFlags = 0;
    SmartPtr<ZidInfo> mZidInfo;
    int mEditDragMode = 0;

    static float mGravity;
    static const float mDefaultGravity;
    static int mCurSortId;
    static int mSyncType;
    static bool mFastLoad;
    static bool mSlowMoPending;
    static NotifyCollisionFunc mNotifyCollisionFunc;
    static void* mNotifyCollisionData;

private:
    bool EditZidKey(const std::string& key, bool set);
    bool EditMoverKey(const std::string& key, bool set);
    bool EditAlign(bool set);
};

} // namespace Veze
