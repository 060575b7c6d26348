/*
 * Takes the application through its life, from construction and Init over single frames to
 * Shutdown, and checks its static file and colour helpers. Process turns the time on the test
 * clock into ticks, while the tests call UpdateFrames to run a tick directly; queued widgets are
 * deleted at the end of it. The application registers itself in gVezeAppBase, and Init writes to
 * the rotation globals, so the test that turns the world puts those back.
 */
#include "framework/data/Buffer.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/util/FileBytes.h"
#include "framework/widgets/Widget.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Veze
{
namespace
{

class FrameLoopTest : public testing::Test
{
protected:
    FrameLoopTest() { Veze::Test::ResetHost(); }

    Veze::Test::TempDir mDir{"frame"};
};

TEST_F(FrameLoopTest, ConstructionFillsTheTableDefaultsAndThePointer)
{
    EXPECT_EQ(gVezeAppBase, nullptr);
    {
        Veze::Test::TestApp app(mDir.File("prefs"));
        EXPECT_EQ(gVezeAppBase, &app);
        EXPECT_EQ(app.mOrientation, UI_ORIENTATION_LANDSCAPE_LEFT);
        EXPECT_EQ(app.mScreenWidth, 1024);
        EXPECT_EQ(app.mScreenHeight, 768);
        EXPECT_EQ(app.mWidth, 1024);
        EXPECT_EQ(app.mHeight, 768);
        EXPECT_EQ(app.mMusicVolume, 0.85);
        EXPECT_EQ(app.mProductName, "Product");
        EXPECT_EQ(app.mTitle, L"VezeApp");
        EXPECT_EQ(app.mSoundManager, nullptr);
        EXPECT_EQ(app.mMusicInterface, nullptr);
    }
    EXPECT_EQ(gVezeAppBase, nullptr);
}

TEST_F(FrameLoopTest, InitRunsItsHooksInOrderAndCreatesThePlayers)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    app.Init();
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"InitPropertiesHook", "PreDisplayHook", "InitHook"}));
    EXPECT_TRUE(app.mInitialized);
    EXPECT_TRUE(app.mSettingsRead);
    EXPECT_NE(app.mSoundManager, nullptr);
    EXPECT_NE(app.mMusicInterface, nullptr);
}

TEST_F(FrameLoopTest, InitTurnsTheWorldForALandscapeStart)
{
    // The orientation given to the host, the line Init must print and the world rotation it must
    // set; orientation 1 needs no turn.
    struct Case
    {
        int orientation;
        const char* message;
        float rotation;
    } cases[] = {
        {4, "*** STARTING LANDSCAPE RIGHT ***\n", -90.0f},
        {3, "*** STARTING LANDSCAPE LEFT ***\n", 90.0f},
        {1, "", 0.0f},
    };
    for (const Case& c : cases)
    {
        // The orientation must be in place before Init, and the globals are cleared because the
        // previous pass left its own rotation in them.
        Veze::Test::ResetHost(c.orientation);
        WorldRotation = 0.0f;
        NeedToSetWorldRotation = false;
        Veze::Test::TestApp app(mDir.File("prefs"));
        testing::internal::CaptureStdout();
        app.Init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(NeedToSetWorldRotation, c.rotation != 0.0f) << c.orientation;
        EXPECT_EQ(WorldRotation, c.rotation) << c.orientation;
    }
    WorldRotation = 0.0f;
    NeedToSetWorldRotation = false;
    Veze::Test::ResetHost();
}

TEST_F(FrameLoopTest, InitDoesNothingWhileShuttingDown)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    app.mShutdown = true;
    app.Init();
    EXPECT_TRUE(app.mCalls.empty());
    EXPECT_FALSE(app.mInitialized);
}

