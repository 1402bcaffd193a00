// Texts from outside (a line of a file, a field typed) shown in a message.
#pragma once

#include <stddef.h>

// Copies text into shown (of size bytes, always terminated) for a message: tabs as "\t"
// and every other byte that would not print as a character on a UTF-8 terminal (control
// characters, bytes that are not part of well-formed UTF-8, the invisible byte-order mark)
// as "\xNN". As much as fits; a piece is never cut.
// Returns shown.
const char* ShowText(const char* text, char* shown, size_t size);

// The room ShowText needs for a text of length characters, with the terminating zero.
#define SHOWN_TEXT_SIZE(length) (4 * (length) + 1)
