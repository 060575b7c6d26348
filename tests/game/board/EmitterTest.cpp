// Particle emitters: rate, life and fades, the pool, spawn areas, trigger and sleep, run-ahead,
// the named properties and the version 2 record with its clamped pool and area.
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/game/board/BoardTestSupport.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/HostServices.h"
#include "game/board/Emitter.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceIds.h"

#include <cmath>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// Stands in for the image loader: it hands out one shared picture for whatever path is asked and
// logs each path. Setting mImage to null plays the part of a missing file.
class OneImageMgr : public ImageMgr
{
public:
    Image* GetImage(const std::string& path, bool* wasCached, bool) override
    {
        mRequests.push_back(path);
        // The flag is optional for callers, so it is written only when given; it reports a fresh
        // load each time.
        if (wasCached != nullptr)
            *wasCached = false;
        return mImage;
    }
    Image* mImage = nullptr;
    std::vector<std::string> mRequests;
};

// Random draws that always give the same value.
int gFixedRandom = 0;
// Emitter::mRandom takes a plain function pointer, so the value comes from a global that a test
// can change between spawns.
int FixedRandom()
{
    return gFixedRandom;
}

// Replaces three process-wide hooks (image manager, random source, bundle directory) for the
// length of a test. A test that changes another global must restore it itself.
class EmitterTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        mImages.mImage = &mPicture;
        SetImageMgr(&mImages);
        // The old source has to be saved before the next line overwrites it, or TearDown would put
        // the fixed one back.
        mSavedRandom = Emitter::mRandom;
        Emitter::mRandom = &FixedRandom;
        // The global outlives a test, so a value set by an earlier one is cleared here.
        gFixedRandom = 0;
        mSavedBundleDir = GetHostServices().mBundleDir;
        GetHostServices().mBundleDir = "/res/";
    }
    void TearDown() override
    {
        // mImages is a member of the fixture and dies with it, so the global pointer must not
        // outlast the test.
        SetImageMgr(nullptr);
        Emitter::mRandom = mSavedRandom;
        GetHostServices().mBundleDir = mSavedBundleDir;
        BoardTest::TearDown();
    }

    // Ticks without the first update's run-ahead.
    static void Run(Emitter* e, int ticks)
    {
        // A new emitter has 100 run-ahead steps pending. Clearing them makes each Update count as
        // exactly one emission step, which the particle counts in these tests depend on.
        e->mFastForwardLeft = 0;
        for (int i = 0; i < ticks; ++i)
            e->Update();
    }

    // Writes the emitter and reads the bytes into a new one, so a field left out of the record
    // shows up as a default value in the copy. Both sides must use the same number, 80.
    static SmartPtr<Emitter> RoundTrip(Emitter* e)
    {
        const std::vector<uint8_t> bytes = WriteBytes(80, [&](DataSync& s) { e->SyncState(s); });
        SmartPtr<Emitter> back(new Emitter());
        EXPECT_EQ(ReadBytes(bytes, 80, [&](DataSync& s) { back->SyncState(s); }), 0u);
        return back;
    }

    OneImageMgr mImages;
    Image mPicture;
    Emitter::RandomFunc mSavedRandom = nullptr;
    std::string mSavedBundleDir;
};

TEST_F(EmitterTest, DefaultRateGivesOneParticleEveryTenTicksAndCircularOneThirdMore)
{
    SmartPtr<Emitter> e(new Emitter());
    Run(e.get(), 9);
    EXPECT_EQ(e->GetParticleCount(), 0);
    Run(e.get(), 1);
    EXPECT_EQ(e->GetParticleCount(), 1);
    // Tenths add up in single precision: about one particle every ten ticks.
    Run(e.get(), 40);
    EXPECT_NEAR(e->GetParticleCount(), 5, 1);

    SmartPtr<Emitter> round(new Emitter());
    round->mCircular = true;
    Run(round.get(), 50);
    // The count holds whole particles only, so the 0.65 still owed does not show.
    EXPECT_EQ(round->GetParticleCount(), 6); // 50 x 0.133 = 6.65

    // The ellipse's factor itself: one tick at rate 1 owes 1.33 particles.
    SmartPtr<Emitter> unit(new Emitter());
    unit->mCircular = true;
    unit->mRate = 1.0;
    Run(unit.get(), 1);
    // The accumulator is read after the update and still holds the full 1.33, whole part included.
    // Taking the spawned particle off within the same tick would leave 0.33 and fail here.
    EXPECT_FLOAT_EQ(unit->mEmitAccum, 1.33f);
}