// Each step advances the clock and runs one frame; the ticks and the carried time must follow.
TEST_F(FrameLoopTest, ProcessTurnsElapsedTimeIntoWholeTicks)
{
    struct Step
    {
        // Seconds added to the clock before the frame, the ticks that frame must run, and the
        // seconds left over for the next one.
        double advance;
        int ticks;
        double carried;
    };
    struct Case
    {
        const char* name;
        // A tick lasts 0.01 s. With 4 ms carried, 35 ms make 39 ms: three ticks and 9 ms left. A
        // frame runs ten ticks at most, so a 2 s gap loses the other 1.9 s instead of carrying
        // them. The cases that start with an advance of 0.0 use up the first frame, which runs one
        // tick whatever the clock says.
        std::vector<Step> steps;
    } cases[] = {
        {"first frame runs one tick whatever the time", {{5.0, 1, 0.0}}},
        {"35 ms with 4 ms carried", {{0.0, 1, 0.0}, {0.004, 0, 0.004}, {0.035, 3, 0.009}}},
        {"2 s gap runs ten and drops the rest", {{0.0, 1, 0.0}, {2.0, 10, 0.0}}},
        {"4 ms then 7 ms", {{0.0, 1, 0.0}, {0.004, 0, 0.004}, {0.007, 1, 0.001}}},
        {"exactly 0.1 s runs ten", {{0.0, 1, 0.0}, {0.1, 10, 0.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Veze::Test::TestApp app(mDir.File("prefs"));
        for (const Step& step : c.steps)
        {
            app.mClock.Advance(step.advance);
            // Cleared for each frame, so that the count is not a sum over the steps.
            app.mTicks = 0;
            EXPECT_TRUE(app.Process(true));
            EXPECT_EQ(app.mTicks, step.ticks);
            EXPECT_NEAR(app.mUpdateTimeRemainder, step.carried, 1e-9);
        }
    }
}

TEST_F(FrameLoopTest, NegativeRemainderRestartsTheClock)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    app.Process(true);
    app.mClock.Advance(0.05);
    // Left alone, the 50 ms would give five ticks. A negative remainder makes the frame act like
    // the first one, with a single tick.
    app.mUpdateTimeRemainder = -1.0;
    app.mTicks = 0;
    app.Process(true);
    EXPECT_EQ(app.mTicks, 1);
    EXPECT_EQ(app.mUpdateCount, 2);
}

// Logs its id when it dies and, if given a follower, queues that one from inside its destructor,
// so the delete queue grows while it is being emptied. An application must be given along with a
// follower.
class DeletionProbe : public Widget
{
public:
    DeletionProbe(std::vector<int>* log, int id, VezeAppBase* app = nullptr, Widget* chained = nullptr)
        : mLog(log), mId(id), mApp(app), mChained(chained)
    {
    }
    ~DeletionProbe() override
    {
        mLog->push_back(mId);
        if (mChained != nullptr)
            mApp->SafeDeleteWidget(mChained);
    }

    std::vector<int>* mLog;
    int mId;
    VezeAppBase* mApp;
    Widget* mChained;
};

TEST_F(FrameLoopTest, QueuedWidgetsDieAtTheEndOfTheTickInOrderWithTheirFollowers)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    std::vector<int> log;
    auto* third = new DeletionProbe(&log, 3);
    auto* first = new DeletionProbe(&log, 1, &app, third);
    auto* second = new DeletionProbe(&log, 2);
    app.SafeDeleteWidget(first);
    app.SafeDeleteWidget(second);
    // A second request for the same widget is ignored, as is a null one; a second entry would
    // delete the widget twice.
    app.SafeDeleteWidget(first);
    app.SafeDeleteWidget(nullptr);
    EXPECT_TRUE(log.empty());
    app.UpdateFrames();
    // Widget 3 was queued by the destructor of 1, behind 2, and still dies in the same tick.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(app.mSafeDeleteList.empty());
}

TEST_F(FrameLoopTest, ShutdownWritesTheSettingsOnlyWhenTheyWereRead)
{
    {
        Veze::Test::TestApp app(mDir.File("unread"));
        // Init has not run, so the settings were not read; writing them now would put defaults in
        // place of whatever a file held.
        app.mMusicVolume = 0.5;
    }
    EXPECT_FALSE(std::filesystem::exists(mDir.File("unread")));
    {
        Veze::Test::TestApp app(mDir.File("read"));
        app.Init();
        app.mMusicVolume = 0.5;
        app.Shutdown();
    }
    PreferencesStore store(mDir.File("read"));
    ASSERT_TRUE(store.Get("MusicVolume"));
    // The volume is stored as a whole percentage: 0.5 becomes 50.
    EXPECT_EQ(store.Get("MusicVolume")->mInteger, 50);
}

TEST_F(FrameLoopTest, HSLToRGB)
{
    struct Case
    {
        // The result has alpha in the top byte, then red, green and blue. In every row the largest
        // and the smallest channel add up to twice the lightness: 254 + 0 for 127, 255 + 1 for
        // 128, and 192 + 64 for the half-saturated red. Without saturation each channel is the
        // lightness itself, as 77 is 0x4D.
        int h, s, l;
        unsigned int rgb;
    } cases[] = {
        {0, 255, 127, 0xFFFE0000}, {0, 255, 128, 0xFFFF0101}, {85, 255, 127, 0xFF00FE00},
        {0, 128, 128, 0xFFC04040}, {0, 0, 0, 0xFF000000},     {200, 0, 77, 0xFF4D4D4D},
        {255, 0, 255, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VezeAppBase::HSLToRGB(c.h, c.s, c.l), c.rgb) << c.h << " " << c.s << " " << c.l;
}

TEST_F(FrameLoopTest, WholeFileHelpers)
{
    Buffer buffer;
    const unsigned char old[] = {9};
    buffer.SetData(old, 1);
    EXPECT_FALSE(VezeAppBase::ReadBufferFromFile(mDir.File("missing"), &buffer, false));
    // A failed read leaves the old contents in place, whereas reading an empty file succeeds and
    // clears them.
    EXPECT_EQ(buffer.GetDataLen(), 1);
    EXPECT_FALSE(VezeAppBase::ReadBufferFromFile(mDir.Path(), &buffer, false)) << "a folder cannot be read";
    EXPECT_EQ(buffer.GetDataLen(), 1);

    Veze::Test::WriteFile(mDir.File("empty"), "");
    EXPECT_TRUE(VezeAppBase::ReadBufferFromFile(mDir.File("empty"), &buffer, false));
    EXPECT_EQ(buffer.GetDataLen(), 0);

    // None of the folders a/b/c exists yet, so the write has to create them.
    const std::string nested = mDir.File("a/b/c/data.bin");
    EXPECT_TRUE(WriteBytesToFile(nested, "xyz", 3));
    EXPECT_TRUE(VezeAppBase::FileExists(nested));
    EXPECT_TRUE(WriteBytesToFile(nested, "hello", 5));
    EXPECT_TRUE(VezeAppBase::ReadBufferFromFile(nested, &buffer, false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()), 5), "hello");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.File("a/b/c")),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside the target";

    EXPECT_TRUE(VezeAppBase::EraseFile(nested));
    EXPECT_FALSE(VezeAppBase::FileExists(nested));
    EXPECT_FALSE(VezeAppBase::EraseFile(nested));
}

TEST_F(FrameLoopTest, FailedWriteIsReportedAndLeavesNothingBehind)
{
    // A folder in the target's place cannot be replaced by the finished file.
    Veze::Test::WriteFile(mDir.File("target/inside"), "kept");
    EXPECT_FALSE(WriteBytesToFile(mDir.File("target"), "new", 3));
    EXPECT_EQ(Veze::Test::ReadFile(mDir.File("target/inside")), "kept");
    // Only the folder itself may remain; a leftover temporary file would make the count 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mDir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace Veze
