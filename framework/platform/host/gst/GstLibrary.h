// The GStreamer calls of the movie player, taken from the library when a movie is first made: a
// program that plays no movie never maps GStreamer and its dependencies.
#pragma once

#include <gst/gst.h>

namespace Veze
{

struct GstLibrary
{
    decltype(&gst_init_check) init_check = nullptr;
    decltype(&gst_element_factory_make) element_factory_make = nullptr;
    decltype(&gst_element_set_state) element_set_state = nullptr;
    decltype(&gst_element_get_bus) element_get_bus = nullptr;
    decltype(&gst_bus_set_sync_handler) bus_set_sync_handler = nullptr;
    decltype(&gst_bus_timed_pop_filtered) bus_timed_pop_filtered = nullptr;
    decltype(&gst_object_ref_sink) object_ref_sink = nullptr;
    decltype(&gst_object_unref) object_unref = nullptr;
    decltype(&gst_mini_object_unref) mini_object_unref = nullptr;
    decltype(&gst_message_parse_error) message_parse_error = nullptr;
    decltype(&gst_message_parse_state_changed) message_parse_state_changed = nullptr;
    decltype(&gst_filename_to_uri) filename_to_uri = nullptr;
    decltype(&gst_uri_is_valid) uri_is_valid = nullptr;
    decltype(&gst_parse_launch) parse_launch = nullptr;
    decltype(&gst_parse_bin_from_description) parse_bin_from_description = nullptr;
    decltype(&gst_bin_get_by_name) bin_get_by_name = nullptr;
    decltype(&g_object_set) object_set = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&g_free) free = nullptr;
    // From the video library, when it is there: points the sink's picture at a window.
    void (*video_overlay_set_window_handle)(void* overlay, guintptr handle) = nullptr;
};

// The library's calls, loaded and initialised once (thread-safe); null when GStreamer or one of
// its calls is missing.
const GstLibrary* Gst();

} // namespace Veze
