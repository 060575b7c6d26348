// The Lucky Spin wheel: segments and lights by angle, friction and dings, the stop and its
// result, a tap's skip, the blink, slide and removal, and a spin saved and restored midway.
#include "game/dialogs/SlotMachineDialog.h"

#include "framework/data/DataReaderException.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/MTRand.h"
#include "game/board/Ball.h"
#include "game/board/PhysicsClasses.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace Veze::Test
{
namespace
{

// Checks the Lucky Spin wheel by what it does to a fake board, which supplies the pause, the
// dimming and the power-up type and records sounds, results, the finish and the removal. Turning()
// puts a wheel straight into mid-spin, so that a single pointer step can be measured. Init()
// starts a full spin instead, which passes through hold, full speed, slowdown, stop, blink and
// slide by repeated updates, or jumps to the stop at a tap. The spins draw on one global random
// generator, so it must be seeded before Init() for a repeatable run.
class FakeWheelBoard : public SlotMachineBoard
{
public:
    bool IsBoardPaused() override { return mPaused; }
    void Pause(bool pause) override { mPaused = pause; }
    int GetPauseDim() override { return mPauseDim; }
    bool IsSpeedUp() override { return false; }
    void AddSoundPitch(int soundId, float, int) override { mSounds.push_back(soundId); }
    int GetSlotMachinePowerup() override { return mPowerup; }
    // Kept as a list, so that a result handed over twice shows up as a second entry.
    void DoSlotMachineResult(int result, Ball*) override { mResults.push_back(result); }
    void FinishSlotMachine(Ball*, PhysObj*) override { ++mFinished; }
    void RemoveSlotMachineDialog() override { ++mRemoved; }

    bool mPaused = false;
    int mPauseDim = 0;
    int mPowerup = 1;
    std::vector<int> mSounds;
    std::vector<int> mResults;
    int mFinished = 0;
    int mRemoved = 0;
};

class SlotMachineDialogTest : public DialogFixture
{
protected:
    // Seeded for each test, so that no test depends on how many numbers the ones before it drew.
    SlotMachineDialogTest() { gCommonMTRand.SRand(77); }

    // The wheel turning at ANGLE degrees with the hold and the full-speed time over.
    void Turning(SlotMachineDialog& wheel, float degrees, float speed)
    {
        wheel.mAngle = DegToRad(degrees);
        wheel.mSpeed = speed;
        wheel.mStartDelay = 0;
        wheel.mSlowdownDelay = 0;
        wheel.mDoneCount = 0;
        // Must follow the new angle: the next pointer step compares its light with the current
        // one, and a stale light would be taken for a crossing.
        wheel.CalcCurLight();
    }

    FakeWheelBoard mBoard;
};

TEST_F(SlotMachineDialogTest, AngleGivesSegmentAndLight)
{
    struct Case
    {
        float degrees;
        int segment;
        int light;
    };
    // Each segment is a quarter turn centred on 0, 90, 180 or 270 degrees. 44 and 45 degrees lie
    // in different segments yet share light 5, so lights 5, 15, 25 and 35 straddle the borders.
    // Both values wrap before a full turn: 315 is already segment 0, and 356 is light 0 again.
    const Case cases[] = {{0, 0, 0},    {44, 0, 5},   {45, 1, 5},   {134, 1, 15},
                          {135, 2, 15}, {225, 3, 25}, {315, 0, 35}, {356, 0, 0}};
    SlotMachineDialog wheel(&mApp, &mBoard);
    for (const Case& c : cases)
    {
        wheel.mAngle = DegToRad(c.degrees);
        // Puts out what the constructor or the previous row lit, so that a full light can only
        // come from this call.
        wheel.mLights.fill(0);
        wheel.CalcCurLight();
        EXPECT_EQ(wheel.mCurSegment, c.segment) << c.degrees;
        EXPECT_EQ(wheel.mCurLight, c.light) << c.degrees;
        EXPECT_EQ(wheel.mLights[size_t(c.light)], SlotMachineDialog::kFullLight) << c.degrees;
    }
}

TEST_F(SlotMachineDialogTest, StopHandsTheSegmentsResult)
{
    // Degrees inside each segment, away from the border lights.
    const std::pair<float, int> cases[] = {{20, 2}, {80, 1}, {170, 0}, {260, 3}};
    for (const auto& [degrees, result] : cases)
    {
        // A board for each row, so that its list holds this stop's result alone.
        FakeWheelBoard board;
        SlotMachineDialog wheel(&mApp, &board);
        // Slow enough that one step with friction brings the wheel to rest. The result is not the
        // segment's index: 20 degrees is segment 0 and hands over 2, while 170 degrees is segment
        // 2 and hands over 0.
        Turning(wheel, degrees, 0.0005f);
        wheel.UpdatePointer(true);
        ASSERT_EQ(board.mResults, std::vector<int>{result}) << degrees;
        // Any count above 0 means stopped; the blink and the slide are timed from this 1.
        EXPECT_EQ(wheel.mDoneCount, 1);
        EXPECT_EQ(wheel.mSpeed, 0.0f);
    }
}

TEST_F(SlotMachineDialogTest, HoldLeavesTheAngleAndDelayAlone)
{
    SlotMachineDialog wheel(&mApp, &mBoard);
    wheel.Init(nullptr, nullptr);
    const float angle = wheel.mAngle;
    const int delay = wheel.mSlowdownDelay;
    const int light = wheel.mCurLight;
    // These updates use up exactly the hold, so the one after the checks is the first that may
    // turn the wheel.
    for (int i = 0; i < SlotMachineDialog::kStartDelay; ++i)
        wheel.Update();
    EXPECT_EQ(wheel.mAngle, angle);
    EXPECT_EQ(wheel.mSlowdownDelay, delay);
    EXPECT_EQ(wheel.mStartDelay, 0);
    // The light under the pointer must not fade while the wheel holds.
    EXPECT_EQ(wheel.mLights[size_t(light)], SlotMachineDialog::kFullLight);
    wheel.Update();
    EXPECT_NE(wheel.mAngle, angle);
}

TEST_F(SlotMachineDialogTest, FrictionByLight)
{
    // 0.01 rad a step: several steps on each light of 9 degrees. From light 7 the pointer
    // reaches light 6 (a ding and double friction), stays there (plain friction) and goes on to
    // border light 5 (none).
    SlotMachineDialog wheel(&mApp, &mBoard);
    Turning(wheel, 58.3f, 0.05f);
    ASSERT_EQ(wheel.mCurLight, 7);
    // A step of 0.01 rad is about 0.57 degrees, and the angle falls as the wheel turns: 58.3
    // becomes about 57.7, just enough to pass from light 7 to light 6.
    wheel.mSpeed = 0.01f;
    float speed = wheel.mSpeed;
    wheel.UpdatePointer(true);
    ASSERT_EQ(wheel.mCurLight, 6);
    EXPECT_FLOAT_EQ(wheel.mSpeed, speed - SlotMachineDialog::kDingFriction);
    EXPECT_EQ(mBoard.mSounds, std::vector<int>{SOUND_DING});
    // The speed is put back before each step, so that only that step's friction is measured.
    wheel.mSpeed = speed = 0.01f;
    wheel.UpdatePointer(true);
    ASSERT_EQ(wheel.mCurLight, 6);
    EXPECT_FLOAT_EQ(wheel.mSpeed, speed - SlotMachineDialog::kFriction);
    EXPECT_EQ(mBoard.mSounds.size(), 1u);
    while (wheel.mCurLight != 5)
    {
        // Only the last pass matters to the check after the loop: it is the step that enters light
        // 5, and it must leave the speed whole.
        wheel.mSpeed = 0.01f;
        wheel.UpdatePointer(true);
    }
    EXPECT_FLOAT_EQ(wheel.mSpeed, 0.01f);

    // While the full-speed time runs the ding sounds but takes nothing off.
    Turning(wheel, 58.3f, 0.01f);
    wheel.mSlowdownDelay = 50;
    wheel.UpdatePointer(true);
    EXPECT_EQ(wheel.mCurLight, 6);
    EXPECT_FLOAT_EQ(wheel.mSpeed, 0.01f);
    // One ding from the first crossing and one from this last one, so entering border light 5 in
    // between made no sound.
    EXPECT_EQ(mBoard.mSounds.size(), 2u);
}

TEST_F(SlotMachineDialogTest, TapGivesTheUntouchedSpinsResult)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        FakeWheelBoard untouchedBoard;
        SlotMachineDialog untouched(&mApp, &untouchedBoard);
        // The same seed right before each Init() gives both wheels the same start, whatever was
        // drawn in between.
        gCommonMTRand.SRand(seed);
        untouched.Init(nullptr, nullptr);
        // The limit keeps a wheel that never stops from hanging the test; the missing result then
        // fails the check below.
        for (int i = 0; i < 10000 && untouched.mDoneCount == 0; ++i)
            untouched.Update();

        FakeWheelBoard tappedBoard;
        SlotMachineDialog tapped(&mApp, &tappedBoard);
        gCommonMTRand.SRand(seed);
        tapped.Init(nullptr, nullptr);
        // One update only, so the tap falls within the hold and has to run through the hold, the
        // full-speed time and the slowdown.
        tapped.Update();
        tapped.MouseDown(10, 10, 1);

        ASSERT_EQ(untouchedBoard.mResults.size(), 1u) << seed;
        EXPECT_EQ(tappedBoard.mResults, untouchedBoard.mResults) << seed;
        // Compared exactly, not nearly: a tap has to take the same steps as the untouched spin,
        // since a shortcut to the final angle would round differently.
        EXPECT_EQ(tapped.mAngle, untouched.mAngle) << seed;
        for (int light : tapped.mLights)
            EXPECT_EQ(light, 0);
        // A second tap after the stop does nothing.
        tapped.MouseDown(10, 10, 1);
        EXPECT_EQ(tappedBoard.mResults.size(), 1u);
    }
}

