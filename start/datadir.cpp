// Where Quorvin's files are looked for besides the current directory: the user's
// configuration directory and the cable table installed with the programs.
#include "start/datadir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#ifndef QUORVIN_DATA_FROM_BIN
#define QUORVIN_DATA_FROM_BIN "../share/quorvin"
#endif

std::string ConfigDirectory() {
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/quorvin";
    // A relative path in either variable is no place to keep files: it would depend on
    // the directory the program was started in.
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
        struct passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/')
        return std::string();
    return std::string(home) + "/.config/quorvin";
}

std::string InstalledTablePath() {
    std::string exe(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size());
    if (length <= 0 || (size_t)length >= exe.size())
        return std::string();
    exe.resize((size_t)length);
    size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return exe.substr(0, slash + 1) + QUORVIN_DATA_FROM_BIN + "/coaxtype.tbl";
}
