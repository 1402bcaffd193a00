// Reading a whole command-line or line field as a number, strictly: the one reader of the
// command-line programs.
#pragma once

#include "calc/numtext.h"

// Reads a whole field as the window reads a number; false when the text does not begin
// with a number or anything is left after it.
inline bool ReadField(const char* text, double* value) {
    if (!((*text >= '0' && *text <= '9') || *text == '.' || *text == '+' || *text == '-'))
        return false;
    const char* end;
    *value = ScanNumber(text, &end);
    return end != text && *end == '\0';
}
