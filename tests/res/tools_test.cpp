// The build's resource tools: quorvin-rc on small scripts written here, and
// quorvin-icongen drawing the program's icon from its pixel map.
#include "tests/res/dialog_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Declared for posix_spawn, which takes the environment to hand to the child; each tool runs with
// the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1; // -1: did not exit normally
    // Everything the child wrote to standard error, read back from the errors file after it ended;
    // it stays empty when the spawn itself failed.
    std::string errors;
};

// Reads the file as raw bytes, so carriage returns, NULs and non-UTF-8 bytes come back unchanged;
// a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates or truncates the file and writes the bytes as they are; binary mode keeps the CRLF map
// and the embedded NULs exact.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Runs program with arguments, its standard error going to errorsFile.
Outcome RunTool(const std::string& program, const std::vector<std::string>& arguments,
                const fs::path& errorsFile) {
    // argv holds pointers into the strings of all, so all must stay alive until posix_spawn has
    // taken them; the program's own path goes first as argv[0].
    std::vector<char*> argv;
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 2 is opened on errorsFile and truncated, so the file holds only this
    // run's standard error and the test's own stderr is left alone.
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    Outcome outcome;
    // The program is started by the path given, with no search of PATH.
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On a failed start the outcome keeps exitCode -1 and empty errors, so the caller's own checks
    // fail along with this added failure.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return outcome;
    }
    int status = 0;
    // Waiting first means the child has finished writing the errors file before it is read.
    waitpid(child, &status, 0);
    // A child ended by a signal did not exit normally and keeps exitCode -1.
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    outcome.errors = ReadAll(errorsFile);
    return outcome;
}

class ToolTest : public ::testing::Test {
  protected:
    // Each test gets its own directory under the system's temporary one, named by process id and
    // test name, and anything left under that name is removed before it is made again.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("quorvin-res-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Removes the directory and every file the test made in it, whether the test passed or not.
    void TearDown() override { fs::remove_all(dir); }

    // Script and output are both placed in the test directory, so the tool receives and reports
    // full paths; each run overwrites dir/errors.txt.
    Outcome Rc(const std::string& script, const std::string& output) {
        return RunTool(QUORVIN_RC_PATH, {(dir / script).string(), (dir / output).string()},
                       dir / "errors.txt");
    }
    // Unlike Rc, takes the paths as they are, since the map may be the one in the source tree.
    Outcome Icongen(const fs::path& map, const fs::path& icon) {
        return RunTool(QUORVIN_ICONGEN_PATH, {map.string(), icon.string()}, dir / "errors.txt");
    }

    fs::path dir;
};

// The suites carry "res" so that ctest -R res selects them.
using resTools = ToolTest;

// ---- quorvin-rc: faults ---------------------------------------------------------------

const char* const kIconHeader = "\0\0\1\0\1\0";

// The message every VERSIONINFO case expects, whatever stands before the keyword.
const char* const kNoVersionInfo =
    "VERSIONINFO resources are not supported: the version information of the Windows "
    "programs belongs in a script of their own for windres";

// One erroneous script: the files to write, and the one line of standard error quorvin-rc must
// give for them.
struct BadScript {
    // Shown by SCOPED_TRACE when the case fails.
    const char* what;
    std::map<std::string, std::string> files; // the script is bad.rc
    const char* file;                         // the file the message names
    int line;
    const char* message; // the whole message after "file:line: "
};

// A dialog whose width is an expression of depth opens, then closed.
std::string Nested(const std::string& open, const std::string& close, int depth) {
    // For example Nested("(", ")", 2) gives "((1))", Nested("-", "", 3) gives "---1" and
    // Nested("-(", ")", 2) gives "-(-(1))".
    std::string text;
    for (int k = 0; k < depth; ++k)
        text += open;
    text += "1";
    for (int k = 0; k < depth; ++k)
        text += close;
    return text;
}
// A text with the NUL bytes written in it.
template <size_t N> std::string WithNul(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 keeps every byte written, embedded NULs
    // included, where a conversion from const char* would stop at the first one.
    return std::string(text, N - 1);
}

