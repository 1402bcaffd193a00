// Files through the kernel calls: names found as Windows finds them, handles, the final
// path of a link, and replacing a file that keeps its permissions.
#include "platform/kernel/file_hook.h"
#include "platform/winapi.h"
#include "tests/support/tempdir.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

using FilesTest = TempDirTest;

// The name FindFirstFileA finds, or "" when it finds none.
std::string Found(const char* name) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(name, &data);
    if (search == INVALID_HANDLE_VALUE)
        return "";
    // Found expects exactly one match, so the next search step must fail with ERROR_NO_MORE_FILES.
    EXPECT_FALSE(FindNextFileA(search, &data));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return data.cFileName;
}

TEST_F(FilesTest, FindsANameWithoutRegardToTheCaseOfAsciiLetters) {
    EXPECT_EQ(Found("Quorvin.ini"), "");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    WriteFile("quorvin.INI", "");
    WriteFile("QUORVIN.ini", "");
    WriteFile("Ätab.tbl", "");
    // Two names match when case is ignored; they are compared byte by byte, and 'Q' (0x51) sorts
    // before 'q' (0x71), so QUORVIN.ini comes before quorvin.INI.
    EXPECT_EQ(Found("Quorvin.ini"), "QUORVIN.ini"); // the first in byte order
    WriteFile("Quorvin.ini", "");
    // A name that matches exactly is chosen over any name that matches only when case is ignored,
    // even one that comes earlier in byte order.
    EXPECT_EQ(Found("Quorvin.ini"), "Quorvin.ini");   // the exact name wins
    // The non-ASCII letters Ä and ä are not treated as the same letter, so this finds nothing.
    EXPECT_EQ(Found("äTAB.TBL"), "");                 // only A to Z ignore case
    // A folder prefix in the pattern still matches exactly, and cFileName holds only the last
    // component.
    EXPECT_EQ(Found("./quorvin.INI"), "quorvin.INI"); // the name alone, without the folder
    // No exact match exists, so byte order decides: "QUORVIN" beats "Quorvin" because 'U' (0x55) <
    // 'u' (0x75).
    EXPECT_EQ(Found("./QUORVIN.INI"), "QUORVIN.ini");
    // The pattern must match the whole name; a prefix of it is not enough.
    EXPECT_EQ(Found("Quorvin.in"), "");
    EXPECT_EQ(Found("missing/quorvin.ini"), "");
    // A missing folder gives ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, OpensReadsWritesAndCutsAFile) {
    EXPECT_EQ(CreateFileA("none", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    HANDLE file = CreateFileA("f", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // CREATE_NEW refuses a name that already exists.
    EXPECT_EQ(CreateFileA("f", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    DWORD count = 0;
    EXPECT_TRUE(::WriteFile(file, "0123456789", 10, &count, NULL));
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(SetFilePointer(file, 4, NULL, FILE_BEGIN), 4u);
    // SetEndOfFile cuts the file at the file pointer, so 10 bytes become 4.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, NULL), 4u);
    char buffer[16] = {};
    EXPECT_EQ(SetFilePointer(file, 0, NULL, FILE_BEGIN), 0u);
    // The read asks for 16 bytes and gets the 4 that remain.
    EXPECT_TRUE(::ReadFile(file, buffer, sizeof buffer, &count, NULL));
    EXPECT_EQ(std::string(buffer, count), "0123");
    EXPECT_TRUE(FlushFileBuffers(file));
    BY_HANDLE_FILE_INFORMATION information;
    ASSERT_TRUE(GetFileInformationByHandle(file, &information));
    EXPECT_EQ(information.nNumberOfLinks, 1u);
    EXPECT_EQ(information.nFileSizeLow, 4u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(FilesTest, AWriteCutShortByTheFileSizeLimitSaysHowMuchWasWritten) {
    // The size limit and the ignored signal apply only in the child, so the test process keeps its
    // own limits; the result comes back as the exit status, because a gtest check in the child
    // would not reach the parent.
    pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, the write past the limit returns a short count instead of killing
        // the child.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {6, 6};
        setrlimit(RLIMIT_FSIZE, &limit);
        HANDLE file = CreateFileA("f", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD count = 99;
        bool ok = ::WriteFile(file, "0123456789", 10, &count, NULL);
        // Exit 0 only if WriteFile reports failure, still sets count to the 6 bytes written, and
        // gives ERROR_DISK_FULL.
        _exit(!ok && count == 6 && GetLastError() == ERROR_DISK_FULL ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent sees exactly the 6 bytes the limit allowed.
    EXPECT_EQ(ReadFile("f"), "012345");
}

TEST_F(FilesTest, TheFinalPathResolvesLinks) {
    std::filesystem::create_directory("real");
    WriteFile("real/file", "x");
    symlink("real/file", "link");
    HANDLE file = CreateFileA("link", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char path[4096];
    // The handle was opened through the link, yet the path returned is the canonical path of the
    // link's target.
    DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    std::string expected = std::filesystem::canonical("real/file").string();
    EXPECT_EQ(std::string(path, length), expected);
    char small[4] = "abc";
    // With too small a buffer, the call returns the room needed, which is the path length plus its
    // terminator.
    EXPECT_EQ(GetFinalPathNameByHandleA(file, small, sizeof small, FILE_NAME_NORMALIZED),
              expected.size() + 1); // the room needed; nothing written
    EXPECT_STREQ(small, "abc");
    CloseHandle(file);
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissionsAndAMoveKeepsAnExistingName) {
    WriteFile("old", "old");
    chmod("old", 0600);
    WriteFile("new", "new");
    chmod("new", 0644);
    // The first name is replaced: "old" gets the content of "new", and "new" disappears.
    ASSERT_TRUE(ReplaceFileA("old", "new", NULL, 0, NULL, NULL));
    EXPECT_EQ(ReadFile("old"), "new");
    EXPECT_FALSE(Exists("new"));
    struct stat info;
    ASSERT_EQ(stat("old", &info), 0);
    // The replaced file keeps its own mode, 0600, not the 0644 of "new".
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_FALSE(ReplaceFileA("missing", "old", NULL, 0, NULL, NULL));

    symlink("nowhere", "dangling");
    // A dangling link counts as an existing name, so a move without MOVEFILE_REPLACE_EXISTING is
    // refused.
    EXPECT_FALSE(MoveFileExA("old", "dangling", 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA("old", "dangling", MOVEFILE_REPLACE_EXISTING));
    // With the flag the move succeeds, and the name "dangling" now reads the moved content.
    EXPECT_EQ(ReadFile("dangling"), "new");
}

// Every name a pattern finds, in the order FindFirstFileA and FindNextFileA give them.
std::vector<std::string> FoundAll(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    // The loop ends only when FindNextFileA fails, and that failure must be ERROR_NO_MORE_FILES
    // and no other.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
    FindClose(search);
    return names;
}

TEST_F(FilesTest, FindsEveryNameAWildcardPatternMatches) {
    std::filesystem::create_directory("sub");
    for (const char* name :
         {"Quorvin.ini", "Quorvin.ini.12.tmp", "quorvin.INI.3.0a1b2c3d.tmp", "Quorvin.ini.tmp",
          "Quorvin.ini.7.tmp.old", "other.tmp", "sub/a.tmp", "sub/b.txt"})
        WriteFile(name, "");
    using Names = std::vector<std::string>;
    const struct {
        const char* pattern;
        Names found;
    } cases[] = {
        {"Quorvin.ini.*.tmp", {"Quorvin.ini.12.tmp", "quorvin.INI.3.0a1b2c3d.tmp"}},
        {"quorvin.ini.??.tmp", {"Quorvin.ini.12.tmp"}},
        {"*.tmp",
         {"Quorvin.ini.12.tmp", "Quorvin.ini.tmp", "other.tmp", "quorvin.INI.3.0a1b2c3d.tmp"}},
        {"*.TMP.*", {"Quorvin.ini.7.tmp.old"}},
        {"*.ini", {"Quorvin.ini"}},
        {"q*N.INI", {"Quorvin.ini"}},
        {"./sub/*", {".", "..", "a.tmp", "b.txt"}},
        {"sub/?.t*", {"a.tmp", "b.txt"}},
        {"missing/*.tmp", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoundAll(c.pattern), c.found) << c.pattern;
    EXPECT_EQ(FoundAll("*.nothing"), Names{});
    // A pattern that matches nothing in an existing folder gives ERROR_FILE_NOT_FOUND; a missing
    // folder gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FoundAll("missing/*"), Names{});
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

// A file's times as Windows counts them: 100-nanosecond steps since 1601.
TEST_F(FilesTest, FileTimesCountFrom1601) {
    WriteFile("f", "");
    struct timespec times[2] = {{946684800, 0}, {946684800, 5000}}; // 2000-01-01 00:00 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, "f", times, 0), 0);
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA("f", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    // The high and low halves of a FILETIME are joined into a single count of steps.
    auto steps = [](FILETIME t) { return ((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime; };
    // (946684800 + 11644473600) seconds × 10000000 steps a second = 125911584000000000.
    EXPECT_EQ(steps(data.ftLastAccessTime), 125911584000000000u);
    // The 5000 nanoseconds add 50 steps of 100 nanoseconds each.
    EXPECT_EQ(steps(data.ftLastWriteTime), 125911584000000050u);

    HANDLE file = CreateFileA("f", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    BY_HANDLE_FILE_INFORMATION information;
    ASSERT_TRUE(GetFileInformationByHandle(file, &information));
    EXPECT_EQ(steps(information.ftLastWriteTime), 125911584000000050u);
    CloseHandle(file);

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // 11644473600 is the number of seconds between the two epochs; multiplying by 10000000 turns
    // seconds into steps.
    uint64_t expected = ((uint64_t)time(nullptr) + 11644473600u) * 10000000u;
    // The absolute difference must stay under 20000000 steps.
    EXPECT_LT(steps(now) > expected ? steps(now) - expected : expected - steps(now),
              20000000u); // within two seconds
}

// Windows decides whether a file may be written by its read-only attribute, whoever asks:
// here, a file whose mode has no write bit. The superuser is refused as everyone else.
TEST_F(FilesTest, AFileWithoutAWriteBitIsReadOnlyEvenForTheSuperuser) {
    WriteFile("ro", "keep");
    chmod("ro", 0444);
    WriteFile("rw", "data");
    // Mode 0200 has no read bit, but it has a write bit, so this file does not count as read-only.
    chmod("rw", 0200); // the owner may write, and nothing else
    for (DWORD disposition : {(DWORD)OPEN_EXISTING, (DWORD)CREATE_ALWAYS}) {
        for (DWORD access : {(DWORD)GENERIC_WRITE, (DWORD)(GENERIC_READ | GENERIC_WRITE)}) {
            // The error is reset first, so ERROR_ACCESS_DENIED must come from this very call.
            SetLastError(ERROR_SUCCESS);
            EXPECT_EQ(CreateFileA("ro", access, 0, NULL, disposition, 0, NULL),
                      INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
        }
    }
    // Even though CREATE_ALWAYS was asked for, the file was refused before it could be emptied.
    EXPECT_EQ(ReadFile("ro"), "keep"); // CREATE_ALWAYS did not empty it first
    HANDLE file = CreateFileA("ro", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION information;
    ASSERT_TRUE(GetFileInformationByHandle(file, &information));
    EXPECT_TRUE(information.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    CloseHandle(file);
    WIN32_FIND_DATAA data;
    FindClose(FindFirstFileA("ro", &data));
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    FindClose(FindFirstFileA("rw", &data));
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);

    file = CreateFileA("rw", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS succeeds on an existing file and still reports ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS); // it was there, and is emptied
    CloseHandle(file);
    // The read bit is restored so the test itself can read the file back.
    chmod("rw", 0600);
    EXPECT_EQ(ReadFile("rw"), "");
    // A new file is made writable whatever the mode it gets.
    mode_t mask = umask(0777);
    file = CreateFileA("new", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    // The umask is restored at once so no later file is made under it.
    umask(mask);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file did not exist before, so the last error is ERROR_SUCCESS.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(file, "x", 1, &written, NULL));
    CloseHandle(file);
}

// What a handle is: a file, a character device or a pipe. Opening a pipe never waits for
// its other end, and a pipe or a device is never replaced by a file.
TEST_F(FilesTest, TellsFilesFromDevicesAndPipes) {
    WriteFile("file", "x");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    struct Case {
        const char* name;
        DWORD type;
        bool device;
    } cases[] = {{"file", FILE_TYPE_DISK, false},
                 {".", FILE_TYPE_DISK, false},
                 {"fifo", FILE_TYPE_PIPE, false},
                 {"/dev/null", FILE_TYPE_CHAR, true}};
    for (const Case& c : cases) {
        HANDLE file = CreateFileA(c.name, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetFileType(file), c.type) << c.name;
        BY_HANDLE_FILE_INFORMATION information;
        ASSERT_TRUE(GetFileInformationByHandle(file, &information));
        // Only the character device carries FILE_ATTRIBUTE_DEVICE.
        EXPECT_EQ((information.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0, c.device) << c.name;
        CloseHandle(file);
    }
    // No one reads the pipe: opening it to write fails at once instead of waiting.
    EXPECT_EQ(CreateFileA("fifo", GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL),
              INVALID_HANDLE_VALUE);
    // With no reader on the pipe, opening it to write fails with ERROR_NOT_READY.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_READY);
    // Read and written, the pipe's handle waits as any other does.
    HANDLE pipe =
        CreateFileA("fifo", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    EXPECT_TRUE(::WriteFile(pipe, "ab", 2, &count, NULL));
    char buffer[2];
    // This one handle holds both ends of the pipe, so it reads back the two bytes it just wrote.
    EXPECT_TRUE(::ReadFile(pipe, buffer, 2, &count, NULL));
    EXPECT_EQ(std::string(buffer, count), "ab");
    CloseHandle(pipe);

    WriteFile("new", "new");
    // ReplaceFileA refuses to replace a pipe; afterwards the pipe is still a pipe and "new" is
    // unchanged.
    EXPECT_FALSE(ReplaceFileA("fifo", "new", NULL, 0, NULL, NULL));
    struct stat info;
    ASSERT_EQ(lstat("fifo", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(ReadFile("new"), "new");
}

TEST_F(FilesTest, AMoveNeverReplacesAnExistingNameAndFailuresSayWhy) {
    WriteFile("a", "a");
    WriteFile("b", "b");
    // MOVEFILE_WRITE_THROUGH does not allow a replace, so "b" keeps its content.
    EXPECT_FALSE(MoveFileExA("a", "b", MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadFile("b"), "b");
    EXPECT_TRUE(MoveFileExA("a", "c", MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(ReadFile("c"), "a");
    // "a" was moved away, so it no longer exists.
    EXPECT_FALSE(MoveFileExA("a", "d", 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA("a"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(DeleteFileA("c"));
    EXPECT_FALSE(Exists("c"));
}

TEST_F(FilesTest, TheFullPathIsFromTheRootWithoutDotsOrDoubleDots) {
    std::string here = std::filesystem::current_path().string();
    const struct {
        const char* name;
        std::string path;
        const char* part;
    } cases[] = {
        {"Quorvin.ini", here + "/Quorvin.ini", "Quorvin.ini"},
        {"./a/../b/./c", here + "/b/c", "c"},
        {"/x//y/./../z", "/x/z", "z"},
        {"/../..", "/", ""},
    };
    for (const auto& c : cases) {
        char path[4096];
        char* part = nullptr;
        // part points into path at the last component, which is empty for the root.
        DWORD length = GetFullPathNameA(c.name, sizeof path, path, &part);
        EXPECT_EQ(std::string(path, length), c.path) << c.name;
        EXPECT_STREQ(part, c.part) << c.name;
    }
    char small[4] = "abc";
    // "/x/yz" is 5 characters, so the room needed is 6 with the terminator, and the buffer is left
    // as it was.
    EXPECT_EQ(GetFullPathNameA("/x/yz", sizeof small, small, NULL), 6u); // room needed
    EXPECT_STREQ(small, "abc");
}

// The hook sees every call that changes a file, before the call, with the name it got.
std::vector<std::string> hookCalls;
void RecordCall(const char* call, const char* name) {
    // A call made with no name is recorded by its call name alone.
    hookCalls.push_back(std::string(call) + (name != nullptr ? std::string(" ") + name : ""));
}

TEST_F(FilesTest, AHookSeesEachCallThatChangesAFile) {
    // hookCalls is global, so it is cleared before recording starts.
    hookCalls.clear();
    SetFileCallHook(RecordCall);
    HANDLE file = CreateFileA("f", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    DWORD count = 0;
    char buffer[4];
    ::WriteFile(file, "abc", 3, &count, NULL);
    ::ReadFile(file, buffer, 3, &count, NULL);
    SetEndOfFile(file);
    FlushFileBuffers(file);
    OVERLAPPED at = {};
    LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at);
    UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    MoveFileExA("f", "g", 0);
    DeleteFileA("g");
    // After the hook is removed, the DeleteFileA call below is not recorded.
    SetFileCallHook(nullptr);
    DeleteFileA("nothing");
    // ReadFile changes nothing, so it is not in the list. MoveFileExA is recorded with the name
    // "g", not "f". Calls given a handle carry no name, and the call made after the hook was
    // removed is absent.
    EXPECT_EQ(hookCalls,
              (std::vector<std::string>{"CreateFileA f", "WriteFile", "SetEndOfFile",
                                        "FlushFileBuffers", "LockFileEx", "UnlockFileEx",
                                        "CloseHandle", "MoveFileExA g", "DeleteFileA g"}));
}

} // namespace