TEST_F(SlotMachineDialogTest, TapWhilePausedOnlyResumes)
{
    SlotMachineDialog wheel(&mApp, &mBoard);
    wheel.Init(nullptr, nullptr);
    mBoard.mPaused = true;
    wheel.MouseDown(0, 0, 1);
    EXPECT_FALSE(mBoard.mPaused);
    // The spin has not been skipped; that would take another tap, now that the board runs.
    EXPECT_EQ(wheel.mDoneCount, 0);
    EXPECT_TRUE(mBoard.mResults.empty());
}

TEST_F(SlotMachineDialogTest, BlinkSlideAndRemoval)
{
    struct Case
    {
        bool withBall;
        bool withHit;
        int finished;
    };
    // The finish is reported only when the wheel was given both a ball and a hit object; the
    // removal comes in each case.
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}})
    {
        FakeWheelBoard board;
        // Declared before the wheel and so destroyed after it, as the wheel is handed only raw
        // pointers.
        SmartPtr<Ball> ball(new Ball(false));
        SmartPtr<PhysObj> hit(PhysObj::ClassFactory(CLASS_ZID));
        SlotMachineDialog wheel(&mApp, &board);
        wheel.Init(c.withBall ? ball.get() : nullptr, c.withHit ? hit.get() : nullptr);
        wheel.MouseDown(0, 0, 1);
        ASSERT_EQ(wheel.mDoneCount, 1);
        // The tap left the count at 1, so this stops one update short of the slide, in the last
        // lit stretch of the blink.
        for (int count = 2; count < SlotMachineDialog::kSlideAtCount; ++count)
            wheel.Update();
        EXPECT_FALSE(wheel.IsScrolling());
        // Lit at 100..119, dark from 120 on.
        const size_t centre = size_t(10 * wheel.mCurSegment);
        EXPECT_EQ(wheel.mLights[centre], SlotMachineDialog::kFullLight);
        wheel.Update();
        EXPECT_EQ(wheel.mDoneCount, SlotMachineDialog::kSlideAtCount);
        EXPECT_EQ(wheel.mScrollTargetY, SlotMachineDialog::kSlideTargetY);
        EXPECT_EQ(wheel.mLights[centre], 0);
        // The removal must come with the first count past kDoneAtCount, neither earlier nor a
        // second time.
        while (wheel.mDoneCount <= SlotMachineDialog::kDoneAtCount)
        {
            EXPECT_EQ(board.mRemoved, 0);
            wheel.Update();
        }
        EXPECT_EQ(board.mRemoved, 1);
        EXPECT_EQ(board.mFinished, c.finished);
    }
}

