// The objects a screen reader (or any other client on the accessibility bus) works through,
// called as the bridge calls them: whatever offsets, lengths, positions and indexes a client
// sends, nothing is read or written past any storage, offsets are clamped to the text, and
// the edits reach the field as the user's own (within its limit, read-only refused).
#include "platform/access/access_internal.h"
#include "platform/display/headless/headless.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kEditId = 1, kReadOnlyId = 2, kComboId = 3, kButtonId = 4;

class AccessObjectsTest : public testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        ForgetAllObjects();
        frame_ = CreateWindowExA(0, "Static", "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        edit_ = Child("Edit", "12345", WS_TABSTOP | ES_AUTOHSCROLL, kEditId, 10);
        readOnly_ =
            Child("Edit", "12345", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, kReadOnlyId, 40);
        combo_ = Child("ComboBox", "", WS_TABSTOP | CBS_DROPDOWNLIST, kComboId, 70, 100);
        button_ = Child("Button", "Go", WS_TABSTOP | BS_PUSHBUTTON, kButtonId, 170);
        for (const char* item : {"RG-58", "RG-213"})
            SendMessageA(combo_, CB_ADDSTRING, 0, (LPARAM)item);
        ASSERT_TRUE(edit_ && readOnly_ && combo_ && button_);
    }
    void TearDown() override {
        Flush();
        ForgetAllObjects();
        HeadlessReset();
    }

    HWND Child(const char* kind, const char* text, DWORD style, int id, int y, int height = 24) {
        return CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, 10, y, 200, height,
                               frame_, (HMENU)(INT_PTR)id, nullptr, nullptr);
    }

    // What the objects left to be done once the request was answered.
    static void Flush() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
    static std::string Text(HWND window) {
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return {start, end};
    }
    static std::string Clipboard() {
        std::string text;
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_TEXT)) {
                text = static_cast<const char*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }
    static void SetClipboard(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }

    AtkObject* Object(HWND window) { return ObjectOfWindow(window); }
    AtkEditableText* Editable(HWND window) { return ATK_EDITABLE_TEXT(Object(window)); }
    AtkText* TextOf(HWND window) { return ATK_TEXT(Object(window)); }

    HWND frame_ = nullptr, edit_ = nullptr, readOnly_ = nullptr, combo_ = nullptr,
         button_ = nullptr;
};

// The text as a client sends it over the bus: on the heap, exactly as long as its bytes and
// their terminating zero, so that a read past it is caught.
std::unique_ptr<char[]> Sent(const std::string& bytes) {
    std::unique_ptr<char[]> copy(new char[bytes.size() + 1]);
    memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
    return copy;
}

TEST_F(AccessObjectsTest, InsertTakesNoMoreThanTheTextSentAndClampsThePosition) {
    const struct {
        const char* bytes;
        gint length;
        gint position;
        const char* text;   // the field's text afterwards (it held "12345")
        gint positionAfter; // where the client is told the insertion ends
    } cases[] = {
        {"ab", 4096, 0, "ab12345", 2},         // a length past the text: up to its end
        {"ab", 1 << 20, 3, "123ab45", 5},      //
        {"ab", INT_MAX, 5, "12345ab", 7},      //
        {"abc", 2, 0, "ab12345", 2},           // a length within it: that many bytes
        {"ab", 0, 1, "12345", 1},              //
        {"ab", -1, 2, "12ab345", 4},           // a negative length: up to the end
        {"ab", INT_MIN, 2, "12ab345", 4},      //
        {"x", 1, INT_MAX, "12345x", 6},        // positions past the end: the end
        {"x", 1, 6, "12345x", 6},              //
        {"x", 1, -1, "x12345", 1},             // positions before the start: the start
        {"x", 1, INT_MIN, "x12345", 1},        //
        {"a\xD0\x96", 2, 0, "a12345", 1},      // a character cut by the length is left out
        {"a\xD0\x96", 3, 5, "12345a\xC6", 7},  // Cyrillic Zhe: one byte in the field
        {"\xFF\x80\xD0", -1, 0, "??12345", 2}, // malformed UTF-8: a '?' for each part,
        {"\xE2\x82", 99, 0, "12345", 0},       // and an unfinished character at the end goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "insert '" << c.bytes << "' length " << c.length << " at " << c.position);
        SetWindowTextA(edit_, "12345");
        std::unique_ptr<char[]> sent = Sent(c.bytes);
        gint position = c.position;
        atk_editable_text_insert_text(Editable(edit_), sent.get(), c.length, &position);
        EXPECT_EQ(position, c.positionAfter);
        Flush();
        EXPECT_EQ(Text(edit_), c.text);
    }
}

TEST_F(AccessObjectsTest, InsertedTextIsTheUsersOwnWithinTheLimitAndUndoable) {
    SendMessageA(edit_, EM_LIMITTEXT, 8, 0);
    std::unique_ptr<char[]> sent = Sent("abcdef");
    gint position = 5;
    atk_editable_text_insert_text(Editable(edit_), sent.get(), 4096, &position);
    EXPECT_EQ(position, 8) << "the field takes only what its limit leaves room for";
    Flush();
    EXPECT_EQ(Text(edit_), "12345abc");
    SendMessageA(edit_, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit_), "12345");
}

