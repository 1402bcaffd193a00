// The drop-down list combo box, driven by injected mouse and keyboard input and by its
// messages: items and their data, the selection, the dropped list's place and scrolling,
// what the parent is told and in which order, the colours asked for when painting, and
// the main window's cable list.
#include "platform/display/headless/headless.h"
#include "platform/user/window_surface.h"
#include "platform/user/window_internal.h"
#include "platform/winapi.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A WM_COMMAND the parent received, with the selection it read at that moment.
struct Note {
    int id;
    int code;
    HWND from;
    // CB_GETCURSEL is sent back to the sender inside its own notification, so each note shows
    // whether the selection had already changed when that code arrived.
    int selection;
};

// One message as a window procedure received it. It is kept whole so tests can check the control
// handle in lParam (for colour requests) or the other window in wParam (for focus changes).
struct Record {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The combo's control id. ParentProc records LOWORD(wParam) of each WM_COMMAND, so every note can
// be checked against it.
constexpr int kId = 1037;

// Every WM_COMMAND that ParentProc sees, in arrival order. SetUp and Clear empty it.
std::vector<Note> g_notes;
std::vector<Record> g_colors; // WM_CTLCOLOR* requests to the parent
std::vector<Record> g_focus;  // WM_SETFOCUS and WM_KILLFOCUS of the combo and its sibling
// The combo class's own procedure, as returned by the subclassing in SetUp. ComboSpy forwards
// every message to it.
WNDPROC g_comboProc = nullptr;
int g_destroyOn = 0; // the parent destroys the sender on this notification code
int g_focusOn = 0;   // the parent gives g_focusTo the focus on this notification code
HWND g_focusTo = nullptr;

// Procedure of the test parent, and later of the dialog as well. It records notifications and may
// act on them, then returns 0 without default handling. Colour requests are recorded and still go
// to DefWindowProcA, so the control gets the default answer.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        HWND from = (HWND)lParam;
        // The read happens while the combo is still inside its SendMessage of the notification, so
        // it shows exactly what a parent would see at that moment.
        int selection = (int)SendMessageA(from, CB_GETCURSEL, 0, 0);
        g_notes.push_back({LOWORD(wParam), HIWORD(wParam), from, selection});
        // The note is pushed before the destroy, so the destroying code itself stays in g_notes
        // for the destroy test to find.
        if (g_destroyOn != 0 && HIWORD(wParam) == g_destroyOn)
            DestroyWindow(from);
        if (g_focusOn != 0 && HIWORD(wParam) == g_focusOn)
            SetFocus(g_focusTo);
        return 0;
    }
    // WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC are consecutive message numbers, so one range
    // check covers every WM_CTLCOLOR* kind.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        g_colors.push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// Procedure of the sibling control. It records its focus changes so their order can be compared
// with the combo's; everything else gets default handling.
LRESULT CALLBACK OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        g_focus.push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// Subclass procedure on the combo. It notes focus messages before the control handles them, then
// passes every message on unchanged through CallWindowProcA.
LRESULT CALLBACK ComboSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        g_focus.push_back({window, message, wParam, lParam});
    return CallWindowProcA(g_comboProc, window, message, wParam, lParam);
}

// Only the notification codes of g_notes, in order, for comparing with an expected sequence.
std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Note& note : g_notes)
        codes.push_back(note.code);
    return codes;
}

// A negative lfHeight asks for a character height rather than a cell height. The caller owns the
// returned font and must DeleteObject it.
HFONT MakeFont(int height) {
    LOGFONTA description{};
    description.lfHeight = height;
    strcpy(description.lfFaceName, "MS Sans Serif");
    return CreateFontIndirectA(&description);
}

// Measures tmHeight by selecting the font into a screen DC, and restores the previous object
// before releasing the DC. The tests expect the field to be this height plus 8 and each item this
// height plus 2.
int FontHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// Outer rectangle of the window in screen coordinates, the space that every point and rectangle in
// these tests uses.
RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The dropped list's window under a top-level window, or nullptr.
HWND ListWindow(HWND top) {
    // Compares the class name of each child that ChildWindows reports. The first child whose class
    // is "ComboLBox" is returned.
    for (HWND child : ChildWindows(top)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        if (strcmp(name, "ComboLBox") == 0)
            return child;
    }
    return nullptr;
}

// Where things are on the screen, from what the combo tells.
struct Geometry {
    // The combo being measured. Every member reads the combo afresh, so the values follow
    // scrolling, font changes and the list being open or closed.
    HWND combo;

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(combo, message, wParam, lParam);
    }
    // A point 10 pixels into the field from its left edge, halfway down, clear of the arrow at the
    // right end.
    POINT Field() const {
        RECT rect = WindowRect(combo);
        return POINT{rect.left + 10, (rect.top + rect.bottom) / 2};
    }
    // A point 5 pixels in from the right edge, on the drop-down button.
    POINT Arrow() const {
        RECT rect = WindowRect(combo);
        return POINT{rect.right - 5, (rect.top + rect.bottom) / 2};
    }
    // CB_GETDROPPEDCONTROLRECT gives the dropped list's rectangle in screen coordinates. The tests
    // also read it while the list is closed, for example to locate items before opening.
    RECT List() const {
        RECT rect{};
        Send(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&rect);
        return rect;
    }
    // A wParam of 0 asks for the height of the list items, not of the selection field.
    int ItemHeight() const { return (int)Send(CB_GETITEMHEIGHT, 0); }
    int Top() const { return (int)Send(CB_GETTOPINDEX); }
    // Counts whole rows inside the border. For example, a list 152 pixels tall with 15-pixel items
    // gives (152 - 2) / 15 = 10 rows.
    int Rows() const {
        RECT list = List();
        return (list.bottom - list.top - 2) / ItemHeight(); // inside its 1-pixel border
    }
    // The largest top index that still fills every row. With 500 items and 10 rows it is 490.
    int MaxTop() const { return (int)Send(CB_GETCOUNT) - Rows(); }
    // Centre of an item's row, taken relative to the current top index. With top 3, 15-pixel items
    // and list.top 100, item 5 lies at y = 100 + 1 + 2 * 15 + 7 = 138. Items scrolled out of view
    // give points outside the list.
    POINT Item(int item) const {
        RECT list = List();
        int height = ItemHeight();
        return POINT{list.left + 10, list.top + 1 + (item - Top()) * height + height / 2};
    }
    // Middle of the vertical scroll bar, which fills the last SM_CXVSCROLL pixels inside the right
    // border.
    int BarX() const { return List().right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2; }
    // Each scroll arrow is SM_CYVSCROLL tall, unless the list is too short; then each arrow takes
    // half the inner height.
    int ArrowHeight() const {
        RECT list = List();
        return std::min(GetSystemMetrics(SM_CYVSCROLL), (int)(list.bottom - list.top - 2) / 2);
    }
    // Centres of the two arrow buttons at the ends of the bar.
    POINT UpArrow() const { return POINT{BarX(), List().top + 1 + ArrowHeight() / 2}; }
    POINT DownArrow() const { return POINT{BarX(), List().bottom - 1 - ArrowHeight() / 2}; }
};

// Injects a press and a release at a screen point. It then pumps, so every message that results
// has been handled before the caller checks anything.
void Click(POINT point) {
    HeadlessClick(point.x, point.y);
    HeadlessPump();
}

void Press(int key) {
    HeadlessKeyPress(key);
    HeadlessPump();
}

