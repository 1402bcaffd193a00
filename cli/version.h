// The text both programs print for --version: the program's name, the version of this
// build and the licence.
#pragma once

// The build defines it from the project's version, the one version of every program.
#ifndef QUORVIN_VERSION
#error "QUORVIN_VERSION is not defined: link the quorvin-version target"
#endif

#define QUORVIN_VERSION_TEXT(program)                                                              \
    program                                                                                        \
        " (Quorvin) " QUORVIN_VERSION "\n"                                                         \
        "Copyright (C) 2026 the Quorvin developers.\n"                                             \
        "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"    \
        "This is free software: you are free to change and redistribute it.\n"                     \
        "There is NO WARRANTY, to the extent permitted by law.\n"
