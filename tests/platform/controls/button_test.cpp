// Push buttons and group boxes, driven by injected mouse and keyboard input and by their
// messages: what the parent is told, and in which order; the main window's Exit button and
// input frame.
#include "platform/display/headless/headless.h"
#include "platform/user/window_internal.h"
#include "platform/winapi.h"
#include "res/resource.h"
#include "tests/support/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Record = MessageRecord;

// Each test clears this after its setup, so it holds only the records of the test's own actions,
// in the order they arrived. The order matters because some checks compare whole sequences.
std::vector<Record> g_log;         // what the parent and the subclassed button received
// Make overwrites this on every call, so ButtonSubclass forwards to the procedure taken from the
// most recently subclassed button. The tests subclass only windows of the Button class.
WNDPROC g_buttonProc = nullptr;    // the class's procedure behind the subclass
// The painting test sets this for each case and sets it back to 0 afterwards, so later cases and
// tests see the default answer.
LRESULT g_colorAnswer = 0;         // what the parent answers to WM_CTLCOLOR*; 0: the default
// One entry per colour request, sampled before the parent answers. The painting test expects
// exactly the control's font here.
std::vector<HGDIOBJ> g_colorFonts; // the font in the DC whenever the parent was asked
// SetUp does not clear this; the painting test clears it itself before each case.
std::vector<DWORD> g_colorDcTypes; // and the kind of object the DC was

// Both the parent procedure and the button subclass use this filter, so a message appears once for
// each watched window that receives it. For example, WM_KILLFOCUS comes from the parent and
// WM_SETFOCUS comes from the button. WM_LBUTTONDOWN is included to show which window a click
// finally reaches.
bool Watched(UINT message) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
    case WM_COMMAND:
    case BM_SETSTATE:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_LBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// The parent records the message before answering, so a colour request is logged even when the
// parent supplies its own brush or colour value.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Watched(message))
        g_log.push_back({window, message, wParam, lParam});
    if (message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC) {
        // The DC arrives in wParam. Reading its current font at this moment shows whether the
        // control selected its font before asking, not after.
        g_colorFonts.push_back(GetCurrentObject((HDC)wParam, OBJ_FONT));
        // OBJ_DC marks an ordinary window DC, as opposed to a memory or metafile DC.
        g_colorDcTypes.push_back(GetObjectType((HGDIOBJ)wParam));
        // A non-zero answer is returned unchanged, whether it is a brush handle or a COLOR_x + 1
        // value. Zero falls through to DefWindowProcA for the default colours.
        if (g_colorAnswer)
            return g_colorAnswer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The subclass logs first and then forwards, so the button behaves as before. The log then also
// holds messages the button sends itself during a click, such as BM_SETSTATE.
LRESULT CALLBACK ButtonSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Watched(message))
        g_log.push_back({window, message, wParam, lParam});
    return CallWindowProcA(g_buttonProc, window, message, wParam, lParam);
}

// Only the records of these messages, in order.
std::vector<Record> Only(std::initializer_list<UINT> messages) {
    return OnlyMessages(g_log, messages);
}

// These records come from the parent, and each is compared against Clicked.
std::vector<Record> Commands() {
    return Only({WM_COMMAND});
}

// The fixture's button uses this id. Other buttons are given other ids so that a WM_COMMAND shows
// which one was clicked.
constexpr int kId = 42;

// A frameless parent at 100,100 (400 x 300) and a push button at 20,30 (80 x 24) in it:
// on the screen the button covers 120..199 x 130..153.
class Button : public ::testing::Test {
  protected:
    // The logs are cleared last, after the pump, so messages from creating the windows never reach
    // a test. Asserting that the parent has the focus makes every test start with the button
    // unfocused.
    void SetUp() override {
        HeadlessReset();
        g_log.clear();
        g_colorFonts.clear();
        g_colorAnswer = 0;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        parent_ = CreateWindowExA(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        button_ = Make(BS_PUSHBUTTON, kId);
        EXPECT_FALSE(HeadlessPump());
        ASSERT_EQ(GetFocus(), parent_);
        g_log.clear();
        g_colorFonts.clear();
    }
    // Only the headless state is reset here; the globals are reset by the next SetUp.
    void TearDown() override { HeadlessReset(); }

    // The button is 80 x 24 at x,y in the parent's client area. With the parent at 100,100 and no
    // frame, the default 20,30 puts it on screen at 120..199 x 130..153. The id travels in the
    // HMENU argument.
    HWND Make(DWORD style, int id, int x = 20, int y = 30) {
        HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | style, x, y, 80,
                                      24, parent_, (HMENU)(INT_PTR)id, nullptr, nullptr);
        EXPECT_NE(button, nullptr);
        // SetWindowLongA with GWL_WNDPROC returns the procedure it replaces, which is kept so the
        // subclass can pass every message on.
        g_buttonProc = (WNDPROC)SetWindowLongA(button, GWL_WNDPROC, (LONG_PTR)ButtonSubclass);
        return button;
    }

