#include "framework/util/Log.h"

#include <cstdio>

void OutputDebugStringA(const char* text)
{
    if (text == nullptr)
        return;
    std::printf("%s\n", text);
    std::fflush(stdout);
}
