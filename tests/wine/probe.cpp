// quorvin-probe: reads the Quorvin window from another process, as accessibility tools
// read other programs' windows: the window is found by its class, every text comes from
// WM_GETTEXT, the cable list's choice from CB_GETCURSEL and the focus from the window's
// thread. Texts are printed in UTF-8, one KEY<TAB>VALUE a line, in the format of the
// scenario runner's dump, so that the two can be compared line by line.
//
//   quorvin-probe wait SECONDS        until the window is shown (status 1 if it never is)
//   quorvin-probe gone SECONDS        until no window of the class is left
//   quorvin-probe dump                what the window shows
//   quorvin-probe point IDC_NAME      the screen point at the middle of a control: X Y
//   quorvin-probe command IDC_NAME    posts the window a WM_COMMAND with that identifier
//   quorvin-probe codepage            the ANSI code page of this process
#include "res/resource.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct Named {
    const char* name;
    int id;
};

// In the order in which the runner's dump prints them.
const Named kTexts[] = {
    {"IDC_FREQUENCY", IDC_FREQUENCY},
    {"IDC_FORMDIAM", IDC_FORMDIAM},
    {"IDC_COAXDIAM", IDC_COAXDIAM},
    {"IDC_CAPUNIT", IDC_CAPUNIT},
    {"IDC_TURNS", IDC_TURNS},
    {"IDC_COILLENGTH", IDC_COILLENGTH},
    {"IDC_CABLELENGTH", IDC_CABLELENGTH},
    {"IDC_LENGTHINFLUENCE", IDC_LENGTHINFLUENCE},
    {"IDC_TURNINFLUENCE", IDC_TURNINFLUENCE},
    {"IDC_LENGTHTODIAMETER", IDC_LENGTHTODIAMETER},
    {"IDC_INDUCTANCE", IDC_INDUCTANCE},
    {"IDC_CAPACITANCE", IDC_CAPACITANCE},
    {"IDC_REACTANCE", IDC_REACTANCE},
    {"IDC_FORMDIAM_UNIT", IDC_FORMDIAM_UNIT},
    {"IDC_COAXDIAM_UNIT", IDC_COAXDIAM_UNIT},
    {"IDC_CAPUNIT_UNIT", IDC_CAPUNIT_UNIT},
    {"IDC_COILLENGTH_UNIT", IDC_COILLENGTH_UNIT},
    {"IDC_CABLELENGTH_UNIT", IDC_CABLELENGTH_UNIT},
    {"IDC_LENGTHINFLUENCE_UNIT", IDC_LENGTHINFLUENCE_UNIT},
    {"IDC_TURNINFLUENCE_UNIT", IDC_TURNINFLUENCE_UNIT},
};

const Named kOthers[] = {
    {"IDC_CABLECHOICE", IDC_CABLECHOICE},
    {"IDC_EXIT", IDC_EXIT},
    {"IDC_TITLE", IDC_TITLE},
    {"IDC_INDUCTANCE_UNIT", IDC_INDUCTANCE_UNIT},
    {"IDC_CAPACITANCE_UNIT", IDC_CAPACITANCE_UNIT},
    {"IDC_REACTANCE_UNIT", IDC_REACTANCE_UNIT},
    {"IDC_METRIC", IDC_METRIC},
    {"IDC_IMPERIAL", IDC_IMPERIAL},
    {"IDC_HELPCMD", IDC_HELPCMD},
};

const char* NameOf(int id) {
    for (const Named& named : kTexts) {
        if (named.id == id)
            return named.name;
    }
    for (const Named& named : kOthers) {
        if (named.id == id)
            return named.name;
    }
    return nullptr;
}

bool IdOf(const char* name, int* id) {
    for (const Named& named : kTexts) {
        if (strcmp(named.name, name) == 0)
            return *id = named.id, true;
    }
    for (const Named& named : kOthers) {
        if (strcmp(named.name, name) == 0)
            return *id = named.id, true;
    }
    return false;
}

HWND FindMain() {
    return FindWindowA("Trap", NULL);
}

// An ANSI text of this system's code page as UTF-8; "?" marks what does not convert.
void PrintUtf8(const char* ansi) {
    static wchar_t wide[4096];
    static char utf8[4 * 4096];
    int count = MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 4096);
    if (count == 0 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, (int)sizeof utf8, NULL, NULL) == 0) {
        fputs("?", stdout);
        return;
    }
    fputs(utf8, stdout);
}

// The text of a window of another process through WM_GETTEXT, which the system carries
// across; at most 255 characters.
void PrintText(HWND window) {
    char text[256] = "";
    SendMessageA(window, WM_GETTEXT, sizeof text, (LPARAM)text);
    PrintUtf8(text);
}

