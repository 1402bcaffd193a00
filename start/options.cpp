// The command line of the desktop program: a few long options, no arguments.
#include "start/options.h"
#include "cli/version.h"

#include <cerrno>
#include <cstring>

namespace {

const char kUsage[] =
    "Usage: quorvin [--here] [--metric | --imperial] [--quiet-results]\n"
    "Design a coaxial-cable trap: turns, coil length and cable length for a frequency.\n"
    "\n"
    "  --here      keep the cable table and the settings in the current directory\n"
    "  --metric    show the design in cm and pF per metre once the window is up\n"
    "  --imperial  show the design in inches and pF per foot once the window is up\n"
    "  --quiet-results\n"
    "              do not have a screen reader speak the turns and the cable length\n"
    "              after each step from field to field\n"
    "  --help      print this text and exit\n"
    "  --version   print the version and the licence and exit\n"
    "\n"
    "Quorvin reads coaxtype.tbl (the cable list) and Quorvin.ini (the settings) from the\n"
    "directory it works in, and writes Quorvin.ini there when its window closes. It works\n"
    "in the current directory when that holds either file, or with --here; otherwise in\n"
    "$XDG_CONFIG_HOME/quorvin (~/.config/quorvin when XDG_CONFIG_HOME is not set), which\n"
    "it creates, copying the cable table installed with it there the first time.\n";

} // namespace

// Arguments are read left to right, and the first bad one, --help or --version ends the reading:
// quorvin --help --bogus prints the help, while quorvin --bogus --help is an error. Repeats are
// allowed, and of --metric and --imperial the later one stays.
StartOptions ParseStartOptions(int argc, const char* const* argv) {
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.action = StartAction::Help;
            return options;
        }
        if (std::strcmp(arg, "--version") == 0) {
            options.action = StartAction::Version;
            return options;
        }
        if (std::strcmp(arg, "--here") == 0) {
            options.here = true;
        } else if (std::strcmp(arg, "--metric") == 0) {
            options.units = StartUnits::Metric;
        } else if (std::strcmp(arg, "--imperial") == 0) {
            options.units = StartUnits::Imperial;
        } else if (std::strcmp(arg, "--quiet-results") == 0) {
            options.quietResults = true;
        } else {
            options.action = StartAction::Error;
            // A text starting with a dash, a lone - included, is named an unknown option; any
            // other is an argument, and this program takes none.
            options.error = arg[0] == '-' ? std::string("unknown option '") + arg + "'"
                                          : std::string("unexpected argument '") + arg + "'";
            return options;
        }
    }
    return options;
}

const char* StartUsageText() {
    return kUsage;
}

std::string StartVersionText() {
    return QUORVIN_VERSION_TEXT("quorvin");
}

int PrintStartText(StartAction action, FILE* out) {
    std::string text = action == StartAction::Version ? StartVersionText() : StartUsageText();
    const char* what = action == StartAction::Version ? "the version" : "the help text";
    // Cleared so that a failure which sets no errno is reported as EIO below, not with a stale
    // reason.
    errno = 0;
    // fflush pushes the buffered text out, so a full disk or a closed pipe shows here rather than
    // unseen at exit; ferror also catches a failure of an earlier write to the same stream.
    bool written = fputs(text.c_str(), out) >= 0 && fflush(out) == 0 && !ferror(out);
    // Kept before fclose, which may change errno.
    int error = errno;
    // out is closed in every case, stdout included; a failing close supplies the reason only when
    // the writes had all succeeded, so the first error is the one reported.
    if (fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written)
        return 0;
    fprintf(stderr, "quorvin: cannot write %s: %s\n", what, strerror(error != 0 ? error : EIO));
    return 1;
}
