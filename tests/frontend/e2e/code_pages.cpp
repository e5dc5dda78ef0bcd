// Prints the ANSI and OEM code pages that Windows gives this process: the
// end-to-end run asks Wine for a Russian system and must know that it got one.
#include <windows.h>

#include <cstdio>

int main()
{
    std::printf("%u %u\n", GetACP(), GetOEMCP());
    return 0;
}
