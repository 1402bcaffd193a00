/*
 * Checks how LoadSettings reads the settings file into the global g_design and how SaveSettings
 * writes it back, with each test running in a temporary folder. Most tests either write a file,
 * load it and compare the fields, or set fields, save and compare the exact bytes and the folder
 * listing. Saves that must fail, or must run without superuser rights, happen in a forked child
 * that lowers its own file-size limit or user id, so the parent keeps its rights and can inspect
 * the result afterwards. The four numeric fields are reached through pointers to members, so one
 * loop covers them all.
 */
#include "calc/design.h"
#include "calc/numtext.h"
#include "datafiles/cabletable.h"
#include "datafiles/settings.h"
#include "tests/support/tempdir.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SettingsTest : public TempDirTest {
  protected:
    // g_design is zeroed before the defaults are stored, so any field StoreDefaultDesign leaves
    // alone, such as selectedCable, starts every test at zero. With that, the cases expect
    // frequency 7.055, formdiam 1.625, coaxdiam 0.195 and capunit 29.667.
    void SetUp() override {
        TempDirTest::SetUp();
        memset(&g_design, 0, sizeof g_design);
        StoreDefaultDesign();
    }
};

// One settings text, and the six values the design must hold after loading it.
struct LoadCase {
    const char* name;
    const char* file;
    double frequency, formdiam, coaxdiam, capunit;
    bool metric;
    const char* coaxchoice;
};

TEST_F(SettingsTest, ReadsTheForgivingGrammar) {
    // The expected values trace the grammar. A key with no value, or with only blanks after it,
    // keeps the default. "abc" reads as 0 rather than being skipped. A tab ends a value, and the
    // blanks before it are dropped, so "RG 58  \tjunk" gives "RG 58". Only an exact lowercase
    // "yes" right after the separator sets metric, and a later line overrides an earlier one.
    // "71d-1" reads as 7.1, while "2,5" stops at the comma and gives 2. "-1e-999" underflows to
    // -0.0.
    const LoadCase cases[] = {
        {"all six",
         "coaxchoice\tRG-58\nfrequency\t14.1\nformdiam\t2\ncoaxdiam\t0.2\n"
         "capunit\t30\nmetric\tyes\n",
         14.1, 2, 0.2, 30, true, "RG-58"},
        {"CR LF lines", "frequency\t14.1\r\nmetric\tyes\r\n", 14.1, 1.625, 0.195, 29.667, true, ""},
        {"keys in any case", "FREQUENCY\t7.1\nCoaxChoice\tx\n", 7.1, 1.625, 0.195, 29.667, false,
         "x"},
        {"a blank for the tab", "frequency 7.1\n", 7.1, 1.625, 0.195, 29.667, false, ""},
        {"two blanks keep one in the value", "coaxchoice  RG 58\nfrequency  7.2\n", 7.2, 1.625,
         0.195, 29.667, false, " RG 58"},
        {"two tabs", "frequency\t\t7.3\n", 7.3, 1.625, 0.195, 29.667, false, ""},
        {"leading blanks and tabs", " \t frequency\t7.4\n", 7.4, 1.625, 0.195, 29.667, false, ""},
        {"a key alone", "frequency\nfrequency\t \t\n", 7.055, 1.625, 0.195, 29.667, false, ""},
        {"a value that is no number", "capunit\tabc\n", 7.055, 1.625, 0.195, 0, false, ""},
        {"a value with a tab", "coaxchoice\tRG 58  \tjunk\nfrequency\t8\t9\n", 8, 1.625, 0.195,
         29.667, false, "RG 58"},
        {"the later line wins", "frequency\t1\nfrequency\t2\n", 2, 1.625, 0.195, 29.667, false, ""},
        {"no comment syntax", ";frequency\t1\n# frequency\t2\nfreq\t3\n", 7.055, 1.625, 0.195,
         29.667, false, ""},
        {"metric lowercase y", "metric\tyes\n", 7.055, 1.625, 0.195, 29.667, true, ""},
        {"metric Yes", "metric\tYes\n", 7.055, 1.625, 0.195, 29.667, false, ""},
        {"metric no", "metric\tyes\nmetric\tno\n", 7.055, 1.625, 0.195, 29.667, false, ""},
        {"metric with a leading blank", "metric  yes\n", 7.055, 1.625, 0.195, 29.667, false, ""},
        {"metric without formdiam", "metric\tyes\ncoaxdiam\t0.5\n", 7.055, 1.625, 0.5, 29.667, true,
         ""},
        {"a d exponent and a comma", "frequency\t71d-1\nformdiam\t2,5\n", 7.1, 2, 0.195, 29.667,
         false, ""},
        {"tiny and large numbers", "capunit\t-1e-999\nformdiam\t1e180\n", 7.055, 1e180, 0.195, -0.0,
         false, ""},
        // An infinity could not be saved and read back: the setting keeps its value.
        {"beyond a double", "frequency 1e999\nformdiam\t-1e999\ncoaxdiam\t2e308\n", 7.055, 1.625,
         0.195, 29.667, false, ""},
    };
    for (const LoadCase& c : cases) {
        // Defaults are restored and metric is cleared before each case, because an earlier case
        // may have set it to true.
        StoreDefaultDesign();
        g_design.metric = false;
        WriteFile(SETTINGS_FILE, c.file);
        LoadSettings();
        EXPECT_EQ(g_design.frequency, c.frequency) << c.name;
        EXPECT_EQ(g_design.formdiam, c.formdiam) << c.name;
        EXPECT_EQ(g_design.coaxdiam, c.coaxdiam) << c.name;
        EXPECT_EQ(g_design.capunit, c.capunit) << c.name;
        EXPECT_EQ(g_design.metric, c.metric) << c.name;
        EXPECT_STREQ(g_design.coaxchoice, c.coaxchoice) << c.name;
        // Whatever the file holds, loading must never touch selectedCable.
        EXPECT_EQ(g_design.selectedCable, 0) << c.name;
    }
}

