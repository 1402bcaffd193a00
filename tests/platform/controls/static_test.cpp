// Static controls: their text, their font, the colours they ask their parent for, and
// that clicks pass through them to what lies beneath without moving the focus.
#include "platform/display/headless/headless.h"
#include "platform/winapi.h"
#include "tests/support/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Record = MessageRecord;

// Each watched message that the recorder parent, the recorder child or a subclassed static
// receives, in order of arrival. SetUp clears it, and so does each test before the step it checks.
std::vector<Record> g_log;
LRESULT g_colorAnswer = 0;         // what the parent answers to WM_CTLCOLORSTATIC; 0: the default
std::vector<HGDIOBJ> g_colorFonts; // the font in the DC whenever the parent was asked
std::vector<DWORD> g_colorDcTypes; // and the kind of object the DC was
WNDPROC g_staticProc = nullptr;    // the class's procedure behind a subclass

// Only colour requests, left-button messages and focus changes are logged, so painting, sizing and
// other traffic never shows up in the vectors that the tests compare.
bool Watched(UINT message) {
    return message == WM_CTLCOLORSTATIC || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_SETFOCUS || message == WM_KILLFOCUS;
}

// Window procedure of the Recorder class, used by the parent and by the child that lies beneath a
// label in the click test. For a colour request it also records the DC's font and object type at
// the moment of asking.
LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Watched(message))
        g_log.push_back({window, message, wParam, lParam});
    if (message == WM_CTLCOLORSTATIC) {
        // wParam is the DC. Its current font is read while the static is still waiting for the
        // answer, so it shows the font the static selected before asking.
        g_colorFonts.push_back(GetCurrentObject((HDC)wParam, OBJ_FONT));
        g_colorDcTypes.push_back(GetObjectType((HGDIOBJ)wParam));
        // A zero answer falls through to DefWindowProcA, which is the "no answer" case of the
        // colour test.
        if (g_colorAnswer)
            return g_colorAnswer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Logs the watched messages that reach the static itself, then hands every message to the class
// procedure saved by MakeStatic. That is how the SS_NOTIFY static's own clicks get into the log.
LRESULT CALLBACK StaticSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Watched(message))
        g_log.push_back({window, message, wParam, lParam});
    return CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

// The messages of one type from g_log, in their logged order.
std::vector<Record> Only(UINT message) {
    return OnlyMessages(g_log, {message});
}

// A frameless recorder parent at 100,100 (400 x 300).
class Static : public ::testing::Test {
  protected:
    // Each test starts from HeadlessReset, and registering Recorder is asserted to succeed every
    // time. g_colorDcTypes is not cleared here, so the test that reads it clears it itself.
    void SetUp() override {
        HeadlessReset();
        g_log.clear();
        g_colorFonts.clear();
        g_colorAnswer = 0;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        parent_ = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        EXPECT_FALSE(HeadlessPump());
        // Drops whatever creating the parent logged, such as its taking the focus, so that each
        // test sees only its own messages.
        g_log.clear();
    }
    void TearDown() override { HeadlessReset(); }

    // A visible child of parent_ at client coordinates. A failed creation is only an EXPECT, so
    // the test goes on with a null handle.
    HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
        HWND window = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                      parent_, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        return window;
    }

    HWND MakeStatic(const char* text, DWORD style, int x = 10, int y = 10, int w = 120,
                    int h = 20) {
        HWND window = Make("Static", text, style, x, y, w, h);
        // SetWindowLongA returns the procedure it replaces. Each call overwrites g_staticProc, and
        // StaticSubclass forwards every static's messages to the one saved last.
        g_staticProc = (WNDPROC)SetWindowLongA(window, GWL_WNDPROC, (LONG_PTR)StaticSubclass);
        return window;
    }

    HWND parent_ = nullptr;
};

