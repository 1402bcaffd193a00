// quorvin-script [--dpi N] SCRIPT: runs the program on the headless display in the current
// directory, feeding it the script's input, and prints what the script asks for.
#include "script.h"

#include "platform/kernel/codepage.h"
#include "platform/display/headless/headless.h"
#include "platform/user/window_internal.h"
#include "res/resource.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

const int kPacketKey = 0xE7; // VK_PACKET: a key that stands for a typed character
const char kUsage[] =
    "usage: quorvin-script [--dpi N] SCRIPT   (SCRIPT a file, or - for standard input)\n";

// Ends the run at once: the program gets no chance to close its window or save anything.
[[noreturn]] void Fail(const ScriptCommand& command, const std::string& why) {
    // Exit code 2 matches the usage and parse failures. _exit skips stdio's own flushing, hence
    // the explicit flushes first.
    fprintf(stderr, "quorvin-script: line %d: %s\n", command.line, why.c_str());
    fflush(stdout);
    fflush(stderr);
    _exit(2);
}

// The main window is the top-level window of class "Trap". Once it is destroyed this returns
// nullptr, which Step reports.
HWND MainWindow() {
    for (HWND window : TopLevelWindows()) {
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (strcmp(name, "Trap") == 0)
            return window;
    }
    return nullptr;
}

