// Window classes, creation, destruction and handles on the headless display.
#include "platform/controls/controls.h"
#include "platform/display/headless/headless.h"
#include "platform/user/window_internal.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// One entry per message that RecorderProc receives, kept in the order the messages arrived.
struct Record {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Shared by every test. SetUp clears it, and some tests clear it again partway through so that
// only the messages sent after that point are checked.
std::vector<Record> g_log;
// Optional per-test reaction, run before the default handling.
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> g_react;

// Each message is logged before g_react sees it, so messages that g_react answers are still
// recorded. When g_react returns true, its stored result goes back to the sender and
// DefWindowProcA is skipped. Otherwise the default procedure handles the message.
LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_log.push_back({window, message, wParam, lParam});
    LRESULT result = 0;
    if (g_react && g_react(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowLifecycle : public ::testing::Test {
  protected:
    // HeadlessReset runs first so no window or class is left over from an earlier test. The ASSERT
    // on registration ends the test at once if "Recorder" cannot be registered, because every
    // helper below depends on that class.
    void SetUp() override {
        HeadlessReset();
        g_log.clear();
        g_react = nullptr;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecorderProc;
        // Each Recorder window gets 16 extra bytes.
        wc.cbWndExtra = 16;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClassExA(&wc), 0);
    }
    // g_react is cleared before the reset so that no lambda holding references to the finished
    // test's locals can run afterwards.
    void TearDown() override {
        g_react = nullptr;
        HeadlessReset();
    }

    // Makes a top-level window at 10,20, sized 300 by 200, without WS_VISIBLE. It returns nullptr
    // once the Recorder class is gone, which the unregister test relies on.
    static HWND Top(const char* title = "top") {
        return CreateWindowExA(0, "Recorder", title, WS_OVERLAPPED | WS_SYSMENU, 10, 20, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    }
    // The identifier travels in the HMENU argument, which is how a child window is given its
    // control identifier. The child is created visible.
    static HWND Child(HWND parent, int id) {
        return CreateWindowExA(0, "Recorder", "child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent,
                               (HMENU)(INT_PTR)id, nullptr, nullptr);
    }
    // The messages of one kind in the log, as the windows that received them.
    static std::vector<HWND> Receivers(UINT message) {
        // Receivers are listed in log order and duplicates are kept, so order checks also catch a
        // message sent twice.
        std::vector<HWND> windows;
        for (const Record& r : g_log)
            if (r.message == message)
                windows.push_back(r.window);
        return windows;
    }
    // Gives the full message sequence one window received, in order.
    static std::vector<UINT> Messages(HWND window) {
        std::vector<UINT> messages;
        for (const Record& r : g_log)
            if (r.window == window)
                messages.push_back(r.message);
        return messages;
    }
};

TEST_F(WindowLifecycle, RegisterClassRejectsUnusableRecordsAndDuplicateNames) {
    WNDCLASSEXA good{};
    good.cbSize = sizeof(good);
    good.lpfnWndProc = RecorderProc;
    good.lpszClassName = "Another";

    // Each case spoils exactly one field of a copy of the good record.
    struct Case {
        const char* what;
        std::function<void(WNDCLASSEXA&)> spoil;
    } cases[] = {
        {"wrong cbSize", [](WNDCLASSEXA& wc) { wc.cbSize = 48; }},
        {"no procedure", [](WNDCLASSEXA& wc) { wc.lpfnWndProc = nullptr; }},
        {"no name", [](WNDCLASSEXA& wc) { wc.lpszClassName = nullptr; }},
        {"empty name", [](WNDCLASSEXA& wc) { wc.lpszClassName = ""; }},
        {"negative extra", [](WNDCLASSEXA& wc) { wc.cbWndExtra = -1; }},
        {"name taken, other case", [](WNDCLASSEXA& wc) { wc.lpszClassName = "RECORDER"; }},
    };
    // A fresh copy is made each time, so each rejection is caused by a single field. The last case
    // fails only because class names are matched without regard to case, and "Recorder" is already
    // registered by SetUp.
    for (const Case& c : cases) {
        WNDCLASSEXA wc = good;
        c.spoil(wc);
        EXPECT_EQ(RegisterClassExA(&wc), 0) << c.what;
    }
    // A null record is refused rather than dereferenced.
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    // The untouched record still registers. This shows the failures above came from the spoiled
    // fields and left no class named "Another" behind.
    EXPECT_NE(RegisterClassExA(&good), 0);
}

TEST_F(WindowLifecycle, TheClassKeepsWhatWasRegistered) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecorderProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Kept";
    // RegisterClassExA returns the class atom, and zero means failure.
    ATOM atom = RegisterClassExA(&wc);
    ASSERT_NE(atom, 0);
    // MAKEINTRESOURCEA passes the atom in place of a class name string.
    HWND window = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "", WS_POPUP, 0, 0, 5, 5, nullptr,
                                  nullptr, instance, nullptr);
    ASSERT_NE(window, nullptr) << "a class can be named by its atom";
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE), CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(GetClassLongA(window, GCL_WNDPROC), (LONG_PTR)RecorderProc);
    EXPECT_EQ(GetClassLongA(window, GCL_CBWNDEXTRA), DLGWINDOWEXTRA);
    EXPECT_EQ(GetClassLongA(window, GCL_HMODULE), (LONG_PTR)instance);
    EXPECT_EQ(GetClassLongA(window, GCL_HICON), (LONG_PTR)wc.hIcon);
    // hIconSm was left zero, so the class reports its large icon as the small one too.
    EXPECT_EQ(GetClassLongA(window, GCL_HICONSM), (LONG_PTR)wc.hIcon) << "none of its own";
    EXPECT_EQ(GetClassLongA(window, GCL_HCURSOR), (LONG_PTR)wc.hCursor);
    // A system colour index plus one, stored as the brush, is returned unchanged rather than
    // turned into a real brush.
    EXPECT_EQ(GetClassLongA(window, GCL_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_EQ(GetClassLongA(window, GCW_ATOM), atom);
    // The window's instance comes from the hInstance argument of CreateWindowExA.
    EXPECT_EQ(GetWindowLongA(window, GWL_HINSTANCE), (LONG_PTR)instance);
}

TEST_F(WindowLifecycle, ControlStateIsFreedOnceWithTheWindow) {
    // It is static so that the local struct's constructor and destructor can reach it without a
    // capture. It counts the live State objects.
    static int alive = 0;
    struct State {
        State() { ++alive; }
        ~State() { --alive; }
        int value = 0;
    };
    HWND top = Top();
    HWND child = Child(top, 1);
    // ControlState creates the state on its first call for a window and attaches it. A second call
    // returns the same object.
    State* state = ControlState<State>(child);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(ControlState<State>(child), state) << "made once";
    state->value = 3;
    EXPECT_EQ(alive, 1);
    bool seenAtNcDestroy = false;
    // This runs during destruction and checks that the attached data and its value are still
    // intact at WM_NCDESTROY, the last message a window gets.
    g_react = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (window == child && message == WM_NCDESTROY)
            seenAtNcDestroy = GetControlData(child) == state && state->value == 3;
        return false;
    };
    // Destroying the parent also destroys the child, which frees the child's state.
    DestroyWindow(top);
    EXPECT_TRUE(seenAtNcDestroy) << "still there for the last message";
    EXPECT_EQ(alive, 0);
    // Asking again for a dead window yields null and builds nothing, so alive stays at 0.
    EXPECT_EQ(ControlState<State>(child), nullptr) << "no window, no state";
    EXPECT_EQ(alive, 0);

    HWND other = Top();
    // This call creates a State for the new window, which raises alive to 1.
    ControlState<State>(other);
    // Setting null data in place of the existing state destroys the old object, bringing alive
    // back to 0.
    EXPECT_TRUE(SetControlData(other, nullptr, nullptr));
    EXPECT_EQ(alive, 0) << "replacing frees the old state";
}

TEST_F(WindowLifecycle, UnregisterClassOnlyWithoutWindowsAndNeverSystemClasses) {
    HWND window = Top();
    ASSERT_NE(window, nullptr);
    // A class cannot be unregistered while any window of it exists.
    EXPECT_FALSE(UnregisterClassA("Recorder", nullptr)) << "a window of the class exists";
    DestroyWindow(window);
    // The lower-case name still matches, because class lookup ignores case.
    EXPECT_TRUE(UnregisterClassA("recorder", nullptr));
    // The second attempt fails because the class is already gone.
    EXPECT_FALSE(UnregisterClassA("Recorder", nullptr));
    EXPECT_EQ(Top(), nullptr) << "the class is gone";
    // A predefined class cannot be unregistered and stays usable afterwards.
    EXPECT_FALSE(UnregisterClassA("Edit", nullptr));
    EXPECT_NE(CreateWindowExA(0, "Edit", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowLifecycle, CreationSendsNcCreateCreateSizeMoveWithTheCreateStruct) {
    // Its address is the creation parameter, compared by identity later.
    static int param = 42;
    std::vector<CREATESTRUCTA> seen;
    // The CREATESTRUCTA is copied, because lParam points at it only while the message is being
    // handled.
    g_react = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message == WM_NCCREATE || message == WM_CREATE)
            seen.push_back(*reinterpret_cast<CREATESTRUCTA*>(lParam));
        return false;
    };
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, "Recorder", "Title", WS_POPUP | WS_VISIBLE, 1,
                                  2, 30, 40, nullptr, nullptr, nullptr, &param);
    ASSERT_NE(window, nullptr);
    std::vector<UINT> messages = Messages(window);
    // Only the first four messages are checked, so any messages that follow them do not affect the
    // test.
    std::vector<UINT> first(messages.begin(), messages.begin() + 4);
    EXPECT_EQ(first, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    ASSERT_EQ(seen.size(), 2u);
    for (const CREATESTRUCTA& cs : seen) {
        EXPECT_EQ(cs.lpCreateParams, &param);
        EXPECT_STREQ(cs.lpszName, "Title");
        EXPECT_EQ(cs.x, 1);
        EXPECT_EQ(cs.y, 2);
        EXPECT_EQ(cs.cx, 30);
        EXPECT_EQ(cs.cy, 40);
        // Both sides are cast because the struct's style field is a signed LONG.
        EXPECT_EQ((DWORD)cs.style, (DWORD)(WS_POPUP | WS_VISIBLE));
        EXPECT_EQ(cs.dwExStyle, (DWORD)WS_EX_CLIENTEDGE);
    }
    char text[16];
    // The returned count excludes the terminator: "Title" gives 5.
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
    // WS_VISIBLE in the creation style makes the window visible without ShowWindow.
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowLifecycle, ChildGetsItsParentAndIdentifier) {
    HWND top = Top();
    HWND child = Child(top, 1234);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);
    // The identifier is read back from the HMENU that Child passed in.
    EXPECT_EQ(GetDlgCtrlID(child), 1234);
    // GetDlgItem finds the child by identifier, and an unused identifier gives null.
    EXPECT_EQ(GetDlgItem(top, 1234), child);
    EXPECT_EQ(GetDlgItem(top, 1235), nullptr);
    EXPECT_TRUE(IsChild(top, child));
    // A WS_CHILD window with no parent is refused.
    EXPECT_EQ(CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr)
        << "a child needs a parent";
}

