// WinHelpA: recorded, and reported through the hook; no help window is shown.
#include "platform/user/winhelp_log.h"
#include "platform/user/window_manager.h"

namespace {

// The log in call order and the optional observer, held together in the one static that keeps all
// WinHelp state.
struct HelpRecord {
    std::vector<WinHelpCall> calls;
    std::function<void(const WinHelpCall&)> hook;
};

// A function-local static is built on first use, so WinHelpA works even when called during another
// file's static initialisation.
HelpRecord& Help() {
    static HelpRecord record;
    return record;
}

} // namespace

BOOL WINAPI WinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    WinHelpCall call;
    call.window = window;
    // std::string cannot be built from a null pointer, so a missing file is kept as empty text.
    call.helpFile = helpFile ? helpFile : "";
    call.command = command;
    call.data = data;
    // The call is recorded before the hook runs, so a hook already finds it in WinHelpCalls().
    Help().calls.push_back(call);
    if (Help().hook)
        Help().hook(call);
    return TRUE;
}

const std::vector<WinHelpCall>& WinHelpCalls() {
    return Help().calls;
}

void ClearWinHelpCalls() {
    Help().calls.clear();
}

void SetWinHelpHook(std::function<void(const WinHelpCall&)> hook) {
    Help().hook = std::move(hook);
}

void WmResetWinHelp() {
    ClearWinHelpCalls();
}