    // The id is the low word and BN_CLICKED the high word. BN_CLICKED is 0, so for id 42 wParam is
    // 42, and lParam is the button's handle.
    Record Clicked(HWND button, int id = kId) const {
        return {parent_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button};
    }

    // Only BST_PUSHED is tested, so a focused button that is not pressed still counts as not
    // pushed.
    bool Pushed(HWND button) const {
        return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }

    HWND parent_ = nullptr;
    HWND button_ = nullptr;
};

TEST_F(Button, AClickTakesFocusAndCaptureAndTellsTheParent) {
    HeadlessMouseDown(150, 140);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_EQ(GetCapture(), button_);
    EXPECT_EQ(GetFocus(), button_);
    EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
    EXPECT_TRUE(Commands().empty());

    HeadlessMouseUp(150, 140);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0), BST_FOCUS);

    // The parent's WM_KILLFOCUS names the button as the new focus, and the button's WM_SETFOCUS
    // names the parent. After that the button is pressed, released and loses capture, and only
    // then is the parent told of the click.
    const std::vector<Record> expected = {
        {parent_, WM_KILLFOCUS, (WPARAM)button_, 0},
        {button_, WM_SETFOCUS, (WPARAM)parent_, 0},
        {button_, BM_SETSTATE, TRUE, 0},
        {button_, BM_SETSTATE, FALSE, 0},
        {button_, WM_CAPTURECHANGED, 0, 0},
        Clicked(button_),
    };
    // The filter drops other watched records, such as the WM_LBUTTONDOWN the subclass sees and any
    // colour requests from repainting.
    EXPECT_EQ(Only({WM_SETFOCUS, WM_KILLFOCUS, BM_SETSTATE, WM_CAPTURECHANGED, WM_COMMAND}),
              expected);
}

// Mouse gestures over the button (screen 120..199 x 130..153): whether it shows pressed
// after each step and whether the parent hears of a click at the end.
TEST_F(Button, MouseGesturesClickOnlyWhenReleasedOverTheButton) {
    enum Kind { Down, Move, Up };
    struct Step {
        Kind kind;
        int x, y;
        // This is the expected state after the step, checked after pumping.
        bool pushed; // afterwards
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // True means exactly one click reaches the parent once all steps are done; false means
        // none.
        bool clicked;
    } cases[] = {
        {"click inside", {{Down, 150, 140, true}, {Up, 150, 140, false}}, true},
        {"click at the corners", {{Down, 120, 130, true}, {Up, 199, 153, false}}, true},
        {"release outside", {{Down, 150, 140, true}, {Up, 250, 140, false}}, false},
        {"release just past the edge", {{Down, 150, 140, true}, {Up, 200, 140, false}}, false},
        {"leave, come back, release inside",
         {{Down, 150, 140, true},
          {Move, 150, 200, false},
          {Move, 151, 141, true},
          {Up, 151, 141, false}},
         true},
        {"leave and release outside",
         {{Down, 150, 140, true}, {Move, 300, 300, false}, {Up, 300, 300, false}},
         false},
        {"press beside it, release over it",
         {{Down, 250, 140, false}, {Up, 150, 140, false}},
         false},
        {"move over it without pressing",
         {{Move, 150, 140, false}, {Move, 160, 145, false}},
         false},
    };
    // The corner cases use 120,130 and 199,153, the first and last pixels inside the button.
    // Releasing at x 200 is one pixel past its right edge and gives no click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with the focus back on the parent and an empty log, so earlier cases
        // leave nothing behind.
        SetFocus(parent_);
        EXPECT_FALSE(HeadlessPump());
        g_log.clear();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.kind == Down)
                HeadlessMouseDown(s.x, s.y);
            else if (s.kind == Move)
                HeadlessMouseMove(s.x, s.y);
            else
                HeadlessMouseUp(s.x, s.y);
            EXPECT_FALSE(HeadlessPump());
            EXPECT_EQ(Pushed(button_), s.pushed) << "step " << i;
        }
        // Whether or not the case clicked, the button must give up capture on release.
        EXPECT_EQ(GetCapture(), nullptr);
        std::vector<Record> expected;
        if (c.clicked)
            expected.push_back(Clicked(button_));
        EXPECT_EQ(Commands(), expected);
    }
}