// Screen coordinates, because GetWindowRect gives them: a rectangle from (100, 50) to (300, 90)
// gives (200, 70).
POINT Centre(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Names for the help commands that the winhelp line spells out; any other command is printed as
// its number.
const char* HelpCommandName(UINT command) {
    switch (command) {
    case HELP_CONTEXT:
        return "HELP_CONTEXT";
    case HELP_QUIT:
        return "HELP_QUIT";
    default:
        return nullptr;
    }
}

// Modifiers go down in the order Control, Alt, Shift and come up in reverse, so "Ctrl+Shift+Tab"
// reaches the program with both modifiers held.
void PressCombo(const KeyCombo& combo) {
    if (combo.control)
        HeadlessKeyDown(VK_CONTROL);
    if (combo.alt)
        HeadlessKeyDown(VK_MENU);
    if (combo.shift)
        HeadlessKeyDown(VK_SHIFT);
    HeadlessKeyPress(combo.key);
    if (combo.shift)
        HeadlessKeyUp(VK_SHIFT);
    if (combo.alt)
        HeadlessKeyUp(VK_MENU);
    if (combo.control)
        HeadlessKeyUp(VK_CONTROL);
}

// The dropped list of the cable list, or nullptr while it is closed.
HWND DroppedList(HWND combo) {
    if (!SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0))
        return nullptr;
    RECT dropped{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dropped);
    HWND top = GetParent(combo);
    // The dropped list is the first visible ComboLBox among the children of the combo's parent.
    for (HWND child : ChildWindows(top)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        if (strcmp(name, "ComboLBox") == 0 && IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

// Driven from the display's idle hook. Each Step does one thing: it runs a pending continuation,
// runs the next command, or asks the window to close after the last command.
class Runner {
  public:
    explicit Runner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    // Whether a command that does not stop the script (snap) failed.
    bool Failed() const { return failed_; }

    // One step of the script while the program waits for input; false once nothing more
    // will come.
    bool Step() {
        // A continuation left by Choose runs before any further command, so the next command waits
        // until the pick is made. If the continuation returns false, the step goes on to the next
        // command.
        if (pending_) {
            std::function<bool()> step = std::move(pending_);
            pending_ = nullptr;
            if (step())
                return true;
        }
        HWND main = MainWindow();
        // After the last command the close is requested only once. Later steps return false, which
        // tells the idle hook that no more input will come.
        if (next_ >= commands_.size()) {
            if (main && !closing_) {
                closing_ = true;
                HeadlessRequestClose(main);
                return true;
            }
            return false;
        }
        const ScriptCommand& command = commands_[next_++];
        // A command that finds no main window ends the run through Fail.
        if (!main)
            Fail(command, "the main window is gone");
        Run(command, main);
        return true;
    }

  private:
    void Run(const ScriptCommand& command, HWND main) {
        int id = 0;
        KeyCombo combo;
        switch (command.kind) {
        case CommandKind::Type:
            // Each byte of the ANSI text is sent as a typed character, wrapped in a press of the
            // packet key.
            for (char c : Utf8ToAnsi(command.argument)) {
                HeadlessKeyDown(kPacketKey);
                HeadlessTypeChar((unsigned char)c);
                HeadlessKeyUp(kPacketKey);
            }
            break;
        case CommandKind::Key:
            // ParseScript already rejected bad keys and control names, so the results of the
            // lookups here are not checked.
            ParseKeyCombo(command.argument, &combo);
            PressCombo(combo);
            break;
        case CommandKind::Click: {
            ControlIdFromName(command.argument, &id);
            HWND control = GetDlgItem(main, id);
            if (!control)
                Fail(command, "no control '" + command.argument + "' in the window");
            POINT point = Centre(control);
            HeadlessClick(point.x, point.y);
            break;
        }
        case CommandKind::Choose:
            // CheckArgument allows only up to six digits here, so atoi cannot overflow and the
            // item is never negative.
            Choose(command, main, atoi(command.argument.c_str()));
            break;
        case CommandKind::Command:
            ControlIdFromName(command.argument, &id);
            // The command is posted with notification code 0 and no control handle, so it reaches
            // the window without going through any control.
            PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            break;
        case CommandKind::Deactivate:
            HeadlessDeactivate(main);
            break;
        case CommandKind::Activate:
            HeadlessActivate(main);
            break;
        case CommandKind::Dump:
            DumpState(main);
            break;
        case CommandKind::Snap: {
            // The script runs on; the run fails at its end.
            std::string why;
            if (!SnapWindow(main, command.argument, &why)) {
                fprintf(stderr, "quorvin-script: line %d: %s\n", command.line, why.c_str());
                failed_ = true;
            }
            break;
        }
        case CommandKind::Close:
            HeadlessRequestClose(main);
            break;
        }
    }

    // Clicks the list open, scrolls with the wheel until item is in view, clicks it.
    void Choose(const ScriptCommand& command, HWND main, int item) {
        HWND combo = GetDlgItem(main, IDC_CABLECHOICE);
        int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
        if (item >= count)
            Fail(command, "the cable list has no item " + std::to_string(item));
        // An open list is not clicked again. The pick is deferred to the next idle step, after the
        // program has handled the opening click.
        if (!SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) {
            POINT point = Centre(combo);
            HeadlessClick(point.x, point.y);
        }
        int attempts = 0;
        // attempts is held in the mutable lambda and passed by reference, so each continuation
        // carries the count reached so far.
        pending_ = [this, command, combo, item, attempts]() mutable {
            return PickWhenVisible(command, combo, item, attempts);
        };
    }

    // Does one check per idle step. If the item is outside the rows in view, it sends one wheel
    // notch toward the item and schedules itself again; otherwise it clicks the item.
    bool PickWhenVisible(const ScriptCommand& command, HWND combo, int item, int& attempts) {
        HWND list = DroppedList(combo);
        if (!list)
            Fail(command, "the cable list did not open");
        RECT client{};
        GetClientRect(list, &client);
        int height = (int)SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
        int top = (int)SendMessageA(combo, CB_GETTOPINDEX, 0, 0);
        // Whole rows only: a client height of 120 with items 16 high gives 7 visible rows.
        int visible = height > 0 ? client.bottom / height : 0;
        if (height <= 0 || visible <= 0)
            Fail(command, "the cable list shows no items");
        POINT origin{0, 0};
        ClientToScreen(list, &origin);
        // An item above the top row gets a positive WHEEL_DELTA and one below gets a negative one;
        // the run fails after 1000 notches.
        if (item < top || item >= top + visible) {
            if (++attempts > 1000)
                Fail(command, "cannot scroll item into view");
            HeadlessMouseWheel(origin.x + 2, origin.y + 2, item < top ? WHEEL_DELTA : -WHEEL_DELTA);
            pending_ = [this, command, combo, item, attempts]() mutable {
                return PickWhenVisible(command, combo, item, attempts);
            };
            return true;
        }
        // Clicks a quarter of the way across, in the middle of the item's row: with a top index of
        // 3, item 5 and a height of 16, the y offset is 2*16+8 = 40.
        HeadlessClick(origin.x + client.right / 4, origin.y + (item - top) * height + height / 2);
        return true;
    }

    std::vector<ScriptCommand> commands_;
    // Index of the next command to run.
    size_t next_ = 0;
    // Set once the close is requested, so that Step asks for it only once.
    bool closing_ = false;
    bool failed_ = false;
    // Continuation that the next Step runs before anything else; empty when there is none.
    std::function<bool()> pending_;
};

// Reads the whole script, from standard input for "-"; false, with the reason on standard
// error, when it cannot be read (a missing file, a directory).
bool ReadScriptFile(const char* path, std::string* text) {
    bool standardInput = strcmp(path, "-") == 0;
    // Standard input is read as it is and is never closed.
    FILE* file = standardInput ? stdin : fopen(path, "rb");
    const char* name = standardInput ? "standard input" : path;
    if (!file) {
        fprintf(stderr, "quorvin-script: cannot read %s: %s\n", name, strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t length;
    // errno is cleared so that a stale value is not reported; a stream error with errno still 0 is
    // reported as EIO.
    errno = 0;
    while ((length = fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, length);
    int error = ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    if (!standardInput)
        fclose(file);
    if (error != 0) {
        fprintf(stderr, "quorvin-script: cannot read %s: %s\n", name, strerror(error));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int dpi = 96;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        // --dpi takes the next argument, so a trailing "--dpi" is taken as the script path. A
        // value that is not a number gives 0 from atoi, which fails the range check.
        if (strcmp(argv[i], "--dpi") == 0 && i + 1 < argc) {
            dpi = atoi(argv[++i]);
            if (dpi < 48 || dpi > 960) {
                fprintf(stderr, "quorvin-script: --dpi wants a number from 48 to 960\n");
                return 2;
            }
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (path == nullptr) {
        fputs(kUsage, stderr);
        return 2;
    }

    std::string text;
    if (!ReadScriptFile(path, &text))
        return 2;
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ParseScript(text, &commands, &error)) {
        fprintf(stderr, "quorvin-script: %s\n", error.c_str());
        return 2;
    }

    // The display, its DPI and both hooks are set before WinMain, so every help call and every
    // wait for input is seen.
    HeadlessInstall();
    HeadlessSetDpi(dpi);
    // Help calls print a winhelp line with the file, the command and its data.
    SetWinHelpHook([](const WinHelpCall& call) {
        const char* name = HelpCommandName(call.command);
        std::string command = name ? name : std::to_string(call.command);
        printf("winhelp\t%s\t%s\t%lu\n", call.helpFile.c_str(), command.c_str(),
               (unsigned long)call.data);
    });
    Runner runner(std::move(commands));
    // The hook captures runner by reference, and runner lives on main's stack until WinMain
    // returns.
    HeadlessSetIdleHook([&runner] { return runner.Step(); });

    // WinMain gets a writable, empty command line.
    char commandLine[] = "";
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    printf("exit\t%d\n", result);
    // What was printed must have arrived whole.
    errno = 0;
    // Exit code 1 means the output could not be written or a snap failed, 0 means success, and 2
    // means usage, read, parse and command failures.
    if (fflush(stdout) != 0 || ferror(stdout) || fclose(stdout) != 0) {
        fprintf(stderr, "quorvin-script: cannot write the output: %s\n",
                strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return runner.Failed() ? 1 : 0;
}