TEST_F(SlotMachineDialogTest, PowerLabelCel)
{
    // The cels do not follow the order of the types: 2 has cel 4 and 7 has cel 8. Types 13 and 0
    // have no label of their own and fall back to cel 0, which type 1 uses.
    const std::pair<int, int> cases[] = {{1, 0}, {3, 1},  {4, 2}, {5, 3},  {2, 4},  {6, 5},
                                         {9, 6}, {12, 7}, {7, 8}, {14, 9}, {13, 0}, {0, 0}};
    for (const auto& [type, cel] : cases)
    {
        // Set before the wheel exists, so that it sees this type from its start.
        mBoard.mPowerup = type;
        SlotMachineDialog wheel(&mApp, &mBoard);
        wheel.Init(nullptr, nullptr);
        EXPECT_EQ(wheel.mPowerCel, cel) << type;
    }
}

TEST_F(SlotMachineDialogTest, SavedMidHoldOrBlinkContinues)
{
    // Saved after 10 updates (holding) and after the stop plus 30 (blinking); the restored wheel
    // runs on exactly as the one that went on.
    for (const bool blinking : {false, true})
    {
        FakeWheelBoard board;
        SlotMachineDialog original(&mApp, &board);
        original.Init(nullptr, nullptr);
        // The tap hands over the result before the save, which the last check of the loop allows
        // for.
        if (blinking)
            original.MouseDown(0, 0, 1);
        for (int i = 0; i < (blinking ? 30 : 10); ++i)
            original.Update();
        const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { original.SyncState(sync); });

        FakeWheelBoard restoredBoard;
        SlotMachineDialog restored(&mApp, &restoredBoard);
        EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& sync) { restored.SyncState(sync); }), 0u);
        for (int i = 0; i < 200; ++i)
        {
            // Both wheels get the same number of updates from the moment of saving, so any state
            // left out of the record would make them drift apart.
            original.Update();
            restored.Update();
        }
        EXPECT_EQ(restored.mAngle, original.mAngle);
        EXPECT_EQ(restored.mDoneCount, original.mDoneCount);
        EXPECT_EQ(restored.mLights, original.mLights);
        EXPECT_EQ(restored.mY, original.mY);
        EXPECT_EQ(restoredBoard.mRemoved, board.mRemoved);
        // A result handed over before the save must not come again: in the blinking case the
        // restored board stays one short of the original's.
        EXPECT_EQ(restoredBoard.mResults.size() + (blinking ? 1u : 0u), board.mResults.size());
    }
}

