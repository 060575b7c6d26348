/*
 * Opens shared libraries and looks up their calls by name, noting each failure in the log and
 * handing null to the caller.
 */
#include "framework/platform/host/SharedLibrary.h"

#include "framework/util/Log.h"

#include <dlfcn.h>

namespace Veze
{

void* OpenSharedLibrary(const char* file, const char* label)
{
    // RTLD_NOW binds the library's functions at once, so an unresolved one fails here and not in a
    // later call.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* error = dlerror();
        Log(LogLevel::Error, "host", std::string(label) + " unavailable: " + (error != nullptr ? error : ""));
    }
    return library;
}

void* FindSharedSymbol(void* library, const char* label, const char* name)
{
    void* symbol = dlsym(library, name);
    if (symbol == nullptr)
        Log(LogLevel::Error, "host", std::string(label) + " has no " + name);
    return symbol;
}

} // namespace Veze