// Built once when the test program starts; each goes far beyond the 256 levels the tool accepts.
const std::string kDeepParentheses = Nested("(", ")", 20000);
const std::string kDeepMinus = Nested("-", "", 20000);
const std::string kDeepMixed = Nested("-(", ")", 10000);

// Each case names the file and line the message must point at: in the cases with an included
// header that file is the header.
const BadScript kBadScripts[] = {
    {"an unknown statement",
     {{"bad.rc", "#include <windows.h>\nSTRINGTABLE\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     "unknown statement 'STRINGTABLE'"},
    {"an unknown style name",
     {{"bad.rc", "#include <windows.h>\n#pragma code_page(65001)\n1 DIALOGEX 0, 0, 100, 50\n"
                 "STYLE WS_CAPTION\nBEGIN\n    CONTROL \"x\", 10, \"Static\",\n"
                 "            WS_CHILD | WS_SHINY, 1, 2, 3, 4\nEND\n"}},
     "bad.rc",
     7,
     "unknown name 'WS_SHINY'"},
    {"a missing icon file",
     {{"bad.rc", "// the icon\n1 ICON \"missing.ico\"\n"}},
     "bad.rc",
     2,
     "cannot open icon file 'missing.ico'"},
    {"style names without <windows.h>",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     "unknown name 'WS_POPUP'"},
    {"a fault in an included header",
     {{"bad.rc", "#include \"ids.h\"\n"}, {"ids.h", "#define IDD_ONE 1\n#define IDD_TWO 2 3\n"}},
     "ids.h",
     2,
     "unexpected '3' in #define"},
    {"a missing header",
     {{"bad.rc", "\n#include \"nothere.h\"\n"}},
     "bad.rc",
     2,
     "cannot find include file 'nothere.h'"},
    {"an unsupported preprocessor line",
     {{"bad.rc", "#ifdef X\n#endif\n"}},
     "bad.rc",
     1,
     "unsupported preprocessor line '#ifdef'"},
    {"non-ASCII text without the UTF-8 code page",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\nCAPTION \"Ёж\"\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     "non-ASCII text needs #pragma code_page(65001) before it"},
    {"another code page",
     {{"bad.rc", "#pragma code_page(1251)\n"}},
     "bad.rc",
     1,
     "code page 1251 is not supported: use 65001 (UTF-8)"},
    {"text that is not UTF-8",
     {{"bad.rc", "#pragma code_page(65001)\n1 DIALOGEX 0, 0, 10, 10\nCAPTION \"\xD0\"\n"}},
     "bad.rc",
     3,
     "text is not valid UTF-8"},
    {"an unclosed comment",
     {{"bad.rc", "// fine\n/* open\n1 ICON \"x.ico\"\n"}},
     "bad.rc",
     2,
     "comment is not closed"},
    {"an unclosed quoted text",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\n\nCAPTION \"open\n"}},
     "bad.rc",
     3,
     "quoted text is not closed on its line"},
    {"a DIALOG template",
     {{"bad.rc", "1 DIALOG 0, 0, 10, 10\n"}},
     "bad.rc",
     1,
     "DIALOG templates are not supported; use DIALOGEX"},
    // Version information is refused at the line of its VERSIONINFO, whatever names it,
    // and not skipped: after a dialog, under the usual name no header here defines, under a
    // number, an identifier a header defines, or none.
    {"VERSIONINFO after a dialog",
     {{"bad.rc", "1 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n\n// version\nVS_VERSION_INFO VERSIONINFO\n"
                 "FILEVERSION 1, 0, 0, 0\nBEGIN\nEND\n"}},
     "bad.rc",
     6,
     kNoVersionInfo},
    {"VERSIONINFO under a number",
     {{"bad.rc", "1\nversioninfo\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     kNoVersionInfo},
    {"VERSIONINFO under a defined name",
     {{"bad.rc", "#include \"ids.h\"\nIDV_MAIN VERSIONINFO\n"}, {"ids.h", "#define IDV_MAIN 1\n"}},
     "bad.rc",
     2,
     kNoVersionInfo},
    {"VERSIONINFO under an expression",
     {{"bad.rc", "(1 | 0) VERSIONINFO\n"}},
     "bad.rc",
     1,
     kNoVersionInfo},
    {"VERSIONINFO without a name",
     {{"bad.rc", "\n\nVERSIONINFO\nBEGIN\nEND\n"}},
     "bad.rc",
     3,
     kNoVersionInfo},
    {"an unknown resource identifier",
     {{"bad.rc", "IDD_NOPE DIALOGEX 0, 0, 10, 10\n"}},
     "bad.rc",
     1,
     "unknown name 'IDD_NOPE'"},
    {"an identifier defined twice",
     {{"bad.rc", "1 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n1 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n"}},
     "bad.rc",
     4,
     "resource 1 is defined twice"},
    {"a size beyond 16 bits",
     {{"bad.rc", "1 DIALOGEX 0, 0, 40000, 10\n"}},
     "bad.rc",
     1,
     "width 40000 is out of range -32768 to 32767"},
    {"a control identifier beyond 16 bits",
     {{"bad.rc",
       "1 DIALOGEX 0, 0, 10, 10\nBEGIN\n CONTROL \"\", 70000, \"Edit\", 0, 1, 2, 3, 4\nEND\n"}},
     "bad.rc",
     3,
     "control identifier 70000 is out of range -32768 to 65535"},
    {"a number beyond 32 bits",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\nSTYLE 0x100000000\n"}},
     "bad.rc",
     2,
     "number does not fit in 32 bits: 0x100000000"},
    {"DS_SETFONT without FONT",
     {{"bad.rc", "#include <windows.h>\n1 DIALOGEX 0, 0, 1, 1\nSTYLE DS_SETFONT\nBEGIN\nEND\n"}},
     "bad.rc",
     4,
     "DS_SETFONT needs a FONT statement"},
    {"a missing END",
     {{"bad.rc", "1 DIALOGEX 0, 0, 1, 1\nBEGIN\n"}},
     "bad.rc",
     2,
     "END of the dialog is missing"},
    {"an unsupported control statement",
     {{"bad.rc", "1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\", 1, 2, 3, 4, 5\nEND\n"}},
     "bad.rc",
     3,
     "unsupported control statement 'LTEXT'"},
    {"a file that is not an icon",
     {{"bad.rc", "1 ICON \"bad.ico\"\n"}, {"bad.ico", "not an icon"}},
     "bad.rc",
     1,
     "icon file 'bad.ico': not an icon file"},
    {"an icon image beyond the end of its file",
     {{"bad.rc", "1 ICON \"short.ico\"\n"},
      {"short.ico", std::string(kIconHeader, 6) + std::string("\x20\x20\x10\0\1\0\4\0", 8) +
                        std::string("\xE8\x02\0\0\x16\0\0\0", 8) + "short"}},
     "bad.rc",
     1,
     "icon file 'short.ico': image 1 lies outside the file"},
    // Nesting deep enough to overflow the stack when followed down it.
    {"deep parentheses",
     {{"bad.rc", "\n1 DIALOGEX 0, 0, " + kDeepParentheses + ", 10\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     "expression is nested too deeply (more than 256 levels)"},
    {"deep unary minus",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\nSTYLE " + kDeepMinus + "\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     "expression is nested too deeply (more than 256 levels)"},
    {"deep nesting in a #define",
     {{"bad.rc", "#include \"ids.h\"\n"}, {"ids.h", "\n\n#define DEEP " + kDeepMixed + "\n"}},
     "ids.h",
     3,
     "expression is nested too deeply (more than 256 levels)"},
    {"one level too deep",
     {{"bad.rc", "1 DIALOGEX 0, 0, " + Nested("(", ")", 257) + ", 10\nBEGIN\nEND\n"}},
     "bad.rc",
     1,
     "expression is nested too deeply (more than 256 levels)"},
    // What the template cannot hold.
    {"an empty control class",
     {{"bad.rc",
       "1 DIALOGEX 0, 0, 10, 10\nBEGIN\n CONTROL \"a\", 1,\n  \"\", 0, 1, 2, 3, 4\nEND\n"}},
     "bad.rc",
     4,
     "the control's class name is empty"},
    {"an empty dialog class",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\nCLASS \"\"\nBEGIN\nEND\n"}},
     "bad.rc",
     2,
     "the dialog's class name is empty"},
    {"a NUL byte in a control text",
     {{"bad.rc", WithNul("1 DIALOGEX 0, 0, 10, 10\nBEGIN\n CONTROL \"a\0b\", 7, \"Edit\", 0, "
                         "1, 2, 3, 4\nEND\n")}},
     "bad.rc",
     3,
     "quoted text holds a NUL character, which ends a text in a resource"},
    {"a NUL byte in a caption",
     {{"bad.rc", WithNul("1 DIALOGEX 0, 0, 10, 10\nCAPTION \"\0\"\nBEGIN\nEND\n")}},
     "bad.rc",
     2,
     "quoted text holds a NUL character, which ends a text in a resource"},
    {"U+FFFF, which a template reads as a number",
     {{"bad.rc", "#pragma code_page(65001)\n1 DIALOGEX 0, 0, 10, 10\nBEGIN\n CONTROL "
                 "\"\xEF\xBF\xBF\", 7, \"Edit\", 0, 1, 2, 3, 4\nEND\n"}},
     "bad.rc",
     4,
     "quoted text holds U+FFFF, which is not a character"},
    {"a control character outside quotes",
     {{"bad.rc", WithNul("1 DIALOGEX 0, 0, 10, 10\n\0\n")}},
     "bad.rc",
     2,
     "unexpected control character 0x00"},
};

// All cases share one directory: a case writes its files, runs the tool, then removes its files,
// so no case sees another's header or icon.
TEST_F(resTools, RcReportsFaultsWithFileAndLineAndWritesNothing) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.what);
        for (const auto& [name, text] : bad.files)
            WriteAll(dir / name, text);
        Outcome outcome = Rc("bad.rc", "out.cpp");
        // Exit status 1 is for errors in the script, as against 2 for an output that cannot be
        // written.
        EXPECT_EQ(outcome.exitCode, 1);
        // The full path is expected because Rc passes dir / script and the tool names the file by
        // the path it reached it by; a header in the same directory gets dir / header.
        std::string prefix = (dir / bad.file).string() + ":" + std::to_string(bad.line) + ": ";
        // Standard error must be exactly that one line and nothing else.
        EXPECT_EQ(outcome.errors, prefix + bad.message + "\n");
        EXPECT_FALSE(fs::exists(dir / "out.cpp"));
        // Neither the output nor the .partial file written on the way to it may be left after an
        // error.
        EXPECT_FALSE(fs::exists(dir / "out.cpp.partial"));
        for (const auto& file : bad.files)
            fs::remove(dir / file.first);
    }
}

TEST_F(resTools, RcRefusesAMissingScriptAndBadArguments) {
    Outcome missing = Rc("nothere.rc", "out.cpp");
    EXPECT_EQ(missing.exitCode, 1);
    // rfind from position 0 tests only the start: the message must begin with the script's path
    // and a colon, and no line number is checked.
    EXPECT_EQ(missing.errors.rfind((dir / "nothere.rc").string() + ":", 0), 0u) << missing.errors;
    // A single argument is a usage error; only a non-zero status and the word usage are required.
    Outcome usage = RunTool(QUORVIN_RC_PATH, {"only-one-argument"}, dir / "errors.txt");
    EXPECT_NE(usage.exitCode, 0);
    EXPECT_NE(usage.errors.find("usage"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "out.cpp"));
}

// The output is replaced only when it is a file, and never when it is the script itself,
// under any of its names; nothing is left behind.
TEST_F(resTools, RcRefusesAnOutputThatIsNoFileToReplaceOrTheScript) {
    const std::string script = "1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n";
    WriteAll(dir / "small.rc", script);
    WriteAll(dir / "out.cpp.partial", script);
    fs::create_directory(dir / "folder");
    // mkfifo makes a named pipe, a file that exists but is not regular; ASSERT ends the test if it
    // cannot be made.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The link's target is relative, so it resolves to small.rc inside dir.
    fs::create_symlink("small.rc", dir / "link.rc");
    // hard.rc is a second name of the same file, so hard.rc as script with small.rc as output
    // would write over the script.
    fs::create_hard_link(dir / "small.rc", dir / "hard.rc");
    const struct {
        const char* script;
        const char* output;
        const char* message; // after "quorvin-rc: cannot write " and the output's path
    } cases[] = {
        {"small.rc", "folder", ": it names a directory"},
        {"small.rc", "folder/", ": it names a directory"},
        {"small.rc", "fifo", ": it is not a regular file"},
        {"small.rc", "small.rc", ": it is the script itself"},
        {"small.rc", "link.rc", ": it is the script itself"},
        {"hard.rc", "small.rc", ": it is the script itself"},
        {"out.cpp.partial", "out.cpp",
         ".partial (written on the way to the output): it is the script itself"},
    };
    // Each case expects status 2 and a message whose start is compared, then checks that no
    // prepared file changed and that nothing was left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.output);
        Outcome outcome = Rc(c.script, c.output);
        EXPECT_EQ(outcome.exitCode, 2);
        // In the last case the output is out.cpp, but the path shown becomes out.cpp.partial,
        // since that is the name of the script.
        std::string expected = "quorvin-rc: cannot write " + (dir / c.output).string() + c.message;
        EXPECT_EQ(outcome.errors.substr(0, expected.size()), expected) << outcome.errors;
        // Exactly one newline: the refusal is a single line.
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
        EXPECT_EQ(ReadAll(dir / "small.rc"), script);
        EXPECT_EQ(ReadAll(dir / "out.cpp.partial"), script);
        // The directory must still be empty, the pipe still a pipe and the link still a link, so
        // none was written into or replaced.
        EXPECT_TRUE(fs::is_empty(dir / "folder"));
        EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
        EXPECT_TRUE(fs::is_symlink(dir / "link.rc"));
        // out.cpp must be absent too, including in the last case where its .partial was the
        // script.
        for (const char* left :
             {"folder.partial", "fifo.partial", "small.rc.partial", "link.rc.partial", "out.cpp"})
            EXPECT_FALSE(fs::exists(dir / left)) << left;
    }
}

// A script's name goes into comment lines of the generated source: whatever it holds, it
// stays in its comment (a newline or a carriage return would end it, a backslash at the
// end would carry it on), and the source is the one a plainly named script gives.
TEST_F(resTools, RcKeepsNamesInsideTheCommentsItWrites) {
    const std::string script = "1 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n";
    WriteAll(dir / "plain.rc", script);
    // A plainly named script sets the expected source; plain.cpp holds plain.rc's full path, so
    // each case only swaps that last part.
    ASSERT_EQ(Rc("plain.rc", "plain.cpp").exitCode, 0);
    const std::string plain = ReadAll(dir / "plain.cpp");
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"a\n#error injected.rc", "a\\x0a#error injected.rc"},
        {"a\r#error injected.rc", "a\\x0d#error injected.rc"},
        {"ends in a backslash\\", "ends in a backslash\\\\"},
        {"back\\slash\\\n.rc", "back\\\\slash\\\\\\x0a.rc"},
        {"tab\there\x7f.rc", "tab\\x09here\\x7f.rc"},
        {"ёж \"quoted\" *.rc", "ёж \"quoted\" *.rc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        // A newline or carriage return is allowed in a file name here, so each name is written as
        // given.
        WriteAll(dir / c.name, script);
        Outcome outcome = Rc(c.name, "out.cpp");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
        std::string expected = plain;
        // Replaces 8 characters, the length of plain.rc, wherever it appears; as the output is
        // out.cpp and not plain.cpp, the test also needs the source not to depend on the output's
        // name.
        for (size_t at = 0; (at = expected.find("plain.rc", at)) != std::string::npos;)
            expected.replace(at, 8, c.escaped);
        EXPECT_EQ(ReadAll(dir / "out.cpp"), expected);
        fs::remove(dir / c.name);
    }
}

// ---- quorvin-rc: a sound script -------------------------------------------------------

struct Generated {
    // The bytes of each kResource array, in the order the arrays appear in the source.
    std::vector<std::vector<uint8_t>> arrays;     // in source order
    // The third number is read from the kResourceN name and indexes arrays.
    std::vector<std::array<unsigned, 3>> entries; // type, name, array index
};

// The byte arrays and the table entries of a generated source.
Generated ParseGenerated(const std::string& source) {
    // A line naming a kResource array opens a new one, a line that is just "};" closes it, lines
    // in between are whitespace-separated bytes, and any other line counts as an entry only when
    // sscanf matches all three numbers.
    Generated out;
    std::istringstream lines(source);
    std::string line;
    bool inArray = false;
    while (std::getline(lines, line)) {
        if (line.find("const unsigned char kResource") != std::string::npos) {
            out.arrays.emplace_back();
            inArray = true;
        } else if (inArray && line == "};") {
            inArray = false;
        } else if (inArray) {
            std::istringstream items(line);
            std::string item;
            while (items >> item)
                out.arrays.back().push_back(uint8_t(std::stoul(item, nullptr, 16)));
        } else {
            unsigned type = 0, name = 0, index = 0;
            if (sscanf(line.c_str(), " {%u, %u, kResource%u,", &type, &name, &index) == 3)
                out.entries.push_back({type, name, index});
        }
    }
    return out;
}

TEST_F(resTools, RcCompilesWhatTheScriptSays) {
    // IDC_ONE is an expression over another define: 7 | 0x100 gives 0x107, checked on the second
    // control below.
    WriteAll(dir / "ids.h", "#define IDD_SMALL 7 // the dialog\n"
                            "#define IDC_ONE (IDD_SMALL | 0x100)\n"
                            "#define IDI_FIRST 20\n");
    WriteAll(dir / "small.rc", "// A small template that uses what the compiler reads.\n"
                               "/* a comment\n   over two lines */\n"
                               "#include <windows.h>\n"
                               "#include \"ids.h\"\n"
                               "#pragma code_page(65001)\n"
                               "IDD_SMALL DIALOGEX 1, 2, 30, 40, 7\n"
                               "STYLE WS_POPUP | 0x0004\n"
                               "EXSTYLE WS_EX_TOPMOST\n"
                               "CLASS \"Small\"\n"
                               "CAPTION \"Say \"\"hi\"\" — ёж // not a comment\"\n"
                               "FONT 9, \"Face\"\n"
                               "BEGIN\n"
                               "    CONTROL \"a\\tb\", -1, \"button\", BS_GROUPBOX, -5, 6, 7, 8,\n"
                               "            WS_EX_CLIENTEDGE, 99\n"
                               "    CONTROL \"\", IDC_ONE, \"MyClass\", 0x00000001, 1, 2, 3, 4\n"
                               "END\n"
                               "IDI_FIRST ICON \"one.ico\"\n"
                               "21 ICON \"one.ico\"\n");
    // The program's own icon serves as one.ico, which the script names twice.
    fs::copy_file(fs::path(QUORVIN_SOURCE_DIR) / "res" / "trap.ico", dir / "one.ico");
    Outcome outcome = Rc("small.rc", "out.cpp");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "");
    Generated generated = ParseGenerated(ReadAll(dir / "out.cpp"));

    // The table: the dialog, then each icon group followed by its image, numbered on.
    using Entry = std::array<unsigned, 3>;
    // 5, 14 and 3 are the Windows resource types for a dialog, an icon group and an icon image;
    // the groups keep the names 20 and 21, their images get 1 and 2, and the indexes follow the
    // arrays in source order.
    std::vector<Entry> entries = {{5, 7, 0}, {14, 20, 1}, {3, 1, 2}, {14, 21, 3}, {3, 2, 4}};
    ASSERT_EQ(generated.entries, entries);
    ASSERT_EQ(generated.arrays.size(), 5u);
    // Byte 6 + 12 of each group array must hold its own image's number, so the two uses of one.ico
    // give two separate images.
    EXPECT_EQ(generated.arrays[1][6 + 12], 1) << "the first group names image 1";
    EXPECT_EQ(generated.arrays[3][6 + 12], 2) << "the second group names image 2";
    // The second copy of the image from one.ico must be 744 bytes.
    EXPECT_EQ(generated.arrays[4].size(), 744u);

    const std::vector<uint8_t>& bytes = generated.arrays[0];
    dialog_reader::Template t = dialog_reader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(t.ok);
    // end equal to the size means the reader used the whole array and nothing follows the
    // template.
    EXPECT_EQ(t.end, bytes.size());
    // CAPTION brings WS_CAPTION and FONT brings DS_SETFONT.
    EXPECT_EQ(t.style, 0x80000000u | 0x4u | 0x00C00000u | 0x40u);
    EXPECT_EQ(t.exStyle, 0x8u);
    // 7 is the fifth number on the DIALOGEX line.
    EXPECT_EQ(t.helpId, 7u);
    EXPECT_EQ(t.x, 1);
    EXPECT_EQ(t.cy, 40);
    EXPECT_EQ(t.windowClass.text, u"Small");
    EXPECT_EQ(t.title, u"Say \"hi\" — ёж // not a comment");
    EXPECT_EQ(t.pointSize, 9);
    EXPECT_EQ(t.weight, 0);
    EXPECT_EQ(t.italic, 0);
    EXPECT_EQ(t.charset, 1) << "the default character set";
    EXPECT_EQ(t.typeface, u"Face");
    ASSERT_EQ(t.items.size(), 2u);

    // Every control is a visible child.
    const dialog_reader::Item& box = t.items[0];
    // 0x50000000 adds WS_CHILD and WS_VISIBLE to BS_GROUPBOX, which is 7.
    EXPECT_EQ(box.style, 0x50000007u);
    EXPECT_EQ(box.exStyle, 0x200u);
    EXPECT_EQ(box.helpId, 99u);
    EXPECT_EQ(box.x, -5);
    // -1 stored as a 16-bit identifier is 0xFFFF.
    EXPECT_EQ(box.id, 0xFFFFu);
    EXPECT_TRUE(box.windowClass.isOrdinal);
    // "button" is stored as the class ordinal 0x80 rather than by name, while MyClass below stays
    // text.
    EXPECT_EQ(box.windowClass.ordinal, 0x80);
    // The backslash-t escape inside the script's quotes becomes a tab character.
    EXPECT_EQ(box.title.text, u"a\tb");
    const dialog_reader::Item& custom = t.items[1];
    EXPECT_EQ(custom.style, 0x50000001u);
    EXPECT_EQ(custom.id, 0x107u);
    EXPECT_FALSE(custom.windowClass.isOrdinal);
    EXPECT_EQ(custom.windowClass.text, u"MyClass");
    EXPECT_EQ(custom.title.text, u"");
}

