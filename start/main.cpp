// The program on the desktop. Before WinMain: the command line (--help, --version, the
// directory to work in, the units to show), a font to draw with, and the signals that
// close the window. Then WinMain with the program's instance, its windows shown through
// the desktop display and published to the screen readers, whose requests the display
// serves while it waits. Without a desktop the program's window cannot be created, which
// the program itself reports.
#include "platform/access/access.h"
#include "platform/display/sdl/sdl.h"
#include "platform/display/sdl/sdl_requests.h"
#include "platform/display/sdl/sdl_wait.h"
#include "platform/winapi.h"
#include "res/resource.h"
#include "start/fonts.h"
#include "start/options.h"
#include "start/signals.h"
#include "start/workdir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    StartOptions options = ParseStartOptions(argc, argv);
    switch (options.action) {
    case StartAction::Help:
    case StartAction::Version:
        return PrintStartText(options.action, stdout);
    case StartAction::Error:
        fprintf(stderr, "quorvin: %s\n%s", options.error.c_str(), StartUsageText());
        return 2;
    case StartAction::Run:
        break;
    }

    if (!DialogFontUsable()) {
        fputs(NoFontMessage(), stderr);
        return 1;
    }

    // Before the first start copies the cable table, so that a signal waits for the copy,
    // and before the display starts any thread of its own, so that none of them takes the
    // signals.
    CloseOnSignals(RequestSdlClose);
    WorkDirChoice directory = ChooseWorkDirectory(options.here, InstalledTablePath());
    std::string where = directory.directory;
    if (directory.changed && chdir(directory.directory.c_str()) != 0) {
        fprintf(stderr, "quorvin: cannot work in %s (%s); working in the current directory\n",
                directory.directory.c_str(), strerror(errno));
        where = "the current directory";
    }
    if (!directory.warning.empty())
        fprintf(stderr, "quorvin: %s\n", directory.warning.c_str());
    // The window would show an empty cable list without saying why.
    if (access("coaxtype.tbl", F_OK) != 0)
        fprintf(stderr, "quorvin: no cable table (coaxtype.tbl) in %s; the cable list is empty\n",
                where.c_str());

    InstallSdlDisplay();
    static const SdlWaiter accessWaiter{AccessWait, AccessWake};
    SetSdlWaiter(&accessWaiter);
    StartAccess("quorvin", !options.quietResults);
    if (options.units == StartUnits::Metric)
        SendCommandWhenShown(IDC_METRIC);
    else if (options.units == StartUnits::Imperial)
        SendCommandWhenShown(IDC_IMPERIAL);

    char commandLine[] = "";
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    StopAccess();
    SetSdlWaiter(nullptr);
    CloseSdlDisplay();
    return result;
}