TEST_F(AccessObjectsTest, DeleteCutAndCopyClampTheirRange) {
    enum Call { Delete, Cut, Copy };
    const struct {
        Call call;
        gint start, end;
        const char* text;      // the field's text afterwards (it held "12345")
        const char* clipboard; // what the clipboard holds afterwards (it held "old")
    } cases[] = {
        {Delete, -5, 2, "345", "old"},         // a start before the text: its start
        {Delete, INT_MIN, 1, "2345", "old"},   //
        {Delete, 3, -1, "123", "old"},         // a negative end: the end of the text
        {Delete, 3, INT_MAX, "123", "old"},    // an end past it: its end
        {Delete, INT_MIN, INT_MAX, "", "old"}, //
        {Delete, 4, 2, "12345", "old"},        // a range that ends before it starts: nothing
        {Delete, 7, 9, "12345", "old"},        // past the end: nothing
        {Delete, -3, -9, "", "old"},           //
        {Cut, -3, 2, "345", "12"},             //
        {Cut, 9, INT_MAX, "12345", "old"},     //
        {Copy, 3, INT_MAX, "12345", "45"},     //
        {Copy, INT_MIN, 1, "12345", "1"},      //
        {Copy, 2, 2, "12345", "old"},          //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "call " << c.call << " from " << c.start << " to " << c.end);
        SetWindowTextA(edit_, "12345");
        SetClipboard("old");
        AtkEditableText* editable = Editable(edit_);
        (c.call == Delete ? atk_editable_text_delete_text
         : c.call == Cut  ? atk_editable_text_cut_text
                          : atk_editable_text_copy_text)(editable, c.start, c.end);
        Flush();
        EXPECT_EQ(Text(edit_), c.text);
        EXPECT_EQ(Clipboard(), c.clipboard);
    }
}

TEST_F(AccessObjectsTest, PasteCaretAndSelectionClampTheirOffsets) {
    const struct {
        gint offset;
        const char* pasted; // the text after pasting "ab" there (it held "12345")
        DWORD caret;        // where the caret is after moving it there
    } positions[] = {
        {-1, "ab12345", 0}, {INT_MIN, "ab12345", 0}, {2, "12ab345", 2},
        {6, "12345ab", 5},  {INT_MAX, "12345ab", 5},
    };
    for (const auto& c : positions) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        SetWindowTextA(edit_, "12345");
        SendMessageA(edit_, EM_SETSEL, 3, 3);
        SetClipboard("ab");
        atk_editable_text_paste_text(Editable(edit_), c.offset);
        Flush();
        EXPECT_EQ(Text(edit_), c.pasted);
        SetWindowTextA(edit_, "12345");
        SendMessageA(edit_, EM_SETSEL, 3, 3);
        EXPECT_TRUE(atk_text_set_caret_offset(TextOf(edit_), c.offset));
        EXPECT_EQ(Selection(edit_), std::make_pair(c.caret, c.caret));
        EXPECT_EQ(atk_text_get_caret_offset(TextOf(edit_)), (gint)c.caret);
    }

    const struct {
        gint start, end;
        DWORD selectedFrom, selectedTo;
        gint caret;
    } ranges[] = {
        {-2, 99, 0, 5, 5}, {INT_MIN, INT_MAX, 0, 5, 5},
        {2, -1, 2, 5, 5},  {4, 1, 1, 4, 1},
        {7, 9, 5, 5, 5},   {1, 3, 1, 3, 3},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(testing::Message() << "selection from " << c.start << " to " << c.end);
        SendMessageA(edit_, EM_SETSEL, 3, 3);
        EXPECT_TRUE(atk_text_set_selection(TextOf(edit_), 0, c.start, c.end));
        EXPECT_EQ(Selection(edit_), std::make_pair(c.selectedFrom, c.selectedTo));
        EXPECT_EQ(atk_text_get_caret_offset(TextOf(edit_)), c.caret);
    }
    for (gint number : {-1, 1, INT_MAX})
        EXPECT_FALSE(atk_text_set_selection(TextOf(edit_), number, 0, 1));
}