TEST_F(Static, TextIsSetReadAndRedrawn) {
    HWND label = MakeStatic("Frequency:", SS_RIGHT);
    // The first pump paints the label, so the update region that the loop later sees comes only
    // from WM_SETTEXT.
    EXPECT_FALSE(HeadlessPump());
    // 3000 letters plus a tab and "end", 3004 characters in all, with the tab stored as it is.
    std::string longText(3000, 'x');
    longText += "\tend";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a label", "MHz"},
        {"empty", ""},
        {"with an ampersand", "A&B"},
        {"longer than any label", longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendMessageA(label, WM_SETTEXT, 0, (LPARAM)c.text.c_str()), TRUE);
        EXPECT_TRUE(GetUpdateRect(label, nullptr, FALSE));
        EXPECT_EQ(SendMessageA(label, WM_GETTEXTLENGTH, 0, 0), (LRESULT)c.text.size());
        // The buffer is filled with '?' and is 8 bytes longer than the text, so comparing it as a
        // C string passes only if the terminator lands right after the text.
        std::vector<char> buffer(c.text.size() + 8, '?');
        EXPECT_EQ(SendMessageA(label, WM_GETTEXT, buffer.size(), (LPARAM)buffer.data()),
                  (LRESULT)c.text.size());
        EXPECT_EQ(std::string(buffer.data()), c.text);
        // A short buffer gets what fits, terminated, and nothing past it.
        char small[4] = {'?', '?', '?', '?'};
        // A limit of 3 leaves room for at most 2 characters and the terminator. For "MHz" that
        // gives "MH" and a count of 2; for the empty text it gives "" and 0. small[3] keeping its
        // '?' shows that no byte past the limit was written.
        LRESULT copied = SendMessageA(label, WM_GETTEXT, 3, (LPARAM)small);
        EXPECT_EQ(copied, (LRESULT)std::min<size_t>(2, c.text.size()));
        EXPECT_EQ(std::string(small), c.text.substr(0, 2));
        EXPECT_EQ(small[3], '?');
        // Painting shows it and leaves nothing to paint.
        EXPECT_FALSE(HeadlessPump());
        EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
    }
}

TEST_F(Static, TheFontIsKeptAndRedrawnOnRequest) {
    HWND title = MakeStatic("Coaxial Trap Design", SS_CENTER);
    EXPECT_FALSE(HeadlessPump());
    // No font has been set yet, so WM_GETFONT answers 0.
    EXPECT_EQ(SendMessageA(title, WM_GETFONT, 0, 0), 0);

    LOGFONTA description{};
    // A negative lfHeight asks for a character height of 27 pixels, and a weight of 700 is bold.
    description.lfHeight = -27;
    description.lfWeight = 700;
    strcpy(description.lfFaceName, "MS Sans Serif");
    HFONT titleFont = CreateFontIndirectA(&description);
    ASSERT_NE(titleFont, nullptr);
    HFONT other = (HFONT)GetStockObject(ANSI_VAR_FONT);

    struct Case {
        HFONT font;
        LPARAM redraw;
    } cases[] = {{other, FALSE}, {titleFont, TRUE}, {other, 0x10000}, {titleFont, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redraw);
        // Cleared so that only the painting caused by this WM_SETFONT is captured.
        g_colorFonts.clear();
        SendMessageA(title, WM_SETFONT, (WPARAM)c.font, c.redraw);
        EXPECT_EQ(SendMessageA(title, WM_GETFONT, 0, 0), (LRESULT)c.font);
        // Only the low word of lParam asks for a redraw.
        bool redraw = LOWORD(c.redraw) != 0;
        EXPECT_EQ(GetUpdateRect(title, nullptr, FALSE) != FALSE, redraw);
        EXPECT_FALSE(HeadlessPump());
        // When it redraws, it draws with the new font.
        EXPECT_EQ(g_colorFonts, redraw ? std::vector<HGDIOBJ>{c.font} : std::vector<HGDIOBJ>{});
    }
    // The static is destroyed before the font, so the font is no longer the static's when
    // DeleteObject frees it.
    DestroyWindow(title);
    DeleteObject(titleFont);
}

