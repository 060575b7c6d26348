// Loads GStreamer with dlopen, looks its calls up by name and initialises it.
#include "framework/platform/host/gst/GstLibrary.h"

#include "framework/util/Log.h"

#include <dlfcn.h>

#include <string>

namespace Veze
{
namespace
{

template <typename Function> bool Find(void* library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    if (*function == nullptr)
        OutputDebugStringA((std::string("GStreamer has no ") + name).c_str());
    return *function != nullptr;
}

const GstLibrary* Load()
{
    // The library stays loaded for the rest of the process: its threads and plug-ins outlive
    // any one player. Its dependencies (GLib, GObject) answer through its handle.
    void* library = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* error = dlerror();
        OutputDebugStringA((std::string("GStreamer unavailable: ") + (error != nullptr ? error : "")).c_str());
        return nullptr;
    }
    static GstLibrary gst;
    const bool found = Find(library, "gst_init_check", &gst.init_check) &&
                       Find(library, "gst_element_factory_make", &gst.element_factory_make) &&
                       Find(library, "gst_element_set_state", &gst.element_set_state) &&
                       Find(library, "gst_element_get_bus", &gst.element_get_bus) &&
                       Find(library, "gst_bus_set_sync_handler", &gst.bus_set_sync_handler) &&
                       Find(library, "gst_bus_timed_pop_filtered", &gst.bus_timed_pop_filtered) &&
                       Find(library, "gst_object_ref_sink", &gst.object_ref_sink) &&
                       Find(library, "gst_object_unref", &gst.object_unref) &&
                       Find(library, "gst_mini_object_unref", &gst.mini_object_unref) &&
                       Find(library, "gst_message_parse_error", &gst.message_parse_error) &&
                       Find(library, "gst_message_parse_state_changed", &gst.message_parse_state_changed) &&
                       Find(library, "gst_filename_to_uri", &gst.filename_to_uri) &&
                       Find(library, "gst_uri_is_valid", &gst.uri_is_valid) &&
                       Find(library, "gst_parse_launch", &gst.parse_launch) &&
                       Find(library, "gst_parse_bin_from_description", &gst.parse_bin_from_description) &&
                       Find(library, "gst_bin_get_by_name", &gst.bin_get_by_name) &&
                       Find(library, "g_object_set", &gst.object_set) &&
                       Find(library, "g_error_free", &gst.error_free) && Find(library, "g_free", &gst.free);
    if (!found)
        return nullptr;
    GError* error = nullptr;
    if (!gst.init_check(nullptr, nullptr, &error))
    {
        OutputDebugStringA((std::string("GStreamer cannot start: ") + (error != nullptr ? error->message : "")).c_str());
        if (error != nullptr)
            gst.error_free(error);
        return nullptr;
    }
    if (void* video = dlopen("libgstvideo-1.0.so.0", RTLD_NOW | RTLD_LOCAL))
        gst.video_overlay_set_window_handle = reinterpret_cast<decltype(gst.video_overlay_set_window_handle)>(
            dlsym(video, "gst_video_overlay_set_window_handle"));
    return &gst;
}

} // namespace

const GstLibrary* Gst()
{
    static const GstLibrary* const gst = Load();
    return gst;
}

} // namespace Veze