TEST_F(WindowLifecycle, PredefinedClassesAreFoundWithoutRegardToCase) {
    struct Case {
        const char* asked;
        const char* name;
        WNDPROC procedure;
        const char* text; // a drop-down list's text is its selected item's: none yet
    } cases[] = {
        {"edit", "Edit", EditWndProc, "text"},
        {"STATIC", "Static", StaticWndProc, "text"},
        {"Button", "Button", ButtonWndProc, "text"},
        {"comboBOX", "ComboBox", ComboBoxWndProc, ""},
    };
    HWND top = Top();
    for (const Case& c : cases) {
        // Every control in the loop shares identifier 7, which the test accepts; only the class,
        // procedure and text are checked.
        HWND control = CreateWindowExA(0, c.asked, "text", WS_CHILD, 0, 0, 10, 10, top, (HMENU)7,
                                       nullptr, nullptr);
        ASSERT_NE(control, nullptr) << c.asked;
        char name[32];
        // The name is reported in its registered spelling, not the spelling that was asked for.
        // The returned length is strlen of that name.
        EXPECT_EQ(GetClassNameA(control, name, sizeof name), (int)strlen(c.name));
        EXPECT_STREQ(name, c.name);
        // GWL_WNDPROC of a predefined control is its class procedure from the controls library.
        EXPECT_EQ(GetWindowLongA(control, GWL_WNDPROC), (LONG_PTR)c.procedure) << c.asked;
        char text[8];
        GetWindowTextA(control, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.asked;
    }
    // An unknown class name makes creation fail.
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowLifecycle, GetClassNameTruncatesToTheBuffer) {
    HWND window = Top();
    char name[5] = "xxxx";
    // With a 4-byte buffer, three characters and a terminator are copied, so "Recorder" becomes
    // "Rec" and the return value is 3.
    EXPECT_EQ(GetClassNameA(window, name, 4), 3);
    EXPECT_STREQ(name, "Rec");
    // A zero-sized buffer returns 0 and writes nothing, not even a terminator, so "Rec" survives.
    EXPECT_EQ(GetClassNameA(window, name, 0), 0);
    EXPECT_STREQ(name, "Rec");
}

TEST_F(WindowLifecycle, RefusedCreationLeavesNoWindow) {
    struct Case {
        const char* what;
        UINT message;
        LRESULT answer;
        std::vector<UINT> expected;
    } cases[] = {
        {"WM_NCCREATE refused", WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {"WM_CREATE refused", WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // The lambda captures c by reference and is replaced on every pass, so it always answers
        // the current case's message.
        g_react = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != c.message)
                return false;
            *result = c.answer;
            return true;
        };
        EXPECT_EQ(Top(), nullptr) << c.what;
        ASSERT_FALSE(g_log.empty());
        // CreateWindowExA returned null, but the first logged message went to the handle that was
        // being built. That handle is then checked to be dead.
        HWND attempted = g_log.front().window;
        EXPECT_EQ(Messages(attempted), c.expected) << c.what;
        EXPECT_FALSE(IsWindow(attempted)) << c.what;
    }
}

TEST_F(WindowLifecycle, DestroyGoesParentsFirstThenChildrenFirstAndReleasesFocus) {
    HWND parent = Top();
    HWND first = Child(parent, 1);
    HWND grandchild = Child(first, 2);
    HWND second = Child(parent, 3);
    SetFocus(grandchild);
    SetCapture(second);
    ASSERT_EQ(GetFocus(), grandchild);
    // Clearing here drops the focus and capture messages from setup, so only messages sent during
    // destruction are checked below.
    g_log.clear();

    EXPECT_TRUE(DestroyWindow(parent));

    // WM_DESTROY goes top-down (parent, first, grandchild, second). WM_NCDESTROY goes bottom-up:
    // each window's children finish before it does (grandchild, first, second, parent).
    EXPECT_EQ(Receivers(WM_DESTROY), (std::vector<HWND>{parent, first, grandchild, second}));
    EXPECT_EQ(Receivers(WM_NCDESTROY), (std::vector<HWND>{grandchild, first, second, parent}));
    // Focus and capture went while the windows still lived, before WM_DESTROY.
    ASSERT_GE(g_log.size(), 3u);
    // Collects every message that arrived before the first WM_DESTROY.
    std::vector<UINT> before;
    for (const Record& r : g_log) {
        if (r.message == WM_DESTROY)
            break;
        before.push_back(r.message);
    }
    EXPECT_NE(std::find(before.begin(), before.end(), WM_KILLFOCUS), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), WM_CAPTURECHANGED), before.end());
    for (HWND w : {parent, first, grandchild, second})
        EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    // After the tree is gone, no focus, capture or active window may refer to a dead handle.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // A handle that was already destroyed makes DestroyWindow fail.
    EXPECT_FALSE(DestroyWindow(parent)) << "a dead handle";
}

