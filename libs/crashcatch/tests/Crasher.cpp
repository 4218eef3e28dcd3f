// A program that installs the crash reporter and dies of an invalid memory
// access: crashcatch_crasher <report folder> <log file> <version>.
#include "crashcatch/CrashReporter.h"

#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore); // it dies on purpose; no core file
    if (!crashcatch::Install({argv[1], argv[3], argv[2]}))
        return 3;
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 4;
}