// Keys for the tables below: a virtual key alone, with Alt held, or a typed character.
constexpr int kAlt = 0x10000;
constexpr int kChar = 0x20000;
constexpr int kAltDown = kAlt | VK_DOWN;
constexpr int kAltUp = kAlt | VK_UP;

// Decodes a table key. kChar is tested first and sends only the low byte as a typed character.
// kAlt presses the key between VK_MENU down and up. Anything else is a plain key press. Each form
// pumps once at the end.
void Input(int key) {
    if (key & kChar) {
        HeadlessTypeChar((unsigned char)(key & 0xFF));
    } else if (key & kAlt) {
        HeadlessKeyDown(VK_MENU);
        HeadlessKeyPress(key & 0xFFFF);
        HeadlessKeyUp(VK_MENU);
    } else {
        HeadlessKeyPress(key);
    }
    HeadlessPump();
}

// Each test gets a visible 400 by 400 parent and a sibling at (250, 10) that starts with the
// focus. The combo is a drop-down list, 120 wide and given 200 pixels of height, and ComboSpy
// watches it.
class ComboBox : public ::testing::Test {
  protected:
    // The class registrations are asserted every time. Each test therefore depends on
    // HeadlessReset leaving no class registered by an earlier test.
    void SetUp() override {
        HeadlessReset();
        g_notes.clear();
        g_colors.clear();
        g_focus.clear();
        g_destroyOn = 0;
        g_focusOn = 0;
        g_focusTo = nullptr;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ParentProc;
        // A system colour index plus one, given as the class background brush.
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ComboTestParent";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        wc.lpfnWndProc = OtherProc;
        wc.lpszClassName = "ComboTestOther";
        ASSERT_NE(RegisterClassExA(&wc), 0);

        // Asks for an 11-pixel character height. Every height check in the tests comes from what
        // FontHeight measures for this font, not from the number 11.
        font_ = MakeFont(-11);
        parent_ = CreateWindowExA(0, "ComboTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  100, 100, 400, 400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        other_ = CreateWindowExA(0, "ComboTestOther", "", WS_CHILD | WS_VISIBLE, 250, 10, 60, 20,
                                 parent_, (HMENU)2000, nullptr, nullptr);
        // The 200 pixels are the height of the field and the dropped list together; the window
        // itself takes only the field's height, as the geometry test checks.
        combo_ = CreateWindowExA(0, "ComboBox", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 20, 20, 120,
                                 200, parent_, (HMENU)(INT_PTR)kId, nullptr, nullptr);
        ASSERT_NE(combo_, nullptr);
        // FALSE asks for no redraw here; the pump below paints everything.
        SendMessageA(combo_, WM_SETFONT, (WPARAM)font_, FALSE);
        // Watched through a subclass: the control's state stays with the window.
        g_comboProc = (WNDPROC)SetWindowLongA(combo_, GWL_WNDPROC, (LONG_PTR)ComboSpy);
        // With the focus on the sibling, a first click on the combo produces CBN_SETFOCUS.
        // Everything that setup itself caused is then cleared.
        SetFocus(other_);
        HeadlessPump();
        Clear();
    }
    // The destroy test calls this and then SetUp in the middle of one test, to begin each of its
    // cases afresh.
    void TearDown() override {
        HeadlessReset();
        DeleteObject(font_);
    }

    void Clear() {
        g_notes.clear();
        g_colors.clear();
        g_focus.clear();
    }
    // Items are named "Cable 000", "Cable 001" and so on, with data 1000 plus the index. Each
    // CB_ADDSTRING must return its index, which holds only while the list is unsorted and was
    // empty before.
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            char text[32];
            snprintf(text, sizeof text, "Cable %03d", i);
            ASSERT_EQ(SendMessageA(combo_, CB_ADDSTRING, 0, (LPARAM)text), i);
            ASSERT_EQ(SendMessageA(combo_, CB_SETITEMDATA, i, 1000 + i), TRUE);
        }
    }
    // Adds the texts without checking the results, for tests that then search them.
    void AddTexts(const std::vector<std::string>& texts) {
        for (const std::string& text : texts)
            SendMessageA(combo_, CB_ADDSTRING, 0, (LPARAM)text.c_str());
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(combo_, message, wParam, lParam);
    }
    bool Dropped() { return Send(CB_GETDROPPEDSTATE) != FALSE; }
    // The list is gone: folded, without the mouse capture, its window destroyed.
    void ExpectClosed() {
        EXPECT_FALSE(Dropped());
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(ListWindow(parent_), nullptr);
    }

    HFONT font_ = nullptr;
    HWND parent_ = nullptr;
    HWND other_ = nullptr;
    HWND combo_ = nullptr;
    // A new Geometry on each call. Its values are read live from the combo.
    Geometry At() const { return Geometry{combo_}; }
};

TEST_F(ComboBox, SetCurSelTakesValidIndexesOnlyAndNeverNotifies) {
    // Each case gives the selection set first, the index then sent, the expected return and the
    // selection afterwards. With 5 items, the indexes 5, 500 and -2 fail and keep item 2. The
    // index -1 also returns CB_ERR but clears the selection.
    struct Case {
        int start, index;
        LRESULT result;
        int after;
    } cases[] = {
        {2, 3, 3, 3},      {2, 0, 0, 0},        {2, 4, 4, 4},       {2, -1, CB_ERR, CB_ERR},
        {2, 5, CB_ERR, 2}, {2, 500, CB_ERR, 2}, {2, -2, CB_ERR, 2}, {-1, 7, CB_ERR, CB_ERR},
        {-1, 1, 1, 1},
    };
    Add(5);
    for (const Case& c : cases) {
        Send(CB_SETCURSEL, (WPARAM)c.start);
        HeadlessPump(); // painted: nothing left to draw
        // Clear drops whatever the first CB_SETCURSEL and the painting caused, so only the call
        // under test is judged.
        Clear();
        EXPECT_EQ(Send(CB_SETCURSEL, (WPARAM)c.index), c.result) << c.start << " to " << c.index;
        EXPECT_EQ(Send(CB_GETCURSEL), c.after) << c.start << " to " << c.index;
        char text[32] = "?";
        GetWindowTextA(combo_, text, sizeof text);
        char expected[32] = "";
        if (c.after >= 0)
            snprintf(expected, sizeof expected, "Cable %03d", c.after);
        EXPECT_STREQ(text, expected) << "the field shows the selection";
        // Only successful calls are checked for a pending repaint of the field.
        if (c.result != CB_ERR) {
            EXPECT_TRUE(GetUpdateRect(combo_, nullptr, FALSE)) << "the field is drawn again";
        }
        // A selection set by a message is not reported to the parent, whatever the index.
        EXPECT_TRUE(g_notes.empty()) << c.start << " to " << c.index;
    }
}