TEST_F(EmitterTest, LifeAndFadesComeFromSecondsAsTicks)
{
    SmartPtr<Emitter> e(new Emitter());
    GameParticle* p = e->CreateParticle();
    ASSERT_NE(p, nullptr);
    // There are 100 ticks to a second, so 75 ticks are 0.75 seconds.
    EXPECT_EQ(p->mLife, 75);
    EXPECT_EQ(p->mFadeOutAt, 50);
    EXPECT_EQ(p->mFadeInTime, 10);
    EXPECT_EQ(p->mImage, &mPicture);
    // Update returns whether the particle is still alive: true for ages 1 to 74, false on the 75th
    // call, when the age reaches mLife.
    for (int i = 0; i < 74; ++i)
        EXPECT_TRUE(p->Update());
    EXPECT_FALSE(p->Update());
}

TEST_F(EmitterTest, ThePoolLimitsLiveParticlesAndShrinkingClampsTheLastIndex)
{
    SmartPtr<Emitter> e(new Emitter());
    e->SetMaxParticles(3);
    // Four ticks at rate 5 owe 20 particles, far more than the three slots, so the pool is the
    // limit and not the rate.
    e->mRate = 5.0;
    Run(e.get(), 4);
    EXPECT_EQ(e->GetParticleCount(), 3);
    // The peak reads one less than the number of live particles: three fill slots 0 to 2. The
    // outline test expects the same figure in its text.
    EXPECT_EQ(e->mPeakParticles, 2);
    // Shrinking below the live count drops the slot at index 2, so the last index must fall to 1
    // or later loops would run past the vector.
    e->SetMaxParticles(2);
    EXPECT_EQ(e->mParticles.size(), 2u);
    EXPECT_EQ(e->mLastParticle, 1);
    // Pool sizes from outside are clamped: no huge allocation, no negative size.
    e->SetMaxParticles(2000000000);
    EXPECT_EQ(e->mMaxParticles, Emitter::kMaxPool);
    e->SetMaxParticles(-5);
    EXPECT_EQ(e->mMaxParticles, 0);
    EXPECT_EQ(e->CreateParticle(), nullptr);
}

TEST_F(EmitterTest, TheImageNameLosesItsFolderAndAMissingImageMakesNoParticle)
{
    SmartPtr<Emitter> e(new Emitter());
    VezeAppBase::mResPathPrefix = "";
    ASSERT_NE(e->CreateParticle(), nullptr);
    EXPECT_EQ(e->mParticleImageName, "feverglowstar");
    // Making one particle asks for the image exactly once, with the bundle directory from SetUp in
    // front of the bare name.
    ASSERT_EQ(mImages.mRequests.size(), 1u);
    EXPECT_EQ(mImages.mRequests[0], "/res/images/emitters/feverglowstar");

    SmartPtr<Emitter> none(new Emitter());
    // From here the manager returns null, and CreateParticle must give up without taking a slot.
    mImages.mImage = nullptr;
    EXPECT_EQ(none->CreateParticle(), nullptr);
    EXPECT_EQ(none->GetParticleCount(), 0);
}

