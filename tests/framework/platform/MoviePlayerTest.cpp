// The movie player on the headless host: a clip made here with GStreamer's test source preloads,
// plays into sinks that drop it and ends, the frame loop stopped meanwhile; a missing file reports
// a failed preload and the game goes on; Escape dismisses a playing movie.
#include "framework/platform/host/gst/GstLibrary.h"
#include "tests/framework/platform/ShellFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Logs each report as text in arrival order, so that a test can check both which reports came and
// their sequence.
class MovieApp : public Veze::Test::TestApp
{
public:
    using TestApp::TestApp;
    void MoviePlayerContentPreloadDidFinish(bool ok) override
    {
        mLog.push_back(ok ? "Preload ready" : "Preload failed");
    }
    void MoviePlayerPlaybackDidFinish() override { mLog.push_back("PlaybackFinished"); }
    void MoviePlayerScalingModeDidChange() override { mLog.push_back("ScalingModeChanged"); }

    std::vector<std::string> mLog;
};

// Main and Exit are plain functions without access to the fixture, so the application and its
// preferences path are passed through globals.
MovieApp* gMovieApp = nullptr;
std::string gPreferences;

class MoviePlayerTest : public Veze::Test::ShellFixture<MovieApp>
{
protected:
    MoviePlayerTest() : ShellFixture(gMovieApp, AppEntryPoints{&Main, &Exit})
    {
        // Set before any test body runs; Main reads it, so the shell must not be started earlier
        // than this.
        gPreferences = mDir.File("prefs");
    }

    static void Main()
    {
        // Owned through the global: Exit deletes it and clears the pointer, so the next test
        // doesn't find a dead application.
        gMovieApp = new MovieApp(gPreferences);
        gMovieApp->Init();
    }
    static void Exit()
    {
        delete gMovieApp;
        gMovieApp = nullptr;
    }

    // A second of video (30 frames of the test pattern) in an Ogg file of Theora.
    std::string MakeClip()
    {
        const GstLibrary* gst = Gst();
        EXPECT_NE(gst, nullptr) << "GStreamer is missing";
        // A fatal assertion can't be used in a function that returns a value, so failure is
        // reported as an empty path, which the callers assert on.
        if (gst == nullptr)
            return {};
        const std::string path = mDir.File("clip.ogv");
        GError* error = nullptr;
        GstElement* pipeline =
            gst->parse_launch(("videotestsrc num-buffers=30 ! video/x-raw,width=64,height=48,framerate=30/1 "
                               "! theoraenc ! oggmux ! "
                               "filesink location=" +
                               path)
                                  .c_str(),
                              &error);
        EXPECT_NE(pipeline, nullptr) << (error != nullptr ? error->message : "");
        if (pipeline == nullptr)
            return {};
        gst->element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst->element_get_bus(pipeline);
        // Waits without a time limit, but an error ends the wait as well as the end of the stream.
        // Only the latter means that the whole clip went through to the file.
        GstMessage* end = gst->bus_timed_pop_filtered(
            bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
        gst->mini_object_unref(GST_MINI_OBJECT_CAST(end));
        // GStreamer wants an element in the NULL state before its last reference is dropped; this
        // also closes the written file.
        gst->element_set_state(pipeline, GST_STATE_NULL);
        gst->object_unref(bus);
        gst->object_unref(pipeline);
        return path;
    }

    // Runs the shell's passes until the application has heard COUNT reports.
    void RunUntilReports(size_t count)
    {
        // COUNT is the total since the application was made, not the number of new reports: the 3
        // asked for after a preload includes "Preload ready". One pass may deliver more than one,
        // and there is no timeout if the reports stay away.
        while (mApp->mLog.size() < count)
        {
            mShell.WaitForMainThreadCall();
            mShell.RunOnce();
        }
    }

    Veze::Test::TempDir mDir{"movie"};
};

TEST_F(MoviePlayerTest, AClipPlaysToItsEndWithTheReportsInOrderAndTheLoopStartsAgain)
{
    Start();
    const std::string clip = MakeClip();
    ASSERT_FALSE(clip.empty());
    ASSERT_NE(mShell.newMoviePlayer(clip), nullptr);
    RunUntilReports(1);
    EXPECT_EQ(mApp->mLog, (std::vector<std::string>{"Preload ready"}));
    // The loop stops at the preload, before showMoviePlayer is called.
    EXPECT_FALSE(mShell.mIsAnimating) << "the preloaded movie stops the frame loop";
    mShell.showMoviePlayer();
    RunUntilReports(3);
    EXPECT_EQ(mApp->mLog,
              (std::vector<std::string>{"Preload ready", "ScalingModeChanged", "PlaybackFinished"}));
    EXPECT_EQ(mShell.mMoviePlayer, nullptr);
    EXPECT_TRUE(mShell.mIsAnimating);
}

TEST_F(MoviePlayerTest, AMissingFileReportsAFailedPreloadAndTheGameGoesOn)
{
    Start();
    // Creating the player succeeds even without the file; the failure arrives later as a report,
    // handled in one of the shell's passes.
    ASSERT_NE(mShell.newMoviePlayer(mDir.File("missing.ogv")), nullptr);
    RunUntilReports(1);
    EXPECT_EQ(mApp->mLog, (std::vector<std::string>{"Preload failed"}));
    EXPECT_EQ(mShell.mMoviePlayer, nullptr);
    EXPECT_TRUE(mShell.mIsAnimating);
    const int frames = mShell.mFrameCount;
    // The host's clock moves only when told, so this 0.1 s gives the next pass a frame to run.
    mHost.Advance(0.1);
    mShell.RunOnce();
    EXPECT_GT(mShell.mFrameCount, frames);
}

TEST_F(MoviePlayerTest, EscapeDismissesThePlayingMovieAndItsLaterReportsAreNotHeard)
{
    Start();
    const std::string clip = MakeClip();
    ASSERT_FALSE(clip.empty());
    mShell.newMoviePlayer(clip);
    RunUntilReports(1);
    mShell.showMoviePlayer();
    HostEvent escape;
    escape.mType = HostEvent::KeyDown;
    // 27 is the code of the Escape key.
    escape.mKey = 27;
    mShell.DispatchEvent(escape);
    // No pass has run since showMoviePlayer, so the end is reported from within DispatchEvent, and
    // no scaling report comes before it.
    EXPECT_EQ(mApp->mLog, (std::vector<std::string>{"Preload ready", "PlaybackFinished"}));
    EXPECT_EQ(mShell.mMoviePlayer, nullptr);
    EXPECT_TRUE(mShell.mIsAnimating);
    // Whatever the stopped player had sent on is dropped.
    mShell.RunOnce();
    // The pass gives late reports their chance to arrive; the log must still hold just the two
    // from above.
    EXPECT_EQ(mApp->mLog.size(), 2u);
}

} // namespace
} // namespace Veze
