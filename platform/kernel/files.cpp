// Files and the process: the few kernel calls beyond resources.
#include "platform/winapi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Makes what was written to path durable; true when it could be flushed.
bool SyncPath(const char* path, int flags) {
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
    return slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
}

thread_local DWORD lastError = ERROR_SUCCESS;

// The Windows error code of the host's errno.
DWORD ErrorOf(int error) {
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
    lastError = ErrorOf(errno);
    return FALSE;
}

struct FileObject {
    int fd;
};

// The descriptor behind a file handle, or -1 (with the error set) for anything else.
int DescriptorOf(HANDLE file) {
    if (file == nullptr || file == INVALID_HANDLE_VALUE) {
        lastError = ERROR_INVALID_HANDLE;
        return -1;
    }
    return static_cast<FileObject*>(file)->fd;
}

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

void FillFindData(const std::string& path, const std::string& name, LPWIN32_FIND_DATAA found) {
    memset(found, 0, sizeof *found);
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            found->dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (access(path.c_str(), W_OK) != 0)
            found->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        found->nFileSizeLow = (DWORD)((uint64_t)info.st_size & 0xFFFFFFFFu);
        found->nFileSizeHigh = (DWORD)((uint64_t)info.st_size >> 32);
    }
    if (found->dwFileAttributes == 0)
        found->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    size_t length = std::min(name.size(), sizeof found->cFileName - 1);
    memcpy(found->cFileName, name.data(), length);
}

// One search: at most one name matches, since wildcards are not supported.
struct SearchObject {
    bool done;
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
    if (name == nullptr) {
        lastError = ERROR_PATH_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    int mode = (access & GENERIC_READ) && (access & GENERIC_WRITE) ? O_RDWR
               : (access & GENERIC_WRITE)                          ? O_WRONLY
                                                                   : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        mode |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        mode |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    default:
        lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(name, mode | O_CLOEXEC, 0666);
    if (fd < 0) {
        FailWithErrno();
        return INVALID_HANDLE_VALUE;
    }
    lastError = ERROR_SUCCESS;
    return new FileObject{fd};
}

BOOL WINAPI CloseHandle(HANDLE object) {
    int fd = DescriptorOf(object);
    if (fd < 0)
        return FALSE;
    delete static_cast<FileObject*>(object);
    return close(fd) == 0 ? TRUE : FailWithErrno();
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped) {
    (void)overlapped;
    if (read != nullptr)
        *read = 0;
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    DWORD total = 0;
    while (total < toRead) {
        ssize_t count = ::read(fd, static_cast<char*>(buffer) + total, toRead - total);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FailWithErrno();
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
    int64_t offset = distanceHigh != nullptr
                         ? (int64_t)(((uint64_t)(uint32_t)*distanceHigh << 32) | (uint32_t)distance)
                         : (int64_t)distance;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t position = lseek(fd, (off_t)offset, whence);
    if (position < 0) {
        FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr)
        *distanceHigh = (LONG)((uint64_t)position >> 32);
    lastError = ERROR_SUCCESS;
    return (DWORD)((uint64_t)position & 0xFFFFFFFFu);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    off_t position = lseek(fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(fd, position) != 0)
        return FailWithErrno();
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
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
    lastError = ERROR_SUCCESS;
    return (DWORD)((uint64_t)info.st_size & 0xFFFFFFFFu);
}

BOOL WINAPI GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
    int fd = DescriptorOf(file);
    if (fd < 0)
        return FALSE;
    struct stat info;
    if (information == nullptr || fstat(fd, &info) != 0)
        return FailWithErrno();
    memset(information, 0, sizeof *information);
    information->dwFileAttributes =
        S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if ((info.st_mode & 0222) == 0)
        information->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    information->dwVolumeSerialNumber = (DWORD)info.st_dev;
    information->nFileSizeHigh = (DWORD)((uint64_t)info.st_size >> 32);
    information->nFileSizeLow = (DWORD)((uint64_t)info.st_size & 0xFFFFFFFFu);
    information->nNumberOfLinks = (DWORD)info.st_nlink;
    information->nFileIndexHigh = (DWORD)((uint64_t)info.st_ino >> 32);
    information->nFileIndexLow = (DWORD)((uint64_t)info.st_ino & 0xFFFFFFFFu);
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
    ssize_t length = readlink(link, target, sizeof target);
    if (length < 0 || length >= (ssize_t)sizeof target || target[0] != '/') {
        lastError = ERROR_PATH_NOT_FOUND;
        return 0;
    }
    // Without room for the path and its zero: the size needed, zero included.
    if (path == nullptr || (DWORD)length >= size) {
        lastError = ERROR_INSUFFICIENT_BUFFER;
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
    if (replaced == nullptr || replacement == nullptr || backup != nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    struct stat old;
    if (stat(replaced, &old) != 0)
        return FailWithErrno();
    // The file keeps its permissions, and its owner where the host allows it.
    if (chmod(replacement, old.st_mode & 07777) != 0) {
        lastError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        return FALSE;
    }
    if (chown(replacement, old.st_uid, old.st_gid) != 0) {
        // Only the superuser may give a file away; the permissions are kept all the same.
    }
    if (rename(replacement, replaced) != 0) {
        lastError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        return FALSE;
    }
    SyncPath(DirectoryOf(replaced).c_str(), O_RDONLY | O_DIRECTORY);
    lastError = ERROR_SUCCESS;
    return TRUE;
}

HANDLE WINAPI FindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA found) {
    if (name == nullptr || found == nullptr || strpbrk(name, "*?") != nullptr) {
        lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    std::string path(name);
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string wanted = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string prefix = slash == std::string::npos ? "" : folder;
    struct stat info;
    if (!wanted.empty() && lstat(path.c_str(), &info) == 0) {
        FillFindData(path, wanted, found);
        lastError = ERROR_SUCCESS;
        return new SearchObject{true};
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        FailWithErrno();
        if (lastError == ERROR_FILE_NOT_FOUND)
            lastError = ERROR_PATH_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> matches;
    while (dirent* entry = readdir(directory)) {
        if (LowerEqual(entry->d_name, wanted.c_str()))
            matches.push_back(entry->d_name);
    }
    closedir(directory);
    if (wanted.empty() || matches.empty()) {
        lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    std::sort(matches.begin(), matches.end());
    FillFindData(prefix + matches[0], matches[0], found);
    lastError = ERROR_SUCCESS;
    return new SearchObject{true};
}

BOOL WINAPI FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA found) {
    (void)found;
    if (search == nullptr || search == INVALID_HANDLE_VALUE) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    lastError = ERROR_NO_MORE_FILES;
    return FALSE;
}

BOOL WINAPI FindClose(HANDLE search) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) {
        lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    delete static_cast<SearchObject*>(search);
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags) {
    if (existing == nullptr || replacement == nullptr)
        return FALSE;
    // A name that exists, even as a link to nothing, is not replaced without the flag.
    struct stat info;
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(replacement, &info) == 0) {
        lastError = ERROR_ALREADY_EXISTS;
        return FALSE;
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncPath(existing, O_RDONLY))
        return FALSE;
    if (rename(existing, replacement) != 0)
        return FALSE;
    if (flags & MOVEFILE_WRITE_THROUGH)
        SyncPath(DirectoryOf(replacement).c_str(), O_RDONLY | O_DIRECTORY);
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
    return path != nullptr && unlink(path) == 0;
}

DWORD WINAPI GetCurrentProcessId(void) {
    return (DWORD)getpid();
}