TEST_F(EmitterTest, ParticlesStartInsideTheRectangleOrTheEllipse)
{
    SmartPtr<Emitter> e(new Emitter());
    e->SetSize(40, 20);
    gFixedRandom = 2147483647; // random() mod 40 = 7, mod 20 = 7
    Run(e.get(), 10);
    ASSERT_EQ(e->GetParticleCount(), 1);
    // The draw is taken from the area's left edge: 300 - 40 / 2 + 7 = 287, and likewise 200 - 20 /
    // 2 + 7 = 197 for y.
    EXPECT_FLOAT_EQ(e->GetParticle(0)->mX, 300 + 7 - 20);
    EXPECT_FLOAT_EQ(e->GetParticle(0)->mY, 200 + 7 - 10);

    SmartPtr<Emitter> round(new Emitter());
    round->mCircular = true;
    round->SetSize(40, 40);
    gFixedRandom = 0; // rho -20 at angle 0
    // Eight ticks are the fewest that yield a particle at the circular rate: 7 x 0.133 = 0.93, 8 x
    // 0.133 = 1.06.
    Run(round.get(), 8);
    ASSERT_EQ(round->GetParticleCount(), 1);
    EXPECT_FLOAT_EQ(round->GetParticle(0)->mX, 280);
    EXPECT_FLOAT_EQ(round->GetParticle(0)->mY, 200);

    SmartPtr<Emitter> centred(new Emitter());
    centred->mRandomStart = false;
    // An attached particle keeps its position relative to the emitter, so a centred start is 0 and
    // not 300.
    centred->mAttached = true;
    Run(centred.get(), 10);
    EXPECT_FLOAT_EQ(centred->GetParticle(0)->mX, 0);
}

TEST_F(EmitterTest, ScaleVelocityThatDrivesTheOffsetToZeroKillsTheParticle)
{
    SmartPtr<Emitter> e(new Emitter());
    e->mScaleVel = -0.5;
    GameParticle* p = e->CreateParticle();
    // With a velocity of -0.5 the offset goes 1.0, 0.5, 0, so the second update is the one that
    // ends the particle.
    p->mScaleOffset = 1.0f;
    EXPECT_TRUE(p->Update());
    EXPECT_FALSE(p->Update());
    // The early death sets the age to the full life, so code that compares the two also sees the
    // particle as finished.
    EXPECT_EQ(p->mAge, p->mLife);
}

TEST_F(EmitterTest, PolarMotionAddsSpeedAndAccelerationAlongTheDirection)
{
    SmartPtr<Emitter> e(new Emitter());
    e->mPolarVel = 2;
    e->mPolarAcc = 0.5f;
    // The angle is in degrees: 90 points along positive y, so speed 2 becomes (0, 2). The checks
    // allow 1e-6 because the cosine of 90 degrees is not exactly zero in floating point.
    e->mVelRot = 90;
    GameParticle* p = e->CreateParticle();
    EXPECT_NEAR(p->mSpeedX, 0, 1e-6);
    EXPECT_NEAR(p->mSpeedY, 2, 1e-6);
    EXPECT_NEAR(p->mAccelY, 0.5f, 1e-6);
}

TEST_F(EmitterTest, AHugeRunAheadFromAFileIsBounded)
{
    // A level file's fast-forward and hardware rate multiply into the run-ahead: it stops at
    // 200 seconds of steps instead of running for ever.
    SmartPtr<Emitter> e(new Emitter());
    // A sleeping emitter leaves its run-ahead untouched, so it must be awake for the bound to be
    // exercised.
    e->mSleeping = false;
    e->mFastForwardLeft = 2000000000;
    // Unbounded, the product would be 2e9 x 1e6 = 2e15 steps. The cap of 200 seconds is 20000
    // steps at 100 ticks a second.
    e->mHardwareRate = 1.0e6f;
    e->Update();
    // The pending amount is cleared even though the cap cut it short, so the next update does not
    // start another long run.
    EXPECT_EQ(e->mFastForwardLeft, 0);
}

