// Loads SDL2 with dlopen and looks its calls up by name.
#include "framework/platform/host/sdl/SdlLibrary.h"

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
        OutputDebugStringA((std::string("SDL2 has no ") + name).c_str());
    return *function != nullptr;
}

const SdlLibrary* Load()
{
    // The library stays loaded for the rest of the process: its threads and handlers may
    // outlive any one user.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* error = dlerror();
        OutputDebugStringA((std::string("SDL2 unavailable: ") + (error != nullptr ? error : "")).c_str());
        return nullptr;
    }
    static SdlLibrary sdl;
    const bool found = Find(library, "SDL_InitSubSystem", &sdl.InitSubSystem) &&
                       Find(library, "SDL_QuitSubSystem", &sdl.QuitSubSystem) &&
                       Find(library, "SDL_GetError", &sdl.GetError) && Find(library, "SDL_Log", &sdl.Log) &&
                       Find(library, "SDL_SetHint", &sdl.SetHint) &&
                       Find(library, "SDL_CreateWindow", &sdl.CreateWindow) &&
                       Find(library, "SDL_DestroyWindow", &sdl.DestroyWindow) &&
                       Find(library, "SDL_GetWindowWMInfo", &sdl.GetWindowWMInfo) &&
                       Find(library, "SDL_GetWindowSize", &sdl.GetWindowSize) &&
                       Find(library, "SDL_GetWindowSizeInPixels", &sdl.GetWindowSizeInPixels) &&
                       Find(library, "SDL_PollEvent", &sdl.PollEvent) &&
                       Find(library, "SDL_WaitEventTimeout", &sdl.WaitEventTimeout) &&
                       Find(library, "SDL_GetTicks64", &sdl.GetTicks64) &&
                       Find(library, "SDL_StartTextInput", &sdl.StartTextInput) &&
                       Find(library, "SDL_StopTextInput", &sdl.StopTextInput) &&
                       Find(library, "SDL_IsTextInputActive", &sdl.IsTextInputActive) &&
                       Find(library, "SDL_OpenAudioDevice", &sdl.OpenAudioDevice) &&
                       Find(library, "SDL_CloseAudioDevice", &sdl.CloseAudioDevice) &&
                       Find(library, "SDL_PauseAudioDevice", &sdl.PauseAudioDevice);
    return found ? &sdl : nullptr;
}

} // namespace

const SdlLibrary* Sdl()
{
    static const SdlLibrary* const sdl = Load();
    return sdl;
}

} // namespace Veze