TEST_F(ComboBox, ItemTextsAndDataComeBackWholeAndBadIndexesFail) {
    // The texts include an empty one, one of 103 characters, one with bytes above 127 and one with
    // a tab. The data values run from 0 to all bits set, including one with only the top bit, to
    // show that data keeps its full width.
    struct Case {
        std::string text;
        ULONG_PTR data;
    } cases[] = {
        {"RG-58 C/U", 1},
        {"", 0},
        {std::string(103, 'x'), ~(ULONG_PTR)0},
        {"\xD0\xCA \xC1\xE5\xEB\xE4\xE5\xED", (ULONG_PTR)1 << (sizeof(ULONG_PTR) * 8 - 1)},
        {"tab\there", 499},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Send(CB_ADDSTRING, 0, (LPARAM)cases[i].text.c_str()), (LRESULT)i);
        EXPECT_NE(Send(CB_SETITEMDATA, i, (LPARAM)cases[i].data), CB_ERR);
    }
    EXPECT_EQ(Send(CB_GETCOUNT), (LRESULT)std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string& text = cases[i].text;
        EXPECT_EQ(Send(CB_GETLBTEXTLEN, i), (LRESULT)text.size());
        char buffer[200];
        // The buffer is filled with '#' so that any write past the terminator would show at
        // text.size() + 1.
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(Send(CB_GETLBTEXT, i, (LPARAM)buffer), (LRESULT)text.size());
        EXPECT_EQ(std::string(buffer), text);
        EXPECT_EQ(buffer[text.size() + 1], '#') << "nothing past the terminating zero";
        EXPECT_EQ((ULONG_PTR)Send(CB_GETITEMDATA, i), cases[i].data);
    }
    const int count = (int)std::size(cases);
    // INT_MIN goes through WPARAM, so the same list also tries an index that is huge when read
    // unsigned.
    for (int bad : {-1, count, count + 100, INT_MIN}) {
        // "keep" shows that a failing CB_GETLBTEXT leaves the buffer untouched.
        char buffer[8] = "keep";
        EXPECT_EQ(Send(CB_GETLBTEXT, (WPARAM)bad, (LPARAM)buffer), CB_ERR) << bad;
        EXPECT_STREQ(buffer, "keep");
        EXPECT_EQ(Send(CB_GETLBTEXTLEN, (WPARAM)bad), CB_ERR) << bad;
        EXPECT_EQ(Send(CB_GETITEMDATA, (WPARAM)bad), CB_ERR) << bad;
        EXPECT_EQ(Send(CB_SETITEMDATA, (WPARAM)bad, 5), CB_ERR) << bad;
    }

    // The window's text is the selected item's, cut to the buffer.
    EXPECT_EQ(GetWindowTextLengthA(combo_), 0) << "nothing selected";
    Send(CB_SETCURSEL, 0);
    char small[5];
    // A 5-byte buffer holds 4 characters and the zero. The return counts the 4 copied, while the
    // full length is 9, that of "RG-58 C/U".
    EXPECT_EQ(GetWindowTextA(combo_, small, sizeof small), 4);
    EXPECT_STREQ(small, "RG-5");
    EXPECT_EQ(GetWindowTextLengthA(combo_), 9);
}

TEST_F(ComboBox, InsertDeleteFindAndResetKeepTheSelectionOnItsItem) {
    AddTexts({"Beta", "Gamma"});
    Send(CB_SETCURSEL, 1);
    // Inserting before the selected Gamma moves the selection along with it, from 1 to 2.
    EXPECT_EQ(Send(CB_INSERTSTRING, 0, (LPARAM) "Alpha"), 0);
    EXPECT_EQ(Send(CB_GETCURSEL), 2) << "Gamma moved down";
    EXPECT_EQ(Send(CB_INSERTSTRING, (WPARAM)-1, (LPARAM) "Omega"), 3) << "-1 appends";
    // Index 9 lies beyond the four items Alpha, Beta, Gamma and Omega.
    EXPECT_EQ(Send(CB_INSERTSTRING, 9, (LPARAM) "Nowhere"), CB_ERR);
    // Deleting Alpha leaves 3 items and shifts the selected Gamma back to 1.
    EXPECT_EQ(Send(CB_DELETESTRING, 0), 3) << "the count that remains";
    EXPECT_EQ(Send(CB_GETCURSEL), 1);
    // Deleting Gamma, the selected item, leaves Beta and Omega with no selection.
    EXPECT_EQ(Send(CB_DELETESTRING, 1), 2) << "the selected item goes";
    EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(CB_DELETESTRING, 5), CB_ERR);

    AddTexts({"beta max", "Omicron"}); // Beta, Omega, beta max, Omicron
    // CB_FINDSTRING matches prefixes, ignores case, searches after the start index and wraps. From
    // 0, "B" skips Beta and finds "beta max" at 2. From 2, "beta" wraps round to 0. From 3,
    // "Omicron" wraps round back to 3. With -1 the search takes the first match in the list, and
    // an empty prefix matches item 0.
    struct Case {
        int start;
        const char* prefix;
        LRESULT found;
    } cases[] = {
        {-1, "b", 0},      {0, "B", 2}, {2, "beta", 0}, {-1, "om", 1},     {1, "OM", 3},
        {-1, "x", CB_ERR}, {-1, "", 0}, {99, "omi", 3}, {3, "Omicron", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(CB_FINDSTRING, (WPARAM)c.start, (LPARAM)c.prefix), c.found)
            << c.start << " " << c.prefix;
    // CB_SELECTSTRING runs the same prefix search and selects what it finds, returning its index.
    EXPECT_EQ(Send(CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "omic"), 3);
    EXPECT_EQ(Send(CB_GETCURSEL), 3);
    EXPECT_EQ(Send(CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "zzz"), CB_ERR);
    EXPECT_EQ(Send(CB_GETCURSEL), 3) << "an unsuccessful search keeps the selection";
    EXPECT_TRUE(g_notes.empty());

    // Without a field to type in, a text selects the item of that name.
    EXPECT_EQ(Send(WM_SETTEXT, 0, (LPARAM) "OMEGA"), TRUE);
    EXPECT_EQ(Send(CB_GETCURSEL), 1);
    EXPECT_EQ(Send(WM_SETTEXT, 0, (LPARAM) "Omeg"), CB_ERR);
    EXPECT_EQ(Send(CB_GETCURSEL), 1);
    // Neither CB_SELECTSTRING nor WM_SETTEXT tells the parent.
    EXPECT_TRUE(g_notes.empty());

    // Emptying the list also drops the selection and the field's text.
    EXPECT_EQ(Send(CB_RESETCONTENT), CB_OKAY);
    EXPECT_EQ(Send(CB_GETCOUNT), 0);
    EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(GetWindowTextLengthA(combo_), 0);
}

TEST_F(ComboBox, TheWindowIsTheFieldAndTheListDropsBelowItWithinTheGivenHeight) {
    // Every expected height here derives from the measured font: the field is that height plus 8,
    // each item that height plus 2.
    const int fontHeight = FontHeight(font_);
    ASSERT_GT(fontHeight, 0);
    RECT field = WindowRect(combo_);
    EXPECT_EQ(field.bottom - field.top, fontHeight + 8);
    EXPECT_EQ(field.right - field.left, 120);
    EXPECT_EQ(At().ItemHeight(), fontHeight + 2);

    // Rows shown for a count of items. An empty list still shows one row, 3 items show 3 rows, and
    // 100 items fill what is left of the 200 pixels below the field. With a 13-pixel font that is
    // (200 - 21 - 2) / 15 = 11 rows.
    struct Case {
        int items;
        int rows;
    } cases[] = {
        {0, 1},
        {3, 3},
        {100, (200 - (fontHeight + 8) - 2) / (fontHeight + 2)},
    };
    for (const Case& c : cases) {
        Send(CB_RESETCONTENT);
        Add(c.items);
        RECT list = At().List();
        EXPECT_EQ(list.left, field.left) << c.items;
        EXPECT_EQ(list.right, field.right) << c.items;
        EXPECT_EQ(list.top, field.bottom) << c.items;
        EXPECT_EQ(list.bottom - list.top, c.rows * At().ItemHeight() + 2) << c.items;
        EXPECT_LE(list.bottom, field.top + 200) << "within the height the combo was given";
    }

    // A larger font makes a taller field; the list keeps to the same height.
    HFONT large = MakeFont(-24);
    // TRUE asks for a redraw. The field's height follows the new font at once.
    Send(WM_SETFONT, (WPARAM)large, TRUE);
    EXPECT_EQ((HFONT)Send(WM_GETFONT), large);
    RECT taller = WindowRect(combo_);
    EXPECT_EQ(taller.bottom - taller.top, FontHeight(large) + 8);
    EXPECT_EQ(At().ItemHeight(), FontHeight(large) + 2);
    EXPECT_LE(At().List().bottom, taller.top + 200);
    // The test font goes back before the large one is deleted, so the combo never keeps a font
    // that no longer exists.
    Send(WM_SETFONT, (WPARAM)font_, FALSE);
    DeleteObject(large);
}