TEST_F(EmitterTest, TriggerWakesOrSleepsAndRunAheadHappensOnTheFirstAwakeUpdate)
{
    SmartPtr<Emitter> waiting(new Emitter());
    // Trigger copies this wish into the sleeping state: false wakes the emitter, while the default
    // used at the end of the test puts it to sleep.
    waiting->mTriggerSleep = false;
    waiting->mSleeping = true;
    waiting->Update();
    EXPECT_EQ(waiting->GetParticleCount(), 0);
    // Updates while asleep must not use up the run-ahead, or an emitter would wake with an empty
    // area.
    EXPECT_EQ(waiting->mFastForwardLeft, 100);
    waiting->Trigger();
    EXPECT_FALSE(waiting->mSleeping);
    waiting->Update();
    EXPECT_EQ(waiting->mFastForwardLeft, 0);
    // The run-ahead does 100 emission steps at once, then the tick's own.
    SmartPtr<Emitter> stepped(new Emitter());
    // The 100 run-ahead steps plus the waking tick's own step make 101 single ticks.
    Run(stepped.get(), 101);
    EXPECT_GT(waiting->GetParticleCount(), 0);
    EXPECT_EQ(waiting->GetParticleCount(), stepped->GetParticleCount());

    SmartPtr<Emitter> awake(new Emitter());
    awake->Trigger();
    EXPECT_TRUE(awake->mSleeping);
}

TEST_F(EmitterTest, NamedPropertiesCoverEveryKey)
{
    const char* keys[] = {"poly_width",           "poly_height",          "emitter_circular",
                          "emitter_image",        "emitter_rate",         "emitter_randrate",
                          "emitter_distrib",      "emitter_scale",        "emitter_scalevel",
                          "emitter_scalerand",    "emitter_alpha",        "emitter_alphafadeat",
                          "emitter_alphainto",    "emitter_duration",     "emitter_randomstart",
                          "emitter_attached",     "emitter_additive",     "emitter_orientrottovel",
                          "emitter_colorr",       "emitter_colorg",       "emitter_colorb",
                          "emitter_gravity",      "emitter_rotation",     "emitter_rotationrand",
                          "emitter_rotationvel",  "emitter_polarvel",     "emitter_polarvelrand",
                          "emitter_polaracc",     "emitter_velrot",       "emitter_velrotrand",
                          "emitter_triggerobj",   "emitter_posx",         "emitter_posy",
                          "emitter_velx",         "emitter_velxrand",     "emitter_vely",
                          "emitter_velyrand",     "emitter_accx",         "emitter_rateislooping",
                          "emitter_triggersleep", "emitter_max",          "emitter_fastforward",
                          "emitter_spiralcount",  "emitter_softwarerate", "emitter_hardwarerate"};
    // Guards this list against accidental edits. It cannot notice a key that the emitter gains, so
    // a new key has to be added here by hand and the number raised.
    EXPECT_EQ(std::size(keys), 45u);
    SmartPtr<Emitter> e(new Emitter());
    for (const char* key : keys)
    {
        EditVal val;
        // The first flag chooses the direction: false reads the property into val, true stores val
        // in the emitter. The return value tells whether the key was accepted.
        EXPECT_TRUE(e->EditGetSetVal(key, val, false, false)) << key;
    }
    EditVal val;
    EXPECT_FALSE(e->EditGetSetVal("emitter_unknown", val, false, false));
}