// Read through the object's own functions: ATK's wrappers turn some of these offsets away
// before they reach them.
TEST_F(AccessObjectsTest, ReadingClampsOffsetsToTheText) {
    AtkText* text = TextOf(edit_);
    AtkTextIface* iface = ATK_TEXT_GET_IFACE(text);
    const struct {
        gint start, end;
        const char* read;
    } reads[] = {
        {-5, 2, "12"}, {3, -1, "45"}, {4, 2, ""}, {INT_MIN, INT_MAX, "12345"}, {9, 12, ""},
    };
    for (const auto& c : reads) {
        gchar* read = iface->get_text(text, c.start, c.end);
        EXPECT_STREQ(read, c.read) << c.start << " to " << c.end;
        g_free(read);
    }
    for (gint offset : {-1, 5, INT_MAX, INT_MIN})
        EXPECT_EQ(iface->get_character_at_offset(text, offset), 0u) << offset;
    for (int granularity : {(int)ATK_TEXT_GRANULARITY_CHAR, (int)ATK_TEXT_GRANULARITY_WORD,
                            (int)ATK_TEXT_GRANULARITY_LINE, 1000}) {
        for (gint offset : {INT_MIN, -1, 5, INT_MAX}) {
            gint start = -7, end = -7;
            gchar* read = iface->get_string_at_offset(text, offset, (AtkTextGranularity)granularity,
                                                      &start, &end);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(0 <= start && start <= end && end <= 5)
                << granularity << " at " << offset << ": " << start << " to " << end;
            EXPECT_EQ((size_t)(end - start), strlen(read));
            g_free(read);
        }
    }
}

// A read-only field is read, never edited, and the client's position stays as it was.
TEST_F(AccessObjectsTest, AReadOnlyFieldRefusesEveryEdit) {
    AtkEditableText* editable = Editable(readOnly_);
    std::unique_ptr<char[]> sent = Sent("ab");
    gint position = 2;
    atk_editable_text_insert_text(editable, sent.get(), 4096, &position);
    EXPECT_EQ(position, 2);
    atk_editable_text_set_text_contents(editable, "ab");
    atk_editable_text_delete_text(editable, 0, -1);
    SetClipboard("ab");
    atk_editable_text_paste_text(editable, 0);
    atk_editable_text_cut_text(editable, 0, 2);
    Flush();
    EXPECT_EQ(Text(readOnly_), "12345");
}

// The list's selection names only items that exist and are chosen: -1 is no item.
TEST_F(AccessObjectsTest, TheListSelectsOnlyAChosenItemThatExists) {
    AtkObject* list = atk_object_ref_accessible_child(Object(combo_), 0);
    ASSERT_NE(list, nullptr);
    const gint indexes[] = {INT_MIN, -1, 0, 1, 2, INT_MAX};
    for (int chosen : {-1, 1}) {
        SendMessageA(combo_, CB_SETCURSEL, (WPARAM)chosen, 0);
        for (AtkObject* object : {Object(combo_), list}) {
            AtkSelection* selection = ATK_SELECTION(object);
            EXPECT_EQ(atk_selection_get_selection_count(selection), chosen >= 0 ? 1 : 0);
            for (gint index : indexes)
                EXPECT_EQ(atk_selection_is_child_selected(selection, index) != FALSE,
                          index == chosen && chosen >= 0)
                    << "index " << index << " with item " << chosen << " chosen";
            for (gint number : {-1, 1, INT_MAX})
                EXPECT_EQ(atk_selection_ref_selection(selection, number), nullptr) << number;
        }
    }
    for (gint index : {INT_MIN, -1, 2, INT_MAX}) {
        EXPECT_FALSE(atk_selection_add_selection(ATK_SELECTION(list), index)) << index;
        EXPECT_EQ(atk_object_ref_accessible_child(list, index), nullptr) << index;
    }
    Flush();
    EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(atk_selection_add_selection(ATK_SELECTION(list), 0));
    Flush();
    EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 0);
    g_object_unref(list);
}

// A combo box that is gone answers every message with 0, which is no current item.
TEST_F(AccessObjectsTest, AComboBoxThatIsGoneSelectsNothing) {
    AtkObject* combo = Object(combo_);
    AtkObject* list = atk_object_ref_accessible_child(combo, 0);
    ASSERT_NE(list, nullptr);
    SendMessageA(combo_, CB_SETCURSEL, 1, 0);
    DestroyWindow(combo_);
    for (AtkObject* object : {combo, list}) {
        AtkSelection* selection = ATK_SELECTION(object);
        EXPECT_EQ(atk_selection_get_selection_count(selection), 0);
        EXPECT_EQ(atk_selection_ref_selection(selection, 0), nullptr);
        for (gint index : {-1, 0, 1})
            EXPECT_FALSE(atk_selection_is_child_selected(selection, index)) << index;
    }
    g_object_unref(list);
}

TEST_F(AccessObjectsTest, IndexesOutOfRangeNameNoActionAndNoChild) {
    for (HWND window : {button_, combo_}) {
        AtkAction* action = ATK_ACTION(Object(window));
        EXPECT_EQ(atk_action_get_n_actions(action), 1);
        for (gint index : {INT_MIN, -1, 1, INT_MAX}) {
            EXPECT_EQ(atk_action_get_name(action, index), nullptr) << index;
            EXPECT_FALSE(atk_action_do_action(action, index)) << index;
        }
    }
    for (AtkObject* object : {Object(frame_), Object(combo_), Object(edit_), RootObject()}) {
        gint count = atk_object_get_n_accessible_children(object);
        for (gint index : {INT_MIN, -1, count, INT_MAX})
            EXPECT_EQ(atk_object_ref_accessible_child(object, index), nullptr) << index;
    }
    Flush();
}

} // namespace