TEST_F(ComboBox, AMousePickNotifiesDropDownSelEndOkCloseUpSelChangeInOrder) {
    // Four ways to pick. The list is opened by the field or by the arrow and an item is then
    // clicked; or one drag presses on the field and releases over an item; or the item clicked is
    // item 2, which is already selected.
    enum Way { ClickField, ClickArrow, DragToItem, SameItemAgain };
    struct Case {
        const char* name;
        Way way;
        int item;
    } cases[] = {
        {"field, then item", ClickField, 3},
        {"arrow, then item", ClickArrow, 4},
        {"press on the field, release on the item", DragToItem, 1},
        {"the selected item again", SameItemAgain, 2},
    };
    Add(10);
    for (const Case& c : cases) {
        // Each case starts with item 2 selected and the focus on the sibling, so CBN_SETFOCUS
        // opens every sequence.
        Send(CB_SETCURSEL, 2);
        SetFocus(other_);
        HeadlessPump();
        Clear();
        POINT open = c.way == ClickArrow ? At().Arrow() : At().Field();
        // The button stays down from the field to the item, and the list must already be open
        // while it is held.
        if (c.way == DragToItem) {
            HeadlessMouseMove(open.x, open.y);
            HeadlessMouseDown(open.x, open.y);
            HeadlessPump();
            ASSERT_TRUE(Dropped()) << c.name;
            POINT item = At().Item(c.item);
            HeadlessMouseMove(item.x, item.y);
            HeadlessMouseUp(item.x, item.y);
            HeadlessPump();
        } else {
            Click(open);
            ASSERT_TRUE(Dropped()) << c.name;
            EXPECT_EQ(GetCapture(), combo_) << "the combo holds the mouse while dropped";
            Click(At().Item(c.item));
        }
        // The same five codes arrive whichever way the list is opened, even when the item picked
        // is the one already selected.
        std::vector<int> expected{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP,
                                  CBN_SELCHANGE};
        EXPECT_EQ(Codes(), expected) << c.name;
        for (const Note& note : g_notes) {
            EXPECT_EQ(note.id, kId);
            EXPECT_EQ(note.from, combo_);
        }
        // Asserted so that the indexes read below stay in range.
        ASSERT_EQ(g_notes.size(), expected.size());
        EXPECT_EQ(g_notes[1].selection, 2) << "not yet chosen when it drops";
        EXPECT_EQ(g_notes[2].selection, c.item) << "chosen by CBN_SELENDOK";
        EXPECT_EQ(g_notes[4].selection, c.item);
        EXPECT_EQ(Send(CB_GETCURSEL), c.item) << c.name;
        EXPECT_EQ(GetFocus(), combo_);
        ExpectClosed();
    }
}