TEST_F(EmitterTest, CurveTextsAreConstantsOrCurveStrings)
{
    SmartPtr<Emitter> e(new Emitter());
    EditVal quarter(std::string("0.25"));
    EXPECT_TRUE(e->EditGetSetVal("emitter_rate", quarter, true, false));
    EXPECT_TRUE(e->mRate.IsLinear());
    EXPECT_DOUBLE_EQ(e->mRate.GetOutVal(), 0.25);
    EditVal got;
    e->EditGetSetVal("emitter_rate", got, false, false);
    // A constant is read back as text with five decimals, whatever form it was entered in.
    EXPECT_EQ(got.ToString(), "0.25000");

    EditVal curve(std::string("b0,1,0.5,1,ZZ"));
    EXPECT_TRUE(e->EditGetSetVal("emitter_alpha", curve, true, false));
    EXPECT_FALSE(e->mAlpha.IsLinear());
    EXPECT_EQ(e->mAlpha.mCurveText, "b0,1,0.5,1,ZZ");

    // Neither a number nor a curve string, so the set is refused.
    EditVal junk(std::string("fast"));
    EXPECT_FALSE(e->EditGetSetVal("emitter_scale", junk, true, false));

    EditVal huge(1e9);
    e->EditGetSetVal("poly_width", huge, true, false);
    EXPECT_EQ(e->mWidth, Emitter::kMaxSize);
    // Looping has no field of its own; it is the range mode of the rate curve, which is wrap by
    // default and clamp when switched off.
    EditVal looping(0.0);
    e->EditGetSetVal("emitter_rateislooping", looping, true, false);
    EXPECT_EQ(e->mRate.mRangeMode, CurvedVal::kRangeClamp);
}

TEST_F(EmitterTest, RecordKeepsEveryGroupAndItsCurves)
{
    SmartPtr<Emitter> e(new Emitter());
    e->mCircular = true;
    e->SetSize(60, 30);
    e->SetPos(120, 80);
    e->mTriggerObj = "gate";
    e->mTriggerSleep = false;
    e->mFastForward = 7;
    e->mScale = 2.0;
    e->mColorG.SetCurve("c0,1,0,ZZ", nullptr);
    e->mPosX = 3.0;
    e->mParticleGravity = 0.1f;
    e->mVelRot = 45;
    e->mRotationRand = 30;
    e->SetVelocity(1, 2);
    e->SetMaxParticles(7);

    SmartPtr<Emitter> back = RoundTrip(e.get());
    EXPECT_TRUE(back->mCircular);
    EXPECT_EQ(back->mWidth, 60);
    EXPECT_EQ(back->mHeight, 30);
    EXPECT_FLOAT_EQ(back->mEmitPos.x, 120);
    // The left edge must fit the loaded position and width: 120 - 60 / 2 = 90.
    EXPECT_FLOAT_EQ(back->mMinX, 90);
    EXPECT_EQ(back->mTriggerObj, "gate");
    // mTriggerSleep was false, meaning the trigger wakes this emitter, so after loading it has to
    // start asleep and wait.
    EXPECT_TRUE(back->mSleeping);
    // The pending run-ahead is refilled from the stored mFastForward, so a loaded emitter fills
    // its area again.
    EXPECT_EQ(back->mFastForwardLeft, 7);
    EXPECT_DOUBLE_EQ(back->mScale.GetOutVal(), 2.0);
    EXPECT_EQ(back->mColorG.mCurveText, "c0,1,0,ZZ");
    EXPECT_DOUBLE_EQ(back->mPosX.GetOutVal(), 3.0);
    EXPECT_FLOAT_EQ(back->mParticleGravity, 0.1f);
    EXPECT_FLOAT_EQ(back->mVelRot, 45);
    EXPECT_FLOAT_EQ(back->mRotationRand, 30);
    EXPECT_FLOAT_EQ(back->mEmitVel.y, 2);
    EXPECT_EQ(back->mMaxParticles, 7);
    EXPECT_EQ(back->mRate.mRangeMode, CurvedVal::kRangeWrap);
}