TEST_F(Button, SpaceClicksOnKeyUp) {
    SetFocus(button_);
    g_log.clear();
    HeadlessKeyDown(VK_SPACE);
    // The second key down stands for auto-repeat. It neither clicks nor changes the pushed state.
    HeadlessKeyDown(VK_SPACE); // the key repeats
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Pushed(button_));
    EXPECT_TRUE(Commands().empty());
    HeadlessKeyUp(VK_SPACE);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_FALSE(Pushed(button_));
    EXPECT_EQ(Commands(), std::vector<Record>{Clicked(button_)});

    // Other keys do nothing; Enter is the dialog manager's business, not the button's.
    g_log.clear();
    // These are pressed while the button still has the focus.
    for (int key : {VK_RETURN, VK_ESCAPE, VK_TAB, (int)'A'})
        HeadlessKeyPress(key);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(Pushed(button_));
}

TEST_F(Button, APressThatLosesTheFocusOrTheMouseEndsWithoutAClick) {
    // Space down, the focus moves away, space up somewhere else.
    SetFocus(button_);
    HeadlessKeyDown(VK_SPACE);
    EXPECT_FALSE(HeadlessPump());
    ASSERT_TRUE(Pushed(button_));
    // Losing the focus while space is held un-pushes the button at once, before any key up.
    SetFocus(parent_);
    EXPECT_FALSE(Pushed(button_));
    HeadlessKeyUp(VK_SPACE);
    SetFocus(button_);
    // When this key up reaches the button, its press has already ended, so it is not taken as the
    // end of one.
    HeadlessKeyUp(VK_SPACE); // a stray key up reaching the button later
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Commands().empty());

    // The mouse is pressed on it, then another window takes the capture.
    HeadlessMouseDown(150, 140);
    EXPECT_FALSE(HeadlessPump());
    ASSERT_TRUE(Pushed(button_));
    // Taking capture away from the button un-pushes it, and the later release then ends no press
    // of its own.
    SetCapture(parent_);
    EXPECT_FALSE(Pushed(button_));
    ReleaseCapture();
    HeadlessMouseUp(150, 140);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(Pushed(button_));
}

TEST_F(Button, SpaceDuringAMousePressMakesNoSecondClickAndKeepsNoCapture) {
    HeadlessMouseDown(150, 140);
    // The mouse press is already under way, so the space key adds no click of its own; exactly one
    // click is expected.
    HeadlessKeyPress(VK_SPACE);
    HeadlessMouseUp(150, 140);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_EQ(Commands(), std::vector<Record>{Clicked(button_)});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Pushed(button_));
}