TEST_F(SlotMachineDialogTest, ARestoredSpinNoSpinCanHoldIsRefused)
{
    // Each field damaged in a record of a spin under way; the read must refuse it (a speed of
    // infinity or 32768 kept a tap's run to the stop going for ever).
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry spoils a single field, so a missing refusal points at that field's check. NaN
    // needs its own entry because every ordered comparison with it is false: a test for too small
    // or too large lets it through.
    const struct
    {
        const char* mName;
        std::function<void(SlotMachineDialog&)> mDamage;
    } cases[] = {
        {"speed infinite", [&](SlotMachineDialog& w) { w.mSpeed = inf; }},
        {"speed 32768", [](SlotMachineDialog& w) { w.mSpeed = 32768.0f; }},
        {"speed NaN", [](SlotMachineDialog& w) { w.mSpeed = std::nanf(""); }},
        {"speed negative", [](SlotMachineDialog& w) { w.mSpeed = -1.0f; }},
        {"angle infinite", [&](SlotMachineDialog& w) { w.mAngle = -inf; }},
        {"start delay", [](SlotMachineDialog& w) { w.mStartDelay = 1 << 30; }},
        {"slowdown delay", [](SlotMachineDialog& w) { w.mSlowdownDelay = INT_MAX; }},
        {"done count", [](SlotMachineDialog& w) { w.mDoneCount = -5; }},
        {"light", [](SlotMachineDialog& w) { w.mLights[3] = INT_MAX; }},
        {"ding count", [](SlotMachineDialog& w) { w.mDingCount = INT_MIN; }},
        {"place", [](SlotMachineDialog& w) { w.mY = INT_MIN; }},
        {"slide target", [](SlotMachineDialog& w) { w.mScrollTargetY = INT_MAX; }},
        {"size", [](SlotMachineDialog& w) { w.mHeight = -1; }},
    };
    for (const auto& c : cases)
    {
        SlotMachineDialog original(&mApp, &mBoard);
        original.Init(nullptr, nullptr);
        // Damaged before writing, so the record is well formed and only the value in it can cause
        // the refusal.
        c.mDamage(original);
        const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { original.SyncState(sync); });
        SlotMachineDialog restored(&mApp, &mBoard);
        EXPECT_THROW(ReadBytes(bytes, 87, [&](DataSync& sync) { restored.SyncState(sync); }), DataReaderException)
            << c.mName;
    }

    // A far but finite angle points the same way within a turn, and a tap still stops the wheel.
    SlotMachineDialog original(&mApp, &mBoard);
    original.Init(nullptr, nullptr);
    // Close to the largest float. Neighbouring floats are so far apart there that taking off a
    // step would change nothing, so the angle has to be brought within one turn when read.
    original.mAngle = 3e38f;
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { original.SyncState(sync); });
    SlotMachineDialog restored(&mApp, &mBoard);
    ReadBytes(bytes, 87, [&](DataSync& sync) { restored.SyncState(sync); });
    EXPECT_GE(restored.mAngle, 0.0f);
    EXPECT_LE(restored.mAngle, DegToRad(360));
    // The tap has to come to an end from the reduced angle too; the count of 1 shows that the stop
    // was reached.
    restored.MouseDown(0, 0, 1);
    EXPECT_EQ(restored.mDoneCount, 1);
}