// The record of a default emitter: the common part, then the version long.
std::vector<uint8_t> DefaultRecord(int version, int width)
{
    SmartPtr<Emitter> e(new Emitter());
    // A version 2 record written with false loads asleep, which lets the version 1 test tell its
    // own awake result apart.
    e->mTriggerSleep = false;
    std::vector<uint8_t> bytes = WriteBytes(80, [&](DataSync& s) { e->SyncState(s); });
    // An emitter's record begins with the plain object's record, so the size of that one gives the
    // offset of the version. The offsets after it count on the default 25-character image name;
    // making a particle first would shorten the name and move them.
    SmartPtr<PhysObj> plain(new PhysObj());
    const size_t common = WriteBytes(80, [&](DataSync& s) { plain->SyncState(s); }).size();
    // Only the low byte of the little-endian version is replaced, which is enough for versions
    // below 256.
    bytes[common] = static_cast<uint8_t>(version);
    // width: after version (4), 2 flag bytes and the image name (2 + 25 bytes).
    const size_t widthAt = common + 4 + 2 + 2 + 25;
    // Stores the width low byte first. Going through unsigned keeps the shift well defined for
    // negatives: -40 is 0xFFFFFFD8 and is written as D8 FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[widthAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
    return bytes;
}

TEST_F(EmitterTest, VersionOneRecordsLeaveOutTheNewerFieldsAndStayAwake)
{
    std::vector<uint8_t> bytes = DefaultRecord(2, 150);
    SmartPtr<PhysObj> plain(new PhysObj());
    const size_t common = WriteBytes(80, [&](DataSync& s) { plain->SyncState(s); }).size();
    // Remove the version 2 fields: fast-forward (4), hardware rate (4), trigger name (2), looping (1).
    const size_t v2At = common + 4 + 2 + 2 + 25 + 8;
    // The cut starts after the 8 bytes of width and height. Its 11 bytes are right only because
    // the trigger name is empty and takes just its 2-byte length.
    bytes.erase(bytes.begin() + static_cast<long>(v2At), bytes.begin() + static_cast<long>(v2At + 11));
    bytes[common] = 1;
    SmartPtr<Emitter> back(new Emitter());
    // A value other than the default shows that the reader leaves a field alone when the old
    // record does not have it.
    back->mFastForward = 33;
    EXPECT_EQ(ReadBytes(bytes, 80, [&](DataSync& s) { back->SyncState(s); }), 0u);
    EXPECT_TRUE(back->mTriggerSleep);
    EXPECT_FALSE(back->mSleeping);
    EXPECT_EQ(back->mFastForward, 33);
}

TEST_F(EmitterTest, RecordsWithAZeroOrNegativeAreaAreClampedToOneUnit)
{
    for (int width : {0, -40})
    {
        const std::vector<uint8_t> bytes = DefaultRecord(2, width);
        SmartPtr<Emitter> back(new Emitter());
        ReadBytes(bytes, 80, [&](DataSync& s) { back->SyncState(s); });
        EXPECT_EQ(back->mWidth, 1) << width;
        back->mFastForwardLeft = 0;
        // The record loads asleep, so the emitter is woken by hand; at rate 1 a single tick then
        // spawns one particle.
        back->mSleeping = false;
        back->mRate = 1.0;
        back->Update(); // spawning divides by the width
        EXPECT_EQ(back->GetParticleCount(), 1);
    }
}

// Drawing on the recording renderer, one board unit to one pixel: one particle, made at the
// emitter's centre (300, 200) on the tenth tick and one tick old, of a 20 x 10 image.
class EmitterDrawTest : public EmitterTest
{
protected:
    void SetUp() override
    {
        EmitterTest::SetUp();
        ResetRenderer();
        SetScreenSize(1024, 768);
        // The recorder has to be in place before InitGraphics, so that the calls made there do not
        // reach the previous dispatch.
        mPrevious = SetGLDispatch(&mGL);
        InitGraphics();
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600;
        MakeTestImage(mPicture, 20, 10);
        mEmitter = new Emitter();
        mEmitter->mRandomStart = false;
        mEmitter->mAdditive = false;
        // 0.1 seconds are 10 ticks, the life that the spiral's arithmetic uses.
        mEmitter->mDuration = 0.1f;
    }
    void TearDown() override
    {
        // Releases the emitter while the recorder and the image manager are still installed.
        mEmitter = nullptr;
        gPhysicalDisplayHeight = mSavedHeight;
        SetGLDispatch(mPrevious);
        ResetRenderer();
        EmitterTest::TearDown();
    }

