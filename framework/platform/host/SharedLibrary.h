// Libraries loaded when first needed (dlopen), so that a program that never uses them never maps
// them: SDL2, GStreamer, libportal. Each stays loaded for the rest of the process, as its threads
// and handlers may outlive any one user.
#pragma once

#include <string>

namespace Veze
{

// The library (its file name with the version), null when it cannot be loaded; LABEL names it in
// the note written to the log then.
void* OpenSharedLibrary(const char* file, const char* label);
// The call NAME of the library or of one it depends on; null (with a note naming LABEL) when
// there is none.
void* FindSharedSymbol(void* library, const char* label, const char* name);

// The same, typed: true when the call was found.
template <typename Function>
bool FindSharedCall(void* library, const char* label, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(FindSharedSymbol(library, label, name));
    return *function != nullptr;
}

} // namespace Veze