int Dump(HWND main) {
    for (const Named& named : kTexts) {
        printf("%s\t", named.name);
        PrintText(GetDlgItem(main, named.id));
        printf("\n");
    }

    HWND list = GetDlgItem(main, IDC_CABLECHOICE);
    int current = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
    printf("IDC_CABLECHOICE\t%d\t", current < 0 ? -1 : current);
    if (current >= 0) {
        // Wine carries CB_GETLBTEXT across processes in UTF-16 even when asked in ANSI
        // (the ANSI caller gets "(" for "(own values)"), so the item is asked for in UTF-16.
        wchar_t item[256] = L"";
        char utf8[4 * 256] = "";
        if (SendMessageW(list, CB_GETLBTEXTLEN, (WPARAM)current, 0) < 256)
            SendMessageW(list, CB_GETLBTEXT, (WPARAM)current, (LPARAM)item);
        WideCharToMultiByte(CP_UTF8, 0, item, -1, utf8, (int)sizeof utf8, NULL, NULL);
        fputs(utf8, stdout);
    }
    printf("\n");
    printf("cables\t%d\n", (int)SendMessageA(list, CB_GETCOUNT, 0, 0));

    // The focus belongs to the window's thread: ask that thread.
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(main, NULL), &info);
    HWND focus = info.hwndFocus;
    const char* focusName = "none";
    if (focus == main)
        focusName = "main";
    else if (focus != NULL && GetParent(focus) == main && NameOf(GetDlgCtrlID(focus)))
        focusName = NameOf(GetDlgCtrlID(focus));
    else if (focus != NULL)
        focusName = "other";
    printf("focus\t%s\n", focusName);
    char className[64] = "";
    if (focus != NULL)
        GetClassNameA(focus, className, sizeof className);
    if (focus != NULL && lstrcmpiA(className, "Edit") == 0) {
        // Pointers do not cross processes: the positions come back in the result.
        DWORD selection = (DWORD)SendMessageA(focus, EM_GETSEL, 0, 0);
        printf("selection\t%u\t%u\n", (unsigned)LOWORD(selection), (unsigned)HIWORD(selection));
    } else {
        printf("selection\t-\n");
    }
    // What the runner's dump does not hold: the fixed labels, the list's state, activation.
    static const int kFixed[] = {IDC_INDUCTANCE_UNIT, IDC_CAPACITANCE_UNIT, IDC_REACTANCE_UNIT,
                                 IDC_EXIT};
    for (int id : kFixed) {
        printf("%s\t", NameOf(id));
        PrintText(GetDlgItem(main, id));
        printf("\n");
    }
    printf("dropped\t%d\n", (int)SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0));
    printf("active\t%d\n", info.hwndActive == main ? 1 : 0);
    return 0;
}

// Polls for a condition ten times a second for at most the given number of seconds.
template <typename Condition> bool WaitFor(const char* seconds, Condition condition) {
    DWORD limit = (DWORD)(atof(seconds) * 1000);
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > limit)
            return false;
        Sleep(100);
    }
    return true;
}

int Usage() {
    fputs("usage: quorvin-probe wait SECONDS | gone SECONDS | dump | point IDC_NAME |\n"
          "       command IDC_NAME | codepage\n",
          stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const char* command = argv[1];
    if (strcmp(command, "wait") == 0 && argc == 3) {
        bool shown = WaitFor(argv[2], [] {
            HWND main = FindMain();
            return main != NULL && IsWindowVisible(main);
        });
        return shown ? 0 : 1;
    }
    if (strcmp(command, "gone") == 0 && argc == 3)
        return WaitFor(argv[2], [] { return FindMain() == NULL; }) ? 0 : 1;

    if (strcmp(command, "codepage") == 0 && argc == 2) {
        printf("%u\n", (unsigned)GetACP());
        return 0;
    }

    HWND main = FindMain();
    if (main == NULL) {
        fputs("quorvin-probe: no window of the class Trap\n", stderr);
        return 1;
    }
    if (strcmp(command, "dump") == 0 && argc == 2)
        return Dump(main);
    if (strcmp(command, "command") == 0 && argc == 3) {
        int id;
        if (!IdOf(argv[2], &id))
            return Usage();
        return PostMessageA(main, WM_COMMAND, MAKEWPARAM(id, 0), 0) ? 0 : 1;
    }
    if (strcmp(command, "point") == 0 && argc == 3) {
        int id;
        if (!IdOf(argv[2], &id))
            return Usage();
        RECT rect;
        if (!GetWindowRect(GetDlgItem(main, id), &rect))
            return 1;
        printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return 0;
    }
    return Usage();
}
