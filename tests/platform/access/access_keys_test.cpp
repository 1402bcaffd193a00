// Keys offered to screen readers: every key the desktop reports goes to ATK's key listeners
// (the bridge's asks the screen readers) before the window has it; a key a listener takes
// never reaches the window, nor does the text it types; the others arrive as before.
#include "platform/access/access_internal.h"
#include "platform/display/headless/headless.h"
#include "platform/user/display.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Heard {
    gint type;
    guint state, keyval;
    guint16 keycode;
    std::string text;
};

std::vector<Heard> g_heard;
guint g_takeKeyval = 0; // the keysym a listener takes, both press and release

gint Listen(AtkKeyEventStruct* event, gpointer) {
    g_heard.push_back({event->type, event->state, event->keyval, event->keycode,
                       std::string(event->string, (size_t)event->length)});
    return event->keyval == g_takeKeyval;
}

class AccessKeysTest : public testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        g_heard.clear();
        g_takeKeyval = 0;
        frame_ = CreateWindowExA(0, "Static", "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        edit_ = CreateWindowExA(0, "Edit", "14.1", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                                200, 24, frame_, (HMENU)1, nullptr, nullptr);
        ASSERT_TRUE(frame_ && edit_);
        SetFocus(edit_);
        SendMessageA(edit_, EM_SETSEL, 4, 4);
        InstallKeyListeners();
        listener_ = atk_add_key_event_listener(Listen, nullptr);
        ASSERT_NE(listener_, 0u);
    }
    void TearDown() override {
        atk_remove_key_event_listener(listener_);
        RemoveKeyListeners();
        HeadlessReset();
    }

    // A key as the desktop reports it, then what it makes: its key events (virtualKey), or
    // only the characters it types (a key the display withholds, as for a layout's letter).
    static void Press(unsigned keysym, unsigned keycode, int virtualKey, const char* typed,
                      unsigned modifiers = 0) {
        std::string name = typed[0] ? typed : "KP_Enter";
        HeadlessDesktopKey({true, keysym, keycode, modifiers, 1000, name});
        if (virtualKey != 0)
            HeadlessKeyDown(virtualKey);
        else
            HeadlessTypeText(typed);
        HeadlessDesktopKey({false, keysym, keycode, modifiers, 1010, name});
        if (virtualKey != 0)
            HeadlessKeyUp(virtualKey);
        HeadlessPump();
    }
    static std::string Text(HWND window) {
        char text[64] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    HWND frame_ = nullptr, edit_ = nullptr;
    guint listener_ = 0;
};

TEST_F(AccessKeysTest, ListenersHearEveryKeyAsTheDesktopReportsIt) {
    Press('5', 14, '5', "5", 0x10);
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[0].type, ATK_KEY_EVENT_PRESS);
    EXPECT_EQ(g_heard[1].type, ATK_KEY_EVENT_RELEASE);
    EXPECT_EQ(g_heard[0].keyval, (guint)'5');
    EXPECT_EQ(g_heard[0].keycode, 14);
    EXPECT_EQ(g_heard[0].state, 0x10u);
    EXPECT_EQ(g_heard[0].text, "5");
    EXPECT_EQ(Text(edit_), "14.15"); // not taken: typed as before
}

// A key a listener takes (the keypad's plus, Enter on the keypad) changes nothing in the
// field, neither by its key events nor by what it types; the next key goes through.
TEST_F(AccessKeysTest, AKeyTakenNeverReachesTheWindow) {
    const unsigned kKpAdd = 0xFFAB, kKpEnter = 0xFF8D;
    struct {
        unsigned keysym;
        int virtualKey;
        const char* typed;
    } cases[] = {{kKpAdd, VK_ADD, "+"}, {kKpEnter, VK_RETURN, ""}, {0x6C1, 0, "\xE0"}};
    for (const auto& c : cases) {
        g_takeKeyval = c.keysym;
        Press(c.keysym, 86, c.virtualKey, c.typed);
        EXPECT_EQ(Text(edit_), "14.1") << c.keysym;
        EXPECT_EQ(GetFocus(), edit_) << c.keysym;
    }
    g_takeKeyval = 0;
    Press('2', 11, '2', "2");
    EXPECT_EQ(Text(edit_), "14.12");
    EXPECT_EQ(g_heard.size(), 8u);
}

// Without a listener (no screen reader), and after the listener went, keys go through.
TEST_F(AccessKeysTest, KeysGoThroughWhenNoListenerIsLeft) {
    atk_remove_key_event_listener(listener_);
    listener_ = 0;
    g_takeKeyval = '7';
    Press('7', 16, '7', "7");
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(Text(edit_), "14.17");
}

} // namespace
