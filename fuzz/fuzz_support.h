// What the fuzz targets share: stopping with a message when a property fails, and a
// private working directory for the parsers that read files by name.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Ends the run as a finding when a property does not hold.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "property failed: %s\n  ", #condition);                                \
            fprintf(stderr, __VA_ARGS__);                                                          \
            fprintf(stderr, "\n");                                                                 \
            abort();                                                                               \
        }                                                                                          \
    } while (0)

// Makes a fresh directory in memory (/dev/shm; /tmp where there is none), enters it and
// returns its path. The file-reading targets write their input to a file every run.
inline std::string EnterScratchDirectory(const char* name) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/quorvin-fuzz-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        perror("quorvin fuzz: scratch directory");
        abort();
    }
    static std::string made;
    made = pattern;
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return pattern;
}

// Writes size bytes to file in the current directory.
inline void WriteScratchFile(const char* file, const unsigned char* data, size_t size) {
    FILE* out = fopen(file, "wb");
    if (out == nullptr || fwrite(data, 1, size, out) != size || fclose(out) != 0) {
        perror(file);
        abort();
    }
}