TEST_F(Button, ADisabledButtonSendsNothing) {
    EnableWindow(button_, FALSE);
    EXPECT_FALSE(HeadlessPump());
    g_log.clear();
    HeadlessClick(150, 140);
    EXPECT_FALSE(HeadlessPump());
    // The disabled button is also sent a click message and key messages directly, bypassing input,
    // and it ignores them too.
    SendMessageA(button_, BM_CLICK, 0, 0);
    SendMessageA(button_, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(button_, WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetFocus(), parent_);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Pushed(button_));

    // Disabled while the mouse holds it: released, and no click.
    EnableWindow(button_, TRUE);
    HeadlessMouseDown(150, 140);
    EXPECT_FALSE(HeadlessPump());
    ASSERT_TRUE(Pushed(button_));
    // Disabling the button ends the press and releases capture straight away, before the mouse
    // comes up.
    EnableWindow(button_, FALSE);
    EXPECT_FALSE(Pushed(button_));
    EXPECT_EQ(GetCapture(), nullptr);
    HeadlessMouseUp(150, 140);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(Button, BmClickIsAClickWithTheMouse) {
    // The click gives the button the focus, so its state afterwards is BST_FOCUS without
    // BST_PUSHED.
    EXPECT_EQ(SendMessageA(button_, BM_CLICK, 0, 0), 0);
    EXPECT_EQ(Commands(), std::vector<Record>{Clicked(button_)});
    EXPECT_EQ(GetFocus(), button_);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessageA(button_, BM_GETSTATE, 0, 0), BST_FOCUS);
    // The button receives the mouse going down and up, so a subclass sees them.
    EXPECT_EQ(Only({BM_SETSTATE}).size(), 2u);

    // A default push button with id 7 at 20,100 checks that BM_CLICK reports the clicked button's
    // own id and gives it the focus.
    HWND other = Make(BS_DEFPUSHBUTTON, 7, 20, 100);
    g_log.clear();
    SendMessageA(other, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands(), std::vector<Record>{Clicked(other, 7)});
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(Button, CheckAndStateAreAnsweredAsForAPushButton) {
    struct Case {
        const char* what;
        DWORD style;
    } cases[] = {
        {"push button", BS_PUSHBUTTON},
        {"default push button", BS_DEFPUSHBUTTON},
        {"group box", BS_GROUPBOX},
    };
    // The pre-increment gives ids 101, 102 and 103, which never clash with kId.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND button = Make(c.style, ++id, 20, 100);
        g_log.clear();
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        // Setting the check is accepted with 0 but changes nothing, as the next read shows.
        EXPECT_EQ(SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0), 0);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), 0);

        EXPECT_EQ(SendMessageA(button, BM_SETSTATE, TRUE, 0), 0);
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED);
        EXPECT_EQ(SendMessageA(button, BM_SETSTATE, 5, 0), 0); // any non-zero value
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED);
        EXPECT_EQ(SendMessageA(button, BM_SETSTATE, FALSE, 0), 0);
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), 0);

        // The focus shows in the state, beside the pushed flag.
        SetFocus(button);
        SendMessageA(button, BM_SETSTATE, TRUE, 0);
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
        SendMessageA(button, BM_SETSTATE, FALSE, 0);
        // Taking the focus away clears BST_FOCUS, which leaves a state of 0.
        SetFocus(parent_);
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0), 0);
        EXPECT_FALSE(HeadlessPump());
        // Pushing it by message is no click.
        EXPECT_TRUE(Commands().empty());
        // Each case destroys its control, so the next one is created in the same place.
        DestroyWindow(button);
    }
}

TEST_F(Button, DialogCodesAndHitTests) {
    struct Case {
        const char* what;
        DWORD style;
        LRESULT dialogCode;
        LRESULT hit; // at the middle of the control
    } cases[] = {
        {"push button", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, HTCLIENT},
        {"default push button", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, HTCLIENT},
        {"group box", BS_GROUPBOX, DLGC_STATIC, HTTRANSPARENT},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At 20,100 in the parent at 100,100, the control covers screen 120..199 x 200..223. Its
        // middle is 160,212, the point sent with WM_NCHITTEST.
        HWND button = Make(c.style, ++id, 20, 100);
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.dialogCode);
        EXPECT_EQ(SendMessageA(button, WM_NCHITTEST, 0, MAKELPARAM(160, 212)), c.hit);
        DestroyWindow(button);
    }
}

TEST_F(Button, AGroupBoxIsNeverFocusedOrClickedAndLetsTheMouseThrough) {
    // On screen the frame covers 110..409 x 180..329, and the button inside it covers 140..219 x
    // 220..243.
    HWND group = CreateWindowExA(0, "Button", "Frame", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 80,
                                 300, 150, parent_, (HMENU)(INT_PTR)5, nullptr, nullptr);
    // A button inside the frame, created after it and so beneath it.
    HWND inside = Make(BS_PUSHBUTTON, kId, 40, 120);
    EXPECT_FALSE(HeadlessPump());
    g_log.clear();

    // The point 250,300 is client 150,200 of the parent, which is where the parent receives the
    // button-down.
    HeadlessClick(250, 300); // on the frame, away from the button
    EXPECT_FALSE(HeadlessPump());
    EXPECT_EQ(GetFocus(), parent_);
    EXPECT_EQ(Only({WM_LBUTTONDOWN}),
              (std::vector<Record>{{parent_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 200)}}));

    // The button lies beneath the frame but still gets the click, because the frame lets the mouse
    // through.
    HeadlessClick(150, 230); // on the button within the frame
    EXPECT_FALSE(HeadlessPump());
    EXPECT_EQ(GetFocus(), inside);
    EXPECT_EQ(Commands(), std::vector<Record>{Clicked(inside)});

    // Clicked by message or by key, it does nothing; focused by hand, it does not refuse.
    g_log.clear();
    // BM_CLICK on a group box neither takes the focus nor sends a command.
    SendMessageA(group, BM_CLICK, 0, 0);
    EXPECT_EQ(GetFocus(), inside);
    SetFocus(group);
    EXPECT_EQ(GetFocus(), group);
    HeadlessKeyPress(VK_SPACE);
    EXPECT_FALSE(HeadlessPump());
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

