// Reports failed platform audio calls.
#include "framework/sound/StatusCheckedCall.h"

#include <cstdio>

namespace Veze
{

long StatusCheckedCall(long status, const char* text)
{
    if (status != 0)
    {
        const auto code = static_cast<unsigned long>(status);
        const char chars[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                               static_cast<char>(code >> 8), static_cast<char>(code), '\0'};
        std::printf("%s error %ld (%.4s)\n", text, status, chars);
    }
    return status;
}

} // namespace Veze