TEST_F(ComboBox, HoveringMovesOnlyTheHighlightWhichEnterThenPicks) {
    Add(10);
    Send(CB_SETCURSEL, 2);
    Click(At().Field());
    Clear();
    // The mouse ends over item 6. Only the hover highlight follows it; the selection stays at 2
    // until Enter.
    for (int item : {1, 5, 7, 6}) {
        POINT point = At().Item(item);
        HeadlessMouseMove(point.x, point.y);
        HeadlessPump();
    }
    EXPECT_TRUE(g_notes.empty()) << "no notification while hovering";
    EXPECT_EQ(Send(CB_GETCURSEL), 2);
    Press(VK_RETURN);
    std::vector<int> expected{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(Send(CB_GETCURSEL), 6);
    ExpectClosed();
}

TEST_F(ComboBox, TheListClosesWithoutAChoice) {
    enum Way {
        Escape,
        ClickParent,
        ClickSibling,
        ClickOffWindow,
        ClickField,
        FocusAway,
        Deactivate,
        ShowDropDownFalse
    };
    struct Case {
        const char* name;
        Way way;
        // Only the two cases that take the focus from the combo add CBN_KILLFOCUS after
        // CBN_CLOSEUP.
        bool losesFocus;
    } cases[] = {
        {"Escape", Escape, false},
        {"a click into the parent", ClickParent, false},
        {"a click on another control", ClickSibling, false},
        {"a click outside the window", ClickOffWindow, false},
        {"a click on the field", ClickField, false},
        {"the focus moving away", FocusAway, true},
        {"the window losing the activation", Deactivate, true},
        {"CB_SHOWDROPDOWN FALSE", ShowDropDownFalse, false},
    };
    Add(10);
    for (const Case& c : cases) {
        // The parent is activated each time because the Deactivate case leaves it inactive.
        HeadlessActivate(parent_);
        Send(CB_SETCURSEL, 2);
        SetFocus(other_);
        HeadlessPump();
        Click(At().Field());
        ASSERT_TRUE(Dropped()) << c.name;
        // Item 6 is hovered before the list closes, to show that a highlight without a choice is
        // thrown away: the selection must still be 2.
        POINT hover = At().Item(6);
        HeadlessMouseMove(hover.x, hover.y);
        HeadlessPump();
        Clear();
        RECT parent = WindowRect(parent_);
        RECT sibling = WindowRect(other_);
        switch (c.way) {
        case Escape:
            Press(VK_ESCAPE);
            break;
        case ClickParent:
            // A point in the parent's lower right, away from the combo, its list and the sibling.
            Click(POINT{parent.left + 300, parent.bottom - 40});
            break;
        case ClickSibling:
            Click(POINT{sibling.left + 5, sibling.top + 5});
            break;
        case ClickOffWindow:
            // A point on the screen but outside the parent, which starts at (100, 100).
            Click(POINT{5, 5});
            break;
        case ClickField:
            Click(At().Field());
            break;
        case FocusAway:
            SetFocus(other_);
            HeadlessPump();
            break;
        case Deactivate:
            HeadlessDeactivate(parent_);
            HeadlessPump();
            break;
        case ShowDropDownFalse:
            EXPECT_EQ(Send(CB_SHOWDROPDOWN, FALSE), TRUE);
            HeadlessPump();
            break;
        }
        std::vector<int> expected{CBN_SELENDCANCEL, CBN_CLOSEUP};
        if (c.losesFocus)
            expected.push_back(CBN_KILLFOCUS);
        EXPECT_EQ(Codes(), expected) << c.name;
        EXPECT_EQ(Send(CB_GETCURSEL), 2) << c.name;
        ExpectClosed();
    }
}

TEST_F(ComboBox, NavigationKeysOnTheClosedListStepTheSelection) {
    Add(20);
    // The open list's row count sets the page size for PageUp and PageDown even on the closed
    // list. The asserts keep a page shorter than the 20 items.
    const int rows = At().Rows();
    ASSERT_GT(rows, 2);
    ASSERT_LT(rows, 19);
    struct Case {
        int start;
        int key;
        int after;
    } cases[] = {
        {2, VK_UP, 1},          {2, VK_DOWN, 3},           {0, VK_UP, 0},     {19, VK_DOWN, 19},
        {5, VK_HOME, 0},        {5, VK_END, 19},           {0, VK_HOME, 0},   {19, VK_END, 19},
        {0, VK_NEXT, rows - 1}, {19, VK_PRIOR, 20 - rows}, {18, VK_NEXT, 19}, {1, VK_PRIOR, 0},
        {-1, VK_DOWN, 0},
    };
    for (const Case& c : cases) {
        Send(CB_SETCURSEL, (WPARAM)c.start);
        SetFocus(combo_);
        HeadlessPump();
        Clear();
        Press(c.key);
        EXPECT_EQ(Send(CB_GETCURSEL), c.after) << c.start << " key " << c.key;
        std::vector<int> expected;
        // A key that cannot move the selection, at either end, sends nothing. A key that moves it
        // sends CBN_SELENDOK, then CBN_SELCHANGE.
        if (c.after != c.start)
            expected = {CBN_SELENDOK, CBN_SELCHANGE};
        EXPECT_EQ(Codes(), expected) << c.start << " key " << c.key;
        if (!g_notes.empty()) {
            // The selection is already the new one when CBN_SELENDOK arrives.
            EXPECT_EQ(g_notes[0].selection, c.after);
        }
        EXPECT_FALSE(Dropped());
    }
}

TEST_F(ComboBox, TheWheelStepsTheClosedListsSelection) {
    Add(10);
    struct Case {
        // A notch toward the user (negative delta) moves down one item, and a notch away moves up.
        // Two notches move two items. Half a notch moves nothing, and each end holds.
        int start, delta, after;
    } cases[] = {
        {5, -WHEEL_DELTA, 6}, {5, 2 * WHEEL_DELTA, 3}, {0, WHEEL_DELTA, 0},
        {9, -WHEEL_DELTA, 9}, {5, WHEEL_DELTA / 2, 5},
    };
    for (const Case& c : cases) {
        Send(CB_SETCURSEL, (WPARAM)c.start);
        SetFocus(combo_);
        HeadlessPump();
        Clear();
        POINT field = At().Field();
        HeadlessMouseWheel(field.x, field.y, c.delta);
        HeadlessPump();
        EXPECT_EQ(Send(CB_GETCURSEL), c.after) << c.start << " " << c.delta;
        std::vector<int> expected;
        if (c.after != c.start)
            expected = {CBN_SELENDOK, CBN_SELCHANGE};
        EXPECT_EQ(Codes(), expected) << c.start << " " << c.delta;
        EXPECT_FALSE(Dropped());
    }
}

TEST_F(ComboBox, ATypedCharacterSelectsTheNextItemStartingWithIt) {
    // Each case types one character and gives the selection before and after. Case is ignored, and
    // the search starts after the selection and wraps. From 0, 'a' finds avocado at 2; from 4 it
    // wraps round to apple at 0. 'c' from cherry comes back to cherry and sends nothing. 'z'
    // matches nothing. With no selection the search starts at item 0.
    AddTexts({"apple", "Banana", "avocado", "cherry", "Apricot", "Blue", "1-2"});
    struct Case {
        int start;
        char typed;
        int after;
    } cases[] = {
        {0, 'a', 2}, {2, 'A', 4}, {4, 'a', 0}, {0, 'b', 1},  {1, 'B', 5},
        {5, 'b', 1}, {3, 'c', 3}, {0, 'z', 0}, {-1, '1', 6}, {-1, 'A', 0},
    };
    // The same table runs on the closed list and then on the open list. On the open list only
    // CBN_SELCHANGE is sent and the list stays down.
    for (bool open : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (open ? "open" : "closed") << ", " << c.start << " " << c.typed);
            Send(CB_SETCURSEL, (WPARAM)c.start);
            SetFocus(combo_);
            HeadlessPump();
            if (open)
                Send(CB_SHOWDROPDOWN, TRUE);
            Clear();
            Input(kChar | (unsigned char)c.typed);
            EXPECT_EQ(Send(CB_GETCURSEL), c.after);
            std::vector<int> expected;
            if (c.after != c.start)
                expected = open ? std::vector<int>{CBN_SELCHANGE}
                                : std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE};
            EXPECT_EQ(Codes(), expected);
            EXPECT_EQ(Dropped(), open);
            if (open)
                Send(CB_SHOWDROPDOWN, FALSE);
        }
    }
}

