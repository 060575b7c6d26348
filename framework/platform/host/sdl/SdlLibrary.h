// The SDL2 calls of the desktop host and its audio device, taken from the library when the
// first of them is needed: a program that runs headless never maps SDL2 and its dependencies.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace Veze
{

struct SdlLibrary
{
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_Log) Log = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&SDL_GetWindowWMInfo) GetWindowWMInfo = nullptr;
    decltype(&SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&SDL_GetWindowSizeInPixels) GetWindowSizeInPixels = nullptr;
    decltype(&SDL_PollEvent) PollEvent = nullptr;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
    // Not called by the host: its tests put events in the queue as the window system would.
    decltype(&SDL_PushEvent) PushEvent = nullptr;
    decltype(&SDL_GetTicks64) GetTicks64 = nullptr;
    decltype(&SDL_StartTextInput) StartTextInput = nullptr;
    decltype(&SDL_StopTextInput) StopTextInput = nullptr;
    decltype(&SDL_IsTextInputActive) IsTextInputActive = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
};

// The library's calls, loaded once (thread-safe); null when SDL2 or one of the calls is missing.
const SdlLibrary* Sdl();

} // namespace Veze
