#include "datafiles/settings.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "datafiles/cabletable.h"
#include "datafiles/filename.h"
#include "platform/winapi.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#define SETTINGS_LINE_SIZE 200
// Room for the full path of the settings file, links resolved.
#define SETTINGS_PATH_SIZE 1024

static bool IsKeyEnd(char c) {
    return c == '\t' || c == ' ' || c == '\0';
}

// Stores the value read as a number if a save can give it back: not an infinity, which
// would be saved as "inf" and read back as 0, nor a number whose three-decimal text would
// make its line longer than a line is read (about 1e185 and up), which would come back cut.
// Otherwise the setting keeps what it held.
static void ReadSettingNumber(const char* key, const char* value, double* setting) {
    double number = ReadNumber(value);
    if (!isfinite(number))
        return;
    char text[NUMBER_TEXT_SIZE];
    if (strlen(key) + 1 + FormatNumber(text, sizeof text, number, 3) > SETTINGS_LINE_SIZE - 1)
        return;
    *setting = number;
}

void LoadSettings() {
    char fileName[FILE_NAME_SIZE];
    FindDataFile(SETTINGS_FILE, fileName);
    FILE* file = fopen(fileName, "r");
    if (file == NULL)
        return;
    char line[SETTINGS_LINE_SIZE];
    while (fgets(line, sizeof line, file) != NULL) {
        TrimRight(line);

        // The key: the first run of characters that are neither tab nor blank.
        char* key = line;
        while (*key == '\t' || *key == ' ')
            ++key;
        if (*key == '\0')
            continue;
        char* value = key;
        while (!IsKeyEnd(*value))
            ++value;
        if (*value == '\0')
            continue;
        *value++ = '\0';

        // The value: after the character that ended the key, tabs skipped, blanks kept,
        // up to the next tab.
        while (*value == '\t')
            ++value;
        if (*value == '\0')
            continue;
        char* end = value;
        while (*end != '\0' && *end != '\t')
            ++end;
        *end = '\0';

        if (SameName(key, "coaxchoice")) {
            TrimRight(value);
            CutName(g_design.coaxchoice, value, COAXCHOICE_SIZE);
        } else if (SameName(key, "frequency")) {
            ReadSettingNumber("frequency", value, &g_design.frequency);
        } else if (SameName(key, "formdiam")) {
            ReadSettingNumber("formdiam", value, &g_design.formdiam);
        } else if (SameName(key, "coaxdiam")) {
            ReadSettingNumber("coaxdiam", value, &g_design.coaxdiam);
        } else if (SameName(key, "capunit")) {
            ReadSettingNumber("capunit", value, &g_design.capunit);
        } else if (SameName(key, "metric")) {
            g_design.metric = value[0] == 'y';
        }
    }
    fclose(file);
}

// Appends "key<TAB>value<CR><LF>" at *end.
static void AppendLine(char** end, const char* key, const char* value) {
    size_t keyLength = strlen(key);
    size_t valueLength = strlen(value);
    memcpy(*end, key, keyLength);
    (*end)[keyLength] = '\t';
    memcpy(*end + keyLength + 1, value, valueLength);
    memcpy(*end + keyLength + 1 + valueLength, "\r\n", 2);
    *end += keyLength + valueLength + 3;
}

static void AppendNumber(char** end, const char* key, double value) {
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, value, 3);
    AppendLine(end, key, text);
}

