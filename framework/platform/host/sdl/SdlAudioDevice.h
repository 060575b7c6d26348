// The SDL audio output: one playback device in stereo float frames at 44.1 kHz.
#pragma once

#include "framework/platform/host/AudioDevice.h"

#include <memory>

namespace Veze
{

std::unique_ptr<AudioDevice> CreateSdlAudioDevice();

} // namespace Veze
