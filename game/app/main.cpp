// The program's entry: for now it starts, prints its version and exits.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    std::printf("daraduvov %s\n", DARADUVOV_VERSION);
    return 0;
}
