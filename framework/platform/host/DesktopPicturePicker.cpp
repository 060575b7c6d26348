// The portal's file chooser through libportal (loaded when first needed, with the GLib calls it
// brings), or zenity as a child process.
#include "framework/platform/host/DesktopPicturePicker.h"

#include "framework/platform/host/DetachedProcess.h"
#include "framework/platform/host/SharedLibrary.h"
#include "framework/util/Log.h"
#include <libportal/portal.h>

#include <optional>
#include <string>

namespace Veze
{
namespace
{

// Asks the user for a picture file on a worker thread and hands the outcome to a callback from
// there. Pick starts the thread, which tries the desktop portal first and runs zenity only when
// the portal gives no answer at all. A cancel in the portal is an answer, an empty path, and does
// not bring up a second chooser. mUp, guarded by mLock, keeps it to one chooser at a time for each
// picker.
constexpr const char* kTitle = "Choose a picture";
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";

// The libportal and GLib calls used here, looked up at run time so that the program can start
// without libportal. decltype takes each pointer's type from the headers, so calls through it are
// type-checked like direct ones.
struct PortalLibrary
{
    decltype(&xdp_portal_new) portal_new = nullptr;
    decltype(&xdp_portal_open_file) open_file = nullptr;
    decltype(&xdp_portal_open_file_finish) open_file_finish = nullptr;
    decltype(&g_bus_get_sync) bus_get_sync = nullptr;
    decltype(&g_dbus_connection_call_sync) dbus_connection_call_sync = nullptr;
    decltype(&g_main_context_new) main_context_new = nullptr;
    decltype(&g_main_context_push_thread_default) main_context_push_thread_default = nullptr;
    decltype(&g_main_context_pop_thread_default) main_context_pop_thread_default = nullptr;
    decltype(&g_main_context_unref) main_context_unref = nullptr;
    decltype(&g_main_loop_new) main_loop_new = nullptr;
    decltype(&g_main_loop_run) main_loop_run = nullptr;
    decltype(&g_main_loop_quit) main_loop_quit = nullptr;
    decltype(&g_main_loop_unref) main_loop_unref = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
    decltype(&g_variant_new) variant_new = nullptr;
    decltype(&g_variant_new_parsed) variant_new_parsed = nullptr;
    decltype(&g_variant_get) variant_get = nullptr;
    decltype(&g_variant_lookup) variant_lookup = nullptr;
    decltype(&g_variant_unref) variant_unref = nullptr;
    decltype(&g_filename_from_uri) filename_from_uri = nullptr;
    decltype(&g_error_matches) error_matches = nullptr;
    decltype(&g_error_free) error_free = nullptr;
    decltype(&g_io_error_quark) io_error_quark = nullptr;
    decltype(&g_free) free = nullptr;
};

const PortalLibrary* LoadPortal()
{
    // libportal's dependencies (GLib, GIO) answer through its handle.
    void* library = OpenSharedLibrary("libportal.so.1", "libportal");
    if (library == nullptr)
        return nullptr;
    const auto find = [library](const char* name, auto* function)
    { return FindSharedCall(library, "libportal", name, function); };
    static PortalLibrary p;
    // The chain stops at the first missing name, and a partly filled table is never handed out:
    // the result is the whole of p or null.
    const bool found =
        find("xdp_portal_new", &p.portal_new) && find("xdp_portal_open_file", &p.open_file) &&
        find("xdp_portal_open_file_finish", &p.open_file_finish) && find("g_bus_get_sync", &p.bus_get_sync) &&
        find("g_dbus_connection_call_sync", &p.dbus_connection_call_sync) &&
        find("g_main_context_new", &p.main_context_new) &&
        find("g_main_context_push_thread_default", &p.main_context_push_thread_default) &&
        find("g_main_context_pop_thread_default", &p.main_context_pop_thread_default) &&
        find("g_main_context_unref", &p.main_context_unref) && find("g_main_loop_new", &p.main_loop_new) &&
        find("g_main_loop_run", &p.main_loop_run) && find("g_main_loop_quit", &p.main_loop_quit) &&
        find("g_main_loop_unref", &p.main_loop_unref) && find("g_object_unref", &p.object_unref) &&
        find("g_variant_new", &p.variant_new) && find("g_variant_new_parsed", &p.variant_new_parsed) &&
        find("g_variant_get", &p.variant_get) && find("g_variant_lookup", &p.variant_lookup) &&
        find("g_variant_unref", &p.variant_unref) && find("g_filename_from_uri", &p.filename_from_uri) &&
        find("g_error_matches", &p.error_matches) && find("g_error_free", &p.error_free) &&
        find("g_io_error_quark", &p.io_error_quark) && find("g_free", &p.free);
    return found ? &p : nullptr;
}

const PortalLibrary* Portal()
{
    // Loaded once, on first use; a failed load is remembered too and not tried again.
    static const PortalLibrary* const portal = LoadPortal();
    return portal;
}

// Whether the portal's service runs on the session bus, or is started there when first called.
bool PortalRuns(const PortalLibrary& p)
{
    GDBusConnection* bus = p.bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr)
        return false;
    const auto ask = [&](const char* method, GVariant* parameters)
    {
        // Asks the bus daemon itself, so the question does not start the portal. The reply is
        // waited for up to 2000 ms, and null stands for an error.
        return p.dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", method, parameters, nullptr,
                                           G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    };
    bool runs = false;
    if (GVariant* reply = ask("NameHasOwner", p.variant_new("(s)", kPortalName)))
    {
        gboolean owned = FALSE;
        p.variant_get(reply, "(b)", &owned);
        runs = owned != FALSE;
        p.variant_unref(reply);
    }
    if (!runs)
        if (GVariant* reply = ask("ListActivatableNames", nullptr))
        {
            const gchar** names = nullptr;
            p.variant_get(reply, "(^a&s)", &names);
            for (const gchar** name = names; name != nullptr && *name != nullptr && !runs; ++name)
                runs = std::string(*name) == kPortalName;
            // The ^a&s format allocates only the array; the strings belong to reply, so the array
            // is freed alone and reply must outlive the loop.
            p.free(names);
            p.variant_unref(reply);
        }
    p.object_unref(bus);
    return runs;
}

struct PortalCall
{
    const PortalLibrary* mLibrary = nullptr;
    GMainLoop* mLoop = nullptr;
    GVariant* mResult = nullptr;
    GError* mError = nullptr;
};

// Runs inside main_loop_run on the thread that opened the chooser. It takes the result or the
// error, then quits the loop, which lets PickWithPortal go on; without the quit that thread would
// wait for ever.
void OnOpenFileDone(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* call = static_cast<PortalCall*>(data);
    call->mResult =
        call->mLibrary->open_file_finish(reinterpret_cast<XdpPortal*>(source), result, &call->mError);
    call->mLibrary->main_loop_quit(call->mLoop);
}

// The portal's answer: the path, empty for a cancel; none when there is no portal or it failed.
std::optional<std::string> PickWithPortal()
{
    const PortalLibrary* p = Portal();
    if (p == nullptr || !PortalRuns(*p))
        return std::nullopt;
    // The call's answer comes to this thread's own main context.
    GMainContext* context = p->main_context_new();
    // GLib delivers an asynchronous result to the context that was the thread's default when the
    // operation began, so the push has to come before open_file, and the loop has to run this same
    // context.
    p->main_context_push_thread_default(context);
    XdpPortal* portal = p->portal_new();
    PortalCall call;
    call.mLibrary = p;
    call.mLoop = p->main_loop_new(context, FALSE);
    GVariant* filters = p->variant_new_parsed(
        "[('Pictures', [(uint32 1, 'image/jpeg'), (uint32 1, 'image/png'), (uint32 1, 'image/gif'),"
        " (uint32 0, '*.tga')])]");
    // The address of call, a local, can be passed because main_loop_run holds this function until
    // OnOpenFileDone has used it.
    p->open_file(portal, nullptr, kTitle, filters, nullptr, nullptr, XDP_OPEN_FILE_FLAG_NONE, nullptr,
                 &OnOpenFileDone, &call);
    p->main_loop_run(call.mLoop);
    std::optional<std::string> answer;
    if (call.mResult != nullptr)
    {
        const gchar** uris = nullptr;
        // From here on the answer has a value, so a result without a usable local file counts as a
        // cancel and zenity is not tried. The first URI becomes a plain path with its escapes
        // undone: a%20b.png turns into a b.png.
        answer = std::string();
        if (p->variant_lookup(call.mResult, "uris", "^a&s", &uris) && uris != nullptr && uris[0] != nullptr)
            if (gchar* path = p->filename_from_uri(uris[0], nullptr, nullptr))
            {
                answer = std::string(path);
                p->free(path);
            }
        p->free(uris);
        p->variant_unref(call.mResult);
    }
    else if (call.mError != nullptr)
    {
        // A cancel arrives as an error with its own code. Any other error leaves answer without a
        // value, which sends the chooser thread on to zenity.
        if (p->error_matches(call.mError, p->io_error_quark(), G_IO_ERROR_CANCELLED))
            answer = std::string();
        else
            Log(LogLevel::Error, "host",
                std::string("Picture chooser: the portal failed: ") + call.mError->message);
    }
    if (call.mError != nullptr)
        p->error_free(call.mError);
    p->main_loop_unref(call.mLoop);
    p->object_unref(portal);
    p->main_context_pop_thread_default(context);
    p->main_context_unref(context);
    return answer;
}

std::string PickWithZenity()
{
    std::string output;
    // zenity exits with a non-zero status on a cancel, so a cancel, a failure and a missing
    // program all give an empty path.
    if (!RunForOutput(
            {"zenity", "--file-selection", std::string("--title=") + kTitle,
             "--file-filter=Pictures | *.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.gif *.GIF *.tga *.TGA"},
            &output))
        return {};
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

} // namespace

DesktopPicturePicker::~DesktopPicturePicker()
{
    if (mThread.joinable())
        mThread.join();
}

void DesktopPicturePicker::Pick(std::function<void(const std::string& path)> done)
{
    std::lock_guard lock(mLock);
    if (mUp)
    {
        done({});
        return;
    }
    // mUp is already false, but the last thread may still be inside its done. It has to be joined
    // before mThread is assigned, since assigning to a joinable std::thread ends the program.
    if (mThread.joinable())
        mThread.join();
    mUp = true;
    mThread = std::thread(
        [this, done = std::move(done)]
        {
            std::optional<std::string> path = PickWithPortal();
            if (!path)
                path = PickWithZenity();
            {
                // Pick holds mLock until mThread is set, so even a chooser that ends at once
                // cannot clear mUp before that.
                std::lock_guard lock(mLock);
                mUp = false;
            }
            done(*path);
        });
}

} // namespace Veze
