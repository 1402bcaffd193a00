// Files and the process: the few kernel calls beyond resources.
#include "platform/kernel/file_hook.h"
#include "platform/winapi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Makes what was written to path durable; true when it could be flushed.
bool SyncPath(const char* path, int flags) {
    // flags is O_RDONLY for a file, or includes O_DIRECTORY for a folder, whose fsync makes a
    // rename within it durable.
    int fd = open(path, flags);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

std::string DirectoryOf(const char* path) {
    std::string text(path);
    size_t slash = text.rfind('/');
    // For example, "a/b.txt" gives "a", "/x" gives "/" and "x" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
}

// Each thread has its own last error, as under Windows.
thread_local DWORD lastError = ERROR_SUCCESS;

// Set by SetFileCallHook and shared by all threads; null means no calls are made.
FileCallHook fileCallHook = nullptr;

void BeforeFileCall(const char* call, const char* name = nullptr) {
    if (fileCallHook != nullptr)
        fileCallHook(call, name);
}

// The Windows error code of the host's errno.
DWORD ErrorOf(int error) {
    // An errno not listed below becomes ERROR_WRITE_FAULT.
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Fails with the error of errno.
BOOL FailWithErrno() {
    // This must run before anything that can change errno, such as close; the callers below call
    // it first.
    lastError = ErrorOf(errno);
    return FALSE;
}

// A range of bytes a handle has locked.
struct LockedRange {
    uint64_t offset;
    uint64_t length;
};

// A file handle is a pointer to one of these. CreateFileA allocates it and CloseHandle frees it.
// locks lists the ranges that LockFileEx has taken through this handle.
struct FileObject {
    int fd;
    std::vector<LockedRange> locks;
};

// The descriptor behind a file handle, or -1 (with the error set) for anything else.
int DescriptorOf(HANDLE file) {
    // Only these two values are rejected; any other handle is taken to be one returned by
    // CreateFileA.
    if (file == nullptr || file == INVALID_HANDLE_VALUE) {
        lastError = ERROR_INVALID_HANDLE;
        return -1;
    }
    return static_cast<FileObject*>(file)->fd;
}

// Letters A to Z match either case. Every other byte, including the high bytes of Windows-1251,
// must match exactly.
bool LowerEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = (*a >= 'A' && *a <= 'Z') ? (char)(*a - 'A' + 'a') : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? (char)(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

// A and a to Z and z alike, every other character as it is.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// Whether name matches pattern, where * stands for any run of characters and ? for any
// one, the letters A to Z without regard to case.
bool MatchesWildcards(const char* name, const char* pattern) {
    // The search backtracks to the last * only. On a mismatch, that * takes one more character and
    // matching resumes after it. For "report.txt" against "*.t?t", resume moves from 'r' to '.',
    // and the rest then matches.
    const char* star = nullptr; // the last * seen, and where its run ends so far
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != '\0' &&
                   (*pattern == '?' || LowerAscii(*pattern) == LowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing * characters match the empty rest.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// A host time as Windows counts it: 100-nanosecond steps since 1601.
FILETIME FileTimeOf(const struct timespec& time) {
    // Seconds from 1601 to 1970. Time 0 on the host therefore becomes 116444736000000000 steps.
    const int64_t secondsFrom1601To1970 = 11644473600LL;
    uint64_t steps =
        (uint64_t)((int64_t)time.tv_sec + secondsFrom1601To1970) * 10000000u + time.tv_nsec / 100;
    return FILETIME{(DWORD)(steps & 0xFFFFFFFFu), (DWORD)(steps >> 32)};
}

// The attributes Windows would give the file: folder, device, read-only (no write bit).
DWORD AttributesOf(const struct stat& info) {
    // A file is read-only only when nobody has write permission, whatever the caller's own rights
    // are. FILE_ATTRIBUTE_NORMAL is returned only when no other attribute applies.
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    if ((info.st_mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

void FillFindData(const std::string& path, const std::string& name, LPWIN32_FIND_DATAA found) {
    memset(found, 0, sizeof *found);
    found->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    struct stat info;
    // stat follows links. When it fails, as for a link to nothing, the entry is still filled, with
    // FILE_ATTRIBUTE_NORMAL and zero times and size.
    if (stat(path.c_str(), &info) == 0) {
        found->dwFileAttributes = AttributesOf(info);
        found->ftCreationTime = FileTimeOf(info.st_ctim);
        found->ftLastAccessTime = FileTimeOf(info.st_atim);
        found->ftLastWriteTime = FileTimeOf(info.st_mtim);
        found->nFileSizeLow = (DWORD)((uint64_t)info.st_size & 0xFFFFFFFFu);
        found->nFileSizeHigh = (DWORD)((uint64_t)info.st_size >> 32);
    }
    // The name is cut to fit; the memset above supplies the terminating zero.
    size_t length = std::min(name.size(), sizeof found->cFileName - 1);
    memcpy(found->cFileName, name.data(), length);
}

// One search: the names still to give, in order, and the folder they are in.
struct SearchObject {
    std::string folder;
    std::vector<std::string> names;
    // The index of the next name in names. FindFirstFileA has already handed out names[0], so a
    // search starts at 1. An exact-name hit has no names, so FindNextFileA reports that no files
    // remain.
    size_t next;
};

} // namespace

DWORD WINAPI GetLastError(void) {
    return lastError;
}

void WINAPI SetLastError(DWORD error) {
    lastError = error;
}

HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE templateFile) {
    (void)share;
    (void)security;
    (void)flags;
    (void)templateFile;
    // The hook runs before the null check, so it also sees a call with no name.
    BeforeFileCall("CreateFileA", name);
    if (name == nullptr) {
        lastError = ERROR_PATH_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    bool writing = (access & GENERIC_WRITE) != 0;
    // GENERIC_READ with GENERIC_WRITE gives O_RDWR. Without any access bit the file opens for
    // reading.
    int mode = (access & GENERIC_READ) && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    // Opening must not wait for the other end of a pipe, nor give the process a terminal.
    mode |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = -1;
    bool created = false;
    // Only CREATE_NEW, CREATE_ALWAYS and OPEN_EXISTING are handled; any other disposition fails
    // with ERROR_INVALID_PARAMETER.
    switch (disposition) {
    case CREATE_NEW:
        fd = open(name, mode | O_CREAT | O_EXCL, 0666);
        created = true;
        break;
    case CREATE_ALWAYS:
        // An existing file is emptied only once it is known to be writable.
        fd = open(name, mode | O_CREAT | O_EXCL, 0666);
        // created tells whether this call made the file. For an existing name, even a link to
        // nothing, O_EXCL fails with EEXIST, and the name is then opened without O_TRUNC. For a
        // link to nothing, that second open fails with ENOENT, and the O_CREAT open below creates
        // the file that the link names.
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = open(name, mode);
        if (fd < 0 && errno == ENOENT) { // a link to nothing, or a file just removed
            fd = open(name, mode | O_CREAT, 0666);
            created = true;
        }
        break;
    case OPEN_EXISTING:
        fd = open(name, mode);
        break;
    default:
        lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    if (fd < 0) {
        // errno still comes from the last open that was tried.
        FailWithErrno();
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        FailWithErrno();
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // A read-only file is not written, whoever asks: Windows decides by the file's
    // attribute, not by the caller's rights.
    if (writing && !created && S_ISREG(info.st_mode) &&
        (AttributesOf(info) & FILE_ATTRIBUTE_READONLY)) {
        close(fd);
        lastError = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    // O_NONBLOCK was needed only for opening. From here on, reads and writes block.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    lastError = ERROR_SUCCESS;
    // As under Windows, a CREATE_ALWAYS that opened an existing file succeeds and leaves
    // ERROR_ALREADY_EXISTS.
    if (disposition == CREATE_ALWAYS && !created) {
        // Only a regular file is emptied; a device keeps its contents.
        if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
            FailWithErrno();
            close(fd);
            return INVALID_HANDLE_VALUE;
        }
        lastError = ERROR_ALREADY_EXISTS;
    }
    return new FileObject{fd, {}};
}

BOOL WINAPI CloseHandle(HANDLE object) {
    BeforeFileCall("CloseHandle");
    int fd = DescriptorOf(object);
    if (fd < 0)
        return FALSE;
    // fd was taken out before the object is freed. Closing the descriptor also drops the host
    // locks taken through it.
    delete static_cast<FileObject*>(object);
    return close(fd) == 0 ? TRUE : FailWithErrno();
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped) {
    (void)overlapped;
    // *read is updated after each chunk, so after a failure it tells how much arrived.
    if (read != nullptr)
        *read = 0;
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    DWORD total = 0;
    while (total < toRead) {
        ssize_t count = ::read(fd, static_cast<char*>(buffer) + total, toRead - total);
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FailWithErrno();
        // End of file ends the loop with TRUE and fewer bytes; at the end of a file, *read is 0.
        if (count == 0)
            break;
        total += (DWORD)count;
        if (read != nullptr)
            *read = total;
    }
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                      LPVOID overlapped) {
    (void)overlapped;
    BeforeFileCall("WriteFile");
    if (written != nullptr)
        *written = 0;
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    DWORD total = 0;
    while (total < toWrite) {
        ssize_t count = write(fd, static_cast<const char*>(buffer) + total, toWrite - total);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FailWithErrno();
        total += (DWORD)count;
        if (written != nullptr)
            *written = total;
    }
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    int fd = DescriptorOf(file);
    if (fd < 0)
        return INVALID_SET_FILE_POINTER;
    // With distanceHigh, the two halves form a 64-bit offset: high 1 and low 0 give 0x100000000.
    // Without it, distance is sign-extended, so it moves at most 2 GB either way.
    int64_t offset = distanceHigh != nullptr
                         ? (int64_t)(((uint64_t)(uint32_t)*distanceHigh << 32) | (uint32_t)distance)
                         : (int64_t)distance;
    // A method other than FILE_BEGIN or FILE_CURRENT counts from the end.
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t position = lseek(fd, (off_t)offset, whence);
    if (position < 0) {
        FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr)
        *distanceHigh = (LONG)((uint64_t)position >> 32);
    // The error is cleared, so that a caller can tell a low half of 0xFFFFFFFF from a failure.
    lastError = ERROR_SUCCESS;
    return (DWORD)((uint64_t)position & 0xFFFFFFFFu);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    BeforeFileCall("SetEndOfFile");
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    off_t position = lseek(fd, 0, SEEK_CUR);
    // The file is cut at the current position, or grown to it with zeros.
    if (position < 0 || ftruncate(fd, position) != 0)
        return FailWithErrno();
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
    BeforeFileCall("FlushFileBuffers");
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    return fsync(fd) == 0 ? TRUE : FailWithErrno();
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    int fd = DescriptorOf(file);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        if (fd >= 0)
            FailWithErrno();
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh != nullptr)
        *sizeHigh = (DWORD)((uint64_t)info.st_size >> 32);
    // The error is cleared, so that a size whose low half equals INVALID_FILE_SIZE can be told
    // from a failure.
    lastError = ERROR_SUCCESS;
    return (DWORD)((uint64_t)info.st_size & 0xFFFFFFFFu);
}

DWORD WINAPI GetFileType(HANDLE file) {
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FILE_TYPE_UNKNOWN;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        FailWithErrno();
        return FILE_TYPE_UNKNOWN;
    }
    lastError = ERROR_SUCCESS;
    if (S_ISCHR(info.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return FILE_TYPE_PIPE;
    // Regular files, folders and block devices all count as disk files.
    return FILE_TYPE_DISK;
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    struct stat info;
    if (information == nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (fstat(fd, &info) != 0)
        return FailWithErrno();
    memset(information, 0, sizeof *information);
    information->dwFileAttributes = AttributesOf(info);
    // The creation time comes from st_ctim, the host's last status change.
    information->ftCreationTime = FileTimeOf(info.st_ctim);
    information->ftLastAccessTime = FileTimeOf(info.st_atim);
    information->ftLastWriteTime = FileTimeOf(info.st_mtim);
    // The host's device number becomes the volume serial and the inode becomes the file index, so
    // two handles of the same file compare equal.
    information->dwVolumeSerialNumber = (DWORD)info.st_dev;
    information->nFileSizeHigh = (DWORD)((uint64_t)info.st_size >> 32);
    information->nFileSizeLow = (DWORD)((uint64_t)info.st_size & 0xFFFFFFFFu);
    information->nNumberOfLinks = (DWORD)info.st_nlink;
    information->nFileIndexHigh = (DWORD)((uint64_t)info.st_ino >> 32);
    information->nFileIndexLow = (DWORD)((uint64_t)info.st_ino & 0xFFFFFFFFu);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

namespace {

// The range an OVERLAPPED and a length ask for, or false (with the error set).
bool RangeOf(DWORD reserved, DWORD lengthLow, DWORD lengthHigh, LPOVERLAPPED overlapped,
             LockedRange* range) {
    if (reserved != 0 || overlapped == nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return false;
    }
    range->offset = ((uint64_t)overlapped->OffsetHigh << 32) | overlapped->Offset;
    range->length = ((uint64_t)lengthHigh << 32) | lengthLow;
    // The host's offsets are signed 64-bit values. A length of zero is allowed.
    if (range->offset > (uint64_t)INT64_MAX) {
        lastError = ERROR_INVALID_PARAMETER;
        return false;
    }
    return true;
}

// The host's lock record for a range: a range that reaches beyond the largest offset the
// host knows runs to the end of every file.
struct flock HostLock(short type, const LockedRange& range) {
    struct flock lock;
    memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = (off_t)range.offset;
    // fcntl takes l_len 0 to mean up to the end of the file. That is used when offset plus length
    // would pass INT64_MAX: offset 0 with length 0xFFFFFFFFFFFFFFFF gives l_len 0.
    lock.l_len = range.length > (uint64_t)INT64_MAX - range.offset ? 0 : (off_t)range.length;
    return lock;
}

// The last byte of a range that is not empty, at most the largest offset there is.
uint64_t LastByte(const LockedRange& range) {
    // length must not be 0; Overlap checks that first. Offset 10 with length 5 gives 14, and a sum
    // past UINT64_MAX is held at UINT64_MAX.
    uint64_t rest = range.length - 1;
    return rest > UINT64_MAX - range.offset ? UINT64_MAX : range.offset + rest;
}

bool Overlap(const LockedRange& a, const LockedRange& b) {
    if (a.length == 0 || b.length == 0)
        return false;
    // Both ends are inclusive, so [0..9] and [9..20] overlap.
    return a.offset <= LastByte(b) && b.offset <= LastByte(a);
}

} // namespace

BOOL WINAPI LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                       LPOVERLAPPED overlapped) {
    BeforeFileCall("LockFileEx");
    int fd = DescriptorOf(file);
    LockedRange range;
    if (fd < 0 || !RangeOf(reserved, lengthLow, lengthHigh, overlapped, &range))
        return FALSE;
    FileObject* object = static_cast<FileObject*>(file);
    // The host does not set a lock against another lock taken through the same descriptor; it
    // merges or converts them. This list is what makes a second overlapping lock on the same
    // handle fail, as under Windows.
    for (const LockedRange& held : object->locks) {
        if (Overlap(held, range)) {
            lastError = ERROR_LOCK_VIOLATION;
            return FALSE;
        }
    }
    // Locks of the open file itself, as Windows' belong to the handle: not shared with
    // the process's other handles of the same file, released when the handle is closed.
    if (range.length > 0) {
        struct flock lock = HostLock((flags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK, range);
        // An exclusive lock is a write lock on the host, a shared one a read lock. F_OFD_SETLKW
        // waits until the range is free, and a signal restarts the wait.
        int command = (flags & LOCKFILE_FAIL_IMMEDIATELY) ? F_OFD_SETLK : F_OFD_SETLKW;
        int result;
        do
            result = fcntl(fd, command, &lock);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            if (errno == EAGAIN || errno == EACCES || errno == EDEADLK)
                lastError = ERROR_LOCK_VIOLATION;
            else if (errno == EBADF)
                lastError = ERROR_ACCESS_DENIED; // not open for the kind of lock asked
            else
                FailWithErrno();
            return FALSE;
        }
    }
    // A zero-length range takes no host lock, but it is still recorded, so a matching UnlockFileEx
    // succeeds.
    object->locks.push_back(range);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL WINAPI UnlockFileEx(HANDLE file, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                         LPOVERLAPPED overlapped) {
    BeforeFileCall("UnlockFileEx");
    int fd = DescriptorOf(file);
    LockedRange range;
    if (fd < 0 || !RangeOf(reserved, lengthLow, lengthHigh, overlapped, &range))
        return FALSE;
    FileObject* object = static_cast<FileObject*>(file);
    // Only a range that equals a locked one in offset and length can be unlocked; a part of a
    // range gives ERROR_NOT_LOCKED.
    auto held = std::find_if(object->locks.begin(), object->locks.end(), [&](const LockedRange& r) {
        return r.offset == range.offset && r.length == range.length;
    });
    if (held == object->locks.end()) {
        lastError = ERROR_NOT_LOCKED;
        return FALSE;
    }
    if (range.length > 0) {
        struct flock lock = HostLock(F_UNLCK, range);
        if (fcntl(fd, F_OFD_SETLK, &lock) != 0)
            return FailWithErrno();
    }
    // The record goes only after the host has released the range.
    object->locks.erase(held);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD flags) {
    (void)flags;
    int fd = DescriptorOf(file);
    if (fd < 0)
        return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // readlink adds no zero. A result that fills the whole buffer may have been cut, so it fails,
    // and so does a target that is no path, as for a pipe or a socket.
    ssize_t length = readlink(link, target, sizeof target);
    if (length < 0 || length >= (ssize_t)sizeof target || target[0] != '/') {
        lastError = ERROR_PATH_NOT_FOUND;
        return 0;
    }
    // Without room for the path and its zero: the size needed, zero included.
    if (path == nullptr || (DWORD)length >= size) {
        lastError = ERROR_INSUFFICIENT_BUFFER;
        // A 10-character path with size 10 gives 11, and with size 11 it is copied and gives 10.
        // flags is ignored.
        return (DWORD)length + 1;
    }
    memcpy(path, target, (size_t)length);
    path[length] = '\0';
    lastError = ERROR_SUCCESS;
    return (DWORD)length;
}

BOOL WINAPI ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags,
                         LPVOID exclude, LPVOID reserved) {
    (void)flags;
    (void)exclude;
    (void)reserved;
    BeforeFileCall("ReplaceFileA", replaced);
    // Only replacing without a backup is handled; flags, exclude and reserved are ignored.
    if (replaced == nullptr || replacement == nullptr || backup != nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    struct stat old;
    if (stat(replaced, &old) != 0)
        return FailWithErrno();
    // Only a file is replaced: a device or a pipe named in a folder stays what it is.
    if (!S_ISREG(old.st_mode)) {
        lastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    // The file keeps its permissions, and its owner where the host allows it.
    if (chmod(replacement, old.st_mode & 07777) != 0) {
        lastError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        return FALSE;
    }
    if (chown(replacement, old.st_uid, old.st_gid) != 0) {
        // Only the superuser may give a file away; the permissions are kept all the same.
    }
    // rename puts the new file in place in one step. It fails between file systems, which gives
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT.
    if (rename(replacement, replaced) != 0) {
        lastError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        return FALSE;
    }
    // The folder is synced so that the new name is durable. A failure here is ignored, because the
    // replacement has already happened.
    SyncPath(DirectoryOf(replaced).c_str(), O_RDONLY | O_DIRECTORY);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

HANDLE WINAPI FindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA found) {
    if (name == nullptr || found == nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    std::string path(name);
    size_t slash = path.rfind('/');
    // folder keeps its trailing slash, so that prefix + name gives each entry's path. Without a
    // slash the current folder is listed and the names carry no prefix.
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string wanted = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string prefix = slash == std::string::npos ? "" : folder;
    bool wildcards = wanted.find_first_of("*?") != std::string::npos;
    struct stat info;
    // A name without wildcards that exists as given is reported under that spelling, without
    // listing the folder.
    if (!wanted.empty() && !wildcards && lstat(path.c_str(), &info) == 0) {
        FillFindData(path, wanted, found);
        lastError = ERROR_SUCCESS;
        return new SearchObject{prefix, {}, 0};
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        FailWithErrno();
        // A folder that does not exist is a missing path, not a missing file.
        if (lastError == ERROR_FILE_NOT_FOUND)
            lastError = ERROR_PATH_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> matches;
    while (dirent* entry = readdir(directory)) {
        if (wildcards ? MatchesWildcards(entry->d_name, wanted.c_str())
                      : LowerEqual(entry->d_name, wanted.c_str()))
            matches.push_back(entry->d_name);
    }
    closedir(directory);
    // A name that ends in '/' leaves wanted empty and finds nothing.
    if (wanted.empty() || matches.empty()) {
        lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    // Byte order makes the result independent of the order readdir gives. Under "*", "." and ".."
    // are included.
    std::sort(matches.begin(), matches.end());
    FillFindData(prefix + matches[0], matches[0], found);
    // Names that differ only in case all match; the first in sorted order is the one reported,
    // with the case it has on disk.
    if (!wildcards)
        matches.clear(); // without wildcards one name is found
    lastError = ERROR_SUCCESS;
    return new SearchObject{prefix, matches, 1};
}

BOOL WINAPI FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA found) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    SearchObject* object = static_cast<SearchObject*>(search);
    if (object->next >= object->names.size()) {
        lastError = ERROR_NO_MORE_FILES;
        return FALSE;
    }
    // The name comes from the search's own list, so entries created or removed after
    // FindFirstFileA do not change what it gives.
    const std::string& name = object->names[object->next++];
    FillFindData(object->folder + name, name, found);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE search) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // The names are freed with the search; found data already filled stays valid.
    delete static_cast<SearchObject*>(search);
    return TRUE;
}

DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR path, LPSTR* filePart) {
    if (name == nullptr || name[0] == '\0') {
        lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    std::string whole;
    if (name[0] != '/') {
        std::vector<char> folder(256);
        // The buffer starts at 256 bytes and doubles until the current folder fits.
        while (getcwd(folder.data(), folder.size()) == nullptr) {
            if (errno != ERANGE) {
                FailWithErrno();
                return 0;
            }
            folder.resize(folder.size() * 2);
        }
        whole = folder.data();
        whole += '/';
    }
    whole += name;
    // The parts, "." left out and ".." taking the part before it away.
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= also takes the part after the last slash, even when it is empty.
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string::npos)
            end = whole.size();
        std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    if (result.empty())
        result.push_back('/');
    // As for GetFinalPathNameByHandleA, a buffer that is too small gives the size needed, zero
    // included.
    if (path == nullptr || result.size() >= size) {
        lastError = ERROR_INSUFFICIENT_BUFFER;
        return (DWORD)result.size() + 1;
    }
    memcpy(path, result.c_str(), result.size() + 1);
    if (filePart != nullptr)
        *filePart = path + result.rfind('/') + 1;
    lastError = ERROR_SUCCESS;
    return (DWORD)result.size();
}

void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    *time = FileTimeOf(now);
}

void WINAPI Sleep(DWORD milliseconds) {
    struct timespec rest = {(time_t)(milliseconds / 1000), (long)(milliseconds % 1000) * 1000000L};
    // nanosleep stores the time still to go in rest, so a signal only makes the call sleep for
    // what remains: 1500 ms starts as 1 s and 500000000 ns.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags) {
    // The hook gets the new name, not the existing one.
    BeforeFileCall("MoveFileExA", replacement);
    if (existing == nullptr || replacement == nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    // With MOVEFILE_WRITE_THROUGH, the file is flushed before the move and the new name's folder
    // after it.
    if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncPath(existing, O_RDONLY))
        return FailWithErrno();
    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    // A name that exists, even as a link to nothing, is not replaced without the flag; the
    // host checks and moves in one step where its file system can.
    int result = replace ? rename(existing, replacement)
                         : renameat2(AT_FDCWD, existing, AT_FDCWD, replacement, RENAME_NOREPLACE);
    // EINVAL or ENOSYS means that the host or its file system has no RENAME_NOREPLACE. The check
    // and the move are then two separate steps.
    if (!replace && result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat info;
        if (lstat(replacement, &info) == 0)
            errno = EEXIST;
        else
            result = rename(existing, replacement);
    }
    if (result != 0) {
        FailWithErrno();
        // A name that is taken is reported as ERROR_ALREADY_EXISTS.
        if (lastError == ERROR_FILE_EXISTS)
            lastError = ERROR_ALREADY_EXISTS;
        return FALSE;
    }
    if (flags & MOVEFILE_WRITE_THROUGH)
        SyncPath(DirectoryOf(replacement).c_str(), O_RDONLY | O_DIRECTORY);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
    BeforeFileCall("DeleteFileA", path);
    if (path == nullptr) {
        lastError = ERROR_PATH_NOT_FOUND;
        return FALSE;
    }
    // unlink removes a link, not what it points to. A folder fails, and its errno maps to
    // ERROR_ACCESS_DENIED.
    if (unlink(path) != 0)
        return FailWithErrno();
    lastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD WINAPI GetCurrentProcessId(void) {
    return (DWORD)getpid();
}

void SetFileCallHook(FileCallHook hook) {
    // This is a plain global, so one hook serves every thread.
    fileCallHook = hook;
}
