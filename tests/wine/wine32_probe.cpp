// wine32-probe.exe: the smallest 32-bit Windows program of ours. If it prints its line under
// Wine, 32-bit Windows programs run on this machine (Windows build only).
#include <stdio.h>

int main() {
    puts("32-bit Windows programs run here");
    return 0;
}
