// Files through the kernel calls: names found as Windows finds them, handles, the final
// path of a link, and replacing a file that keeps its permissions.
#include "platform/winapi.h"
#include "tests/support/tempdir.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using FilesTest = TempDirTest;

// The name FindFirstFileA finds, or "" when it finds none.
std::string Found(const char* name) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(name, &data);
    if (search == INVALID_HANDLE_VALUE)
        return "";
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
    EXPECT_EQ(Found("Quorvin.ini"), "QUORVIN.ini"); // the first in byte order
    WriteFile("Quorvin.ini", "");
    EXPECT_EQ(Found("Quorvin.ini"), "Quorvin.ini");   // the exact name wins
    EXPECT_EQ(Found("äTAB.TBL"), "");                 // only A to Z ignore case
    EXPECT_EQ(Found("./quorvin.INI"), "quorvin.INI"); // the name alone, without the folder
    EXPECT_EQ(Found("./QUORVIN.INI"), "QUORVIN.ini");
    EXPECT_EQ(Found("Quorvin.in"), "");
    EXPECT_EQ(Found("*.ini"), "");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Found("missing/quorvin.ini"), "");
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, OpensReadsWritesAndCutsAFile) {
    EXPECT_EQ(CreateFileA("none", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    HANDLE file = CreateFileA("f", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA("f", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    DWORD count = 0;
    EXPECT_TRUE(::WriteFile(file, "0123456789", 10, &count, NULL));
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(SetFilePointer(file, 4, NULL, FILE_BEGIN), 4u);
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, NULL), 4u);
    char buffer[16] = {};
    EXPECT_EQ(SetFilePointer(file, 0, NULL, FILE_BEGIN), 0u);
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
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {6, 6};
        setrlimit(RLIMIT_FSIZE, &limit);
        HANDLE file = CreateFileA("f", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD count = 99;
        bool ok = ::WriteFile(file, "0123456789", 10, &count, NULL);
        _exit(!ok && count == 6 && GetLastError() == ERROR_DISK_FULL ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile("f"), "012345");
}

TEST_F(FilesTest, TheFinalPathResolvesLinks) {
    std::filesystem::create_directory("real");
    WriteFile("real/file", "x");
    symlink("real/file", "link");
    HANDLE file = CreateFileA("link", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char path[4096];
    DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    std::string expected = std::filesystem::canonical("real/file").string();
    EXPECT_EQ(std::string(path, length), expected);
    char small[4] = "abc";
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
    ASSERT_TRUE(ReplaceFileA("old", "new", NULL, 0, NULL, NULL));
    EXPECT_EQ(ReadFile("old"), "new");
    EXPECT_FALSE(Exists("new"));
    struct stat info;
    ASSERT_EQ(stat("old", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_FALSE(ReplaceFileA("missing", "old", NULL, 0, NULL, NULL));

    symlink("nowhere", "dangling");
    EXPECT_FALSE(MoveFileExA("old", "dangling", 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA("old", "dangling", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFile("dangling"), "new");
}

} // namespace
