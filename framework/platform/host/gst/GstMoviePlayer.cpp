// The GStreamer movie player: the bus's messages are handled on the threads that post them (the
// shell queues the reports for its main thread).
#include "framework/platform/host/gst/GstMoviePlayer.h"

#include "framework/platform/host/gst/GstLibrary.h"
#include "framework/util/Log.h"

#include <atomic>
#include <mutex>
#include <string>

namespace Veze
{
namespace
{

// One movie's pipeline. GStreamer calls Handle on whichever thread posts a message, so the flags
// are atomic and each report goes out under mReportLock while mReporting holds.
class GstMoviePlayback : public MoviePlayback
{
public:
    // Takes over the caller's reference to the pipeline. The handler is set here, before Preload
    // starts anything, so that no message is missed.
    GstMoviePlayback(const GstLibrary& gst, GstElement* pipeline, MovieEvents events)
        : mGst(gst), mPipeline(pipeline), mEvents(std::move(events))
    {
        mBus = mGst.element_get_bus(mPipeline);
        mGst.bus_set_sync_handler(mBus, &GstMoviePlayback::OnMessage, this, nullptr);
    }

    ~GstMoviePlayback() override
    {
        {
            // Waits for a report that is under way on another thread; after this block none
            // starts. An event handler must therefore not destroy the player itself: it would wait
            // for a lock its own thread holds.
            std::lock_guard lock(mReportLock);
            mReporting = false;
        }
        // Stops the streaming threads, and has to come before the last reference goes. The lock is
        // already free here, as a thread being stopped may still post a message and need it.
        mGst.element_set_state(mPipeline, GST_STATE_NULL);
        // The handler holds a bare pointer to this object, so it is taken off before the object
        // goes.
        mGst.bus_set_sync_handler(mBus, nullptr, nullptr, nullptr);
        mGst.object_unref(mBus);
        mGst.object_unref(mPipeline);
    }