TEST_F(WindowLifecycle, DestroyFromInsideTheWindowsOwnProcedure) {
    HWND parent = Top();
    HWND child = Child(parent, 1);
    int afterwards = -1;
    g_react = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message == WM_USER) {
            // The child destroys itself while it is still handling WM_USER.
            EXPECT_TRUE(DestroyWindow(window));
            // The window is gone while its procedure still runs: every call fails cleanly.
            char text[8] = "x";
            // Each of the three calls must return 0 on the dead handle, so the sum is 0.
            // afterwards starts at -1 to prove the lambda actually ran.
            afterwards = GetWindowTextA(window, text, sizeof text) + IsWindow(window) +
                         (int)SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
            *result = 5;
            return true;
        }
        if (message == WM_DESTROY) {
            // A nested DestroyWindow during WM_DESTROY returns false instead of starting a second
            // destruction.
            EXPECT_FALSE(DestroyWindow(window)) << "destruction already under way";
        }
        return false;
    };
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 5);
    EXPECT_EQ(afterwards, 0);
    EXPECT_FALSE(IsWindow(child));
    // The dead child is removed from the parent's children, so its identifier no longer finds
    // anything.
    EXPECT_EQ(GetDlgItem(parent, 1), nullptr);
    // Each destroy message arrives exactly once, only at the child, and the parent stays alive.
    EXPECT_EQ(Receivers(WM_DESTROY), (std::vector<HWND>{child}));
    EXPECT_EQ(Receivers(WM_NCDESTROY), (std::vector<HWND>{child}));
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(WindowLifecycle, HandlesAreNeverGivenTwice) {
    std::set<HWND> seen;
    // Across 200 create-and-destroy cycles, every handle must differ from all earlier ones, even
    // though each window is freed before the next is made.
    for (int i = 0; i < 200; ++i) {
        HWND window = Top();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(seen.insert(window).second);
        DestroyWindow(window);
    }
    // The reset removes the Recorder class too, so it is registered again before the next Top
    // call.
    HeadlessReset();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = "Recorder";
    RegisterClassExA(&wc);
    EXPECT_TRUE(seen.insert(Top()).second) << "not even after a reset";
}

