// The ids of the texts that more than one page or dialog shows, in one list: each looks its text
// up in the player's language by the id (Localized), with the English wording as the fallback.
#pragma once

namespace Veze::TextId
{

// The heading and the button of the message that a replay file could not be written (the replay
// bar) or read (the replay browser).
constexpr int kFileError = 359;
constexpr int kFileErrorOk = 361;

} // namespace Veze::TextId
