// Text pasted from the clipboard into an input field, and read from the field as the
// program reads it: the field keeps one line within its limit, the program's fixed-size
// read never runs past its buffer and is always terminated, and the number read is one
// the number reader gives for that text.
#include "calc/numtext.h"
#include "fuzz/fuzz_support.h"
#include "platform/display/headless/headless.h"
#include "platform/winapi.h"
#include "ui/fields.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

HWND g_edit;
constexpr int kLimit = 40;

void SetClipboard(const uint8_t* data, size_t size) {
    FUZZ_CHECK(OpenClipboard(nullptr), "the clipboard does not open");
    EmptyClipboard();
    // The block holds the bytes as given: no terminating zero is added.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (size > 0)
        memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HeadlessReset();
    HWND parent = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    g_edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 24,
                             parent, (HMENU)1, nullptr, nullptr);
    FUZZ_CHECK(g_edit != nullptr, "no edit control");
    SendMessageA(g_edit, EM_LIMITTEXT, kLimit, 0);
    // The windows go before the window manager does at exit, and their states with them.
    static HWND s_parent = parent;
    atexit([] { DestroyWindow(s_parent); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    // The field's text before the paste, and the selection the paste replaces.
    std::string before(kLimit / 2, '7');
    SetWindowTextA(g_edit, before.c_str());
    SendMessageA(g_edit, EM_SETSEL, data[0] % (before.size() + 1), data[1] % (before.size() + 1));
    SetClipboard(data + 2, size - 2);
    SendMessageA(g_edit, WM_PASTE, 0, 0);

    int length = (int)SendMessageA(g_edit, WM_GETTEXTLENGTH, 0, 0);
    FUZZ_CHECK(length >= 0 && length <= kLimit, "%d characters in a field of %d", length, kLimit);
    std::string all(size_t(length) + 1, '\0');
    SendMessageA(g_edit, WM_GETTEXT, all.size(), (LPARAM)all.data());
    all.resize(strlen(all.c_str()));
    FUZZ_CHECK(all.size() == size_t(length), "%zu characters read of %d", all.size(), length);
    FUZZ_CHECK(all.find_first_of("\r\n") == std::string::npos, "a line break in '%s'", all.c_str());

    // The program reads a field into a buffer of INPUT_TEXT_LIMIT bytes, on the heap here
    // so that a write past it is caught.
    std::unique_ptr<char[]> text(new char[INPUT_TEXT_LIMIT]);
    memset(text.get(), 'x', INPUT_TEXT_LIMIT);
    LRESULT copied = SendMessageA(g_edit, WM_GETTEXT, INPUT_TEXT_LIMIT, (LPARAM)text.get());
    FUZZ_CHECK(memchr(text.get(), '\0', INPUT_TEXT_LIMIT) != nullptr, "the read is not terminated");
    FUZZ_CHECK(copied == (LRESULT)strlen(text.get()) &&
                   strncmp(text.get(), all.c_str(), size_t(copied)) == 0,
               "read '%s' of '%s'", text.get(), all.c_str());
    double value = ReadNumber(text.get());
    double again = ReadNumber(std::string(text.get()).c_str());
    FUZZ_CHECK(memcmp(&value, &again, sizeof value) == 0, "the number differs on a second read");
    return 0;
}
