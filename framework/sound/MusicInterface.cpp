// The streamed-music player.
#include "framework/sound/MusicInterface.h"

namespace Veze
{

CoreAudioMusicInterface::CoreAudioMusicInterface() = default;

CoreAudioMusicInterface::~CoreAudioMusicInterface() = default;

} // namespace Veze