TEST_F(resTools, RcTakesNestingUpToItsLimit) {
    // Every expression here is at or within the nesting limit and equals 1: 256 parentheses around
    // 1, 128 negations of 1, an even count, and 256 minus signs, also even.
    WriteAll(dir / "deep.rc", "#define WIDE " + Nested("(", ")", 256) + "\n" +
                                  "1 DIALOGEX 0, 0, WIDE, " + Nested("-(", ")", 128) + "\n" +
                                  "STYLE " + Nested("-", "", 256) + "\nBEGIN\nEND\n");
    Outcome outcome = Rc("deep.rc", "out.cpp");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    Generated generated = ParseGenerated(ReadAll(dir / "out.cpp"));
    ASSERT_EQ(generated.arrays.size(), 1u);
    const std::vector<uint8_t>& bytes = generated.arrays[0];
    dialog_reader::Template t = dialog_reader::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.cx, 1);
    EXPECT_EQ(t.cy, 1);
    EXPECT_EQ(t.style, 1u);
}

// ---- quorvin-icongen ------------------------------------------------------------------

TEST_F(resTools, IcongenReproducesTheProgramsIconFromItsMap) {
    // The expected icon and its pixel map are both read from the source tree.
    fs::path source = QUORVIN_SOURCE_DIR;
    std::string expected = ReadAll(source / "res" / "trap.ico");
    // The size is pinned, so a missing or emptied icon file fails here instead of being compared.
    ASSERT_EQ(expected.size(), 766u);

    Outcome outcome = Icongen(source / "res" / "trap.icon.txt", dir / "trap.ico");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    // EXPECT_TRUE on == keeps the binary contents out of a failure message, which shows only the
    // text given.
    EXPECT_TRUE(ReadAll(dir / "trap.ico") == expected) << "res/trap.ico is not the map's icon";

    // The same map with Windows line ends draws the same icon.
    std::string map = ReadAll(source / "res" / "trap.icon.txt"), crlf;
    // Each newline becomes a carriage return and newline; the icon drawn from that must be the
    // same byte for byte.
    for (char c : map)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteAll(dir / "crlf.txt", crlf);
    outcome = Icongen(dir / "crlf.txt", dir / "crlf.ico");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    EXPECT_TRUE(ReadAll(dir / "crlf.ico") == expected);
}

