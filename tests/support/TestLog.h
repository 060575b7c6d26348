// The log sink of the tests: every line of the program's log, whatever its level, goes to
// standard output as its text and a line feed, where a test that expects one reads it.
#pragma once

namespace Veze::Test
{

void InstallStdoutLogSink();

} // namespace Veze::Test
