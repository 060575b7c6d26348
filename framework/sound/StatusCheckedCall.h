// Reports failed platform audio calls.
#pragma once

namespace Veze
{

// Prints "TEXT error STATUS (CCCC)" when the status of a platform audio call is not 0, CCCC
// being the status's four bytes as characters, most significant first; returns the status.
long StatusCheckedCall(long status, const char* text);

} // namespace Veze
