// Named properties: value conversions, the field functions, the "physobj_" keys with alignment,
// and the delegation that attaches and releases zid state and paths.
#include "tests/game/board/BoardTestSupport.h"

#include <cmath>

namespace Veze::Test
{
namespace
{

// Checks reading and writing of object properties by text key, through the single entry point
// EditGetSetVal. The Set and Get helpers wrap its write and read directions. A key's prefix
// decides who answers: the object itself for "physobj_", its zid state for "zid_", its path for
// "mover_". Writing may create the zid state or path on the way and drop it again if it ends up
// empty, unless the caller asks to keep it. Separate tests cover the conversions underneath.
class EditValObjTest : public BoardTest
{
};

// A box of the given size centred at (x, y).
SmartPtr<PhysObj> MakeBox(float x, float y, float w, float h)
{
    // The base object has no shape to work out its bounds from, so they are set by hand.
    // MakeBox(100, 50, 20, 10) spans x 90 to 110 and y 45 to 55.
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->mMinX = x - w / 2;
    obj->mMaxX = x + w / 2;
    obj->mMinY = y - h / 2;
    obj->mMaxY = y + h / 2;
    return obj;
}

bool Set(EditValObj* obj, const std::string& key, EditVal val, bool keepEmpty = false)
{
    // The result tells whether the key was recognised, not whether the value was accepted or
    // changed anything.
    return obj->EditGetSetVal(key, val, true, keepEmpty);
}

// An unknown key returns an untouched default value, which looks like any other; pass RECOGNISED
// to tell the two apart.
EditVal Get(EditValObj* obj, const std::string& key, bool* recognised = nullptr)
{
    EditVal val;
    const bool ok = obj->EditGetSetVal(key, val, false, false);
    if (recognised != nullptr)
        *recognised = ok;
    return val;
}

// Text is read as far as it forms a number: leading blanks and trailing letters are ignored, and
// no number at all counts as 0.
TEST(EditValTest, ConvertsBetweenNumberAndText)
{
    struct Case
    {
        const char* text;
        double num;
    };
    for (const Case& c :
         {Case{"12.5", 12.5}, Case{"  -3", -3}, Case{"abc", 0}, Case{"", 0}, Case{"0.5x", 0.5}})
        EXPECT_EQ(EditVal(std::string(c.text)).ToNum(), c.num) << c.text;
    EditVal big(16777215.0);
    // Text keeps six significant digits, so 16777215 becomes 1.67772e+07 and reads back as
    // 16777200. Asking for the text leaves the number valid too.
    EXPECT_EQ(big.ToString(), "1.67772e+07");
    EXPECT_TRUE(big.mNumValid && big.mStrValid);
    EXPECT_EQ(EditVal(big.ToString()).ToNum(), 16777200.0);
}

// In C++ the result of casting a double outside the target's range, or a NaN, is undefined, so
// these functions must settle such values themselves: 1e20 gives the largest int, NaN gives 0 and
// -5 gives 0 when unsigned.
TEST(EditValTest, IntegerConversionsTruncateAndSaturate)
{
    EXPECT_EQ(EditValToInt(-2.9), -2);
    EXPECT_EQ(EditValToInt(1e20), 2147483647);
    EXPECT_EQ(EditValToInt(NAN), 0);
    EXPECT_EQ(EditValToUnsigned(4294967295.0), 0xFFFFFFFFu);
    EXPECT_EQ(EditValToUnsigned(-5), 0u);
    EXPECT_EQ(EditValToUnsigned(7.9), 7u);
}

TEST(EditValTest, KeyPrefixComparesWholePrefix)
{
    EXPECT_TRUE(EditValObj::EditKeyPrefix("zid_type", "zid_"));
    // A key shorter than the prefix must fail rather than match as far as it goes. The next check
    // shows that case counts.
    EXPECT_FALSE(EditValObj::EditKeyPrefix("zid", "zid_"));
    EXPECT_FALSE(EditValObj::EditKeyPrefix("Zid_type", "zid_"));
}

// The field functions work on the value of the request in progress. Without one they leave the
// field alone and return neutral results, and the sync function still reports success.
TEST(EditValTest, FieldFunctionsDoNothingOutsideARequest)
{
    EditValObj obj;
    int value = 5;
    EXPECT_TRUE(obj.EditValSyncNum(value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(obj.SetEditValNum(1));
    EXPECT_EQ(obj.GetEditValNum(), 0);
    EditVal val(1.0);
    EXPECT_FALSE(obj.EditGetSetVal("anything", val, true, false));
    // The request's value belongs to the caller, so the object must not keep a pointer to it once
    // EditGetSetVal has returned.
    EXPECT_EQ(obj.GetEditVal(), nullptr);
}

TEST_F(EditValObjTest, BoolAndNumberPropertiesConvertTheirValues)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    struct Case
    {
        const char* text;
        bool collidable;
    };
    // Any number other than 0 means true. The case 0.5 shows that the value is tested before any
    // truncation, which would have made it false.
    for (const Case& c : {Case{"0.5", true}, Case{"abc", false}, Case{"0", false}, Case{"-1", true}})
    {
        EXPECT_TRUE(Set(obj, "physobj_collidable", EditVal(std::string(c.text))));
        EXPECT_EQ(obj->mCollidable, c.collidable) << c.text;
    }
    EXPECT_EQ(Get(obj, "physobj_outlinecolor").ToNum(), 16777215.0);
    // Passing a colour through text loses its last digits, as six are kept: 16777215 comes back as
    // 16777200, 15 lower.
    Set(obj, "physobj_outlinecolor", EditVal(Get(obj, "physobj_outlinecolor").ToString()));
    EXPECT_EQ(obj->mOutlineColor, 16777200u);
    Set(obj, "physobj_sound", EditVal(3.99));
    EXPECT_EQ(obj->mSound, 3);
    Set(obj, "physobj_id", EditVal(std::string("freeball")));
    EXPECT_EQ(Get(obj, "physobj_id").ToString(), "freeball");
    // Starts as true so that the false checked below can only come from the call.
    bool recognised = true;
    Get(obj, "physobj_nothing", &recognised);
    EXPECT_FALSE(recognised);
}

// The property is in degrees and the field in radians, so 90 is stored as about 1.5708. The
// tolerance on reading back allows for the float field.
TEST_F(EditValObjTest, ImageRotationIsInDegreesOutside)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    Set(obj, "physobj_imagerot", EditVal(90.0));
    EXPECT_FLOAT_EQ(obj->mImageRot, 1.5707964f);
    EXPECT_NEAR(Get(obj, "physobj_imagerot").ToNum(), 90.0, 1e-4);
}

TEST_F(EditValObjTest, PositionAndAlignmentMoveTheAnchor)
{
    SmartPtr<PhysObj> obj = MakeBox(100, 50, 20, 10);
    EXPECT_EQ(Get(obj, "physobj_xpos").ToNum(), 100);
    // The box touches no edge and is not centred, so reading its alignment gives 0.
    EXPECT_EQ(Get(obj, "physobj_align").ToNum(), 0);

    // The base object has no shape of its own: its SetPos does nothing, so move it by path.
    SmartPtr<PhysObj> moving = MakeBox(100, 50, 20, 10);
    moving->mMover = new Mover();
    // Put at the box's centre, so that the path and the bounds agree before the first move.
    moving->mMover->SetPos(100, 50);
    // 34 is 2 + 16 * 2: the low part places x and the multiple of 16 places y. Here 2 centres
    // both, giving (320, 240) on a field of 640 x 480.
    Set(moving, "physobj_align", EditVal(34.0));
    EXPECT_EQ(moving->GetXPos(), 320);
    EXPECT_EQ(moving->GetYPos(), 240);
    EXPECT_EQ(Get(moving, "physobj_align").ToNum(), 34);

    // 1 puts the box against the left edge and 3 against the bottom, so its minimum x is 0 and its
    // maximum y 480. Reading works the same number out again from where the box lies.
    Set(moving, "physobj_align", EditVal(1.0 + 16 * 3));
    EXPECT_EQ(moving->mMinX, 0);
    EXPECT_EQ(moving->mMaxY, 480);
    EXPECT_EQ(Get(moving, "physobj_align").ToNum(), 1 + 16 * 3);

    Set(moving, "physobj_ypos", EditVal(100.0));
    EXPECT_EQ(moving->GetYPos(), 100);
    // The path's centre has to follow a new position.
    EXPECT_EQ(moving->mMover->mCenter.y, 100);
}

TEST_F(EditValObjTest, ZidKeysAttachAndReleaseTheZidState)
{
    struct Counting : PhysObj
    {
        // Keeps every argument in order, so the list at the end checks both how often the hook
        // runs and what it is told.
        void ZidChangedHook(bool isZid) override { calls.push_back(isZid); }
        std::vector<bool> calls;
    };
    SmartPtr<Counting> obj(new Counting());
    bool recognised = true;
    // Reading must not create zid state: the key goes unrecognised and the object stays bare.
    Get(obj, "zid_type", &recognised);
    EXPECT_FALSE(recognised);
    EXPECT_EQ(obj->mZidInfo.get(), nullptr);

    EXPECT_TRUE(Set(obj, "zid_type", EditVal(0.0)));
    // The write was recognised, yet a type of 0 leaves the state empty and it is released at once.
    // The next write is the same but asks to keep it.
    EXPECT_EQ(obj->mZidInfo.get(), nullptr);
    EXPECT_TRUE(Set(obj, "zid_type", EditVal(0.0), true));
    ASSERT_NE(obj->mZidInfo.get(), nullptr);
    EXPECT_EQ(obj->mZidInfo->mType, ZID_NONE);

    Set(obj, "zid_type", EditVal(2.0));
    EXPECT_EQ(obj->mZidInfo->mType, ZID_GOAL);
    // Out of range: the type stays.
    Set(obj, "zid_type", EditVal(9.0));
    EXPECT_EQ(obj->mZidInfo->mType, ZID_GOAL);
    EXPECT_EQ(Get(obj, "zid_type").ToNum(), 2);
    // Changing this flag calls no hook, which is why the list below has no entry for it.
    Set(obj, "zid_crumble", EditVal(1.0));
    EXPECT_TRUE(obj->mZidInfo->mCrumble);

    // Write 0: attach, release, type changed with no zid left; write 0 kept: attach, type changed;
    // write 2: type changed; write 9: nothing.
    EXPECT_EQ(obj->calls, (std::vector<bool>{true, false, false, true, true, true}));
}

TEST_F(EditValObjTest, MoverKeysAttachAPathAtTheObjectAndDropAnEmptyOne)
{
    SmartPtr<PhysObj> obj = MakeBox(30, 40, 10, 10);
    // A radius without a path type still counts as empty, so no path remains attached.
    Set(obj, "mover_radius", EditVal(5.0));
    EXPECT_EQ(obj->mMover.get(), nullptr);

    Set(obj, "mover_type", EditVal(3.0));
    ASSERT_NE(obj->mMover.get(), nullptr);
    // A new path takes the middle of the object's box as both centre and current position, so
    // attaching it does not make the object jump.
    EXPECT_EQ(obj->mMover->mCenter, VezeVector2(30, 40));
    EXPECT_EQ(obj->mMover->mPos, VezeVector2(30, 40));
    EXPECT_EQ(Get(obj, "mover_type").ToNum(), 3);

    // Type 0 empties the path. It survives while the caller asks to keep it and goes with the next
    // plain write.
    Set(obj, "mover_type", EditVal(0.0), true);
    EXPECT_NE(obj->mMover.get(), nullptr);
    Set(obj, "mover_type", EditVal(0.0));
    EXPECT_EQ(obj->mMover.get(), nullptr);
}

TEST_F(EditValObjTest, MoverPropertiesConvertUnitsAndClamp)
{
    SmartPtr<Mover> mover(new Mover());
    struct Case
    {
        const char* key;
        double in;
        float field;
        double out;
    };
    // Phases are percentages outside and fractions inside. The plain phase wraps: -25 becomes 0.75
    // and 250 becomes 0.5. The post-delay phase is cut at 100 instead and may be negative, so 150
    // gives 1 and -30 stays -0.3. The angle converts between degrees and radians.
    const Case cases[] = {
        {"mover_phase", -25, 0.75f, 75},          {"mover_phase", 250, 0.5f, 50},
        {"mover_postdelayphase", 150, 1.0f, 100}, {"mover_postdelayphase", -30, -0.3f, -30},
        {"mover_maxangle", 180, 3.1415927f, 180},
    };
    for (const Case& c : cases)
    {
        Set(mover, c.key, EditVal(c.in));
        const float field =
            std::string(c.key) == "mover_phase"
                ? mover->mPhase
                : (std::string(c.key) == "mover_maxangle" ? mover->mMaxAngle : mover->mPostDelayPhase);
        EXPECT_FLOAT_EQ(field, c.field) << c.key << " " << c.in;
        EXPECT_NEAR(Get(mover, c.key).ToNum(), c.out, 1e-4) << c.key;
    }
    // The time is held between 20 and 65000, tried here from below with 5 and from above with 1e9.
    Set(mover, "mover_time", EditVal(5.0));
    EXPECT_EQ(mover->mTime, 20);
    Set(mover, "mover_time", EditVal(1e9));
    EXPECT_EQ(mover->mTime, 65000);
}

} // namespace
} // namespace Veze::Test
