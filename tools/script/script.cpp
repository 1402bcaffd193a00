/*
 * Turns a scenario script into commands, one per line: a command word, one space, and the rest of
 * the line as its argument. Blank lines and lines whose first character is '#' are skipped, a
 * trailing carriage return is dropped, and so is a leading byte-order mark. Each argument is
 * checked against the key and control names before the command is accepted. The first bad line
 * stops the parse, with a message that names its line number.
 */
#include "script.h"

#include "calc/showtext.h"

#include <cstdlib>
#include <vector>

namespace {

// needsArgument is false for "type", so a bare "type" line is accepted with an empty argument.
struct CommandWord {
    const char* word;
    CommandKind kind;
    bool needsArgument;
};

const CommandWord kCommands[] = {
    {"type", CommandKind::Type, false},         {"key", CommandKind::Key, true},
    {"click", CommandKind::Click, true},        {"choose", CommandKind::Choose, true},
    {"command", CommandKind::Command, true},    {"deactivate", CommandKind::Deactivate, false},
    {"activate", CommandKind::Activate, false}, {"dump", CommandKind::Dump, false},
    {"snap", CommandKind::Snap, true},          {"close", CommandKind::Close, false},
};

bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Writes *why only when the argument is bad, and reports success by why staying empty, so the
// caller must pass in an empty string.
bool CheckArgument(const ScriptCommand& command, std::string* why) {
    int id = 0;
    KeyCombo combo;
    switch (command.kind) {
    case CommandKind::Key:
        if (!ParseKeyCombo(command.argument, &combo))
            *why = "unknown key '" + command.argument + "'";
        break;
    case CommandKind::Click:
    case CommandKind::Command:
        if (!ControlIdFromName(command.argument, &id))
            *why = "unknown control '" + command.argument + "'";
        break;
    // Only digits, at most six of them, so the runner's atoi on this argument cannot overflow.
    case CommandKind::Choose:
        if (command.argument.empty() ||
            command.argument.find_first_not_of("0123456789") != std::string::npos ||
            command.argument.size() > 6)
            *why = "choose needs an item number, not '" + command.argument + "'";
        break;
    default:
        break;
    }
    return why->empty();
}

} // namespace

// A word of the script as a message shows it: bytes that would not print escaped.
static std::string Shown(const std::string& text) {
    // Used for an unknown word only, because it may hold bytes that would not print.
    std::vector<char> shown(SHOWN_TEXT_SIZE(text.size()));
    return ShowText(text.c_str(), shown.data(), shown.size());
}

bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 std::string* error) {
    // A byte-order mark, as some editors begin a file with, is not part of the first line.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int lineNumber = 0;
    // "<=" lets a last line with no newline be read. A text that ends in '\n' yields one more
    // empty line, which is skipped as blank.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // '#' counts only in the first column: " # note" splits at its leading space into an empty
        // word, which is an unknown command.
        if (IsBlankLine(line) || line[0] == '#')
            continue;

        // Only a space separates the word from its argument, and only the first one. "key  Tab"
        // gives the argument " Tab", which then fails as an unknown key.
        size_t blank = line.find(' ');
        std::string word = line.substr(0, blank);
        std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
        const CommandWord* known = nullptr;
        for (const CommandWord& candidate : kCommands) {
            if (word == candidate.word)
                known = &candidate;
        }
        std::string why;
        if (!known)
            why = "unknown command '" + Shown(word) + "'";
        else if (known->needsArgument && argument.empty())
            why = "'" + word + "' needs an argument";
        ScriptCommand command{known ? known->kind : CommandKind::Dump, argument, lineNumber};
        // The argument is checked only for a known word that has the argument it needs.
        if (why.empty())
            CheckArgument(command, &why);
        if (!why.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        commands->push_back(command);
    }
    return true;
}
