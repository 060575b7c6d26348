// The global log sink through which the framework and the game write their diagnostic lines.
#pragma once

// Writes the text followed by a line feed to standard output; a null text writes nothing.
void OutputDebugStringA(const char* text);
