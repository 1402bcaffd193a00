// Requests for the program's windows (a unit command from the command line, a close from a
// signal), carried out by the desktop display once a captioned window is shown.
#include "platform/display/sdl/sdl_requests.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One WM_COMMAND as the recorder's window procedure saw it, so tests can check its target window,
// its order and both parameters.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by the window procedure and the tests, and cleared in SetUp, so each test sees only the
// commands sent during that test.
std::vector<Received> g_received;

// Records only WM_COMMAND messages and passes every message on to DefWindowProcA, so creating,
// showing and destroying the windows still behave as usual.
LRESULT CALLBACK RequestRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        g_received.push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class SdlRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        g_received.clear();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = RequestRecorderProc;
        windowClass.lpszClassName = "RequestRecorder";
        RegisterClassExA(&windowClass);
        // A dropped list: shown, but no window the desktop decorates.
        popup_ = CreateWindowExA(0, "RequestRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
        // Created with a caption but without WS_VISIBLE, so main_ starts hidden; each test shows
        // it itself, and that is the moment the waiting requests depend on.
        main_ = CreateWindowExA(0, "RequestRecorder", "Main", WS_CAPTION | WS_SYSMENU, 0, 0, 200,
                                100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(popup_, nullptr);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        // Nothing is left for the next test.
        ShowWindow(main_, SW_SHOWNORMAL);
        TakeSdlRequests();
        DestroyWindow(main_);
        DestroyWindow(popup_);
    }
    HWND popup_ = nullptr;
    HWND main_ = nullptr;
};

TEST_F(SdlRequests, CommandsWaitForTheWindowToBeShownAndAreSentOnce) {
    // Both ids are queued while main_ is hidden; the visible pop-up has no caption, so it must not
    // receive them.
    SendCommandWhenShown(1023);
    SendCommandWhenShown(1024);
    EXPECT_TRUE(TakeSdlRequests().empty());
    EXPECT_TRUE(g_received.empty()) << "sent to a hidden window or to the pop-up";

    ShowWindow(main_, SW_SHOWNORMAL);
    EXPECT_TRUE(TakeSdlRequests().empty()) << "no close was asked for";
    // Exactly two commands arrive, in the order they were queued: wParam is 1023 for the first and
    // 1024 for the second, with a high word of zero.
    ASSERT_EQ(g_received.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(g_received[i].window, main_);
        EXPECT_EQ(g_received[i].wParam, (WPARAM)(1023 + i)) << "in order, notification code 0";
        EXPECT_EQ(g_received[i].lParam, 0) << "no sender";
    }
    // Taking requests again after delivery must not resend anything.
    TakeSdlRequests();
    EXPECT_EQ(g_received.size(), 2u) << "a command is sent once";
}

TEST_F(SdlRequests, ACloseIsTakenOnceForTheShownCaptionedWindows) {
    ShowWindow(main_, SW_SHOWNORMAL);
    // Once main_ is shown, the close comes out of the first take as main_ alone, and the second
    // take is empty.
    RequestSdlClose();
    EXPECT_EQ(TakeSdlRequests(), std::vector<HWND>{main_});
    EXPECT_TRUE(TakeSdlRequests().empty());
}

TEST_F(SdlRequests, ACloseAskedBeforeAnyWindowIsShownWaitsForOne) {
    // With no captioned window shown, two takes in a row return nothing, yet the close stays
    // pending and comes out after main_ is shown.
    RequestSdlClose();
    EXPECT_TRUE(TakeSdlRequests().empty());
    EXPECT_TRUE(TakeSdlRequests().empty());
    ShowWindow(main_, SW_SHOWNORMAL);
    EXPECT_EQ(TakeSdlRequests(), std::vector<HWND>{main_});
}

} // namespace
