// Reports failed platform audio calls.
#include "framework/sound/StatusCheckedCall.h"
#include "framework/util/Log.h"

#include <cstdio>

namespace Veze
{

long StatusCheckedCall(long status, const char* text)
{
    if (status != 0)
    {
        const auto code = static_cast<unsigned long>(status);
        // Status 1718449215 is 0x666D743F and gives "fmt?", while a small one such as 5 begins
        // with a zero byte and leaves the parentheses empty.
        const char chars[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                               static_cast<char>(code >> 8), static_cast<char>(code), '\0'};
        LogFormat(LogLevel::Error, "sound", "%s error %ld (%.4s)", text, status, chars);
    }
    // Handed back unchanged, so a caller can wrap a call and still test its result.
    return status;
}

} // namespace Veze
