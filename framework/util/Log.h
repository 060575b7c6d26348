// The global log sink through which the framework and the game write their diagnostic lines.
#pragma once

// Writes the text followed by a line feed to standard output; a null text writes nothing.
void OutputDebugStringA(const char* text);

namespace Veze
{

// Whether the diagnostic log is wanted on the terminal: the environment variable DARADUVOV_LOG
// is set to anything but "" or "0".
bool DiagnosticLogEnabled();

// Keeps a normal start's terminal quiet: standard output, where diagnostic lines are written,
// goes to standard error when the diagnostic log is wanted and to nowhere otherwise.
void RouteStandardOutputToDiagnosticLog();

} // namespace Veze