// The open list's keys change the selection at once, and the parent hears CBN_SELCHANGE for
// each change, as Microsoft documents for CBN_SELCHANGE ("the user can change the
// selection by clicking in the list box or by using the arrow keys"); a key that does not
// move the selection says nothing. The documentation is silent on three points, where we
// follow the message order of the combo box tests that run on Windows: CBN_SELENDOK comes
// only when the list closes with a choice, not with each key as for the closed list;
// Escape keeps the selection the keys made, the parent having been told of it already;
// and F4, Alt+Up and Alt+Down close the open list as Enter does.
TEST_F(ComboBox, TheOpenListsKeysSelectAtOnceAndNotifyEachChange) {
    Add(30);
    const int last = 29;
    const int rows = At().Rows();
    ASSERT_GT(rows, 2);
    // For example, with 10 rows a page is 9 items, so two pages from 0 reach 18, short of 29.
    ASSERT_LT(2 * (rows - 1), last) << "two pages from item 0 stay short of the last";
    const int page = rows - 1;
    // One key and what must follow it: the codes sent, the selection, and whether the list is
    // still down.
    struct Step {
        int key;
        std::vector<int> codes;
        int selection; // CB_GETCURSEL after the key, and while each notification is sent
        bool dropped;
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Step> steps;
    } cases[] = {
        {"F4, the arrows, Enter",
         1,
         {
             {VK_F4, {CBN_DROPDOWN}, 1, true},
             {VK_DOWN, {CBN_SELCHANGE}, 2, true},
             {VK_DOWN, {CBN_SELCHANGE}, 3, true},
             {VK_UP, {CBN_SELCHANGE}, 2, true},
             {VK_RETURN, {CBN_SELENDOK, CBN_CLOSEUP}, 2, false},
             {VK_RETURN, {}, 2, false},
             {VK_ESCAPE, {}, 2, false},
         }},
        {"Alt+Down, both ends, a page up, Escape",
         5,
         {
             {kAltDown, {CBN_DROPDOWN}, 5, true},
             {VK_HOME, {CBN_SELCHANGE}, 0, true},
             {VK_HOME, {}, 0, true},
             {VK_UP, {}, 0, true},
             {VK_PRIOR, {}, 0, true},
             {VK_END, {CBN_SELCHANGE}, last, true},
             {VK_DOWN, {}, last, true},
             {VK_NEXT, {}, last, true},
             {VK_PRIOR, {CBN_SELCHANGE}, last - page, true},
             {VK_ESCAPE, {CBN_SELENDCANCEL, CBN_CLOSEUP}, last - page, false},
         }},
        {"no selection: Down takes the first item; pages down; F4 closes",
         -1,
         {
             {VK_F4, {CBN_DROPDOWN}, CB_ERR, true},
             {VK_DOWN, {CBN_SELCHANGE}, 0, true},
             {VK_NEXT, {CBN_SELCHANGE}, page, true},
             {VK_NEXT, {CBN_SELCHANGE}, 2 * page, true},
             {VK_F4, {CBN_SELENDOK, CBN_CLOSEUP}, 2 * page, false},
         }},
        {"Alt+Up and Alt+Down open and close",
         3,
         {
             {kAltUp, {CBN_DROPDOWN}, 3, true},
             {kAltUp, {CBN_SELENDOK, CBN_CLOSEUP}, 3, false},
             {kAltDown, {CBN_DROPDOWN}, 3, true},
             {VK_END, {CBN_SELCHANGE}, last, true},
             {kAltDown, {CBN_SELENDOK, CBN_CLOSEUP}, last, false},
         }},
        {"the closed list's keys after the open list's",
         8,
         {
             {VK_F4, {CBN_DROPDOWN}, 8, true},
             {VK_UP, {CBN_SELCHANGE}, 7, true},
             {VK_ESCAPE, {CBN_SELENDCANCEL, CBN_CLOSEUP}, 7, false},
             {VK_UP, {CBN_SELENDOK, CBN_SELCHANGE}, 6, false},
             {VK_END, {CBN_SELENDOK, CBN_SELCHANGE}, last, false},
         }},
    };
    for (const Case& c : cases) {
        Send(CB_SETCURSEL, (WPARAM)c.start);
        // The list is scrolled back to the top, so the in-view check starts from a known position.
        Send(CB_SETTOPINDEX, 0);
        SetFocus(combo_);
        HeadlessPump();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << c.name << ", key " << i + 1);
            Clear();
            Input(step.key);
            EXPECT_EQ(Codes(), step.codes);
            for (const Note& note : g_notes)
                EXPECT_EQ(note.selection, step.selection) << "read during " << note.code;
            EXPECT_EQ(Send(CB_GETCURSEL), step.selection);
            EXPECT_EQ(Dropped(), step.dropped);
            if (step.dropped && step.selection >= 0) {
                // The open list shows the selection.
                EXPECT_LE(At().Top(), step.selection);
                EXPECT_LT(step.selection, At().Top() + rows);
            }
            if (!step.dropped)
                ExpectClosed();
            EXPECT_EQ(GetFocus(), combo_);
        }
    }
    // The combo asks a dialog to pass it arrow keys and characters.
    EXPECT_EQ(Send(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ComboBox, TheOpenListMovesOnFromTheItemUnderTheMouse) {
    Add(10);
    Send(CB_SETCURSEL, 2);
    Click(At().Field());
    ASSERT_TRUE(Dropped());
    auto hover = [&](int item) {
        POINT point = At().Item(item);
        HeadlessMouseMove(point.x, point.y);
        HeadlessPump();
    };
    // Keys move on from the hovered item, not from the selection. Over 6 with 2 selected, Down
    // selects 7. Over 4 with 3 selected, Up lands on 3 and sends nothing. Enter over 8 chooses 8
    // and, since the selection was 3, ends with CBN_SELCHANGE after the close.
    struct Step {
        int hovered;
        int key;
        std::vector<int> codes;
        int selection;
    } steps[] = {
        {6, VK_DOWN, {CBN_SELCHANGE}, 7},
        {2, VK_DOWN, {CBN_SELCHANGE}, 3},
        {4, VK_UP, {}, 3}, // to the selection already
        {8, VK_RETURN, {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "over " << step.hovered << ", key " << step.key);
        hover(step.hovered);
        Clear();
        Input(step.key);
        EXPECT_EQ(Codes(), step.codes);
        EXPECT_EQ(Send(CB_GETCURSEL), step.selection);
    }
    ExpectClosed();
}

// The parent answers a change by moving the focus on, as the main window does after a
// cable choice: the list closes without a further choice, the selection stays, and the
// next key goes to the window that has the focus.
TEST_F(ComboBox, TheFocusLeavingTheOpenListClosesItAndKeepsTheSelection) {
    AddTexts({"apple", "Banana", "avocado", "cherry", "Apricot"});
    struct Case {
        const char* name;
        bool click; // opened with the mouse, else with F4
        int key;
        int selection;
    } cases[] = {
        {"a click, Down", true, VK_DOWN, 2}, {"F4, Down", false, VK_DOWN, 2},
        {"F4, End", false, VK_END, 4},       {"a click, a character", true, kChar | 'c', 3},
        {"F4, Home", false, VK_HOME, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_focusOn = 0;
        Send(CB_SETCURSEL, 1);
        SetFocus(other_);
        HeadlessPump();
        if (c.click) {
            Click(At().Field());
        } else {
            SetFocus(combo_);
            Input(VK_F4);
        }
        ASSERT_TRUE(Dropped());
        // Armed only after the list is open, and disarmed at the top of each case, so only the key
        // under test moves the focus.
        g_focusOn = CBN_SELCHANGE;
        g_focusTo = other_;
        Clear();
        Input(c.key);
        // The CBN_SELCHANGE handler takes the focus away. The combo then cancels, closes and loses
        // the focus, all within that one key.
        std::vector<int> expected{CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS};
        EXPECT_EQ(Codes(), expected);
        for (const Note& note : g_notes)
            EXPECT_EQ(note.selection, c.selection) << "read during " << note.code;
        EXPECT_EQ(Send(CB_GETCURSEL), c.selection);
        EXPECT_EQ(GetFocus(), other_);
        ExpectClosed();
        Clear();
        // Down now goes to the sibling, so the combo neither notifies nor changes its selection.
        Input(VK_DOWN);
        EXPECT_TRUE(g_notes.empty()) << "the next key is the focused window's";
        EXPECT_EQ(Send(CB_GETCURSEL), c.selection);
    }
}

TEST_F(ComboBox, TheLastOf500ItemsIsPickedAfterScrolling) {
    enum Way { Wheel, Thumb, Track };
    Add(500);
    for (Way way : {Wheel, Thumb, Track}) {
        // No selection and the top index at 0, so each way has to scroll the whole list from the
        // start.
        Send(CB_SETCURSEL, (WPARAM)-1);
        Send(CB_SETTOPINDEX, 0);
        SetFocus(other_);
        HeadlessPump();
        Click(At().Field());
        ASSERT_TRUE(Dropped());
        ASSERT_EQ(At().Top(), 0);
        const int rows = At().Rows();
        const int maxTop = At().MaxTop();
        ASSERT_EQ(maxTop, 500 - rows);
        RECT list = At().List();
        switch (way) {
        case Wheel:
            // The wheel over the open list scrolls it rather than changing the selection.
            HeadlessMouseWheel(list.left + 5, list.top + 5, -WHEEL_DELTA);
            HeadlessPump();
            EXPECT_EQ(At().Top(), 3) << "three items a notch";
            HeadlessMouseWheel(list.left + 5, list.top + 5, WHEEL_DELTA / 2);
            HeadlessPump();
            EXPECT_EQ(At().Top(), 3) << "half a notch does nothing yet";
            // Stops at maxTop, or after 400 notches, so a list that never reaches the end fails
            // rather than looping forever.
            for (int i = 0; i < 400 && At().Top() < maxTop; ++i) {
                HeadlessMouseWheel(list.left + 5, list.top + 5, -WHEEL_DELTA);
                HeadlessPump();
            }
            break;
        case Thumb: {
            // At the top the thumb starts right below the arrow; drag it past the end.
            int x = At().BarX();
            // Two pixels below the up arrow, inside the thumb, which sits at the top of its track.
            int grab = list.top + 1 + At().ArrowHeight() + 2;
            HeadlessMouseMove(x, grab);
            HeadlessMouseDown(x, grab);
            HeadlessMouseMove(x, (grab + list.bottom) / 2);
            HeadlessPump();
            EXPECT_GT(At().Top(), 0);
            EXPECT_LT(At().Top(), maxTop);
            // Released 100 pixels below the list, which takes the thumb to the far end of the
            // track.
            HeadlessMouseMove(x, list.bottom + 100);
            HeadlessMouseUp(x, list.bottom + 100);
            HeadlessPump();
            ASSERT_TRUE(Dropped()) << "releasing the thumb picks nothing";
            break;
        }
        case Track: {
            // Two pixels above the down arrow, on the track below the thumb, where one click
            // scrolls by one page of rows.
            POINT below{At().BarX(), At().DownArrow().y - At().ArrowHeight() / 2 - 2};
            Click(below);
            EXPECT_EQ(At().Top(), rows) << "a page";
            Click(At().DownArrow());
            EXPECT_EQ(At().Top(), rows + 1) << "an item";
            Click(At().UpArrow());
            EXPECT_EQ(At().Top(), rows);
            // Bounded in the same way as the wheel loop.
            for (int i = 0; i < 200 && At().Top() < maxTop; ++i)
                Click(below);
            break;
        }
        }
        // Every way must end with the last item on the bottom row.
        EXPECT_EQ(At().Top(), maxTop) << way;
        ASSERT_TRUE(Dropped()) << way;
        Clear();
        Click(At().Item(499));
        std::vector<int> expected{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
        EXPECT_EQ(Codes(), expected) << way;
        EXPECT_EQ(Send(CB_GETCURSEL), 499) << way;
        EXPECT_EQ(Send(CB_GETITEMDATA, 499), 1499);
        ExpectClosed();
    }
}

TEST_F(ComboBox, TheOpenListShowsTheSelectionAndLiesAboveItsSiblings) {
    Add(500);
    Send(CB_SETCURSEL, 300);
    Click(At().Field());
    ASSERT_TRUE(Dropped());
    int top = At().Top();
    EXPECT_LE(top, 300);
    EXPECT_GT(top + At().Rows(), 300) << "the selection is in view";
    HWND list = ListWindow(parent_);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(ChildWindows(parent_).front(), list) << "topmost among the parent's children";
    RECT shown = WindowRect(list);
    RECT told = At().List();
    EXPECT_TRUE(EqualRect(&shown, &told));
    Press(VK_ESCAPE);
    EXPECT_EQ(ChildWindows(parent_).size(), 2u) << "only the sibling and the combo remain";
}

TEST_F(ComboBox, AClickMovesTheFocusToTheCombo) {
    Add(3);
    ASSERT_EQ(GetFocus(), other_);
    Click(At().Field());
    // Exactly one focus change happens: the sibling's WM_KILLFOCUS naming the combo, then the
    // combo's WM_SETFOCUS naming the sibling.
    ASSERT_EQ(g_focus.size(), 2u);
    EXPECT_EQ(g_focus[0].window, other_);
    EXPECT_EQ(g_focus[0].message, (UINT)WM_KILLFOCUS);
    EXPECT_EQ((HWND)g_focus[0].wParam, combo_);
    EXPECT_EQ(g_focus[1].window, combo_);
    EXPECT_EQ(g_focus[1].message, (UINT)WM_SETFOCUS);
    EXPECT_EQ((HWND)g_focus[1].wParam, other_);
    EXPECT_EQ(GetFocus(), combo_);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
    Press(VK_ESCAPE);
    Clear();
    SetFocus(other_);
    EXPECT_EQ(Codes(), std::vector<int>{CBN_KILLFOCUS});
}

TEST_F(ComboBox, PaintingAsksTheParentForTheFieldsAndTheListsColours) {
    Add(3);
    InvalidateRect(combo_, nullptr, TRUE);
    HeadlessPump();
    // Counts the requests of one kind, for one control, that came with a device context (wParam
    // not zero).
    auto asked = [](UINT message, HWND control) {
        return std::count_if(g_colors.begin(), g_colors.end(), [&](const Record& r) {
            return r.message == message && (HWND)r.lParam == control && r.wParam != 0;
        });
    };
    EXPECT_GT(asked(WM_CTLCOLOREDIT, combo_), 0);
    // The closed combo asks only for the field's colours, as an edit control.
    EXPECT_EQ(asked(WM_CTLCOLORLISTBOX, combo_), 0);

    Click(At().Field());
    HWND list = ListWindow(parent_);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(asked(WM_CTLCOLORLISTBOX, list), 0) << "the list asks for itself";
    Press(VK_ESCAPE);

    // Clear first, so the earlier painting does not count toward the disabled checks.
    Clear();
    EnableWindow(combo_, FALSE);
    HeadlessPump();
    // Disabled, the field asks for static colours instead of edit colours.
    EXPECT_GT(asked(WM_CTLCOLORSTATIC, combo_), 0);
    EXPECT_EQ(asked(WM_CTLCOLOREDIT, combo_), 0) << "disabled";
}

TEST_F(ComboBox, AParentThatDestroysTheComboOnANotificationEndsTheStory) {
    enum Then { ClickItem, Escape, Down, Enter };
    // Each case gives the code on which the parent destroys the combo, and the input that leads
    // there after the opening click. An item click reaches CBN_SELENDOK and CBN_CLOSEUP, Escape
    // reaches CBN_SELENDCANCEL, Down reaches CBN_SELCHANGE, and Enter ends a keyboard choice.
    struct Case {
        int code;
        Then then; // after the click that opens the list
    } cases[] = {
        {CBN_SETFOCUS, ClickItem}, {CBN_DROPDOWN, ClickItem},  {CBN_SELENDOK, ClickItem},
        {CBN_CLOSEUP, ClickItem},  {CBN_SELENDCANCEL, Escape}, {CBN_SELCHANGE, Down},
        {CBN_SELENDOK, Enter},     {CBN_CLOSEUP, Enter},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, since the case before destroyed its combo.
        TearDown();
        SetUp();
        Add(5);
        g_destroyOn = c.code;
        // Item 3's point is read before the click, while a combo still exists to report it.
        POINT item = At().Item(3);
        Click(At().Field());
        // If CBN_SETFOCUS or CBN_DROPDOWN destroyed the combo, the click alone ends the case.
        if (IsWindow(combo_)) {
            if (c.then == ClickItem)
                Click(item);
            else
                Input(c.then == Escape ? VK_ESCAPE : c.then == Down ? VK_DOWN : VK_RETURN);
        }
        EXPECT_FALSE(IsWindow(combo_)) << c.code;
        EXPECT_EQ(ListWindow(parent_), nullptr) << c.code;
        EXPECT_EQ(GetCapture(), nullptr) << c.code;
        std::vector<int> codes = Codes();
        auto at = std::find(codes.begin(), codes.end(), c.code);
        ASSERT_NE(at, codes.end()) << c.code;
        // After the destroying code, no code that opens, chooses or changes may follow.
        for (auto later = at + 1; later != codes.end(); ++later) {
            EXPECT_NE(*later, CBN_DROPDOWN) << c.code;
            EXPECT_NE(*later, CBN_SELENDOK) << c.code;
            EXPECT_NE(*later, CBN_SELCHANGE) << c.code;
        }
        g_destroyOn = 0;
    }
}

TEST_F(ComboBox, HidingTheComboClosesItsList) {
    Add(5);
    EXPECT_EQ(Send(CB_SHOWDROPDOWN, TRUE), TRUE);
    ASSERT_TRUE(Dropped());
    EXPECT_EQ(Codes(), std::vector<int>{CBN_DROPDOWN});
    Clear();
    // Hiding sends the same cancel and close pair as Escape. The notes are read at once, with no
    // pump.
    ShowWindow(combo_, SW_HIDE);
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    ExpectClosed();
}

TEST_F(ComboBox, DestroyingTheWindowWithTheListOpenLeavesNothingBehind) {
    Add(50);
    Click(At().Field());
    ASSERT_TRUE(Dropped());
    EXPECT_TRUE(DestroyWindow(parent_));
    EXPECT_FALSE(IsWindow(combo_));
    EXPECT_TRUE(TopLevelWindows().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // The click and the pump must run with no window and no capture left to receive them.
    HeadlessClick(50, 50);
    HeadlessPump();
}

// The main window's cable list, made from the dialog template.
TEST(ComboBoxInDialog, TheCableListDropsInsideTheWindowBelowItsFieldAndPicksItem7) {
    HeadlessReset();
    g_notes.clear();
    g_destroyOn = 0;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    // A window class with room for the dialog's extra window bytes, registered before
    // CreateDialogParamA runs.
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Trap";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // No dialog procedure is given; the window's procedure is replaced by ParentProc just after
    // creation.
    HWND main = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                   nullptr, 0);
    ASSERT_NE(main, nullptr);
    SetWindowLongA(main, GWL_WNDPROC, (LONG_PTR)ParentProc); // to hear the notifications
    ShowWindow(main, SW_SHOWNORMAL);
    HeadlessPump();
    HWND combo = GetDlgItem(main, IDC_CABLECHOICE);
    ASSERT_NE(combo, nullptr);
    Geometry at{combo};

    RECT field = WindowRect(combo);
    EXPECT_EQ(field.bottom - field.top, 21) << "the dialog font's height and 8";
    for (int i = 0; i < 20; ++i) {
        char name[32];
        // Names run from "RG-50" to "RG-69", each with its index as data.
        snprintf(name, sizeof name, "RG-%d", 50 + i);
        ASSERT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)name), i);
        SendMessageA(combo, CB_SETITEMDATA, i, i);
    }
    g_notes.clear();
    Click(POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2});
    ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));

    HWND list = ListWindow(main);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ChildWindows(main).front(), list);
    RECT shown = WindowRect(list);
    RECT client{};
    GetClientRect(main, &client);
    // The client rectangle is moved to screen coordinates, so it can be compared with the list's
    // window rectangle.
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    OffsetRect(&client, origin.x, origin.y);
    RECT inside{};
    // The list lies wholly inside the client area only if clipping it to that area leaves it
    // unchanged.
    IntersectRect(&inside, &shown, &client);
    EXPECT_TRUE(EqualRect(&inside, &shown)) << "within the client area";
    EXPECT_EQ(shown.top, field.bottom) << "right below the field";
    EXPECT_EQ(shown.left, field.left);
    EXPECT_EQ(shown.right, field.right);
    // MapDialogRect turns the template's 93 vertical units into pixels for this dialog's font.
    RECT template93{0, 0, 0, 93};
    MapDialogRect(main, &template93);
    EXPECT_LE(shown.bottom, field.top + template93.bottom) << "the template's 93 units";
    // Rows follow from the 93 units less the 21-pixel field and the 2 border pixels.
    EXPECT_EQ(at.Rows(), (template93.bottom - 21 - 2) / at.ItemHeight());

    // Drawn over the controls beneath it, also when the whole window is drawn again: its
    // black border, the hovered item on the highlight colour.
    POINT hover = at.Item(7);
    HeadlessMouseMove(hover.x, hover.y);
    HeadlessPump();
    // Pass 0 paints what is pending. Pass 1 first invalidates the whole window, so the list must
    // still come out on top of a full redraw.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            InvalidateRect(main, nullptr, TRUE);
        PaintPendingWindows();
        const Surface* surface = WindowSurface(main);
        ASSERT_NE(surface, nullptr);
        // Maps a screen point onto the window surface by the client origin, checks that it falls
        // inside, and reads the surface row by row.
        auto pixel = [&](int x, int y) {
            x -= origin.x, y -= origin.y;
            EXPECT_TRUE(x >= 0 && y >= 0 && x < surface->width && y < surface->height);
            return surface->pixels[(size_t)y * surface->width + x];
        };
        // Packs a COLORREF as 0xRRGGBB, the layout these pixel comparisons expect.
        auto rgb = [](COLORREF c) {
            return (uint32_t)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
        };
        // On the left edge, three pixels above the bottom: the border, expected to be 0, which is
        // black.
        EXPECT_EQ(pixel(shown.left, shown.bottom - 3), 0u) << "the border, pass " << pass;
        // Just left of the scroll bar and past any item text, where only the highlight fill is
        // drawn.
        int beyondText = shown.right - 1 - GetSystemMetrics(SM_CXVSCROLL) - 3;
        EXPECT_EQ(pixel(beyondText, hover.y), rgb(GetSysColor(COLOR_HIGHLIGHT))) << "pass " << pass;
    }

    Click(at.Item(7));
    // Only the combo's own notes count.
    std::vector<int> codes;
    for (const Note& note : g_notes)
        if (note.from == combo)
            codes.push_back(note.code);
    std::vector<int> expected{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 7);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 7, 0), 7);
    EXPECT_EQ(ListWindow(main), nullptr);
    HeadlessReset();
}

