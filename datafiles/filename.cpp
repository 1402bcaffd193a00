/*
 * Copies name first so found always holds an answer, then takes the name the directory search
 * returns for it unless that entry is a folder.
 */
#include "datafiles/filename.h"

#include "datafiles/cablerows.h"
#include "platform/winapi.h"

void FindDataFile(const char* name, char* found) {
    CopyName(found, name, FILE_NAME_SIZE);
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(name, &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        CopyName(found, data.cFileName, FILE_NAME_SIZE);
    FindClose(search);
}