    // Pausing makes the pipeline read up to its first picture. This mostly goes on after the call
    // returns, and the outcome arrives in Handle.
    bool Preload() { return mGst.element_set_state(mPipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE; }

    void Play() override
    {
        if (mGst.element_set_state(mPipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            Report(&MovieEvents::mPlaybackFinished);
    }

private:
    static GstBusSyncReply OnMessage(GstBus* bus, GstMessage* message, gpointer data)
    {
        // A C callback has no object of its own; data is the pointer the constructor passed along.
        static_cast<GstMoviePlayback*>(data)->Handle(message);
        return GST_BUS_DROP;
    }

    void Handle(GstMessage* message)
    {
        // The elements inside the pipeline post to the same bus; for preload and play only the
        // pipeline's own messages speak for the whole.
        const bool fromPipeline = GST_MESSAGE_SRC(message) == reinterpret_cast<GstObject*>(mPipeline);
        switch (GST_MESSAGE_TYPE(message))
        {
        case GST_MESSAGE_ASYNC_DONE:
            // mPreloaded means that the outcome was reported, good or bad. A seek or a later pause
            // can bring this message again, and exchange lets only the first through.
            if (fromPipeline && !mPreloaded.exchange(true))
                ReportPreload(true);
            break;
        case GST_MESSAGE_ERROR:
        {
            GError* error = nullptr;
            gchar* debug = nullptr;
            // Hands over copies of the error and the debug text, both freed below.
            mGst.message_parse_error(message, &error, &debug);
            Log(LogLevel::Error, "host",
                std::string("Movie player: ") + (error != nullptr ? error->message : "error"));
            if (error != nullptr)
                mGst.error_free(error);
            mGst.free(debug);
            // An error before the preload was reported fails the preload; a later one ends the
            // playback. No check of the sender: an error in any element counts.
            if (!mPreloaded.exchange(true))
                ReportPreload(false);
            else if (!mFinished.exchange(true))
                Report(&MovieEvents::mPlaybackFinished);
            break;
        }
        case GST_MESSAGE_EOS:
            // Shares its flag with the error case, so an error followed by the end of the stream
            // reports one finish here.
            if (!mFinished.exchange(true))
                Report(&MovieEvents::mPlaybackFinished);
            break;
        case GST_MESSAGE_STATE_CHANGED:
        {
            GstState old = GST_STATE_VOID_PENDING, now = GST_STATE_VOID_PENDING;
            mGst.message_parse_state_changed(message, &old, &now, nullptr);
            // The picture is fitted to the window as the play begins.
            if (fromPipeline && now == GST_STATE_PLAYING && !mPlaying.exchange(true))
                Report(&MovieEvents::mScalingModeChanged);
            break;
        }
        default:
            break;
        }
    }

    // Calls the handler with the lock held, which is what lets the destructor wait for it;
    // handlers should be short.
    void ReportPreload(bool ready)
    {
        std::lock_guard lock(mReportLock);
        if (mReporting && mEvents.mPreloadFinished)
            mEvents.mPreloadFinished(ready);
    }

    // The pointer to member picks which of the events without arguments to call; one left empty is
    // skipped.
    void Report(std::function<void()> MovieEvents::*event)
    {
        std::lock_guard lock(mReportLock);
        if (mReporting && mEvents.*event)
            (mEvents.*event)();
    }

    // Refers to the table in GstLibrary.cpp, which outlives every player.
    const GstLibrary& mGst;
    GstElement* mPipeline;
    GstBus* mBus = nullptr;
    MovieEvents mEvents;
    // Reports stop once the player is being let go.
    std::mutex mReportLock;
    // Read and written under mReportLock only.
    bool mReporting = true;
    std::atomic<bool> mPreloaded{false};
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mFinished{false};
};

// A sink that drops what it gets as fast as it comes.
GstElement* DiscardingSink(const GstLibrary& gst)
{
    // With sync off the sink does not wait for the clock, so a movie runs through as fast as it
    // decodes.
    GstElement* sink = gst.element_factory_make("fakesink", nullptr);
    if (sink != nullptr)
        gst.object_set(sink, "sync", FALSE, nullptr);
    return sink;
}

// The first window sink that works on this display (a display without Xv fails to make the
// first ready), behind a scaler that fits the picture into the window with black borders (not
// every sink scales), pointed at the window.
GstElement* WindowSink(const GstLibrary& gst, const MovieOutput& output)
{
    for (const char* name : {"xvimagesink", "ximagesink", "glimagesink"})
    {
        GstElement* probe = gst.element_factory_make(name, nullptr);
        if (probe == nullptr)
            continue;
        // A new element's reference is floating; taking it makes the unref below free the probe.
        gst.object_ref_sink(probe);
        // Going to READY makes the sink open its display, which shows whether it works here
        // without playing anything.
        const bool works = gst.element_set_state(probe, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
        gst.element_set_state(probe, GST_STATE_NULL);
        gst.object_unref(probe);
        if (!works)
            continue;
        // The window's events stay the host's: Escape and a click reach the shell.
        const std::string description = "videoconvert ! videoscale add-borders=true ! video/x-raw,width=" +
                                        std::to_string(output.mWidth) +
                                        ",height=" + std::to_string(output.mHeight) +
                                        ",pixel-aspect-ratio=1/1 ! videoconvert ! " + name +
                                        " name=sink force-aspect-ratio=true handle-events=false";
        // TRUE gives the bin a pad of its own for playbin to link to. The scaler before the sink
        // fits a 1600 by 800 movie into a 1024 by 768 window as 1024 by 512, with 128 black rows
        // above and below.
        GstElement* bin = gst.parse_bin_from_description(description.c_str(), TRUE, nullptr);
        if (bin == nullptr)
            continue;
        if (output.mWindow != 0 && gst.video_overlay_set_window_handle != nullptr)
            if (GstElement* sink = gst.bin_get_by_name(reinterpret_cast<GstBin*>(bin), "sink"))
            {
                // Set before the pipeline starts, as a sink without a handle opens a window of its
                // own. The lookup by name returned a new reference, given back next.
                gst.video_overlay_set_window_handle(sink, output.mWindow);
                gst.object_unref(sink);
            }
        return bin;
    }
    // The caller then leaves video-sink unset and playbin chooses a sink itself.
    return nullptr;
}

} // namespace

// Null when GStreamer is missing, the path cannot be made a URI or there is no playbin. Later
// failures come through the events.
std::unique_ptr<MoviePlayback> CreateGstMoviePlayback(const std::string& content, MovieEvents events,
                                                      const MovieOutput& output)
{
    const GstLibrary* gst = Gst();
    if (gst == nullptr)
        return nullptr;
    std::string uri = content;
    if (!gst->uri_is_valid(content.c_str()))
    {
        gchar* fileUri = gst->filename_to_uri(content.c_str(), nullptr);
        if (fileUri == nullptr)
            return nullptr;
        uri = fileUri;
        gst->free(fileUri);
    }
    GstElement* pipeline = gst->element_factory_make("playbin", nullptr);
    if (pipeline == nullptr)
    {
        Log(LogLevel::Error, "host", "Movie player: GStreamer has no playbin");
        return nullptr;
    }
    // Turns the floating reference into a real one, which the player owns and drops in its
    // destructor.
    gst->object_ref_sink(pipeline);
    gst->object_set(pipeline, "uri", uri.c_str(), nullptr);
    if (output.mDiscard)
    {
        // Sound and picture need a sink each, since an element can have only one parent.
        gst->object_set(pipeline, "video-sink", DiscardingSink(*gst), nullptr);
        gst->object_set(pipeline, "audio-sink", DiscardingSink(*gst), nullptr);
    }
    else if (GstElement* sink = WindowSink(*gst, output))
        gst->object_set(pipeline, "video-sink", sink, nullptr);
    // From Preload on, events can arrive on other threads, even before the caller holds the player
    // returned here.
    auto player = std::make_unique<GstMoviePlayback>(*gst, pipeline, std::move(events));
    // A failed start still posts its error, which reports the preload as failed.
    player->Preload();
    return player;
}

} // namespace Veze