// With no file present, LoadSettings leaves every default as it was.
TEST_F(SettingsTest, MissingFileChangesNothing) {
    LoadSettings();
    EXPECT_EQ(g_design.frequency, 7.055);
    EXPECT_STREQ(g_design.coaxchoice, "");
}

// A byte-order mark, as some editors begin a file with, hides no key: without the cable
// choice no save would ever happen again.
TEST_F(SettingsTest, AByteOrderMarkHidesNothing) {
    // The literal is split in two because a hex escape takes every hex digit that follows it, and
    // the "c" of coaxchoice is one.
    WriteFile(SETTINGS_FILE, "\xEF\xBB\xBF"
                             "coaxchoice\tRG-8X\r\nfrequency\t14.1\r\n");
    LoadSettings();
    EXPECT_STREQ(g_design.coaxchoice, "RG-8X");
    EXPECT_EQ(g_design.frequency, 14.1);
}

// A settings name that is no file is not read: a pipe would keep the start waiting for a
// writer that never comes, and a device such as /dev/zero never ends. The child reading
// it is stopped after a while, should it hang.
TEST_F(SettingsTest, ANameThatIsNoFileIsNotRead) {
    // Each case turns the settings name into something that is not a regular file.
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [] { ASSERT_EQ(mkfifo(SETTINGS_FILE, 0644), 0); }},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", SETTINGS_FILE), 0); }},
        {"a folder", [] { ASSERT_EQ(mkdir(SETTINGS_FILE, 0755), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes whatever the previous case made, whether a pipe, a link or a folder.
        std::filesystem::remove_all(SETTINGS_FILE);
        c.make();
        // The load runs in a child, so a read that blocks or never ends can only hang that child.
        // The alarm ends it by a signal, and WIFEXITED is then false, so the check fails instead
        // of the test hanging.
        pid_t child = fork();
        if (child == 0) {
            alarm(10);
            StoreDefaultDesign();
            LoadSettings();
            // The child reports success only if neither the frequency nor the cable name was
            // changed.
            _exit(g_design.frequency == 7.055 && g_design.coaxchoice[0] == '\0' ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::filesystem::remove_all(SETTINGS_FILE);
}

TEST_F(SettingsTest, LongNamesAndLinesStayInsideTheirStorage) {
    // A 150-character name is cut to 103; of a 260-character line the first 199 characters
    // are read and the rest is skipped, so its "frequency 9" sets nothing.
    std::string name(150, 'n');
    // After the cut, the rest of this line up to its newline is skipped, so a following line still
    // starts fresh and is read as its own line.
    std::string longLine = "coaxchoice\t" + std::string(250, 'x') + "\tfrequency\t9\n";
    WriteFile(SETTINGS_FILE, "coaxchoice\t" + name + "\n");
    LoadSettings();
    // The stored name is limited to 103 characters.
    EXPECT_EQ(std::string(g_design.coaxchoice), std::string(103, 'n'));

    WriteFile(SETTINGS_FILE, longLine + "frequency 1e150\n");
    LoadSettings();
    EXPECT_EQ(std::string(g_design.coaxchoice), std::string(103, 'x'));
    EXPECT_EQ(g_design.frequency, 1e150);
    // A file of only the long line must leave frequency at 1e150 from the previous load: the
    // "frequency\t9" inside it is never taken as a line.
    WriteFile(SETTINGS_FILE, longLine);
    LoadSettings();
    EXPECT_EQ(g_design.frequency, 1e150);
}

// The file is expected to hold a fixed key order, a tab between key and value, CRLF endings, three
// decimals and metric as "no". No other file may remain in the folder afterwards.
TEST_F(SettingsTest, WritesTheSixLinesExactly) {
    strcpy(g_design.coaxchoice, "RG-58C/U (Belden 8262)");
    g_design.frequency = 14.0625; // a tie at three decimals rounds away from zero
    SaveSettings();
    EXPECT_EQ(ReadFile(SETTINGS_FILE), "coaxchoice\tRG-58C/U (Belden 8262)\r\n"
                                       "frequency\t14.063\r\n"
                                       "formdiam\t1.625\r\n"
                                       "coaxdiam\t0.195\r\n"
                                       "capunit\t29.667\r\n"
                                       "metric\tno\r\n");
    EXPECT_EQ(Files(), std::vector<std::string>{SETTINGS_FILE});
}

TEST_F(SettingsTest, RoundTripsThroughThreeDecimals) {
    strcpy(g_design.coaxchoice, "  RG-8X  ");
    g_design.frequency = 7.05549;
    g_design.formdiam = -4.0005;
    g_design.coaxdiam = 1e150;
    g_design.capunit = 97.332677164965;
    g_design.metric = true;
    SaveSettings();

    // Zeroing the whole design first makes any field the file failed to set show up as 0.
    memset(&g_design, 0, sizeof g_design);
    LoadSettings();
    EXPECT_STREQ(g_design.coaxchoice, "  RG-8X"); // trailing blanks are lost
    // 7.05549 is written as 7.055. Likewise 97.332677164965 becomes 97.333 below.
    EXPECT_EQ(g_design.frequency, 7.055);
    EXPECT_EQ(g_design.formdiam, -4.0); // -4.0005 lies below the half
    // 1e150 is written with all of its integer digits plus ".000", so it reads back exactly.
    EXPECT_EQ(g_design.coaxdiam, 1e150);
    EXPECT_EQ(g_design.capunit, 97.333);
    EXPECT_TRUE(g_design.metric);
}

TEST_F(SettingsTest, AHugeValueIsWrittenWholeAndNotReadBackCut) {
    strcpy(g_design.coaxchoice, "x");
    g_design.coaxdiam = 1e300;
    SaveSettings();
    // The value is located by its key and the CRLF that ends it.
    std::string written = ReadFile(SETTINGS_FILE);
    size_t start = written.find("coaxdiam\t") + 9;
    size_t end = written.find("\r\n", start);
    EXPECT_EQ(end - start, 305u); // 301 digits, the point and three decimals
    // The written digits alone are enough to rebuild 1e300 exactly.
    EXPECT_EQ(ReadNumber(written.substr(start, end - start).c_str()), 1e300);

    // Only 190 digits fit in the line after the key: 1e189 is no value that was saved.
    g_design.coaxdiam = 0.25;
    LoadSettings();
    EXPECT_EQ(g_design.coaxdiam, 0.25);
    EXPECT_EQ(g_design.capunit, 29.667); // the rest of the long line is ignored
}

// A number typed beyond what a double holds (1e999) is an infinity, which has no text that
// reads back: "inf" would come back as 0 (a form of no size, and ten times the turns). Its
// line is left out, the others are written, and the next start keeps the default.
TEST_F(SettingsTest, ANumberThatIsNotFiniteLeavesItsLineOut) {
    // Each key is paired with its field, so one loop can put a non-finite value into each of the
    // four numbers in turn.
    const struct {
        const char* key;
        double TrapDesign::*field;
    } fields[] = {{"frequency", &TrapDesign::frequency},
                  {"formdiam", &TrapDesign::formdiam},
                  {"coaxdiam", &TrapDesign::coaxdiam},
                  {"capunit", &TrapDesign::capunit}};
    for (const auto& f : fields) {
        for (double value : {INFINITY, -INFINITY, NAN}) {
            SCOPED_TRACE(std::string(f.key) + " " + std::to_string(value));
            StoreDefaultDesign();
            // The defaults are kept so the reload can be checked against them.
            const TrapDesign defaults = g_design;
            strcpy(g_design.coaxchoice, "RG-58");
            g_design.frequency = 14.1;
            g_design.*f.field = value;
            SaveSettings();
            std::string written = ReadFile(SETTINGS_FILE);
            EXPECT_EQ(written.find(std::string(f.key) + "\t"), std::string::npos);
            // The other lines must still be written. capunit and coaxdiam are matched by key only,
            // and strncmp skips the one line whose key is the field left out.
            for (const char* line :
                 {"coaxchoice\tRG-58\r\n", "metric\tno\r\n", "capunit\t", "coaxdiam\t"})
                if (strncmp(line, f.key, strlen(f.key)) != 0) {
                    EXPECT_NE(written.find(line), std::string::npos) << line;
                }

            // After reloading from defaults, the omitted field keeps its default. frequency at
            // 14.1 proves the other lines were still read, except when frequency is itself the
            // field left out.
            StoreDefaultDesign();
            LoadSettings();
            EXPECT_EQ(g_design.*f.field, defaults.*f.field);
            if (f.field != &TrapDesign::frequency) {
                EXPECT_EQ(g_design.frequency, 14.1);
            }
        }
    }
}

// SetUp leaves coaxchoice empty, so a save writes no file and leaves an existing one byte for
// byte.
TEST_F(SettingsTest, WritesNothingWithoutAChosenCable) {
    SaveSettings();
    EXPECT_FALSE(Exists(SETTINGS_FILE));
    WriteFile(SETTINGS_FILE, "frequency\t3.5\n");
    SaveSettings();
    EXPECT_EQ(ReadFile(SETTINGS_FILE), "frequency\t3.5\n");
}

// Runs SaveSettings in a child process under conditions that make writing fail.
void SaveInChild(const std::function<void()>& prepare) {
    // prepare runs only in the child, so size limits and user changes end with it. _exit skips
    // exit handlers and destructors the child would otherwise run on the parent's copied state.
    pid_t child = fork();
    if (child == 0) {
        prepare();
        SaveSettings();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child must end normally with status 0. A prepare step that cannot drop its rights exits
    // with 1, failing these checks.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

// The previous contents, which every failed save must leave exactly as they were.
const char kOldSettings[] = "coaxchoice\told\r\nfrequency\t3.500\r\n";

TEST_F(SettingsTest, AFailedWriteKeepsThePreviousFile) {
    strcpy(g_design.coaxchoice, "new");
    WriteFile(SETTINGS_FILE, kOldSettings);
    // The file system refuses to let the file grow past 20 bytes: the write fails part-way.
    SaveInChild([] {
        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of killing
        // the child.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {20, 20};
        // The new contents are much longer than 20 bytes, so the save cannot complete.
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(ReadFile(SETTINGS_FILE), kOldSettings);
    // Only the settings file may remain, so a partly written temporary file counts as a failure.
    EXPECT_EQ(Files(), std::vector<std::string>{SETTINGS_FILE});
}

// A folder and a file the saving user may neither write nor enter: the file stays as it
// was. (A user's own writable file in a read-only folder is written in place instead.)
TEST_F(SettingsTest, AnUnwritableDirectoryKeepsThePreviousFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a folder and file out of the saving user's reach must be another "
                        "user's: only the superuser can make them";
    strcpy(g_design.coaxchoice, "new");
    WriteFile(SETTINGS_FILE, kOldSettings);
    // The folder becomes readable and enterable only by its owner, the superuser. Once the child
    // takes another user id, it can neither enter the folder nor write the file.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
    SaveInChild([] {
        // The superuser writes anywhere: give up that right first.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(1);
    });
    // Permissions are restored so the reads below and the fixture's cleanup can reach the folder.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(SETTINGS_FILE), kOldSettings);
    EXPECT_EQ(Files(), std::vector<std::string>{SETTINGS_FILE});
}

TEST_F(SettingsTest, ASuccessfulSaveReplacesTheFileWhole) {
    // The old file is longer than the new contents. A save that overwrote only the start would
    // leave some z's behind.
    WriteFile(SETTINGS_FILE, std::string(5000, 'z'));
    strcpy(g_design.coaxchoice, "RG-213");
    SaveSettings();
    std::string written = ReadFile(SETTINGS_FILE);
    EXPECT_EQ(written.substr(0, 20), "coaxchoice\tRG-213\r\nf");
    EXPECT_EQ(written.find('z'), std::string::npos);
    EXPECT_EQ(Files(), std::vector<std::string>{SETTINGS_FILE});
}

// The user's own settings file in its many shapes. Each case builds a fixture folder,
// saves as an ordinary user (the superuser may write anything), and checks what became of
// the file, its links and its permissions, and that no temporary file was left anywhere.
const char kNewSettings[] = "coaxchoice\tnew\r\nfrequency\t7.055\r\nformdiam\t1.625\r\n"
                            "coaxdiam\t0.195\r\ncapunit\t29.667\r\nmetric\tno\r\n";
// The user id that owns the fixtures and performs the saves when the tests run as superuser.
const uid_t kUser = 65534;

// Directory order is unspecified, so the names are sorted before lists are compared.
std::vector<std::string> Names(const char* folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// lchown changes the owner of a link itself, not of its target. Without superuser rights nothing
// needs changing, because the files already belong to the saving user.
void GiveToUser(const char* path) {
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path, kUser, kUser), 0) << path;
    }
}

struct SaveCase {
    const char* name;
    std::function<void()> prepare; // builds the fixture in the current folder
    rlim_t sizeLimit;              // RLIM_INFINITY, or the largest file the save may write
    const char* expected;          // what Quorvin.ini reads as afterwards
    std::function<void()> check;   // what else must hold
};

TEST_F(SettingsTest, SavesAsTheUsersFileAllows) {
    auto old = [] {
        WriteFile(SETTINGS_FILE, kOldSettings);
        GiveToUser(SETTINGS_FILE);
    };
    // Returns the permission bits of what the path resolves to, following links, or -1 if stat
    // fails.
    auto mode = [](const char* path) {
        struct stat info;
        return stat(path, &info) == 0 ? (int)(info.st_mode & 07777) : -1;
    };
    // A nullptr in expected skips the content check, for cases where no file should exist or where
    // check inspects it. The hard-link cases show an in-place rewrite: both names see the new text
    // and the link count stays 2. With a 20-byte limit, though, the second name must keep the old
    // text. A 0600 file keeps its mode, and a 0444 file is left unchanged even in a writable
    // folder.
    const SaveCase cases[] = {
        {"an ordinary file", old, RLIM_INFINITY, kNewSettings,
         [&] { EXPECT_EQ(mode(SETTINGS_FILE), 0644); }},
        {"no file yet", [] {}, RLIM_INFINITY, kNewSettings, [] {}},
        {"a read-only file is left alone",
         [&] {
             old();
             chmod(SETTINGS_FILE, 0444);
         },
         RLIM_INFINITY, kOldSettings, [&] { EXPECT_EQ(mode(SETTINGS_FILE), 0444); }},
        {"a file only its owner may read keeps that",
         [&] {
             old();
             chmod(SETTINGS_FILE, 0600);
         },
         RLIM_INFINITY, kNewSettings, [&] { EXPECT_EQ(mode(SETTINGS_FILE), 0600); }},
        {"a writable file in a read-only folder is written in place",
         [&] {
             old();
             chmod(".", 0555);
         },
         RLIM_INFINITY, kNewSettings, [] {}},
        {"a read-only folder without the file: nothing", [] { chmod(".", 0555); }, RLIM_INFINITY,
         nullptr, [] {}},
        {"a link: the target is replaced, the link stays",
         [] {
             mkdir("real", 0755);
             GiveToUser("real");
             WriteFile("real/settings", kOldSettings);
             chmod("real/settings", 0640);
             GiveToUser("real/settings");
             symlink("real/settings", SETTINGS_FILE);
             GiveToUser(SETTINGS_FILE);
         },
         RLIM_INFINITY, kNewSettings,
         [&] {
             struct stat info;
             ASSERT_EQ(lstat(SETTINGS_FILE, &info), 0);
             EXPECT_TRUE(S_ISLNK(info.st_mode));
             EXPECT_EQ(mode("real/settings"), 0640);
             EXPECT_EQ(Names("real"), std::vector<std::string>{"settings"});
         }},
        {"a link to nothing is left alone", [] { symlink("missing", SETTINGS_FILE); },
         RLIM_INFINITY, nullptr,
         [] {
             struct stat info;
             ASSERT_EQ(lstat(SETTINGS_FILE, &info), 0);
             EXPECT_TRUE(S_ISLNK(info.st_mode));
         }},
        {"a file with a second name: both see the new settings",
         [&] {
             old();
             link(SETTINGS_FILE, "backup.ini");
         },
         RLIM_INFINITY, kNewSettings,
         [&] {
             EXPECT_EQ(ReadFile("backup.ini"), kNewSettings);
             struct stat info;
             ASSERT_EQ(stat(SETTINGS_FILE, &info), 0);
             EXPECT_EQ(info.st_nlink, 2u);
         }},
        {"a full disk", old, 20, kOldSettings, [] {}},
        {"a full disk, a file with a second name",
         [&] {
             old();
             link(SETTINGS_FILE, "backup.ini");
         },
         20, kOldSettings, [&] { EXPECT_EQ(ReadFile("backup.ini"), kOldSettings); }},
        {"a full disk, a read-only folder",
         [&] {
             old();
             chmod(".", 0555);
         },
         20, kOldSettings, [] {}},
        {"a full disk part-way through a long file written in place",
         [&] {
             WriteFile(SETTINGS_FILE, std::string(5000, 'z'));
             GiveToUser(SETTINGS_FILE);
             chmod(".", 0555);
         },
         50, nullptr, [&] { EXPECT_EQ(ReadFile(SETTINGS_FILE), std::string(5000, 'z')); }},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Step out of the folder before deleting and recreating it for the next case.
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
        ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0);
        std::filesystem::current_path(dir_);
        // The folder belongs to the saving user so the save may create files there, unless prepare
        // makes it 0555.
        GiveToUser(".");
        c.prepare();
        // The expected listing is whatever prepare made, plus the settings file when the save
        // should create it.
        std::vector<std::string> after = Files();
        if (c.expected != nullptr && !Exists(SETTINGS_FILE))
            after.push_back(SETTINGS_FILE);
        std::sort(after.begin(), after.end());

        strcpy(g_design.coaxchoice, "new");
        rlim_t sizeLimit = c.sizeLimit;
        SaveInChild([&] {
            // The group is changed before the user, because after giving up the superuser id,
            // setgid would be refused.
            if (geteuid() == 0 && (setgid(kUser) != 0 || setuid(kUser) != 0))
                _exit(1);
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        // Write access is restored so ReadFile and the next case's remove_all can work.
        chmod(".", 0755);
        if (c.expected != nullptr) {
            EXPECT_EQ(ReadFile(SETTINGS_FILE), c.expected);
        }
        // No extra file, temporary or otherwise, may be left in the folder.
        EXPECT_EQ(Files(), after);
        c.check();
    }
}

// Load, save and load again: the second design is the first with its numbers rounded to
// three decimals, and a further round changes nothing. The files replay inputs that once
// broke this: an infinity saved as "inf" came back as 0, and a name cut to 103 characters
// ending in a blank came back without it.
TEST_F(SettingsTest, SaveThenLoadGivesTheDesignBack) {
    // Cut at 103 characters, this name ends on its blank, which is then dropped. That leaves 102
    // c's, as checked after the loop.
    const std::string cutBeforeBlank = std::string(102, 'c') + " tail of a long name";
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"a written file", "coaxchoice\tRG-58\r\nfrequency\t7.055\r\nformdiam\t1.625\r\n"
                           "coaxdiam\t0.195\r\ncapunit\t29.667\r\nmetric\tno\r\n"},
        {"an infinite frequency", "coaxchoice\tx\nfrequency 1e999\n"},
        {"infinities in every number", "coaxchoice\tx\nfrequency\t-1e999\nformdiam\t1e400\n"
                                       "coaxdiam\t9e99999\ncapunit\t-2e308\nmetric\tyes\n"},
        {"inf and nan texts", "coaxchoice\tx\nfrequency\tinf\ncapunit\tnan\n"},
        {"the largest double", "coaxchoice\tx\nfrequency\t1.7976931348623157e308\n"},
        {"numbers too long for a line once saved",
         "coaxchoice\tx\nfrequency\t1e185\nformdiam\t-1e184\ncoaxdiam\t9.99e184\n"},
        {"more decimals than are kept", "coaxchoice\tx\nfrequency\t7.0555\nformdiam\t-0.0004\n"},
        {"a name cut just before a blank", "coaxchoice\t" + cutBeforeBlank + "\n"},
        {"a name cut within blanks", "coaxchoice\t" + std::string(100, 'c') + "      x\n"},
        {"a name of blanks cut", "coaxchoice\ty" + std::string(120, ' ') + "z\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreDefaultDesign();
        g_design.metric = false;
        g_design.coaxchoice[0] = '\0';
        WriteFile(SETTINGS_FILE, c.file);
        LoadSettings();
        TrapDesign first = g_design;
        // However the file spells an out-of-range number or an "inf" or "nan" text, a loaded
        // number is always finite.
        EXPECT_TRUE(std::isfinite(first.frequency) && std::isfinite(first.formdiam) &&
                    std::isfinite(first.coaxdiam) && std::isfinite(first.capunit));
        size_t length = strlen(first.coaxchoice);
        EXPECT_LE(length, 103u);
        // After the cut, the name must not end in a blank or a control character.
        EXPECT_TRUE(length == 0 || (unsigned char)first.coaxchoice[length - 1] > 32);

        SaveSettings();
        LoadSettings();
        EXPECT_STREQ(g_design.coaxchoice, first.coaxchoice);
        EXPECT_EQ(g_design.metric, first.metric);
        // One save and load may change each number only as RoundThroughText does.
        EXPECT_EQ(g_design.frequency, RoundThroughText(first.frequency));
        EXPECT_EQ(g_design.formdiam, RoundThroughText(first.formdiam));
        EXPECT_EQ(g_design.coaxdiam, RoundThroughText(first.coaxdiam));
        EXPECT_EQ(g_design.capunit, RoundThroughText(first.capunit));

        // A second round from the rounded design must change nothing.
        TrapDesign second = g_design;
        SaveSettings();
        LoadSettings();
        EXPECT_STREQ(g_design.coaxchoice, second.coaxchoice);
        EXPECT_EQ(g_design.metric, second.metric);
        for (auto field : {&TrapDesign::frequency, &TrapDesign::formdiam, &TrapDesign::coaxdiam,
                           &TrapDesign::capunit}) {
            EXPECT_EQ(g_design.*field, second.*field);
            // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared separately. For
            // example, -0.0004 rounds to zero at three decimals, and a second round must keep
            // whatever sign the first produced.
            EXPECT_EQ(std::signbit(g_design.*field), std::signbit(second.*field));
        }
    }
    StoreDefaultDesign();
    WriteFile(SETTINGS_FILE, "coaxchoice\t" + cutBeforeBlank + "\n");
    LoadSettings();
    EXPECT_EQ(std::string(g_design.coaxchoice), std::string(102, 'c'));
}

// Files copied from Windows come with their names in any case.
TEST_F(SettingsTest, FindsTheFileWhateverTheCaseOfItsName) {
    // When several names match regardless of case, the exact name wins. Otherwise the first in
    // byte order wins, and "QUORVIN.ini" sorts before "quorvin.ini" because uppercase letters have
    // the lower codes. A save goes to the file that was read, and to the exact name when none
    // matched.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // name, frequency
        double frequency;                                       // as read
        const char* written;                                    // the name saved to
    } cases[] = {
        {"the exact name", {{"Quorvin.ini", "1"}}, 1, "Quorvin.ini"},
        {"lower case", {{"quorvin.ini", "2"}}, 2, "quorvin.ini"},
        {"upper case", {{"QUORVIN.INI", "3"}}, 3, "QUORVIN.INI"},
        {"the exact name wins", {{"QUORVIN.INI", "4"}, {"Quorvin.ini", "5"}}, 5, "Quorvin.ini"},
        {"the first in byte order", {{"quorvin.ini", "6"}, {"QUORVIN.ini", "7"}}, 7, "QUORVIN.ini"},
        {"other names do not count",
         {{"Quorvin.ini.bak", "8"}, {"Quorvin.in", "9"}},
         7.055,
         "Quorvin.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear out every file the previous case left behind.
        for (const std::string& name : Files())
            std::filesystem::remove(name);
        for (const auto& [name, frequency] : c.files)
            WriteFile(name, "frequency\t" + frequency + "\n");
        StoreDefaultDesign();
        LoadSettings();
        EXPECT_EQ(g_design.frequency, c.frequency);

        strcpy(g_design.coaxchoice, "new");
        g_design.frequency = 14.1;
        SaveSettings();
        std::vector<std::string> expected;
        for (const auto& file : c.files)
            expected.push_back(file.first);
        // Saving may add only the name written to, and only when it was not already there.
        if (std::find(expected.begin(), expected.end(), c.written) == expected.end())
            expected.push_back(c.written);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Files(), expected);
        // 14.1 is expected as "14.100" in whichever file was chosen.
        EXPECT_NE(ReadFile(c.written).find("frequency\t14.100"), std::string::npos);
    }
}

} // namespace