TEST_F(resTools, IcongenRejectsMalformedMaps) {
    // A good row is 32 dots and a good map is 32 such lines; each case below breaks one of these
    // rules.
    const std::string row(32, '.');
    auto rows = [&](int count) {
        std::string text;
        for (int k = 0; k < count; ++k)
            text += row + "\n";
        return text;
    };
    struct BadMap {
        std::string map;
        int line;
        const char* message;
    };
    const BadMap maps[] = {
        {rows(31), 32, "31 lines"},
        {rows(33), 33, "more than 32 lines"},
        {rows(4) + row.substr(1) + "\n" + rows(27), 5, "32 characters"},
        {rows(2) + "..G" + row.substr(3) + "\n" + rows(29), 3, "unknown pixel 'G'"},
    };
    for (const BadMap& bad : maps) {
        SCOPED_TRACE(bad.message);
        WriteAll(dir / "bad.txt", bad.map);
        Outcome outcome = Icongen(dir / "bad.txt", dir / "bad.ico");
        EXPECT_EQ(outcome.exitCode, 1);
        std::string prefix = (dir / "bad.txt").string() + ":" + std::to_string(bad.line) + ": ";
        // Only the file:line: prefix and a part of the message are checked, not the whole text.
        EXPECT_EQ(outcome.errors.rfind(prefix, 0), 0u) << outcome.errors;
        EXPECT_NE(outcome.errors.find(bad.message), std::string::npos) << outcome.errors;
        // A rejected map must leave no icon file.
        EXPECT_FALSE(fs::exists(dir / "bad.ico"));
    }
}

} // namespace
