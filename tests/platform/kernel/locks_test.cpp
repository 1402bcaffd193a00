// Locking bytes of a file: LockFileEx and UnlockFileEx between handles, processes and the
// host's own record locks.
#include "platform/winapi.h"
#include "tests/support/tempdir.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using FilesLockTest = TempDirTest;

HANDLE Open(const char* name) {
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
}

OVERLAPPED At(uint64_t offset) {
    OVERLAPPED overlapped = {};
    overlapped.Offset = (DWORD)offset;
    overlapped.OffsetHigh = (DWORD)(offset >> 32);
    return overlapped;
}

// Tries a lock without waiting; true when it was taken (and then releases it again).
bool CanLock(HANDLE file, DWORD flags, uint64_t offset, uint64_t length) {
    OVERLAPPED at = At(offset);
    if (!LockFileEx(file, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, (DWORD)length,
                    (DWORD)(length >> 32), &at)) {
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_LOCK_VIOLATION);
        return false;
    }
    EXPECT_TRUE(UnlockFileEx(file, 0, (DWORD)length, (DWORD)(length >> 32), &at));
    return true;
}

const DWORD kExclusive = LOCKFILE_EXCLUSIVE_LOCK;
const DWORD kShared = 0;

TEST_F(FilesLockTest, HandlesOfOneFileKeepEachOtherOutOfTheBytesTheyLock) {
    WriteFile("f", "0123456789");
    HANDLE first = Open("f");
    HANDLE second = Open("f");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);

    OVERLAPPED at = At(0);
    ASSERT_TRUE(LockFileEx(first, kExclusive, 0, 10, 0, &at));
    const struct {
        const char* name;
        DWORD flags;
        uint64_t offset, length;
        bool free;
    } cases[] = {
        {"the same bytes", kExclusive, 0, 10, false},
        {"a shared lock on them", kShared, 0, 10, false},
        {"one byte inside", kShared, 9, 1, false},
        {"bytes across the end", kExclusive, 5, 10, false},
        {"the bytes after them", kExclusive, 10, 5, true},
        {"beyond the end of the file", kExclusive, 1000, 1, true},
        {"far beyond, above 4 GiB", kExclusive, 1ull << 33, 1, true},
        {"everything", kExclusive, 0, ~0ull, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanLock(second, c.flags, c.offset, c.length), c.free) << c.name;
    // The handle that holds the lock cannot take the bytes again either.
    EXPECT_FALSE(CanLock(first, kExclusive, 2, 2));

    // Only the range locked may be unlocked.
    OVERLAPPED other = At(1);
    EXPECT_FALSE(UnlockFileEx(first, 0, 10, 0, &other));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);
    EXPECT_FALSE(UnlockFileEx(second, 0, 10, 0, &at));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);
    EXPECT_TRUE(UnlockFileEx(first, 0, 10, 0, &at));
    EXPECT_TRUE(CanLock(second, kExclusive, 0, 10));

    // Shared locks share; an exclusive one waits for them all.
    ASSERT_TRUE(LockFileEx(first, kShared, 0, 10, 0, &at));
    EXPECT_TRUE(CanLock(second, kShared, 0, 10));
    EXPECT_FALSE(CanLock(second, kExclusive, 0, 1));
    // Closing a handle gives its locks up.
    CloseHandle(first);
    EXPECT_TRUE(CanLock(second, kExclusive, 0, ~0ull));
    CloseHandle(second);
}

TEST_F(FilesLockTest, AskingWronglyIsRefused) {
    WriteFile("f", "x");
    HANDLE file = Open("f");
    OVERLAPPED at = At(0);
    EXPECT_FALSE(LockFileEx(file, kExclusive, 1, 1, 0, &at)); // reserved must be 0
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(LockFileEx(file, kExclusive, 0, 1, 0, NULL));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(LockFileEx(INVALID_HANDLE_VALUE, kExclusive, 0, 1, 0, &at));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    CloseHandle(file);
    // An exclusive lock needs a handle that may write.
    HANDLE reading = CreateFileA("f", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    EXPECT_FALSE(LockFileEx(reading, kExclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_TRUE(LockFileEx(reading, kShared, 0, 1, 0, &at));
    CloseHandle(reading);
}

// Whether a lock request on the file is waiting, as the host lists its locks (a waiting
// request's line has "->"; the file is named by its device and inode).
bool SomeoneWaitsForALockOn(const char* name) {
    struct stat info;
    if (stat(name, &info) != 0)
        return false;
    std::string inode = std::to_string(info.st_ino);
    inode.insert(inode.begin(), ':');
    inode.push_back(' ');
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
            return true;
    }
    return false;
}

// Another process: without LOCKFILE_FAIL_IMMEDIATELY it waits until the bytes are free.
// A program that locks with the host's own record locks counts as well.
TEST_F(FilesLockTest, AnotherProcessWaitsForTheLockAndRespectsTheHostsLocks) {
    WriteFile("f", "0123456789");
    HANDLE mine = Open("f");
    OVERLAPPED at = At(0);
    ASSERT_TRUE(LockFileEx(mine, kExclusive, 0, 4, 0, &at));
    pid_t child = fork();
    if (child == 0) {
        alarm(30);
        HANDLE theirs = Open("f");
        OVERLAPPED from = At(2);
        bool locked = LockFileEx(theirs, kExclusive, 0, 4, 0, &from);
        _exit(locked ? 0 : 1);
    }
    // The child is left waiting (the host lists its request) until the lock is given up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    bool waiting = false;
    while (!waiting && std::chrono::steady_clock::now() < deadline &&
           waitpid(child, &status, WNOHANG) == 0)
        waiting = SomeoneWaitsForALockOn("f");
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(UnlockFileEx(mine, 0, 4, 0, &at));
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A record lock of the host, taken by another process, keeps the handle out.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    child = fork();
    if (child == 0) {
        alarm(30);
        int fd = open("f", O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 8;
        lock.l_len = 1;
        char byte = fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(done[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_FALSE(CanLock(mine, kShared, 0, 9));
    EXPECT_TRUE(CanLock(mine, kExclusive, 0, 8));
    (void)!write(done[1], "x", 1);
    waitpid(child, &status, 0);
    EXPECT_TRUE(CanLock(mine, kExclusive, 0, 9));
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
    CloseHandle(mine);
}

} // namespace
