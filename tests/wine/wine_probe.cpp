// wine-probe.exe: the smallest Windows program of ours, built 32-bit and 64-bit. If it prints
// its line under Wine, Windows programs of its width run on this machine (Windows build
// only).
#include <stdio.h>

int main() {
    printf("%d-bit Windows programs run here\n", static_cast<int>(sizeof(void*) * 8));
    return 0;
}