static bool WriteAt(HANDLE file, DWORD offset, const char* bytes, DWORD length, DWORD* written) {
    *written = 0;
    if (SetFilePointer(file, (LONG)offset, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    return WriteFile(file, bytes, length, written, NULL) && *written == length;
}

static bool EndAt(HANDLE file, DWORD offset) {
    return SetFilePointer(file, (LONG)offset, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           SetEndOfFile(file);
}

// Writes the contents over the open file itself, keeping its name, links and permissions.
// The file grows first and is overwritten only once there is room; if a write fails the
// bytes already overwritten are put back and the old length restored.
static void WriteInPlace(HANDLE file, const char* contents, DWORD length) {
    DWORD oldLength = GetFileSize(file, NULL);
    if (oldLength == INVALID_FILE_SIZE)
        return;
    DWORD overlap = length < oldLength ? length : oldLength;
    static char old[6 * (16 + NUMBER_TEXT_SIZE)];
    DWORD read = 0;
    if (SetFilePointer(file, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !ReadFile(file, old, overlap, &read, NULL) || read != overlap)
        return;
    DWORD written = 0;
    if (length > oldLength &&
        !WriteAt(file, oldLength, contents + oldLength, length - oldLength, &written)) {
        EndAt(file, oldLength);
        return;
    }
    if (!WriteAt(file, 0, contents, overlap, &written)) {
        WriteAt(file, 0, old, written, &written);
        EndAt(file, oldLength);
        return;
    }
    EndAt(file, length);
    FlushFileBuffers(file);
}

// Writes the contents to a new file beside path and moves it over path, so the old file
// survives a full disk or a crash half-way. False only when the new file cannot be
// created; a failed write or move leaves path as it was and removes the new file.
static bool ReplaceThroughTemporary(const char* path, bool exists, const char* contents,
                                    DWORD length) {
    char temporary[SETTINGS_PATH_SIZE + 32];
    if (snprintf(temporary, sizeof temporary, "%s.%lu.tmp", path,
                 (unsigned long)GetCurrentProcessId()) >= (int)sizeof temporary)
        return false;
    HANDLE file =
        CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool done = WriteFile(file, contents, length, &written, NULL) && written == length;
    done = FlushFileBuffers(file) && done;
    done = CloseHandle(file) && done;
    if (done) {
        // The old file keeps its permissions; a new one gets the usual ones.
        done = exists ? ReplaceFileA(path, temporary, NULL, 0, NULL, NULL)
                      : MoveFileExA(temporary, path, MOVEFILE_WRITE_THROUGH);
    }
    if (!done)
        DeleteFileA(temporary);
    return true;
}

void SaveSettings() {
    if (g_design.coaxchoice[0] == '\0')
        return;

    // Six lines: the longest key, a tab, the longest value and CR LF each.
    static char contents[6 * (16 + NUMBER_TEXT_SIZE)];
    char* end = contents;
    AppendLine(&end, "coaxchoice", g_design.coaxchoice);
    AppendNumber(&end, "frequency", g_design.frequency);
    AppendNumber(&end, "formdiam", g_design.formdiam);
    AppendNumber(&end, "coaxdiam", g_design.coaxdiam);
    AppendNumber(&end, "capunit", g_design.capunit);
    AppendLine(&end, "metric", g_design.metric ? "yes" : "no");
    DWORD length = (DWORD)(end - contents);

    char fileName[FILE_NAME_SIZE];
    FindDataFile(SETTINGS_FILE, fileName);
    HANDLE file = CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        // A file the user may not write (read-only) is left alone, as a plain open for
        // writing would leave it; only a missing file is created.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            ReplaceThroughTemporary(fileName, false, contents, length);
        return;
    }
    // A file with several names is written in place so that every name sees the new
    // settings, and so is one in a folder where no new file may be made. Otherwise the
    // new file goes beside the file itself, wherever a link points.
    BY_HANDLE_FILE_INFORMATION information;
    char path[SETTINGS_PATH_SIZE];
    DWORD pathLength = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    if (GetFileInformationByHandle(file, &information) && information.nNumberOfLinks == 1 &&
        pathLength > 0 && pathLength < sizeof path) {
        // The file must not be open while it is replaced.
        CloseHandle(file);
        if (ReplaceThroughTemporary(path, true, contents, length))
            return;
        file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE)
            return;
    }
    WriteInPlace(file, contents, length);
    CloseHandle(file);
}