TEST_F(SlotMachineDialogTest, DrawsTheLitSegmentAndLabel)
{
    // Textures 1 to 4 the lit segments, 5 the label, 6 the lit label, 7 the wheel.
    Image images[7];
    Image** const slots[7] = {&IMAGE_SPIN_TRIPLEON, &IMAGE_SPIN_HATON,      &IMAGE_SPIN_RANDOMON,
                              &IMAGE_SPIN_EXTRAON,  &IMAGE_SPIN_RANDOMTEXT, &IMAGE_SPIN_RANDOMTEXTON,
                              &IMAGE_SPIN_SPINNER};
    for (int i = 0; i < 7; ++i)
    {
        // The two label images get ten columns, one for each of the cels 0 to 9; the others are a
        // single picture.
        MakeTestImage(images[i], i >= 4 && i < 6 ? 400 : 100, 40, i >= 4 && i < 6 ? 10 : 1, 1);
        // The texture number is what identifies an image among the recorded quads.
        images[i].mTexture = unsigned(i + 1);
        *slots[i] = &images[i];
    }
    const auto drawn = [&](SlotMachineDialog& wheel)
    {
        // Forgets earlier drawing, so that the set describes this one call; order and repeats are
        // lost in it.
        mGL.ClearRecord();
        Graphics g;
        wheel.Draw(&g);
        std::set<unsigned> textures;
        for (const Quad& q : DrawnQuads(mGL))
            textures.insert(q.mTexture);
        return textures;
    };
    SlotMachineDialog wheel(&mApp, &mBoard);
    wheel.Init(nullptr, nullptr);
    EXPECT_EQ(drawn(wheel), (std::set<unsigned>{5, 7})) << "holding: nothing lit";
    // 170 degrees is segment 2, the random power: its lit picture 3 appears and the label changes
    // from 5 to 6. The other segments leave the label plain, as at 20 degrees below.
    Turning(wheel, 170, 0.1f);
    EXPECT_EQ(drawn(wheel), (std::set<unsigned>{3, 6, 7})) << "random power under the pointer";
    Turning(wheel, 20, 0.1f);
    EXPECT_EQ(drawn(wheel), (std::set<unsigned>{1, 5, 7}));
    // The blink starts dark and changes every 20 counts, so 10 is dark and 25 is lit.
    wheel.mDoneCount = 10;
    EXPECT_EQ(drawn(wheel), (std::set<unsigned>{5, 7})) << "the blink's dark half";
    wheel.mDoneCount = 25;
    EXPECT_EQ(drawn(wheel), (std::set<unsigned>{1, 5, 7}));
    // Set during the lit half, so the empty result comes from the dimming and not from the blink.
    mBoard.mPauseDim = 3;
    EXPECT_TRUE(drawn(wheel).empty()) << "hidden while the board dims";
    // The global image pointers refer to the local array, which ends with this test; left set,
    // they would dangle for the tests that follow.
    for (Image** slot : slots)
        *slot = nullptr;
}

} // namespace
} // namespace Veze::Test