TEST_F(WindowLifecycle, CloseDestroysThroughTheDefaultProcedure) {
    HWND window = Top();
    HWND child = Child(window, 1);
    // WM_CLOSE is posted, not sent, so nothing happens until the queue is pumped.
    EXPECT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    // HeadlessPump handles the queued WM_CLOSE, which RecorderProc passes to DefWindowProcA. That
    // destroys the window and its child, and HeadlessPump is expected to return false.
    EXPECT_FALSE(HeadlessPump());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
}

// Every call given a handle that never was a window, or no longer is, fails as Windows
// does and touches nothing.
TEST_F(WindowLifecycle, InvalidHandlesFailEverywhere) {
    HWND destroyed = Top();
    DestroyWindow(destroyed);
    // An arbitrary value used as a handle that the test treats as never having been a window.
    HWND never = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7654321));
    RECT rect{1, 2, 3, 4};
    POINT point{5, 6};
    // The buffer must still read "keep" after GetClassNameA fails on both handles.
    char buffer[8] = "keep";
    // Each call's result is widened to intptr_t, so handles, BOOLs and counts can all be compared
    // against 0.
    struct Call {
        const char* name;
        std::function<intptr_t(HWND)> call;
    } calls[] = {
        {"DestroyWindow", [](HWND h) { return (intptr_t)DestroyWindow(h); }},
        {"IsWindow", [](HWND h) { return (intptr_t)IsWindow(h); }},
        {"GetParent", [](HWND h) { return (intptr_t)GetParent(h); }},
        {"GetClassNameA", [&](HWND h) { return (intptr_t)GetClassNameA(h, buffer, 8); }},
        {"GetDlgItem", [](HWND h) { return (intptr_t)GetDlgItem(h, 1); }},
        {"GetDlgCtrlID", [](HWND h) { return (intptr_t)GetDlgCtrlID(h); }},
        {"ShowWindow", [](HWND h) { return (intptr_t)ShowWindow(h, SW_SHOW); }},
        {"IsWindowVisible", [](HWND h) { return (intptr_t)IsWindowVisible(h); }},
        {"IsIconic", [](HWND h) { return (intptr_t)IsIconic(h); }},
        {"EnableWindow", [](HWND h) { return (intptr_t)EnableWindow(h, FALSE); }},
        {"IsWindowEnabled", [](HWND h) { return (intptr_t)IsWindowEnabled(h); }},
        {"SetWindowTextA", [](HWND h) { return (intptr_t)SetWindowTextA(h, "x"); }},
        {"GetWindowTextLengthA", [](HWND h) { return (intptr_t)GetWindowTextLengthA(h); }},
        {"GetWindowLongA", [](HWND h) { return (intptr_t)GetWindowLongA(h, GWL_STYLE); }},
        {"SetWindowLongA", [](HWND h) { return (intptr_t)SetWindowLongA(h, GWL_USERDATA, 9); }},
        {"SetWindowLongA proc",
         [](HWND h) { return (intptr_t)SetWindowLongA(h, GWL_WNDPROC, (LONG_PTR)RecorderProc); }},
        {"GetClientRect", [&](HWND h) { return (intptr_t)GetClientRect(h, &rect); }},
        {"GetWindowRect", [&](HWND h) { return (intptr_t)GetWindowRect(h, &rect); }},
        {"ClientToScreen", [&](HWND h) { return (intptr_t)ClientToScreen(h, &point); }},
        {"ScreenToClient", [&](HWND h) { return (intptr_t)ScreenToClient(h, &point); }},
        {"MoveWindow", [](HWND h) { return (intptr_t)MoveWindow(h, 0, 0, 9, 9, TRUE); }},
        {"MapDialogRect", [&](HWND h) { return (intptr_t)MapDialogRect(h, &rect); }},
        {"InvalidateRect", [](HWND h) { return (intptr_t)InvalidateRect(h, nullptr, TRUE); }},
        {"UpdateWindow", [](HWND h) { return (intptr_t)UpdateWindow(h); }},
        {"SendMessageA", [](HWND h) { return (intptr_t)SendMessageA(h, WM_GETTEXTLENGTH, 0, 0); }},
        {"SendDlgItemMessageA",
         [](HWND h) { return (intptr_t)SendDlgItemMessageA(h, 1, WM_GETTEXTLENGTH, 0, 0); }},
        {"PostMessageA", [](HWND h) { return (intptr_t)PostMessageA(h, WM_USER, 0, 0); }},
        {"DefWindowProcA",
         [](HWND h) { return (intptr_t)DefWindowProcA(h, WM_SETTEXT, 0, (LPARAM) "x"); }},
        {"CallWindowProcA(Def)",
         [](HWND h) { return (intptr_t)CallWindowProcA(DefWindowProcA, h, WM_CLOSE, 0, 0); }},
        {"SetFocus", [](HWND h) { return (intptr_t)SetFocus(h); }},
        {"SetActiveWindow", [](HWND h) { return (intptr_t)SetActiveWindow(h); }},
        {"SetCapture", [](HWND h) { return (intptr_t)SetCapture(h); }},
        {"IsChild", [](HWND h) { return (intptr_t)IsChild(h, h); }},
        {"GetDC", [](HWND h) { return (intptr_t)GetDC(h); }},
        {"OpenClipboard", [](HWND h) { return (intptr_t)OpenClipboard(h); }},
        {"BeginPaint",
         [](HWND h) {
             // BeginPaint is expected to return a null DC without going through the paint setup.
             PAINTSTRUCT paint;
             return (intptr_t)BeginPaint(h, &paint);
         }},
        {"GetUpdateRect", [&](HWND h) { return (intptr_t)GetUpdateRect(h, &rect, TRUE); }},
        {"ValidateRect", [](HWND h) { return (intptr_t)ValidateRect(h, nullptr); }},
        {"DispatchMessageA",
         [](HWND h) {
             // The message names the invalid handle, so dispatching it must reach no procedure.
             MSG msg{h, WM_USER, 0, 0, 0, {0, 0}};
             return (intptr_t)DispatchMessageA(&msg);
         }},
    };
    // Both kinds of bad handle run every call, with the log cleared first. Any message delivered
    // to a procedure, including RecorderProc through the SetWindowLongA case, would appear in the
    // log.
    for (HWND handle : {never, destroyed}) {
        g_log.clear();
        for (const Call& c : calls)
            EXPECT_EQ(c.call(handle), 0) << c.name;
        EXPECT_TRUE(g_log.empty()) << "no message reached any procedure";
    }
    // GetClassNameA never wrote into the buffer when it failed.
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(GetWindowTextA(never, buffer, 8), 0);
    // GetWindowTextA, unlike GetClassNameA, writes a terminator even when it fails.
    EXPECT_STREQ(buffer, "") << "emptied, for callers that do not check the result";
    // GetClientRect, GetWindowRect and MapDialogRect left the rectangle alone, and the coordinate
    // conversions left the point alone.
    EXPECT_EQ(rect.left, 1);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    MSG msg;
    // Neither PostMessageA nor InvalidateRect queued anything for a bad handle.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "nothing was posted";
}

} // namespace