// Painting asks the parent for colours with the control's font already in the DC: a
// push button with WM_CTLCOLORBTN, a group box with WM_CTLCOLORSTATIC. The answer may be
// a brush, a COLOR_x + 1 value, or nothing.
TEST_F(Button, PaintingAsksTheParentForColours) {
    HFONT font = (HFONT)GetStockObject(ANSI_VAR_FONT);
    struct Case {
        const char* what;
        DWORD style;
        UINT request;
        LRESULT answer;
    } cases[] = {
        {"push button, default answer", BS_PUSHBUTTON, WM_CTLCOLORBTN, 0},
        {"default push button, a brush", BS_DEFPUSHBUTTON, WM_CTLCOLORBTN,
         (LRESULT)GetStockObject(WHITE_BRUSH)},
        {"group box, COLOR_BTNFACE + 1", BS_GROUPBOX, WM_CTLCOLORSTATIC, COLOR_BTNFACE + 1},
        {"group box, default answer", BS_GROUPBOX, WM_CTLCOLORSTATIC, 0},
        {"group box, a brush", BS_GROUPBOX, WM_CTLCOLORSTATIC,
         (LRESULT)GetStockObject(WHITE_BRUSH)},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The control is focused and pumped before the logs are cleared, so any paint still
        // pending is done. The paint measured is then the one forced below.
        HWND button = Make(c.style, ++id, 20, 100);
        SendMessageA(button, WM_SETFONT, (WPARAM)font, FALSE);
        SetFocus(button);
        EXPECT_FALSE(HeadlessPump());
        g_colorAnswer = c.answer;
        g_log.clear();
        g_colorFonts.clear();
        g_colorDcTypes.clear();
        InvalidateRect(button, nullptr, TRUE);
        // UpdateWindow paints at once, so the single colour request is in the log before the
        // checks.
        UpdateWindow(button);
        std::vector<Record> requests = Only({WM_CTLCOLORBTN, WM_CTLCOLORSTATIC});
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].window, parent_);
        EXPECT_EQ(requests[0].message, c.request);
        EXPECT_EQ(g_colorDcTypes, std::vector<DWORD>{OBJ_DC});
        EXPECT_EQ(requests[0].lParam, (LPARAM)button);
        EXPECT_EQ(g_colorFonts, std::vector<HGDIOBJ>{font});
        // Whatever the parent answered, the paint validated the whole control.
        EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE));
        g_colorAnswer = 0;
        DestroyWindow(button);
    }
}