// Painting asks the parent with WM_CTLCOLORSTATIC (the paint DC, the static), with the
// static's font in the DC, and accepts a brush, a COLOR_x + 1 value or no answer.
TEST_F(Static, PaintingAsksTheParentForColours) {
    HFONT font = (HFONT)GetStockObject(ANSI_VAR_FONT);
    struct Case {
        const char* what;
        DWORD style;
        LRESULT answer;
        bool disabled;
    } cases[] = {
        {"left, COLOR_BTNFACE + 1", SS_LEFT, COLOR_BTNFACE + 1, false},
        {"centred, a brush", SS_CENTER, (LRESULT)GetStockObject(WHITE_BRUSH), false},
        {"right, no answer", SS_RIGHT, 0, false},
        {"no prefix, COLOR_WINDOW + 1", SS_LEFT | SS_NOPREFIX, COLOR_WINDOW + 1, false},
        {"disabled, COLOR_BTNFACE + 1", SS_RIGHT, COLOR_BTNFACE + 1, true},
        {"notifying, a brush", SS_LEFT | SS_NOTIFY, (LRESULT)GetStockObject(WHITE_BRUSH), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ampersand and the tab bring prefix and tab handling into the painting. WS_DISABLED
        // is added only for the disabled case.
        HWND label = MakeStatic("Cable &length:\tx", c.style | (c.disabled ? WS_DISABLED : 0));
        // The font is set without a redraw, and the pump then paints once with the default answer.
        // The log and the captured fonts and DC types are cleared after that, so only the repaint
        // below is checked.
        SendMessageA(label, WM_SETFONT, (WPARAM)font, FALSE);
        EXPECT_FALSE(HeadlessPump());
        g_colorAnswer = c.answer;
        g_log.clear();
        g_colorFonts.clear();
        g_colorDcTypes.clear();
        // Invalidating with erase and then calling UpdateWindow paints at once, so the request has
        // been logged before Only reads it.
        InvalidateRect(label, nullptr, TRUE);
        UpdateWindow(label);
        std::vector<Record> requests = Only(WM_CTLCOLORSTATIC);
        // One request per paint, even when the static is disabled or its parent gives no answer.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].window, parent_);
        EXPECT_EQ(g_colorDcTypes, std::vector<DWORD>{OBJ_DC});
        EXPECT_EQ(requests[0].lParam, (LPARAM)label);
        EXPECT_EQ(g_colorFonts, std::vector<HGDIOBJ>{font});
        EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
        // Reset before DestroyWindow, so nothing after this case gets the case's answer.
        g_colorAnswer = 0;
        DestroyWindow(label);
    }
}

// A parent that destroys the asking static (lParam) inside the colour request and still returns a
// colour. Painting must then stop without touching the dead window.
LRESULT CALLBACK DestroyingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        DestroyWindow((HWND)lParam);
        return COLOR_BTNFACE + 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(Static, AStaticDestroyedWhileItsParentChoosesColoursStopsPainting) {
    HWND label = MakeStatic("text", SS_LEFT);
    SendMessageA(label, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
    EXPECT_FALSE(HeadlessPump());
    // The parent's procedure is swapped only for this one paint and is restored right after, so
    // TearDown and the rest of the test meet the recorder again.
    SetWindowLongA(parent_, GWL_WNDPROC, (LONG_PTR)DestroyingParentProc);
    InvalidateRect(label, nullptr, TRUE);
    UpdateWindow(label);
    SetWindowLongA(parent_, GWL_WNDPROC, (LONG_PTR)RecorderProc);
    EXPECT_FALSE(IsWindow(label));
}

// Labels and frames let the mouse through: a click reaches the window beneath them, or the
// parent, and never moves the focus. Only a static with SS_NOTIFY takes the mouse itself.
TEST_F(Static, ClicksPassThroughToTheWindowBeneath) {
    // Topmost first: the labels and the frame over a recorder child.
    HWND plain = MakeStatic("label", SS_LEFT, 10, 10, 120, 20);
    HWND notify = MakeStatic("notify", SS_LEFT | SS_NOTIFY, 10, 40, 120, 20);
    HWND disabled = MakeStatic("disabled", SS_LEFT | WS_DISABLED, 10, 70, 120, 20);
    HWND overChild = MakeStatic("over a child", SS_CENTER, 200, 10, 120, 20);
    HWND frame = Make("Button", "Frame", BS_GROUPBOX, 10, 150, 300, 100);
    HWND beneath = Make("Recorder", "", 0, 190, 0, 150, 40);
    EXPECT_FALSE(HeadlessPump());
    // Creating the children left the focus on the parent, and every click below must leave it
    // there.
    ASSERT_EQ(GetFocus(), parent_);

    struct Case {
        const char* what;
        HWND control;
        int x, y; // screen
        HWND receiver;
        LRESULT hit; // the control's own answer to WM_NCHITTEST there
    } cases[] = {
        {"a label over nothing", plain, 150, 120, parent_, HTTRANSPARENT},
        {"a label over a window", overChild, 350, 120, beneath, HTTRANSPARENT},
        {"a disabled label", disabled, 150, 180, parent_, HTTRANSPARENT},
        {"a group box's frame", frame, 111, 300, parent_, HTTRANSPARENT},
        {"inside a group box", frame, 250, 300, parent_, HTTRANSPARENT},
        {"a label with SS_NOTIFY", notify, 150, 150, notify, HTCLIENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // WM_NCHITTEST takes screen coordinates packed into lParam. For example, "a label over
        // nothing" at 150,120 is 50,20 in the parent's client area, which is inside the plain
        // label at 10,10 (120 x 20).
        EXPECT_EQ(SendMessageA(c.control, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit);
        g_log.clear();
        HeadlessClick(c.x, c.y);
        EXPECT_FALSE(HeadlessPump());
        POINT client{c.x, c.y};
        // The receiver's client coordinates. For example, beneath sits at client 190,0, which is
        // screen 290,100, so the click at 350,120 is expected there as 60,20.
        ScreenToClient(c.receiver, &client);
        std::vector<Record> expected = {
            {c.receiver, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y)},
            {c.receiver, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y)},
        };
        std::vector<Record> clicks;
        // Only the button messages are compared, since the colour requests from painting would
        // otherwise mix into the log.
        for (const Record& r : g_log) {
            if (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP)
                clicks.push_back(r);
        }
        EXPECT_EQ(clicks, expected);
        EXPECT_EQ(GetFocus(), parent_);
        // No window, not even the SS_NOTIFY static, may have taken the focus.
        EXPECT_TRUE(Only(WM_SETFOCUS).empty());
    }
}

// A popup static with no parent, placed away from the parent, which covers screen 100..500, so no
// recorder lies under the click at 650,610.
TEST_F(Static, AStandaloneLabelTakesNoClicks) {
    HWND label = CreateWindowExA(0, "Static", "alone", WS_POPUP | WS_VISIBLE, 600, 600, 100, 20,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    // Subclassed so that any button message that reached the label would be logged.
    g_staticProc = (WNDPROC)SetWindowLongA(label, GWL_WNDPROC, (LONG_PTR)StaticSubclass);
    EXPECT_FALSE(HeadlessPump()); // it paints with the default colours: it has no parent to ask
    g_log.clear();
    HWND focus = GetFocus();
    HeadlessClick(650, 610);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Only(WM_LBUTTONUP).empty());
    EXPECT_EQ(GetFocus(), focus);
}

TEST_F(Static, DialogCode) {
    HWND label = MakeStatic("label", SS_LEFT);
    // A static answers WM_GETDLGCODE with DLGC_STATIC.
    EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

} // namespace
