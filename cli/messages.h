// Messages of the command-line programs on standard error: "PROGRAM: " and the message,
// with what came from outside shown so that it prints.
#pragma once

#include "calc/showtext.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

// A text from the command line or the input as a message shows it: bytes that would not
// print escaped.
inline std::string Shown(const char* from) {
    std::vector<char> text(SHOWN_TEXT_SIZE(strlen(from)));
    ShowText(from, text.data(), text.size());
    return text.data();
}

// "PROGRAM: " and the message on standard error, then the end of the line.
inline void ComplainOf(const char* program, const char* format, va_list args) {
    fprintf(stderr, "%s: ", program);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
}

// A mistake in the options or the arguments: the message and where to look. Returns 2, the
// exit status of such a mistake.
inline int UsageErrorOf(const char* program, const char* format, va_list args) {
    ComplainOf(program, format, args);
    fprintf(stderr, "Try '%s --help'.\n", program);
    return 2;
}
