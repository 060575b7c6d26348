// The C library's UTF-8 character classes and conversions, whatever locale the process runs in.
// The wide formatter reads the 8-bit strings of "%s" with it, so they are UTF-8.
#pragma once

#include <locale.h>

namespace Veze
{

// Made once; null where the C library has no UTF-8 locale.
locale_t UTF8Locale();

} // namespace Veze
