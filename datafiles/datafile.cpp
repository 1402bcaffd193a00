#include "datafiles/datafile.h"

#include "platform/winapi.h"

#include <stdarg.h>
#include <string.h>

bool OpenDataFile(DataFile* data, const char* name) {
    FindDataFile(name, data->name);
    data->lineNumber = 0;
    data->file = fopen(data->name, "r");
    return data->file != NULL;
}

bool ReadDataLine(DataFile* data, char line[DATA_LINE_SIZE], bool* cut) {
    *cut = false;
    if (fgets(line, DATA_LINE_SIZE, data->file) == NULL)
        return false;
    ++data->lineNumber;
    size_t length = strlen(line);
    if (data->lineNumber == 1 && strncmp(line, "\xEF\xBB\xBF", 3) == 0) {
        memmove(line, line + 3, length - 3 + 1);
        length -= 3;
    }
    if (length > 0 && line[length - 1] == '\n') {
        line[length - 1] = '\0';
        return true;
    }
    // No line end: the line goes on, or the file ends here. The rest of the line is
    // skipped; a piece of it read as a line of its own could become a cable or a setting.
    // A rest of blanks and control characters (a CR before the LF) loses nothing.
    int c = fgetc(data->file);
    while (c != EOF && c != '\n') {
        if (c > 32)
            *cut = true;
        c = fgetc(data->file);
    }
    return true;
}

void RewindDataFile(DataFile* data) {
    rewind(data->file);
    data->lineNumber = 0;
}

void CloseDataFile(DataFile* data) {
    if (data->file != NULL)
        fclose(data->file);
    data->file = NULL;
}

void ReportDataLine(const DataFile* data, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    fprintf(stderr, "%s: line %d: ", data->name, data->lineNumber);
    vfprintf(stderr, format, arguments);
    fputc('\n', stderr);
    va_end(arguments);
}

// The length of text without a UTF-8 sequence cut short at its end.
static size_t WithoutCutSequence(const char* text) {
    size_t length = strlen(text);
    size_t start = length;
    // Back over at most three continuation bytes to the lead byte of the last sequence.
    while (start > 0 && length - start < 3 && ((unsigned char)text[start - 1] & 0xC0) == 0x80)
        --start;
    if (start == 0 || (unsigned char)text[start - 1] < 0xC0)
        return length;
    unsigned char lead = (unsigned char)text[start - 1];
    size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return length - (start - 1) < needed ? start - 1 : length;
}

bool IsUtf8Text(const char* text, bool cut) {
    size_t length = cut ? WithoutCutSequence(text) : strlen(text);
    bool beyondAscii = false;
    for (size_t i = 0; i < length; ++i) {
        if ((unsigned char)text[i] >= 0x80)
            beyondAscii = true;
    }
    if (!beyondAscii)
        return false;
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)length, NULL, 0) > 0;
}

void Utf8ToAnsiText(char* text) {
    size_t length = WithoutCutSequence(text);
    text[length] = '\0';
    if (length == 0)
        return;
    // A UTF-16 unit for every byte at the most.
    static WCHAR wide[DATA_LINE_SIZE * 4];
    if (length >= sizeof wide / sizeof wide[0])
        return;
    int units = MultiByteToWideChar(CP_UTF8, 0, text, (int)length + 1, wide,
                                    (int)(sizeof wide / sizeof wide[0]));
    if (units == 0)
        return;
    WideCharToMultiByte(CP_ACP, 0, wide, units, text, (int)length + 1, NULL, NULL);
}
