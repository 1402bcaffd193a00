#include "start/workdir.h"

#include "tests/support/tempdir.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A folder with a home, a configuration folder and the installed table; the test runs in
// its folder "cwd", and the environment names the home and nothing else.
class WorkDirTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        SaveVariable("HOME", home_);
        SaveVariable("XDG_CONFIG_HOME", config_);
        std::filesystem::create_directories("home");
        std::filesystem::create_directories("share");
        std::filesystem::create_directories("cwd");
        WriteFile("share/coaxtype.tbl", kInstalled);
        installed_ = dir_ + "/share/coaxtype.tbl";
        setenv("HOME", (dir_ + "/home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::current_path("cwd");
    }
    void TearDown() override {
        RestoreVariable("HOME", home_);
        RestoreVariable("XDG_CONFIG_HOME", config_);
        TempDirTest::TearDown();
    }
    static void SaveVariable(const char* name, std::optional<std::string>& saved) {
        const char* value = getenv(name);
        saved = value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void RestoreVariable(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    std::string Here() const { return dir_ + "/cwd"; }
    std::string HomeConfig() const { return dir_ + "/home/.config/quorvin"; }

    static constexpr const char* kInstalled = "(own values)\t29.667\t0.195\nRG-X\t30.8\t0.195\n";
    std::string installed_;
    std::optional<std::string> home_, config_;
};

TEST_F(WorkDirTest, StaysWhereEitherFileIsOrWhenAskedTo) {
    struct Case {
        const char* file; // made in the current directory first, or nullptr
        bool here;
    };
    for (Case c : {Case{"coaxtype.tbl", false}, Case{"Quorvin.ini", false}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.file ? c.file : "--here");
        if (c.file)
            WriteFile(c.file, "");
        WorkDirChoice choice = ChooseWorkDirectory(c.here, installed_);
        EXPECT_EQ(choice.directory, Here());
        EXPECT_FALSE(choice.changed);
        EXPECT_EQ(choice.warning, "");
        EXPECT_FALSE(Exists(dir_ + "/home/.config")) << "nothing is made in the home";
        if (c.file)
            std::filesystem::remove(c.file);
    }
}

TEST_F(WorkDirTest, AnEmptyDirectoryGoesToTheConfigurationFolderWithTheInstalledTable) {
    WorkDirChoice choice = ChooseWorkDirectory(false, installed_);
    EXPECT_EQ(choice.directory, HomeConfig());
    EXPECT_TRUE(choice.changed);
    EXPECT_EQ(choice.warning, "");
    EXPECT_EQ(ReadFile(HomeConfig() + "/coaxtype.tbl"), kInstalled);
    EXPECT_EQ(std::filesystem::current_path(), Here()) << "the caller changes directory";
    // ~/.config made here is private, as the desktop's own would be.
    struct stat info;
    ASSERT_EQ(stat((dir_ + "/home/.config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WorkDirTest, NeverReplacesATableTheUserHas) {
    std::filesystem::create_directories(HomeConfig());
    WriteFile(HomeConfig() + "/coaxtype.tbl", "mine\t1\t2\n");
    WorkDirChoice choice = ChooseWorkDirectory(false, installed_);
    EXPECT_EQ(choice.directory, HomeConfig());
    EXPECT_EQ(choice.warning, "");
    EXPECT_EQ(ReadFile(HomeConfig() + "/coaxtype.tbl"), "mine\t1\t2\n");
}

TEST_F(WorkDirTest, XdgConfigHomeCountsOnlyWhenAbsolute) {
    setenv("XDG_CONFIG_HOME", (dir_ + "/xdg/deeper").c_str(), 1);
    EXPECT_EQ(ChooseWorkDirectory(false, installed_).directory, dir_ + "/xdg/deeper/quorvin");
    EXPECT_EQ(ReadFile(dir_ + "/xdg/deeper/quorvin/coaxtype.tbl"), kInstalled);
    // A relative one is no configuration folder at all.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(ChooseWorkDirectory(false, installed_).directory, HomeConfig());
    EXPECT_FALSE(Exists("relative"));
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(ConfigDirectory(), HomeConfig());
}

TEST_F(WorkDirTest, WithoutAnInstalledTableTheFolderStaysEmpty) {
    WorkDirChoice choice = ChooseWorkDirectory(false, dir_ + "/share/missing.tbl");
    EXPECT_EQ(choice.directory, HomeConfig());
    EXPECT_EQ(choice.warning, "");
    EXPECT_FALSE(Exists(HomeConfig() + "/coaxtype.tbl"));
    ChooseWorkDirectory(false, "");
    EXPECT_FALSE(Exists(HomeConfig() + "/coaxtype.tbl"));
}

TEST_F(WorkDirTest, AFolderThatCannotBeMadeLeavesTheCurrentDirectoryWithAWarning) {
    // A file where the configuration folder's parent should be.
    WriteFile(dir_ + "/home/.config", "");
    WorkDirChoice choice = ChooseWorkDirectory(false, installed_);
    EXPECT_EQ(choice.directory, Here());
    EXPECT_FALSE(choice.changed);
    EXPECT_NE(choice.warning.find(HomeConfig()), std::string::npos) << choice.warning;
}

TEST_F(WorkDirTest, AFailedCopyLeavesNoPartialTable) {
    // A folder opens for reading, but reading it fails half-way into the copy.
    std::filesystem::create_directories(dir_ + "/share/folder.tbl");
    WorkDirChoice choice = ChooseWorkDirectory(false, dir_ + "/share/folder.tbl");
    EXPECT_EQ(choice.directory, HomeConfig());
    EXPECT_NE(choice.warning.find("cannot copy"), std::string::npos) << choice.warning;
    EXPECT_FALSE(Exists(HomeConfig() + "/coaxtype.tbl"));
    // The next start tries again.
    EXPECT_EQ(ChooseWorkDirectory(false, installed_).warning, "");
    EXPECT_EQ(ReadFile(HomeConfig() + "/coaxtype.tbl"), kInstalled);
}

TEST_F(WorkDirTest, AKilledCopyLeavesNoCutTable) {
    // A table large enough that the copy takes a while; the copy is killed as soon as it
    // has begun. The table's name then names the whole table or nothing.
    std::string large(32 << 20, 'x');
    WriteFile(dir_ + "/share/large.tbl", large);
    std::filesystem::create_directories(HomeConfig());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ChooseWorkDirectory(false, dir_ + "/share/large.tbl");
        _exit(0);
    }
    // Kill it once a copy has begun, under whatever name.
    bool begun = false;
    while (!begun) {
        for (const auto& entry : std::filesystem::directory_iterator(HomeConfig()))
            begun = begun || entry.path().filename().string().rfind("coaxtype.tbl", 0) == 0;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            break;
        }
    }
    if (child != 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::string table = HomeConfig() + "/coaxtype.tbl";
    if (Exists(table)) {
        EXPECT_EQ(std::filesystem::file_size(table), large.size()) << "a cut table";
    }
    // The next start copies it whole.
    ChooseWorkDirectory(false, dir_ + "/share/large.tbl");
    EXPECT_EQ(std::filesystem::file_size(table), large.size());
}

TEST_F(WorkDirTest, SaysWhatIsInTheWayAndIgnoresRelativeHomes) {
    // A file named as the configuration home: "not a directory", not "file exists".
    WriteFile(dir_ + "/xdgfile", "");
    setenv("XDG_CONFIG_HOME", (dir_ + "/xdgfile").c_str(), 1);
    WorkDirChoice choice = ChooseWorkDirectory(false, installed_);
    EXPECT_EQ(choice.directory, Here());
    EXPECT_NE(choice.warning.find("Not a directory"), std::string::npos) << choice.warning;
    // A relative HOME is no home: the user database's is taken instead.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "relative-home", 1);
    std::string config = ConfigDirectory();
    EXPECT_EQ(config.find("relative-home"), std::string::npos) << config;
    EXPECT_TRUE(config.empty() || config[0] == '/') << config;
}

TEST(InstalledTablePath, LiesBesideTheExecutablesFolder) {
    std::string path = InstalledTablePath();
    EXPECT_NE(path.find("/share/quorvin/coaxtype.tbl"), std::string::npos) << path;
    EXPECT_EQ(path[0], '/');
}

} // namespace