    // Steps to the tenth tick, when the default rate yields its first particle, draws it and
    // returns the bounds of its quad. Settings must be made on mEmitter before the call.
    Box DrawnParticle()
    {
        Run(mEmitter.get(), 10);
        EXPECT_EQ(mEmitter->GetParticleCount(), 1);
        // Empties the batch so that vertices 0 to 5, the two triangles of one image, belong to
        // this draw.
        VertexCount = 0;
        mEmitter->Draw(&mG);
        return BoundsOf(BatchVertices(), 0, 6);
    }

    RecordingGLDispatch mGL;
    GLDispatch* mPrevious = nullptr;
    Graphics mG;
    int mSavedHeight = 0;
    SmartPtr<Emitter> mEmitter;
};

TEST_F(EmitterDrawTest, RotatedParticlesTurnAboutAPointHalfAnImageUpAndLeft)
{
    // An unrotated particle is centred on its position, as the offsets of -10 and -5 in the spiral
    // test show. Rotation moves that centre to (300 - 10, 200 - 5).
    mEmitter->mRotation = 90.0;
    const Box b = DrawnParticle();
    // Turned a quarter, the 20 x 10 image stands 10 wide and 20 tall about (290, 195).
    EXPECT_NEAR(b.mLeft, 285, 0.2);
    EXPECT_NEAR(b.mRight, 295, 0.2);
    EXPECT_NEAR(b.mTop, 185, 0.2);
    EXPECT_NEAR(b.mBottom, 205, 0.2);
}

TEST_F(EmitterDrawTest, TheSpiralRunsEightTenthsOfATickAhead)
{
    // One turn over a life of 10 ticks from a radius of (40 + 40) / 4 = 20 at phase 0.
    mEmitter->SetSize(40, 40);
    // The starting phase is a random draw, and the fixed value 0 makes it zero.
    mEmitter->mSpiralCount = 1;
    const double f = 1 + 0.8;
    const double radius = (10 - f) / 10 * 20;
    const double angle = 2 * 3.141592653589793 * (f / 10);
    const Box b = DrawnParticle();
    // With f = 1.8 the radius is 16.4 and the angle 1.131 radians, so the left edge is 300 + 6.98
    // - 10 = 296.98 and lands on 296. The top is 209.84 and lands on 209: unrotated images are
    // drawn at whole units, rounded down.
    EXPECT_EQ(b.mLeft, std::floor(300 + radius * std::cos(angle) - 10));
    EXPECT_EQ(b.mTop, std::floor(200 + radius * std::sin(angle) - 5));
}

TEST_F(EmitterDrawTest, TheOutlineShowsTheParticleCountAndPeak)
{
    FakeFont font(10, 12);
    std::vector<std::string> texts;
    font.mDraws = &texts;
    Font* const saved = FONT_PLAIN;
    FONT_PLAIN = &font;
    mEmitter->mOutlineColor = 0xFF0000;
    mEmitter->SetMaxParticles(5);
    mEmitter->mRate = 1.0;
    // A life of 100 ticks keeps all three particles alive, so the count in the text is simply the
    // three ticks at rate 1.
    mEmitter->mDuration = 1.0f;
    Run(mEmitter.get(), 3);
    mEmitter->Draw(&mG);
    // The fake font is a local, so the global must be put back before the function ends.
    FONT_PLAIN = saved;
    // Beside the 150-unit area centred on (300, 200): 300 + 75 + 15 = 390.
    EXPECT_EQ(texts, (std::vector<std::string>{"3 particles 390,200 #255", "(2 peak) 390,215 #255"}));
}

} // namespace
} // namespace Veze::Test
