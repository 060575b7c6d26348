// The base level's objects.
#include "tools/levels/BaseLevel.h"

#include "game/board/Hole.h"
#include "game/board/Line.h"
#include "game/board/Poly.h"

namespace Veze::Levels
{
namespace
{

constexpr float kMid = kFieldWidth / 2;
constexpr uint32_t kBucketFill = 0x3B6FD0;
constexpr uint32_t kBucketRim = 0xCFE4FF;

// Puts the object on the bucket's path: every bucket part slides with the same swing.
void OnBucketPath(PhysObj* obj)
{
    Ride(obj, obj->GetCenter(), {2, kBucketRadius, kBucketTime});
}

void Named(PhysObj* obj, const char* id, int subId = 0)
{
    obj->mId = id;
    obj->mSubId = subId;
}

// Switched off until the rules switch it on.
void Dormant(PhysObj* obj)
{
    obj->mCollidable = false;
    obj->mVisible = false;
}

} // namespace

ObjectVec BuildBaseLevel()
{
    ObjectVec objects;

    // Walls reach well above the field: a ball thrown up comes back down between them.
    for (SmartPtr<Line> wall :
         {MakeLine(0, -400, 0, kFieldHeight), MakeLine(kFieldWidth, kFieldHeight, kFieldWidth, -400)})
    {
        Named(wall.get(), "wall");
        wall->mVisible = false;
        objects.push_back(wall.get());
    }

    // The bucket: the hole that catches, two hidden sides that the ball bounces off and the
    // drawn front that does not collide.
    SmartPtr<Hole> bucket = MakeHole(kMid, kBucketY, 70, 10, 0);
    Named(bucket.get(), "freeball");
    // The bucket's open mouth, its middle along the top edge of the front that hides its lower half.
    bucket->mImageName = "catchera";
    bucket->mImageDY = -15;
    OnBucketPath(bucket.get());
    objects.push_back(bucket.get());
    for (float side : {-41.0f, 41.0f})
    {
        SmartPtr<Poly> wall = MakeBox(kMid + side, kBucketY - 2, 8, 26, kBucketFill, kBucketRim);
        Named(wall.get(), "freeball");
        wall->mVisible = false;
        OnBucketPath(wall.get());
        objects.push_back(wall.get());
    }
    SmartPtr<Poly> front =
        MakePoly(kMid, kBucketY - 2, {{-46, -13}, {46, -13}, {36, 13}, {-36, 13}}, kBucketFill, kBucketRim);
    Named(front.get(), "freeball");
    front->mForeground = true;
    front->mCollidable = false;
    OnBucketPath(front.get());
    objects.push_back(front.get());

    SmartPtr<Poly> lid = MakeBox(kMid, kBucketY - 18, 96, 8, 0xE8833A, 0xFFD9A0);
    Named(lid.get(), "freeballcover");
    Dormant(lid.get());
    OnBucketPath(lid.get());
    objects.push_back(lid.get());

    // The pyramid: a drawn piece that never collides and two ramps that lead into the bucket.
    SmartPtr<Poly> pyramid =
        MakePoly(kMid, kBucketY - 10, {{-110, 22}, {-46, -22}, {46, -22}, {110, 22}}, 0x6CCB3C, 0xD8F5C0);
    Named(pyramid.get(), "bumperhole", 1);
    Dormant(pyramid.get());
    OnBucketPath(pyramid.get());
    objects.push_back(pyramid.get());
    for (float side : {-1.0f, 1.0f})
    {
        SmartPtr<Poly> ramp =
            MakePoly(kMid + side * 78, kBucketY - 2, {{-side * 32, 14}, {side * 32, -22}, {side * 32, 14}},
                     0x6CCB3C, 0xD8F5C0);
        Named(ramp.get(), "bumperhole", side < 0 ? 2 : 3);
        Dormant(ramp.get());
        OnBucketPath(ramp.get());
        objects.push_back(ramp.get());
    }

    // Flippers rest tilted down in the lower corners; half way through their swing they are up.
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side < 0 ? 58 : kFieldWidth - 58;
        SmartPtr<Poly> flipper = MakeBox(x, 478, 92, 12, 0x2EC4B6, 0xC8FFF8);
        Named(flipper.get(), "flipper");
        Dormant(flipper.get());
        flipper->mMoving = false;
        Ride(flipper.get(), flipper->GetCenter(), {side < 0 ? 9 : -9, 0, 24, 0.75f, 0, 0.45f});
        objects.push_back(flipper.get());
    }

    // The finale buckets wait below the field and rise half a cycle of their path when it begins,
    // to the field's bottom row. Each shows a bin, drawn a little above the hole's middle so that
    // the bin stands whole above the field's bottom edge; its plank with the score is drawn above
    // it.
    for (int i = 0; i < 5; ++i)
    {
        SmartPtr<Hole> fever = MakeHole(65 + 130 * i, kFieldHeight + 50, 128, 20, kFeverBuckets[i].mScore);
        Named(fever.get(), "fever", kFeverBuckets[i].mSubId);
        fever->mImageName = "bonushole";
        fever->mImageDY = -5;
        Dormant(fever.get());
        fever->mMoving = false;
        Ride(fever.get(), fever->GetCenter(), {11, 0, 100, 0, 120});
        objects.push_back(fever.get());
    }
    return objects;
}

} // namespace Veze::Levels
