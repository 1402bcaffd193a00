// The scenario runner's scripts: a script is either refused with a message naming one of
// its lines, or read into commands whose arguments the runner can carry out.
#include "fuzz/fuzz_support.h"
#include "tools/script/script.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    std::string error;
    long lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (!ParseScript(text, &commands, &error)) {
        int line = 0;
        FUZZ_CHECK(sscanf(error.c_str(), "line %d: ", &line) == 1 && line >= 1 && line <= lines,
                   "message '%s'", error.c_str());
        return 0;
    }
    FUZZ_CHECK(error.empty(), "accepted with the message '%s'", error.c_str());
    int previous = 0;
    for (const ScriptCommand& command : commands) {
        FUZZ_CHECK(command.line > previous && command.line <= lines, "line %d after %d",
                   command.line, previous);
        previous = command.line;
        int id = 0;
        KeyCombo combo;
        switch (command.kind) {
        case CommandKind::Key:
            FUZZ_CHECK(ParseKeyCombo(command.argument, &combo) && combo.key != 0, "key '%s'",
                       command.argument.c_str());
            break;
        case CommandKind::Click:
        case CommandKind::Command:
            FUZZ_CHECK(ControlIdFromName(command.argument, &id) && id >= 0,
                       "control '%s' reads as %d", command.argument.c_str(), id);
            // A control's name and its number name the same control.
            FUZZ_CHECK(ControlIdFromName(ControlName(id), &combo.key) && combo.key == id,
                       "control %d", id);
            break;
        case CommandKind::Choose:
            FUZZ_CHECK(atoi(command.argument.c_str()) >= 0, "item '%s'", command.argument.c_str());
            break;
        default:
            break;
        }
    }
    return 0;
}
