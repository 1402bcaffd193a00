// The state block: what the window shows and what the program holds, one KEY<TAB>VALUE a
// line, texts in UTF-8.
#include "script.h"

#include "calc/design.h"
#include "platform/kernel/codepage.h"
#include "res/resource.h"
#include "ui/fields.h"
#include "ui/window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads up to 39,999 bytes into a zero-filled buffer, so a read that fails yields an empty string.
// The ANSI text is converted to UTF-8 for the block.
std::string WindowText(HWND window) {
    std::vector<char> text(40000, '\0');
    GetWindowTextA(window, text.data(), (int)text.size());
    return AnsiToUtf8(text.data());
}

// The name is cut to 63 characters, and is empty when the call fails.
std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Prints "none" for no window and "main" for the main window. Any other window is named by its
// control identifier, which ControlName gives as an IDC_ name or as a number.
std::string NameOf(HWND main, HWND window) {
    if (window == nullptr)
        return "none";
    if (window == main)
        return "main";
    return ControlName(GetDlgCtrlID(window));
}

} // namespace

void DumpState(HWND main) {
    // The text lines of the block come out in this array's order, each as its IDC_ name, a tab and
    // the control's text.
    static const int kTexts[] = {
        IDC_FREQUENCY,
        IDC_FORMDIAM,
        IDC_COAXDIAM,
        IDC_CAPUNIT,
        IDC_TURNS,
        IDC_COILLENGTH,
        IDC_CABLELENGTH,
        IDC_LENGTHINFLUENCE,
        IDC_TURNINFLUENCE,
        IDC_LENGTHTODIAMETER,
        IDC_INDUCTANCE,
        IDC_CAPACITANCE,
        IDC_REACTANCE,
        IDC_FORMDIAM_UNIT,
        IDC_COAXDIAM_UNIT,
        IDC_CAPUNIT_UNIT,
        IDC_COILLENGTH_UNIT,
        IDC_CABLELENGTH_UNIT,
        IDC_LENGTHINFLUENCE_UNIT,
        IDC_TURNINFLUENCE_UNIT,
    };
    printf("dump\n");
    for (int id : kTexts)
        printf("%s\t%s\n", ControlName(id).c_str(), WindowText(GetDlgItem(main, id)).c_str());

    HWND list = GetDlgItem(main, IDC_CABLECHOICE);
    // Negative when no item is selected; the line then reads -1 with an empty item text.
    int current = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
    std::string item;
    if (current >= 0) {
        int length = (int)SendMessageA(list, CB_GETLBTEXTLEN, (WPARAM)current, 0);
        // One byte is added for the terminator, and a negative length gives a one-byte, empty
        // buffer.
        std::vector<char> text((size_t)(length > 0 ? length : 0) + 1, '\0');
        SendMessageA(list, CB_GETLBTEXT, (WPARAM)current, (LPARAM)text.data());
        item = AnsiToUtf8(text.data());
    }
    printf("IDC_CABLECHOICE\t%d\t%s\n", current < 0 ? -1 : current, item.c_str());
    printf("cables\t%d\n", (int)SendMessageA(list, CB_GETCOUNT, 0, 0));
    if (SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0))
        printf("list\tdropped\n"); // only while it is: a closed list is the usual case

    HWND focus = GetFocus();
    printf("focus\t%s\n", NameOf(main, focus).c_str());
    // A selection is reported only for an Edit control that has the focus; any other focus prints
    // "-".
    if (focus != nullptr && ClassOf(focus) == "Edit") {
        DWORD start = 0, end = 0;
        SendMessageA(focus, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        printf("selection\t%lu\t%lu\n", (unsigned long)start, (unsigned long)end);
    } else {
        printf("selection\t-\n");
    }
    printf("ring.index\t%d\n", g_focusIndex);
    printf("ring.last\t%s\n", NameOf(main, g_lastFocus).c_str());

    // %.17g prints enough digits for each double to read back exactly.
    printf("design.frequency\t%.17g\n", g_design.frequency);
    printf("design.formdiam\t%.17g\n", g_design.formdiam);
    printf("design.coaxdiam\t%.17g\n", g_design.coaxdiam);
    printf("design.capunit\t%.17g\n", g_design.capunit);
    printf("design.metric\t%d\n", g_design.metric ? 1 : 0);
    printf("design.selectedCable\t%d\n", (int)g_design.selectedCable);
    printf("design.coaxchoice\t%s\n", AnsiToUtf8(g_design.coaxchoice).c_str());

    LOGFONTA font{};
    HFONT title = (HFONT)SendMessageA(GetDlgItem(main, IDC_TITLE), WM_GETFONT, 0, 0);
    // Prints "none" when the title control has no font or the font cannot be read; otherwise
    // prints the font's lfHeight.
    if (title == nullptr || GetObjectA(title, sizeof font, &font) == 0)
        printf("titlefont\tnone\n");
    else
        printf("titlefont\t%ld\n", (long)font.lfHeight);
    // "end" closes the block, and stdout is flushed so the whole block is out at once.
    printf("end\n");
    fflush(stdout);
}