// The parent destroys the control that is asking, identified by lParam, in the middle of its
// paint. It still returns a valid colour answer, which the control then receives.
LRESULT CALLBACK DestroyingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC) {
        DestroyWindow((HWND)lParam);
        return COLOR_BTNFACE + 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(Button, AControlDestroyedWhileItsParentChoosesColoursStopsPainting) {
    for (DWORD style : {BS_PUSHBUTTON, BS_GROUPBOX}) {
        HWND button = Make(style, 9, 20, 100);
        SendMessageA(button, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
        EXPECT_FALSE(HeadlessPump());
        // The destroying procedure is installed only around this paint and then restored. Reusing
        // id 9 is possible because each control is gone before the next is made.
        SetWindowLongA(parent_, GWL_WNDPROC, (LONG_PTR)DestroyingParentProc);
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
        SetWindowLongA(parent_, GWL_WNDPROC, (LONG_PTR)ParentProc);
        // This confirms the destruction took effect during the paint.
        EXPECT_FALSE(IsWindow(button)) << style;
    }
}

TEST_F(Button, FontTextAndRedraw) {
    HFONT font = (HFONT)GetStockObject(ANSI_VAR_FONT);
    EXPECT_EQ(SendMessageA(button_, WM_GETFONT, 0, 0), 0);
    // FALSE in lParam asks for no redraw, so no update region may appear; TRUE then invalidates
    // the button.
    SendMessageA(button_, WM_SETFONT, (WPARAM)font, FALSE);
    EXPECT_EQ(SendMessageA(button_, WM_GETFONT, 0, 0), (LRESULT)font);
    EXPECT_FALSE(GetUpdateRect(button_, nullptr, FALSE));
    SendMessageA(button_, WM_SETFONT, (WPARAM)font, TRUE);
    EXPECT_TRUE(GetUpdateRect(button_, nullptr, FALSE));
    EXPECT_FALSE(HeadlessPump());

    EXPECT_TRUE(SetWindowTextA(button_, "Cancel"));
    EXPECT_TRUE(GetUpdateRect(button_, nullptr, FALSE));
    char text[16];
    // The result counts the 6 characters without the terminating zero.
    EXPECT_EQ(GetWindowTextA(button_, text, sizeof text), 6);
    EXPECT_STREQ(text, "Cancel");
}

// The main window's dialog: the Exit button, and the input frame that clicks pass through.
TEST(ButtonInDialog, ExitButtonClicksAndTheFrameLetsClicksReachTheDialog) {
    // This test uses no fixture, so it resets the headless state and the globals itself and resets
    // again at the end.
    HeadlessReset();
    g_log.clear();
    g_colorAnswer = 0;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ParentProc;
    // The class reserves DLGWINDOWEXTRA bytes, the extra space a dialog needs when its window uses
    // a private class.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Trap";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND dialog =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, nullptr, (LPARAM)0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_FALSE(HeadlessPump());

    HWND exitButton = GetDlgItem(dialog, IDC_EXIT);
    ASSERT_NE(exitButton, nullptr);
    RECT rect;
    GetWindowRect(exitButton, &rect);
    g_log.clear();
    // The click lands at the centre of the Exit button's screen rectangle.
    HeadlessClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    EXPECT_FALSE(HeadlessPump());
    std::vector<Record> commands = Only({WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, dialog);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDC_EXIT, BN_CLICKED));
    EXPECT_EQ(commands[0].lParam, (LPARAM)exitButton);
    EXPECT_EQ(GetFocus(), exitButton); // even without WS_TABSTOP

    // A point inside the frame that no other control covers.
    std::vector<HWND> children = ChildWindows(dialog);
    HWND frame = nullptr;
    // A group box is found by its class name and its BS_TYPEMASK bits. If there are several, the
    // last one found is used.
    for (HWND child : children) {
        char name[16];
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "Button" &&
            (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
            frame = child;
    }
    ASSERT_NE(frame, nullptr);
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    POINT free{-1, -1};
    // The scan walks the frame in 3-pixel steps, starting 20 pixels below its top and 4 pixels in
    // from its sides. It stops at the first point that no other child's window rectangle contains.
    // A free.x of -1 means nothing has been found yet.
    for (int y = frameRect.top + 20; y < frameRect.bottom - 4 && free.x < 0; y += 3) {
        for (int x = frameRect.left + 4; x < frameRect.right - 4 && free.x < 0; x += 3) {
            bool covered = false;
            for (HWND child : children) {
                RECT r;
                GetWindowRect(child, &r);
                if (child != frame && PtInRect(&r, POINT{x, y}))
                    covered = true;
            }
            if (!covered)
                free = POINT{x, y};
        }
    }
    ASSERT_GE(free.x, 0);
    POINT client = free;
    // WM_LBUTTONDOWN carries client coordinates, so the screen point is converted before the
    // expected record is built.
    ScreenToClient(dialog, &client);
    g_log.clear();
    HeadlessClick(free.x, free.y);
    EXPECT_FALSE(HeadlessPump());
    // The button-down reaches the dialog itself, which shows the frame passed the click through
    // without producing a command.
    EXPECT_EQ(Only({WM_LBUTTONDOWN}), (std::vector<Record>{{dialog, WM_LBUTTONDOWN, MK_LBUTTON,
                                                            MAKELPARAM(client.x, client.y)}}));
    EXPECT_TRUE(Only({WM_COMMAND}).empty());
    // With no fixture TearDown, this leaves nothing behind for the next test.
    HeadlessReset();
}

} // namespace
