/*
 * Opens data files for reading and hands their bytes to the line reader: OpenDataFile binds the
 * DataLines to ReadDataBytes and this DataFile, so ReadDataLine and RewindDataFile both read
 * through its handle. CloseDataFile resets the handle, DataFileErrorText turns failures into
 * words, and the UTF-8 helpers test and convert lines of a table saved in UTF-8.
 */
#include "datafiles/datafile.h"

#include "platform/winapi.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

bool IsPlainDataFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
           !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

const char* DataFileErrorText(DWORD error) {
    // Shared by every call that reaches the default case, so each one overwrites the text the last
    // returned; 32 bytes hold "error " and a DWORD's ten digits.
    static char other[32];
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "the file or its folder is not there";
    case ERROR_LOCK_VIOLATION:
        return "another program keeps it locked";
    case ERROR_SHARING_VIOLATION:
        return "another program is using it";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "another file took its name";
    case ERROR_NOT_READY:
        return "no device answers to it";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "its links lead round in a circle";
    case ERROR_FILE_TOO_LARGE:
        return "it is too long";
    case ERROR_WRITE_FAULT:
        return "the disk could not be written";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "there is not enough memory";
    case ERROR_FILENAME_EXCED_RANGE:
        return "its name is too long";
    default:
        snprintf(other, sizeof other, "error %lu", (unsigned long)error);
        return other;
    }
}

// Reads the data file's next bytes for its lines.
static long ReadDataBytes(void* source, char* buffer, unsigned long size) {
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with got 0, which the line reader takes as the end;
    // only a failed call gives -1.
    if (!ReadFile(((DataFile*)source)->file, buffer, (DWORD)size, &got, NULL))
        return -1;
    return (long)got;
}

bool OpenDataFile(DataFile* data, const char* name) {
    FindDataFile(name, data->name);
    StartDataLines(&data->lines, ReadDataBytes, data);
    // Opening never waits, not even for a pipe's other end.
    data->file = CreateFileA(data->name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (data->file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing file or folder returns false without a word; only other errors are said.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            fprintf(stderr, "%s: cannot be read (%s); it is skipped\n", data->name,
                    DataFileErrorText(error));
        return false;
    }
    if (!IsPlainDataFile(data->file)) {
        fprintf(stderr, "%s: is not a file (a pipe, a device or a folder); it is skipped\n",
                data->name);
        CloseDataFile(data);
        return false;
    }
    return true;
}

bool ReadDataLine(DataFile* data, char line[DATA_LINE_SIZE], bool* cut) {
    return NextDataLine(&data->lines, line, cut);
}

void RewindDataFile(DataFile* data) {
    SetFilePointer(data->file, 0, NULL, FILE_BEGIN);
    // Restarting drops bytes still buffered from the old position and sets the line number back to
    // 0, so numbering and the byte-order-mark check start over.
    StartDataLines(&data->lines, ReadDataBytes, data);
}

void CloseDataFile(DataFile* data) {
    if (data->file != INVALID_HANDLE_VALUE)
        CloseHandle(data->file);
    // Left invalid so that a second close calls nothing.
    data->file = INVALID_HANDLE_VALUE;
}

void ReportDataLine(const DataFile* data, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    fprintf(stderr, "%s: line %d: ", data->name, data->lines.lineNumber);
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
    // Plain ASCII was answered above; with MB_ERR_INVALID_CHARS the size query returns 0 for any
    // malformed sequence.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)length, NULL, 0) > 0;
}

void Utf8ToAnsiText(char* text) {
    size_t length = WithoutCutSequence(text);
    text[length] = '\0';
    if (length == 0)
        return;
    // A UTF-16 unit for every byte at the most.
    static WCHAR wide[DATA_LINE_SIZE * 4];
    // A text longer than the buffer holds is left unconverted, only its cut sequence dropped.
    if (length >= sizeof wide / sizeof wide[0])
        return;
    // Converting length + 1 bytes takes the terminating zero along, so units counts it and the
    // ANSI text written back is terminated too.
    int units = MultiByteToWideChar(CP_UTF8, 0, text, (int)length + 1, wide,
                                    (int)(sizeof wide / sizeof wide[0]));
    if (units == 0)
        return;
    WideCharToMultiByte(CP_ACP, 0, wide, units, text, (int)length + 1, NULL, NULL);
}
