#include "framework/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void OutputDebugStringA(const char* text)
{
    if (text == nullptr)
        return;
    std::printf("%s\n", text);
    std::fflush(stdout);
}

namespace Veze
{

bool DiagnosticLogEnabled()
{
    const char* value = std::getenv("DARADUVOV_LOG");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void RouteStandardOutputToDiagnosticLog()
{
    std::fflush(stdout);
    if (DiagnosticLogEnabled())
    {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        return;
    }
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
}

} // namespace Veze
