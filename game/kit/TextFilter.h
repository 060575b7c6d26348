// Which characters a text from the player or from outside may keep.
#pragma once

namespace Veze
{

// True for the control characters of the C0 and C1 sets and DEL (codes below 32, 127 to 159):
// a typed caption or a downloaded notice drops them.
inline bool IsControlChar(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace Veze
