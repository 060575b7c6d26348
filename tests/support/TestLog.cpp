/*
 * Installs a log sink that flushes after each line, so output is not held back in a buffer.
 */
#include "tests/support/TestLog.h"

#include "framework/util/Log.h"

#include <cstdio>

namespace Veze::Test
{

void InstallStdoutLogSink()
{
    SetLogSink([](LogLevel, const std::string&, const std::string& text) {
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

} // namespace Veze::Test
