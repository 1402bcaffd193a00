// Resources and the few kernel calls the program makes.
#pragma once

#include "platform/win/types.h"

#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)

// Resources come from the program's own resource table (the res library); the instance
// is the program's module handle.
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
LPVOID WINAPI LockResource(HGLOBAL data);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
HMODULE WINAPI GetModuleHandleA(LPCSTR name); // NULL: the program itself

// number * numerator / denominator, rounded half away from zero; -1 when denominator is 0.
int WINAPI MulDiv(int number, int numerator, int denominator);

// Global memory, as the clipboard hands it over.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
HGLOBAL WINAPI GlobalAlloc(UINT flags, size_t bytes);
LPVOID WINAPI GlobalLock(HGLOBAL memory);
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
size_t WINAPI GlobalSize(HGLOBAL memory);

// Files and the process.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008
// Without MOVEFILE_REPLACE_EXISTING a name that exists, even as a link to nothing, is
// never replaced: ERROR_ALREADY_EXISTS. Moving to another file system is not supported.
BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags);
BOOL WINAPI DeleteFileA(LPCSTR path);
DWORD WINAPI GetCurrentProcessId(void);
// Waits at least the given milliseconds.
void WINAPI Sleep(DWORD milliseconds);

// File handles: an open file of the host, read and written through the handle.
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define FILE_NAME_NORMALIZED 0x0
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NOT_READY 21L
#define ERROR_WRITE_FAULT 29L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_NOT_LOCKED 158L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_FILE_TOO_LARGE 223L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_UNABLE_TO_MOVE_REPLACEMENT 1176L
#define ERROR_CANT_RESOLVE_FILENAME 1921L

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

// Asks for an operation at an offset of a file: only Offset and OffsetHigh are used.
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union {
        struct {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        LPVOID Pointer;
    };
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);

// Access is decided by the host's permissions, except that a file whose mode gives no one
// the right to write is read-only (FILE_ATTRIBUTE_READONLY) and is not opened for writing,
// not even by the superuser: ERROR_ACCESS_DENIED. CREATE_ALWAYS empties an existing file
// and then says ERROR_ALREADY_EXISTS. Opening never waits (for a pipe's other end) and
// never makes a terminal the process's own. Sharing and the template are ignored.
HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WINAPI CloseHandle(HANDLE object);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                      LPVOID overlapped);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL WINAPI SetEndOfFile(HANDLE file);
BOOL WINAPI FlushFileBuffers(HANDLE file);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
// FILE_TYPE_DISK for a file, a folder or a block device, FILE_TYPE_CHAR for a character
// device, FILE_TYPE_PIPE for a pipe or a socket.
DWORD WINAPI GetFileType(HANDLE file);
// Devices (character and block) have FILE_ATTRIBUTE_DEVICE; the creation time is not kept
// by every host file system and is given as the last change of the file's status.
BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information);
// Locks bytes of the file from the overlapped offset, for this handle: a shared lock
// keeps out every other handle's exclusive lock, an exclusive one every other lock.
// Without LOCKFILE_FAIL_IMMEDIATELY it waits for the bytes to be free; with it, or for
// bytes this handle has locked already, it fails with ERROR_LOCK_VIOLATION. The locks are
// advisory: they bind the programs that lock, not reads and writes. An exclusive lock
// needs a handle open for writing, a shared one a handle open for reading. Closing the
// handle releases its locks.
BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                       LPOVERLAPPED overlapped);
// Releases exactly a range that LockFileEx locked through this handle; ERROR_NOT_LOCKED
// for any other.
BOOL WINAPI UnlockFileEx(HANDLE file, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                         LPOVERLAPPED overlapped);
// The full path of the file itself, with every symbolic link on the way resolved.
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD flags);
// Moves replacement over replaced, which keeps its permissions; no backup is supported.
BOOL WINAPI ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags,
                         LPVOID exclude, LPVOID reserved);
// Finds files by name as Windows does, without regard to the case of ASCII letters. A name
// without wildcards finds one file: the exact name first, otherwise the first matching
// name in byte order. In the last part of a name, * stands for any run of characters and
// ? for any one character; FindNextFileA then gives the other matches, in byte order
// (the short-name quirks of Windows' wildcards are not kept). A file is read-only when its
// mode gives no one the right to write.
HANDLE WINAPI FindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA found);
BOOL WINAPI FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA found);
BOOL WINAPI FindClose(HANDLE search);
// The path of name from the root, "." and ".." taken out; filePart, unless NULL, points at
// the last part within path. Without room: the size needed, zero included.
DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR path, LPSTR* filePart);
// The time now, in 100-nanosecond steps since 1 January 1601 (UTC).
void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);

// Texts between code pages: the ANSI code page (CP_ACP) is Windows-1251, and UTF-8
// (CP_UTF8). A length of -1 takes the text up to and with its terminating zero; an output
// size of 0 asks for the size needed. Without MB_ERR_INVALID_CHARS a malformed UTF-8
// sequence becomes U+FFFD; with it the call fails with ERROR_NO_UNICODE_TRANSLATION.
// A character the ANSI code page lacks becomes the default character ('?' unless given),
// and *usedDefault is set.
#define CP_ACP 0
#define CP_UTF8 65001
#define MB_ERR_INVALID_CHARS 0x00000008
#define ERROR_NO_UNICODE_TRANSLATION 1113L
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef BOOL* LPBOOL;
UINT WINAPI GetACP(void);
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wideSize);
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR text,
                               int size, LPCSTR defaultChar, LPBOOL usedDefault);
