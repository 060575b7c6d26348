// Loads SDL2 with dlopen and looks its calls up by name.
#include "framework/platform/host/sdl/SdlLibrary.h"

#include "framework/platform/host/SharedLibrary.h"

namespace Veze
{
namespace
{

// Opens the SDL2 shared library at run time and fills one table with the addresses of its calls.
// Sdl hands out that table, or null, to its callers.
const SdlLibrary* Load()
{
    void* library = OpenSharedLibrary("libSDL2-2.0.so.0", "SDL2");
    if (library == nullptr)
        return nullptr;
    const auto find = [library](const char* name, auto* function)
    { return FindSharedCall(library, "SDL2", name, function); };
    // Static, because callers keep the returned pointer after Load has ended.
    static SdlLibrary sdl;
    // The chain stops at the first call not found and the result is then null, so a caller that
    // gets a table need not check its pointers.
    const bool found =
        find("SDL_InitSubSystem", &sdl.InitSubSystem) && find("SDL_QuitSubSystem", &sdl.QuitSubSystem) &&
        find("SDL_GetError", &sdl.GetError) && find("SDL_Log", &sdl.Log) &&
        find("SDL_SetHint", &sdl.SetHint) && find("SDL_CreateWindow", &sdl.CreateWindow) &&
        find("SDL_DestroyWindow", &sdl.DestroyWindow) && find("SDL_GetWindowWMInfo", &sdl.GetWindowWMInfo) &&
        find("SDL_GetWindowSize", &sdl.GetWindowSize) &&
        find("SDL_GetWindowSizeInPixels", &sdl.GetWindowSizeInPixels) &&
        find("SDL_PollEvent", &sdl.PollEvent) && find("SDL_WaitEventTimeout", &sdl.WaitEventTimeout) &&
        find("SDL_PushEvent", &sdl.PushEvent) && find("SDL_GetTicks64", &sdl.GetTicks64) &&
        find("SDL_StartTextInput", &sdl.StartTextInput) && find("SDL_StopTextInput", &sdl.StopTextInput) &&
        find("SDL_IsTextInputActive", &sdl.IsTextInputActive) &&
        find("SDL_OpenAudioDevice", &sdl.OpenAudioDevice) &&
        find("SDL_CloseAudioDevice", &sdl.CloseAudioDevice) &&
        find("SDL_PauseAudioDevice", &sdl.PauseAudioDevice);
    return found ? &sdl : nullptr;
}

} // namespace

const SdlLibrary* Sdl()
{
    // A null result is kept too: after a failed load, later calls return null without trying
    // again.
    static const SdlLibrary* const sdl = Load();
    return sdl;
}

} // namespace Veze