// SetWindowPos, which raises the dropped list above the other controls.
TEST(SetWindowPos, RestacksSiblingsMovesSizesShowsAndHides) {
    HeadlessReset();
    HWND top = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND a =
        CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HWND b =
        CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    HWND c =
        CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    ASSERT_EQ(ChildWindows(top), (std::vector<HWND>{a, b, c}));
    // Flags that leave position and size alone, so the table changes only the z-order.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    // Each case starts from the order the case before left. HWND_TOP and HWND_BOTTOM move the
    // window to an end, and a sibling handle puts it just below that sibling. A window placed
    // after itself changes nothing. The last two cases fail and leave the order as it was.
    struct Case {
        HWND window, after;
        BOOL result;
        std::vector<HWND> order;
    } cases[] = {
        {c, HWND_TOP, TRUE, {c, a, b}},
        {c, HWND_BOTTOM, TRUE, {a, b, c}},
        {a, b, TRUE, {b, a, c}},
        {a, HWND_TOP, TRUE, {a, b, c}},
        {a, a, TRUE, {a, b, c}},
        {b, top, FALSE, {a, b, c}},
        {b, (HWND)0x7777, FALSE, {a, b, c}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(SetWindowPos(k.window, k.after, 0, 0, 0, 0, keep), k.result);
        EXPECT_EQ(ChildWindows(top), k.order);
    }
    // One call moves, shows and raises the window; SWP_NOSIZE keeps it 10 wide.
    EXPECT_TRUE(SetWindowPos(b, HWND_TOP, 40, 50, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW));
    RECT rect = WindowRect(b);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 10);
    EXPECT_TRUE(IsWindowVisible(b));
    EXPECT_EQ(ChildWindows(top).front(), b);
    // With SWP_NOZORDER the null insert-after is not used. The size changes, the position stays,
    // and the window is hidden.
    EXPECT_TRUE(SetWindowPos(b, nullptr, 0, 0, 30, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW));
    rect = WindowRect(b);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.right - rect.left, 30);
    EXPECT_EQ(rect.bottom - rect.top, 20);
    EXPECT_FALSE(IsWindowVisible(b));
    // A null window makes the call fail.
    EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOP, 0, 0, 0, 0, keep));
    HeadlessReset();
}

} // namespace
