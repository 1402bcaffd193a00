// Saving the settings off the ordinary path (a new file written beside the old and moved
// over it): names that are no file, a new file that may not replace the old one, writing
// in place under a kill at any step and beside another copy of the program, temporary
// files left by a killed save, and what a failed save says.
#include "calc/design.h"
#include "datafiles/settings.h"
#include "platform/kernel/file_hook.h"
#include "platform/winapi.h"
#include "tests/support/tempdir.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

// The old file is longer than the new one and ends in "metric yes": a line of it left
// after the new text would switch the units.
const char kOld[] = "coaxchoice\tRG-213 (Belden 8267), the cable of an earlier design\r\n"
                    "frequency\t14.100\r\nformdiam\t2.000\r\ncoaxdiam\t0.405\r\n"
                    "capunit\t30.800\r\nmetric\tyes\r\n";
const char kShortOld[] = "coaxchoice\tx\r\nmetric\tyes\r\n";
const char kNew[] = "coaxchoice\tnew\r\nfrequency\t7.055\r\nformdiam\t1.625\r\n"
                    "coaxdiam\t0.195\r\ncapunit\t29.667\r\nmetric\tno\r\n";
const uid_t kUser = 65534;

// The design as a start begins it: the defaults, in inches, no cable chosen.
void FreshDesign() {
    memset(&g_design, 0, sizeof g_design);
    StoreDefaultDesign();
}

class SettingsSaveTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        here_ = std::filesystem::current_path().string();
        FreshDesign();
        strcpy(g_design.coaxchoice, "new");
    }

    // The line a save that failed prints.
    std::string Message(const std::string& reason, const std::string& kept) const {
        return "quorvin: the settings were not saved to " + here_ + "/" + SETTINGS_FILE + ": " +
               reason + "; " + kept + "\n";
    }

    // Empties the folder for the next case.
    void Clear() {
        chmod(".", 0755);
        for (const std::string& name : Files())
            std::filesystem::remove_all(name);
    }

    std::string here_;
};

struct Outcome {
    int status;         // as waitpid gives it
    std::string errors; // what the save wrote on standard error
};

