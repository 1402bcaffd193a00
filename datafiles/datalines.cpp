#include "datafiles/datalines.h"

#include <string.h>

void StartDataLines(DataLines* lines, DataReadFunction read, void* source) {
    lines->read = read;
    lines->source = source;
    lines->lineNumber = 0;
    lines->next = 0;
    lines->filled = 0;
}

// The next byte of the file, or -1 at its end or on a read error.
static int NextDataByte(DataLines* lines) {
    if (lines->next == lines->filled) {
        long got = lines->read(lines->source, lines->buffer, sizeof lines->buffer);
        if (got <= 0)
            return -1;
        lines->next = 0;
        lines->filled = (unsigned long)got;
    }
    return (unsigned char)lines->buffer[lines->next++];
}

bool NextDataLine(DataLines* lines, char line[DATA_LINE_SIZE], bool* cut) {
    *cut = false;
    int c = NextDataByte(lines);
    if (c < 0)
        return false;
    ++lines->lineNumber;
    // The line's first 199 characters. The rest is skipped: a piece of it read as a line of
    // its own could become a cable or a setting. A rest of blanks and control characters
    // (the CR of a CR LF) loses nothing.
    size_t length = 0;
    for (; c >= 0 && c != '\n'; c = NextDataByte(lines)) {
        if (length < DATA_LINE_SIZE - 1)
            line[length++] = (char)c;
        else if (c > 32)
            *cut = true;
    }
    line[length] = '\0';
    if (lines->lineNumber == 1 && strncmp(line, "\xEF\xBB\xBF", 3) == 0)
        memmove(line, line + 3, length - 3 + 1);
    return true;
}
