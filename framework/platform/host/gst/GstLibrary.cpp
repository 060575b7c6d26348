// Loads GStreamer with dlopen, looks its calls up by name and initialises it.
#include "framework/platform/host/gst/GstLibrary.h"

#include "framework/platform/host/SharedLibrary.h"
#include "framework/util/Log.h"

#include <string>

namespace Veze
{
namespace
{

// Fills the table and starts GStreamer, or gives null at the first step that fails. Only Gst calls
// it, once.
const GstLibrary* Load()
{
    // GStreamer's dependencies (GLib, GObject) answer through its handle.
    void* library = OpenSharedLibrary("libgstreamer-1.0.so.0", "GStreamer");
    if (library == nullptr)
        return nullptr;
    // The function type comes from the field passed in, so each looked-up address is cast to the
    // type the header declares for that call.
    const auto find = [library](const char* name, auto* function)
    { return FindSharedCall(library, "GStreamer", name, function); };
    // Static, because the pointer returned to the players must stay valid for the rest of the
    // process.
    static GstLibrary gst;
    // The chain stops at the first missing call, so the log names that one only.
    const bool found =
        find("gst_init_check", &gst.init_check) &&
        find("gst_element_factory_make", &gst.element_factory_make) &&
        find("gst_element_set_state", &gst.element_set_state) &&
        find("gst_element_get_bus", &gst.element_get_bus) &&
        find("gst_bus_set_sync_handler", &gst.bus_set_sync_handler) &&
        find("gst_bus_timed_pop_filtered", &gst.bus_timed_pop_filtered) &&
        find("gst_object_ref_sink", &gst.object_ref_sink) && find("gst_object_unref", &gst.object_unref) &&
        find("gst_mini_object_unref", &gst.mini_object_unref) &&
        find("gst_message_parse_error", &gst.message_parse_error) &&
        find("gst_message_parse_state_changed", &gst.message_parse_state_changed) &&
        find("gst_filename_to_uri", &gst.filename_to_uri) && find("gst_uri_is_valid", &gst.uri_is_valid) &&
        find("gst_parse_launch", &gst.parse_launch) &&
        find("gst_parse_bin_from_description", &gst.parse_bin_from_description) &&
        find("gst_bin_get_by_name", &gst.bin_get_by_name) && find("g_object_set", &gst.object_set) &&
        find("g_error_free", &gst.error_free) && find("g_free", &gst.free);
    if (!found)
        return nullptr;
    GError* error = nullptr;
    // Must succeed before any other GStreamer call is made; it reports failure through the error,
    // where gst_init would end the program.
    if (!gst.init_check(nullptr, nullptr, &error))
    {
        Log(LogLevel::Error, "host",
            std::string("GStreamer cannot start: ") + (error != nullptr ? error->message : ""));
        if (error != nullptr)
            gst.error_free(error);
        return nullptr;
    }
    // The video library points a window sink's picture at a window of the host's.
    if (void* video = OpenSharedLibrary("libgstvideo-1.0.so.0", "GStreamer's video library"))
        FindSharedCall(video, "GStreamer's video library", "gst_video_overlay_set_window_handle",
                       &gst.video_overlay_set_window_handle);
    // Returned even without the video library: the window handle call then stays null, and users
    // must test it before calling.
    return &gst;
}

} // namespace

// The static is set by the first caller while others wait. A null result is kept as well, so a
// failed load is not tried again.
const GstLibrary* Gst()
{
    static const GstLibrary* const gst = Load();
    return gst;
}

} // namespace Veze