// Saves in a child process: prepare runs first (privileges, limits, a hook), finish after.
Outcome SaveInChild(const std::function<void()>& prepare,
                    const std::function<void()>& finish = {}) {
    int errors[2];
    if (pipe(errors) != 0)
        return {-1, "no pipe"};
    pid_t child = fork();
    if (child == 0) {
        alarm(60); // whatever happens, the child does not outlive the test
        close(errors[0]);
        dup2(errors[1], 2);
        if (prepare)
            prepare();
        SaveSettings();
        if (finish)
            finish();
        _exit(0);
    }
    close(errors[1]);
    std::string text;
    char buffer[256];
    ssize_t count;
    while ((count = read(errors[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)count);
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {status, text};
}

bool ExitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// Gives up the superuser's rights in a child, which may then write only what its user may.
void BecomeUser(uid_t user) {
    if (geteuid() == 0 && (setgid(user) != 0 || setuid(user) != 0))
        _exit(1);
}

mode_t TypeOf(const char* name) {
    struct stat info;
    return lstat(name, &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

mode_t ModeOf(const char* name) {
    struct stat info;
    return stat(name, &info) == 0 ? (info.st_mode & 07777) : 0;
}

struct UnsavedCase {
    const char* name;
    std::function<void()> prepare; // the fixture, in the current folder
    std::function<void()> child;   // what the saving process does first
    const char* reason;
    const char* kept;
    std::function<void()> check; // what must be as it was
};

// A save that cannot be done leaves what is there as it is, makes no file, and says in one
// line on standard error why, and what was kept: for the superuser as for anyone.
TEST_F(SettingsSaveTest, ASaveThatCannotBeDoneLeavesEverythingAndSaysWhy) {
    auto old = [] { WriteFile(SETTINGS_FILE, kOld); };
    auto keptOld = [] { EXPECT_EQ(ReadFile(SETTINGS_FILE), kOld); };
    auto nothing = [] {};
    auto limitSize = [] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {20, 20};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const UnsavedCase cases[] = {
        {"a read-only file",
         [&] {
             old();
             chmod(SETTINGS_FILE, 0444);
         },
         nothing, "it is read-only", "the file keeps its earlier settings",
         [&] {
             keptOld();
             EXPECT_EQ(ModeOf(SETTINGS_FILE), 0444u);
         }},
        {"a link to a read-only file",
         [] {
             WriteFile("real.ini", kOld);
             chmod("real.ini", 0400);
             symlink("real.ini", SETTINGS_FILE);
         },
         nothing, "it is read-only", "the file keeps its earlier settings",
         [] {
             EXPECT_EQ(ReadFile("real.ini"), kOld);
             EXPECT_EQ(TypeOf(SETTINGS_FILE), (mode_t)S_IFLNK);
         }},
        {"a pipe", [] { ASSERT_EQ(mkfifo(SETTINGS_FILE, 0644), 0); }, nothing, "it is not a file",
         "it is left as it is", [] { EXPECT_EQ(TypeOf(SETTINGS_FILE), (mode_t)S_IFIFO); }},
        {"a link to a pipe",
         [] {
             ASSERT_EQ(mkfifo("pipe", 0666), 0);
             symlink("pipe", SETTINGS_FILE);
         },
         nothing, "it is not a file", "it is left as it is",
         [] { EXPECT_EQ(TypeOf("pipe"), (mode_t)S_IFIFO); }},
        {"a folder", [] { mkdir(SETTINGS_FILE, 0755); }, nothing, "it is a folder",
         "it is left as it is", [] { EXPECT_EQ(TypeOf(SETTINGS_FILE), (mode_t)S_IFDIR); }},
        {"a link to nothing", [] { symlink("missing.ini", SETTINGS_FILE); }, nothing,
         "it is a link to a file that is not there", "it is left as it is",
         [] { EXPECT_EQ(TypeOf(SETTINGS_FILE), (mode_t)S_IFLNK); }},
        {"a full disk", old, limitSize, "the disk is full", "the file keeps its earlier settings",
         keptOld},
        {"a full disk, a file with two names written in place",
         [&] {
             WriteFile(SETTINGS_FILE, kShortOld);
             link(SETTINGS_FILE, "backup.ini");
         },
         limitSize, "the disk is full", "the file keeps its earlier settings",
         [] { EXPECT_EQ(ReadFile("backup.ini"), kShortOld); }},
        {"a folder where no file may be made", [] { chmod(".", 0555); }, [] { BecomeUser(kUser); },
         "permission denied", "no settings file was made", nothing},
    };
    for (const UnsavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        c.prepare();
        std::vector<std::string> before = Files();
        Outcome outcome = SaveInChild(c.child);
        chmod(".", 0755);
        EXPECT_TRUE(ExitedWith(outcome.status, 0));
        EXPECT_EQ(outcome.errors, Message(c.reason, c.kept));
        EXPECT_EQ(Files(), before);
        c.check();
    }
}

// Device nodes: only the superuser may make them, and only where the system lets it.
TEST_F(SettingsSaveTest, ALinkToADeviceLeavesTheDeviceAsItIs) {
    if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here (" << strerror(errno)
                     << "): only the superuser may, where the system allows it";
    // A block device of a number no driver has, and one of a device that may be there.
    ASSERT_EQ(mknod("block", S_IFBLK | 0600, makedev(240, 0)), 0);
    ASSERT_EQ(mknod("loop", S_IFBLK | 0600, makedev(7, 0)), 0);
    for (const char* device : {"null", "block", "loop"}) {
        SCOPED_TRACE(device);
        std::filesystem::remove(SETTINGS_FILE);
        symlink(device, SETTINGS_FILE);
        mode_t type = TypeOf(device);
        Outcome outcome = SaveInChild({});
        EXPECT_TRUE(ExitedWith(outcome.status, 0));
        EXPECT_EQ(outcome.errors, Message("it is not a file", "it is left as it is"));
        EXPECT_EQ(TypeOf(device), type);
        EXPECT_EQ(TypeOf(SETTINGS_FILE), (mode_t)S_IFLNK);
        EXPECT_EQ(Files(), (std::vector<std::string>{SETTINGS_FILE, "block", "loop", "null"}));
    }
}

// A file mounted on the settings file's name, as containers mount one: no file may be moved
// over it (EBUSY), but it can be written in place.
TEST_F(SettingsSaveTest, AFileMountedOnTheNameIsWrittenInPlace) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a file needs the superuser";
    WriteFile("outer.ini", kOld);
    WriteFile(SETTINGS_FILE, "");
    // The mount is made in a mount namespace of the child's own, private, and undone
    // before it ends; nothing of it reaches the system's mounts.
    Outcome outcome = SaveInChild(
        [] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                _exit(77);
            if (mount("outer.ini", SETTINGS_FILE, nullptr, MS_BIND, nullptr) != 0)
                _exit(78);
        },
        [] {
            if (umount2(SETTINGS_FILE, 0) != 0)
                _exit(79);
        });
    if (ExitedWith(outcome.status, 77) || ExitedWith(outcome.status, 78))
        GTEST_SKIP() << "no private mount namespace or bind mount here (needs CAP_SYS_ADMIN)";
    EXPECT_TRUE(ExitedWith(outcome.status, 0)) << outcome.status;
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(ReadFile("outer.ini"), kNew);
    EXPECT_EQ(ReadFile(SETTINGS_FILE), ""); // the name's own file was under the mount
    EXPECT_EQ(Files(), (std::vector<std::string>{SETTINGS_FILE, "outer.ini"}));
}

// Another user's file, writable for all, in a shared folder with the sticky bit (as /tmp):
// only the file's owner may move a file over it (EPERM), anyone may write it in place.
TEST_F(SettingsSaveTest, AnotherUsersFileInASharedFolderIsWrittenInPlace) {
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of another user needs the superuser";
    ASSERT_EQ(chmod(".", 01777), 0);
    WriteFile(SETTINGS_FILE, kOld);
    ASSERT_EQ(chown(SETTINGS_FILE, kUser, kUser), 0);
    ASSERT_EQ(chmod(SETTINGS_FILE, 0666), 0);
    Outcome outcome = SaveInChild([] { BecomeUser(kUser - 1); });
    EXPECT_TRUE(ExitedWith(outcome.status, 0));
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(ReadFile(SETTINGS_FILE), kNew);
    struct stat info;
    ASSERT_EQ(stat(SETTINGS_FILE, &info), 0);
    EXPECT_EQ(info.st_uid, kUser);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(Files(), std::vector<std::string>{SETTINGS_FILE});
}

// The design a settings text gives, read from a fresh start.
TrapDesign LoadedFrom(const std::string& text) {
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "quorvin_scratch";
    std::filesystem::create_directory(scratch);
    std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    std::ofstream(SETTINGS_FILE, std::ios::binary) << text;
    FreshDesign();
    LoadSettings();
    std::filesystem::current_path(back);
    std::filesystem::remove_all(scratch);
    return g_design;
}

bool SameDesign(const TrapDesign& a, const TrapDesign& b) {
    return strcmp(a.coaxchoice, b.coaxchoice) == 0 && a.frequency == b.frequency &&
           a.formdiam == b.formdiam && a.coaxdiam == b.coaxdiam && a.capunit == b.capunit &&
           a.metric == b.metric;
}

int stepsLeft = 0;
void KillAtTheStep(const char*, const char*) {
    if (--stepsLeft == 0)
        kill(getpid(), SIGKILL);
}

// A save killed before any of its steps (each call that creates, writes, cuts, flushes,
// locks, moves or deletes a file) leaves a file that reads as the old settings or as the
// new, never a mix: not the new lines followed by the old ones, not the old ones cut.
TEST_F(SettingsSaveTest, ASaveKilledAtAnyStepLeavesTheOldSettingsOrTheNew) {
    const TrapDesign newDesign = LoadedFrom(kNew);
    const struct {
        const char* name;
        const char* old;
        bool twoNames; // written in place
    } cases[] = {
        {"an ordinary file", kOld, false},
        {"a file with two names that shrinks", kOld, true},
        {"a file with two names that grows", kShortOld, true},
    };
    for (const auto& c : cases) {
        const TrapDesign oldDesign = LoadedFrom(c.old);
        int kills = 0;
        for (int step = 1; step < 100; ++step) {
            SCOPED_TRACE(std::string(c.name) + ", killed before step " + std::to_string(step));
            Clear();
            WriteFile(SETTINGS_FILE, c.old);
            if (c.twoNames)
                link(SETTINGS_FILE, "backup.ini");
            FreshDesign();
            strcpy(g_design.coaxchoice, "new");
            Outcome outcome = SaveInChild([step] {
                stepsLeft = step;
                SetFileCallHook(KillAtTheStep);
            });
            FreshDesign();
            LoadSettings();
            if (WIFSIGNALED(outcome.status)) {
                ++kills;
                EXPECT_TRUE(SameDesign(g_design, oldDesign) || SameDesign(g_design, newDesign))
                    << ReadFile(SETTINGS_FILE);
            } else {
                EXPECT_TRUE(ExitedWith(outcome.status, 0));
                EXPECT_EQ(ReadFile(SETTINGS_FILE), kNew);
                break;
            }
            if (c.twoNames) {
                EXPECT_EQ(ReadFile("backup.ini"), ReadFile(SETTINGS_FILE));
            }
        }
        EXPECT_GE(kills, 4) << c.name; // the save has steps, and each was tried
    }
}

// The hook of the copies in TwoCopiesWritingInPlaceTakeTurns: each tells the test, through
// its pipe, of the calls it cares about; the first copy then waits to be let go on.
int reportTo = -1;
int waitOn = -1;
void FirstCopyPausesBeforeCutting(const char* call, const char*) {
    if (strcmp(call, "SetEndOfFile") == 0 && waitOn >= 0) {
        char byte = 'A';
        (void)!write(reportTo, &byte, 1);
        (void)!read(waitOn, &byte, 1);
        waitOn = -1;
    }
}
void SecondCopyReportsItsLocks(const char* call, const char*) {
    if (strcmp(call, "LockFileEx") == 0) {
        char byte = 'L';
        (void)!write(reportTo, &byte, 1);
    }
}

// Two copies of the program saving the same file in place at once: the first has written
// its (shorter) text and is about to cut the file to its length when the second saves.
// Each copy locks the file for its write, so the second waits for the first and its text
// is the one the file holds at the end, whole, not cut at the first one's length.
TEST_F(SettingsSaveTest, TwoCopiesWritingInPlaceTakeTurns) {
    WriteFile(SETTINGS_FILE, kOld);
    link(SETTINGS_FILE, "backup.ini");
    int firstReports[2], letGo[2], secondReports[2];
    ASSERT_EQ(pipe(firstReports), 0);
    ASSERT_EQ(pipe(letGo), 0);

    pid_t first = fork();
    if (first == 0) {
        alarm(60);
        strcpy(g_design.coaxchoice, "first");
        reportTo = firstReports[1];
        waitOn = letGo[0];
        SetFileCallHook(FirstCopyPausesBeforeCutting);
        SaveSettings();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(firstReports[0], &byte, 1), 1); // the first copy is about to cut
    // Made only now, so that only the second copy holds its end: it ends when the copy does.
    ASSERT_EQ(pipe(secondReports), 0);

    pid_t second = fork();
    if (second == 0) {
        alarm(60);
        strcpy(g_design.coaxchoice, "the second copy, with a longer cable name than the first");
        reportTo = secondReports[1];
        SetFileCallHook(SecondCopyReportsItsLocks);
        SaveSettings();
        _exit(0);
    }
    close(secondReports[1]);
    // The second copy has tried the lock twice (so found it taken), or has ended.
    int tries = 0;
    while (tries < 2 && read(secondReports[0], &byte, 1) == 1)
        ++tries;
    EXPECT_EQ(tries, 2) << "the second copy saved without waiting for the first";
    ASSERT_EQ(write(letGo[1], "go", 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(ExitedWith(status, 0));
    waitpid(second, &status, 0);
    EXPECT_TRUE(ExitedWith(status, 0));
    for (int fd : {firstReports[0], firstReports[1], letGo[0], letGo[1], secondReports[0]})
        close(fd);

    strcpy(g_design.coaxchoice, "the second copy, with a longer cable name than the first");
    std::string secondText = std::string("coaxchoice\t") + g_design.coaxchoice + "\r\n" +
                             (kNew + strlen("coaxchoice\tnew\r\n"));
    EXPECT_EQ(ReadFile(SETTINGS_FILE), secondText);
    EXPECT_EQ(ReadFile("backup.ini"), secondText);
}

// Another program holds a lock on the whole file and does not let go: the save waits a
// few seconds, then gives up and says so; the file keeps its settings.
TEST_F(SettingsSaveTest, AFileAnotherProgramKeepsLockedIsLeftAlone) {
    WriteFile(SETTINGS_FILE, kOld);
    link(SETTINGS_FILE, "backup.ini");
    HANDLE holder =
        CreateFileA(SETTINGS_FILE, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    OVERLAPPED whole = {};
    ASSERT_TRUE(LockFileEx(holder, LOCKFILE_EXCLUSIVE_LOCK, 0, 0xFFFFFFFF, 0xFFFFFFFF, &whole));
    Outcome outcome = SaveInChild({});
    CloseHandle(holder);
    EXPECT_TRUE(ExitedWith(outcome.status, 0));
    EXPECT_EQ(outcome.errors,
              Message("another program keeps it locked", "the file keeps its earlier settings"));
    EXPECT_EQ(ReadFile(SETTINGS_FILE), kOld);
}

// Sets a file's time of last change to the given seconds ago.
void Age(const std::string& name, int seconds) {
    struct timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

// A killed save leaves its temporary file, under the process number, which a later process
// may have again. It must not keep a new settings file from being made, and once a minute
// old it is removed; other names, and temporary files a running save may be writing, are
// never touched.
TEST_F(SettingsSaveTest, TemporaryFilesOfKilledSavesAreNoObstacleAndGoAway) {
    const std::string pid = std::to_string(getpid());
    const std::string earlier = std::string(SETTINGS_FILE) + "." + pid + ".tmp";
    WriteFile(earlier, "left by a killed save");
    SaveSettings(); // in this process, under its own number
    EXPECT_EQ(ReadFile(SETTINGS_FILE), kNew);

    const struct {
        std::string name;
        int age;
        bool removed;
    } files[] = {
        {earlier, 120, true},
        {"Quorvin.ini.123.0badcafe.tmp", 61, true},
        {"Quorvin.ini.124.0badcafe.tmp", 30, false}, // a save may still be writing it
        {"Quorvin.ini.bak", 600, false},
        {"Quorvin.ini.x.tmp", 600, false},
        {"Quorvin.ini.12.tmp.old", 600, false},
        {"Quorvin.ini.12.ABCDEF01.tmp", 600, false},
        {"quorvin.ini.12.tmp", 600, false},
        {"Other.ini.12.tmp", 600, false},
    };
    for (const auto& f : files) {
        WriteFile(f.name, "x");
        Age(f.name, f.age);
    }
    mkdir("Quorvin.ini.5.tmp", 0755);
    Age("Quorvin.ini.5.tmp", 600);
    g_design.frequency = 3.5;
    SaveSettings();
    EXPECT_NE(ReadFile(SETTINGS_FILE).find("frequency\t3.500"), std::string::npos);
    for (const auto& f : files)
        EXPECT_EQ(Exists(f.name), !f.removed) << f.name;
    EXPECT_TRUE(Exists("Quorvin.ini.5.tmp"));
}

int namesToTake = 0;
std::vector<std::string> triedNames;
void TakeTheTemporaryName(const char* call, const char* name) {
    if (strcmp(call, "CreateFileA") != 0 || name == nullptr || !std::string(name).ends_with(".tmp"))
        return;
    triedNames.push_back(name);
    if (namesToTake-- > 0)
        std::ofstream(name) << "taken";
}

// Another file takes the name the save chose for its new file just before the save makes
// it: the save chooses another name, and another, and saves.
TEST_F(SettingsSaveTest, ATakenTemporaryNameMakesTheSaveTryAnother) {
    WriteFile(SETTINGS_FILE, kOld);
    namesToTake = 3;
    triedNames.clear();
    SetFileCallHook(TakeTheTemporaryName);
    SaveSettings();
    SetFileCallHook(nullptr);
    EXPECT_EQ(ReadFile(SETTINGS_FILE), kNew);
    ASSERT_EQ(triedNames.size(), 4u);
    std::vector<std::string> names;
    for (const std::string& path : triedNames) {
        std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(name.size(), strlen(SETTINGS_FILE) + 1 + std::to_string(getpid()).size() + 13)
            << name;
        EXPECT_TRUE(
            name.starts_with(std::string(SETTINGS_FILE) + "." + std::to_string(getpid()) + "."))
            << name;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadFile(triedNames[i]), "taken");
    EXPECT_EQ(Files().size(), 4u);
}

} // namespace
