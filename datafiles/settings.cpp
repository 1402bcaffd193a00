#include "datafiles/settings.h"

#include "calc/design.h"
#include "calc/numtext.h"
#include "datafiles/cabletable.h"
#include "datafiles/datafile.h"
#include "platform/winapi.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// A line is read up to its first 199 characters.
#define SETTINGS_LINE_SIZE DATA_LINE_SIZE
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
    DataFile data;
    if (!OpenDataFile(&data, SETTINGS_FILE))
        return;
    char line[DATA_LINE_SIZE];
    bool cut;
    while (ReadDataLine(&data, line, &cut)) {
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
    CloseDataFile(&data);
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

// A number that is not finite has no text that reads back ("inf" would read as 0): its
// line is left out, and the next start keeps the value it begins with.
static void AppendNumber(char** end, const char* key, double value) {
    if (!isfinite(value))
        return;
    char text[NUMBER_TEXT_SIZE];
    FormatNumber(text, sizeof text, value, 3);
    AppendLine(end, key, text);
}

// How long a save waits for another program that has locked the file: 150 tries 20 ms
// apart, three seconds.
#define LOCK_TRIES 150
#define LOCK_PAUSE_MS 20
// A file this long is no settings file of ours; it is not read into memory to be rewritten.
#define IN_PLACE_LIMIT (1024 * 1024)
// How many names a new file may try before the save gives up.
#define TEMPORARY_TRIES 100
// A temporary file this old (one minute, in 100-nanosecond steps) belongs to no save that
// is still running: a save stopped half-way left it.
#define STALE_AGE 600000000ULL

// What a failed save kept.
#define KEPT_FILE "the file keeps its earlier settings"
#define KEPT_NAME "it is left as it is"
#define KEPT_NOTHING "no settings file was made"

// Says on standard error, in one line, that the settings were not saved, why, and what
// was kept.
static void ReportNotSaved(const char* path, const char* reason, const char* kept) {
    fprintf(stderr, "quorvin: the settings were not saved to %s: %s; %s\n", path, reason, kept);
}

// Fills count bytes with blank lines (CR LF; a lone LF first for an odd count). The
// reader skips a line without a key, so blank lines change no setting.
static void FillWithBlankLines(char* at, DWORD count) {
    if (count % 2 == 1)
        *at++ = '\n';
    for (DWORD i = 0; i + 1 < count; i += 2) {
        at[i] = '\r';
        at[i + 1] = '\n';
    }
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

// Puts back the first bytes of the old text after a failed write; false when even that
// fails and the file may be left with parts of both.
static bool PutBack(HANDLE file, const char* old, DWORD oldLength, DWORD written) {
    DWORD error = GetLastError();
    DWORD back = 0;
    DWORD length = written < oldLength ? written : oldLength;
    bool restored = WriteAt(file, 0, old, length, &back) && EndAt(file, oldLength);
    SetLastError(error);
    return restored;
}

// Writes the contents over the locked file. At no step does the file hold the new
// settings with old lines after them, nor the old ones cut short: a file that grows gets
// blank lines at its end first and then the new text over it all; a file that shrinks gets
// the new text and blank lines up to its old length in one write, and is cut only then.
// A failed write puts the old text back. False with the error set when the settings were
// not written; *damaged when the old text could not be put back either.
static bool RewriteLocked(HANDLE file, char* old, char* padded, DWORD oldLength,
                          const char* contents, DWORD length, bool* damaged) {
    DWORD read = 0;
    if (SetFilePointer(file, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !ReadFile(file, old, oldLength, &read, NULL))
        return false;
    if (read != oldLength) {
        SetLastError(ERROR_SHARING_VIOLATION); // another program changed it meanwhile
        return false;
    }
    DWORD written = 0;
    if (length > oldLength) {
        FillWithBlankLines(padded, length - oldLength);
        if (!WriteAt(file, oldLength, padded, length - oldLength, &written) ||
            !FlushFileBuffers(file)) {
            DWORD error = GetLastError();
            *damaged = !EndAt(file, oldLength);
            SetLastError(error);
            return false;
        }
        if (!WriteAt(file, 0, contents, length, &written)) {
            *damaged = !PutBack(file, old, oldLength, written);
            return false;
        }
    } else {
        memcpy(padded, contents, length);
        FillWithBlankLines(padded + length, oldLength - length);
        if (!WriteAt(file, 0, padded, oldLength, &written)) {
            *damaged = !PutBack(file, old, oldLength, written);
            return false;
        }
        // The blank lines are on the disk before the file is cut to the new text; should
        // the cut fail, they are harmless.
        FlushFileBuffers(file);
        EndAt(file, length);
    }
    FlushFileBuffers(file);
    return true;
}

// Writes the contents over the open file itself, keeping its name, links and permissions,
// with the whole file locked so that two programs saving at once take turns. False with
// the error set when the settings were not written.
static bool WriteInPlace(HANDLE file, const char* contents, DWORD length, bool* damaged) {
    *damaged = false;
    OVERLAPPED whole;
    memset(&whole, 0, sizeof whole);
    for (int tries = 1; !LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                    0xFFFFFFFF, 0xFFFFFFFF, &whole);
         ++tries) {
        if (GetLastError() != ERROR_LOCK_VIOLATION || tries == LOCK_TRIES)
            return false;
        Sleep(LOCK_PAUSE_MS);
    }
    bool done = false;
    DWORD sizeHigh = 0;
    SetLastError(ERROR_SUCCESS);
    DWORD oldLength = GetFileSize(file, &sizeHigh);
    bool sized = oldLength != INVALID_FILE_SIZE || GetLastError() == ERROR_SUCCESS;
    if (sized && (sizeHigh != 0 || oldLength > IN_PLACE_LIMIT)) {
        SetLastError(ERROR_FILE_TOO_LARGE);
    } else if (sized) {
        char* old = (char*)malloc(oldLength + 1);
        char* padded = (char*)malloc((length > oldLength ? length : oldLength) + 1);
        if (old == NULL || padded == NULL)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        else
            done = RewriteLocked(file, old, padded, oldLength, contents, length, damaged);
        free(old);
        free(padded);
    }
    DWORD error = GetLastError();
    UnlockFileEx(file, 0, 0xFFFFFFFF, 0xFFFFFFFF, &whole);
    SetLastError(error);
    return done;
}

// Where the last part of a path (its file name) begins.
static const char* FileNamePart(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\')
            name = c + 1;
    }
    return name;
}

// Whether name is one of the temporary files a save makes beside the file called base:
// base, a dot, the process number, a dot, eight hexadecimal digits and ".tmp", or, as
// earlier versions named them, base, the process number and ".tmp".
static bool IsTemporaryName(const char* name, const char* base) {
    size_t baseLength = strlen(base);
    if (strncmp(name, base, baseLength) != 0 || name[baseLength] != '.')
        return false;
    const char* c = name + baseLength + 1;
    const char* digits = c;
    while (*c >= '0' && *c <= '9')
        ++c;
    if (c == digits || *c != '.')
        return false;
    const char* hex = c + 1;
    const char* h = hex;
    while ((*h >= '0' && *h <= '9') || (*h >= 'a' && *h <= 'f'))
        ++h;
    if (h - hex == 8 && *h == '.')
        c = h;
    return strcmp(c, ".tmp") == 0;
}

// Removes the temporary files that saves stopped half-way (by a kill, a crash, a power
// cut) left beside path more than a minute ago. Files a save still running may be writing
// are younger, and other names are never touched.
static void RemoveStaleTemporaries(const char* path) {
    const char* base = FileNamePart(path);
    if (strpbrk(base, "*?") != NULL)
        return; // the name itself would read as a pattern
    char pattern[SETTINGS_PATH_SIZE + 8];
    if (snprintf(pattern, sizeof pattern, "%s.*.tmp", path) >= (int)sizeof pattern)
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long nowSteps =
        ((unsigned long long)now.dwHighDateTime << 32) | now.dwLowDateTime;
    int folderLength = (int)(base - path);
    do {
        unsigned long long written =
            ((unsigned long long)found.ftLastWriteTime.dwHighDateTime << 32) |
            found.ftLastWriteTime.dwLowDateTime;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !IsTemporaryName(found.cFileName, base) || written > nowSteps ||
            nowSteps - written < STALE_AGE)
            continue;
        char stale[SETTINGS_PATH_SIZE + MAX_PATH];
        if (snprintf(stale, sizeof stale, "%.*s%s", folderLength, path, found.cFileName) <
            (int)sizeof stale)
            DeleteFileA(stale);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Creates a new file beside path under a name no other file has: path, the process
// number, a random part and ".tmp"; a name that is taken (by a file a killed save left,
// under a process number used again) makes it try another.
static HANDLE CreateTemporary(const char* path, char* temporary, size_t size) {
    static unsigned long long counter = 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    unsigned long long state = ((unsigned long long)now.dwHighDateTime << 32) ^ now.dwLowDateTime ^
                               ((unsigned long long)GetCurrentProcessId() << 20) ^
                               (unsigned long long)(uintptr_t)&now ^ ++counter;
    for (int tries = 0; tries < TEMPORARY_TRIES; ++tries) {
        // The next number of a 64-bit linear congruential sequence; its high bits are
        // the random part.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        if (snprintf(temporary, size, "%s.%lu.%08lx.tmp", path,
                     (unsigned long)GetCurrentProcessId(),
                     (unsigned long)(state >> 32)) >= (int)size) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file =
            CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

// What became of a save through a new file.
enum ReplaceResult {
    REPLACE_DONE,     // the new settings are in place
    REPLACE_FAILED,   // not saved, the old file as it was; the error is set
    REPLACE_IN_PLACE, // no new file could be made or moved over the old: write in place
};

// Writes the contents to a new file beside path and moves it over path, so the old file
// survives a full disk or a crash half-way. A new file that cannot be written leaves path
// as it was; a new file that cannot be made, or not moved over an existing path (a file
// mounted on its name, one of another user's in a shared folder), asks for the write in
// place.
static ReplaceResult ReplaceThroughTemporary(const char* path, bool exists, const char* contents,
                                             DWORD length) {
    RemoveStaleTemporaries(path);
    char temporary[SETTINGS_PATH_SIZE + 40];
    HANDLE file = CreateTemporary(path, temporary, sizeof temporary);
    if (file == INVALID_HANDLE_VALUE)
        return exists ? REPLACE_IN_PLACE : REPLACE_FAILED;
    DWORD written = 0;
    bool done = WriteFile(file, contents, length, &written, NULL) && written == length;
    done = done && FlushFileBuffers(file);
    DWORD error = GetLastError();
    done = CloseHandle(file) && done;
    if (done) {
        // The old file keeps its permissions; a new one gets the usual ones.
        if (exists && ReplaceFileA(path, temporary, NULL, 0, NULL, NULL))
            return REPLACE_DONE;
        if (!exists && MoveFileExA(temporary, path, MOVEFILE_WRITE_THROUGH))
            return REPLACE_DONE;
        error = GetLastError();
    }
    DeleteFileA(temporary);
    SetLastError(error);
    return done && exists ? REPLACE_IN_PLACE : REPLACE_FAILED;
}

// Why the settings file could not be opened for writing, and what that kept.
static void ReportNotOpened(const char* shown, const char* fileName, DWORD error) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(fileName, &found);
    DWORD attributes = 0;
    if (search != INVALID_HANDLE_VALUE) {
        attributes = found.dwFileAttributes;
        FindClose(search);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ReportNotSaved(shown, "it is a folder", KEPT_NAME);
    else if (error == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_READONLY))
        ReportNotSaved(shown, "it is read-only", KEPT_FILE);
    else if (error == ERROR_NOT_READY)
        ReportNotSaved(shown, "it is not a file", KEPT_NAME);
    else
        ReportNotSaved(shown, DataFileErrorText(error), KEPT_FILE);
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
    // The file as a message names it: from the root, the links as they are.
    char shown[SETTINGS_PATH_SIZE];
    DWORD shownLength = GetFullPathNameA(fileName, sizeof shown, shown, NULL);
    if (shownLength == 0 || shownLength >= sizeof shown)
        snprintf(shown, sizeof shown, "%s", fileName);

    HANDLE file = CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        WIN32_FIND_DATAA found;
        HANDLE search =
            error == ERROR_FILE_NOT_FOUND ? FindFirstFileA(fileName, &found) : INVALID_HANDLE_VALUE;
        if (search != INVALID_HANDLE_VALUE) {
            // The name is there, the file is not: a link to nothing, left as it is.
            FindClose(search);
            ReportNotSaved(shown, "it is a link to a file that is not there", KEPT_NAME);
        } else if (error == ERROR_FILE_NOT_FOUND) {
            if (ReplaceThroughTemporary(fileName, false, contents, length) != REPLACE_DONE)
                ReportNotSaved(shown, DataFileErrorText(GetLastError()), KEPT_NOTHING);
        } else {
            // A file the user may not write (read-only) is left alone.
            ReportNotOpened(shown, fileName, error);
        }
        return;
    }
    // Only a file is written; a link to a device, a pipe or a folder is left alone.
    if (!IsPlainDataFile(file)) {
        CloseHandle(file);
        ReportNotSaved(shown, "it is not a file", KEPT_NAME);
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
        memcpy(shown, path, pathLength + 1);
        // The file must not be open while it is replaced.
        CloseHandle(file);
        ReplaceResult result = ReplaceThroughTemporary(path, true, contents, length);
        if (result == REPLACE_DONE)
            return;
        if (result == REPLACE_FAILED) {
            ReportNotSaved(shown, DataFileErrorText(GetLastError()), KEPT_FILE);
            return;
        }
        file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            ReportNotOpened(shown, path, GetLastError());
            return;
        }
        if (!IsPlainDataFile(file)) {
            CloseHandle(file);
            ReportNotSaved(shown, "it is not a file", KEPT_NAME);
            return;
        }
    }
    bool damaged = false;
    if (!WriteInPlace(file, contents, length, &damaged))
        ReportNotSaved(shown, DataFileErrorText(GetLastError()),
                       damaged ? "the file could not be put back as it was" : KEPT_FILE);
    CloseHandle(file);
}
