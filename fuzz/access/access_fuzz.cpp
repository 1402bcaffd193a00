// The screen-reader surface: a client on the accessibility bus calling the objects of the
// main window as the bridge calls them (ATK's text, editable text, selection, action and
// component interfaces and the objects' own), with any offsets, lengths, positions, indexes
// and texts, the program's waits in between. Nothing is read or written past any storage
// and nothing overflows (the sanitizers); what the objects say stays within the text and the
// lists; an edit a client asks for is the clamped one, as much of it as the field takes;
// and the program's fixed-size reads of its fields stay within their buffers.
//
// The input is a list of calls: a byte that picks the call, a byte that picks the object,
// then the call's numbers (each one byte that picks an edge value or says that four raw
// bytes follow) and texts (a length byte, then the bytes).
#include "calc/design.h"
#include "calc/trap.h"
#include "datafiles/cabletable.h"
#include "fuzz/fuzz_support.h"
#include "platform/access/access_internal.h"
#include "platform/display/headless/headless.h"
#include "platform/kernel/codepage.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_manager.h"
#include "platform/user/winhelp_log.h"
#include "platform/winapi.h"
#include "res/resource.h"
#include "ui/fields.h"
#include "ui/window.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

HWND g_main = nullptr;

// ---- The input --------------------------------------------------------------------------------

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    gint Int() {
        static const gint kEdges[] = {0,       1,           2,  3,  5,      -1,     -2,   INT_MAX,
                                      INT_MIN, INT_MAX - 1, 24, 25, 0x7FFE, 0x7FFF, 4096, 1 << 20};
        uint8_t pick = Byte();
        if (pick < 2 * std::size(kEdges))
            return kEdges[pick % std::size(kEdges)];
        if (pick < 0xF0)
            return (gint)pick - 0x80;
        uint32_t raw = 0;
        for (int i = 0; i < 4; ++i)
            raw = raw << 8 | Byte();
        return (gint)raw;
    }
    // A text as the bridge hands it on: on the heap, exactly its bytes and a terminating
    // zero, so that a read past it is caught. It may hold zeros and malformed UTF-8.
    std::vector<char> Text() {
        size_t length = std::min<size_t>(Byte(), size_ - at_);
        std::vector<char> text(data_ + at_, data_ + at_ + length);
        at_ += length;
        text.push_back('\0');
        text.shrink_to_fit();
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// ---- The window -------------------------------------------------------------------------------

// What the program waits for in between: the work the objects left for after the request,
// then the window's messages.
void Wait() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    HeadlessPump();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void SetClipboard(const char* text) {
    FUZZ_CHECK(OpenClipboard(nullptr), "the clipboard does not open");
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    memcpy(GlobalLock(block), text, strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// The state a client can change, as start-up left it: the design, the fields' texts and
// selections, the current cable.
TrapDesign g_startDesign;
TrapResults g_startResults;
LRESULT g_startCable;
struct Field {
    HWND window;
    std::string text;
    DWORD start, end;
};
std::vector<Field> g_startFields;
std::vector<AtkObject*> g_objects; // every object a client can reach, a reference held each

std::string FieldText(HWND field) {
    std::string text((size_t)std::max(GetWindowTextLengthA(field), 0) + 1, '\0');
    text.resize((size_t)std::max(GetWindowTextA(field, text.data(), (int)text.size()), 0));
    return text;
}

std::pair<DWORD, DWORD> FieldSelection(HWND field) {
    DWORD start = 0, end = 0;
    SendMessageA(field, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return {start, end};
}

void Collect(AtkObject* object) {
    g_objects.push_back(ATK_OBJECT(g_object_ref(object)));
    gint count = atk_object_get_n_accessible_children(object);
    for (gint i = 0; i < count; ++i) {
        if (AtkObject* child = atk_object_ref_accessible_child(object, i)) {
            Collect(child);
            g_object_unref(child);
        }
    }
}

// The main window as start-up builds it, with the cable table, published to the layer:
// on a fresh display the first time; again after a client's click on Exit ended it, with
// the class kept (the layer never hands out a class atom twice, and a fresh display for
// each of a few ten thousand Exits would run out of them).
void BuildWindow(bool fresh) {
    for (AtkObject* object : g_objects)
        g_object_unref(object);
    g_objects.clear();
    RemoveAccessEvents();
    if (fresh) {
        HeadlessReset();
        FUZZ_CHECK(RegisterMainClass(GetModuleHandleA(NULL)) != 0, "no main class");
    } else {
        // What the ended window left: its quit message, and any window still about.
        HeadlessPump();
        std::vector<HWND> left = Wm().topLevels;
        for (HWND window : left)
            DestroyWindow(window);
        HeadlessPump();
    }
    ForgetAllObjects();
    DeleteDrawingObjects();
    memset(&g_design, 0, sizeof g_design);
    memset(&g_results, 0, sizeof g_results);
    memset(&g_cableTable, 0, sizeof g_cableTable);
    g_main = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_MAIN), NULL, NULL, 0);
    FUZZ_CHECK(g_main != nullptr, "no main window");
    FindControls(g_main);
    CreateDrawingObjects(g_main);
    SubclassFields();
    StoreDefaultDesign();
    SetImperialLabels(g_main);
    LoadCableTable(g_cableList);
    SolveTrap();
    ShowInputs();
    ShowResults();
    PlaceInitialFocus();
    ShowWindow(g_main, SW_SHOWNORMAL);
    HeadlessPump();
    g_startDesign = g_design;
    g_startResults = g_results;
    g_startCable = SendMessageA(g_cableList, CB_GETCURSEL, 0, 0);
    g_startFields.clear();
    for (HWND child : ChildWindows(g_main)) {
        auto [start, end] = FieldSelection(child);
        g_startFields.push_back({child, FieldText(child), start, end});
    }
    RootObject("quorvin");
    InstallAccessEvents(true);
    Collect(RootObject());
}

// Each input starts from the same window: what a client changed is put back as start-up
// left it, or the window is built again when a client's click on Exit ended it. The objects
// live on, as they do for a client that keeps them.
void Restart() {
    Wait();
    if (!IsWindow(g_main)) {
        BuildWindow(false);
    } else {
        if (SendMessageA(g_cableList, CB_GETDROPPEDSTATE, 0, 0))
            SendMessageA(g_cableList, CB_SHOWDROPDOWN, FALSE, 0);
        if (SendMessageA(g_cableList, CB_GETCURSEL, 0, 0) != g_startCable)
            SendMessageA(g_cableList, CB_SETCURSEL, (WPARAM)g_startCable, 0);
        g_design = g_startDesign;
        g_results = g_startResults;
        for (const Field& field : g_startFields) {
            if (FieldText(field.window) != field.text)
                SetWindowTextA(field.window, field.text.c_str());
            SendMessageA(field.window, EM_EMPTYUNDOBUFFER, 0, 0);
        }
        PlaceInitialFocus();
        for (const Field& field : g_startFields) {
            if (FieldSelection(field.window) != std::make_pair(field.start, field.end))
                SendMessageA(field.window, EM_SETSEL, field.start, (LPARAM)field.end);
        }
        HeadlessPump();
    }
    ClearWinHelpCalls();
    SetClipboard("12.5");
}

// ---- What must hold ---------------------------------------------------------------------------

std::string Utf8Text(AtkText* text) {
    gchar* all = atk_text_get_text(text, 0, -1);
    FUZZ_CHECK(all != nullptr, "no text");
    std::string copy = all;
    g_free(all);
    return copy;
}

// What a text object says agrees with itself and stays within its text.
void CheckText(AtkObject* object) {
    AtkText* text = ATK_TEXT(object);
    gint count = atk_text_get_character_count(text);
    std::string all = Utf8Text(text);
    FUZZ_CHECK(g_utf8_validate(all.c_str(), (gssize)all.size(), nullptr), "malformed UTF-8");
    FUZZ_CHECK(g_utf8_strlen(all.c_str(), (gssize)all.size()) == count,
               "%d characters counted, %ld read", count,
               (long)g_utf8_strlen(all.c_str(), (gssize)all.size()));
    gint caret = atk_text_get_caret_offset(text);
    FUZZ_CHECK(caret >= 0 && caret <= count, "caret %d in %d characters", caret, count);
    gint selections = atk_text_get_n_selections(text);
    FUZZ_CHECK(selections == 0 || selections == 1, "%d selections", selections);
    gint start = -1, end = -1;
    g_free(atk_text_get_selection(text, 0, &start, &end));
    FUZZ_CHECK(0 <= start && start <= end && end <= count, "selection %d to %d of %d", start, end,
               count);
}

// The program's own reads of its fields: into fixed-size buffers (ReadInputs reads each
// input into INPUT_TEXT_LIMIT bytes), whatever a client put there.
void CheckWindow() {
    if (!IsWindow(g_main))
        return;
    for (int i = 0; i < 4; ++i) {
        HWND field = g_focusRing[i];
        LRESULT length = SendMessageA(field, WM_GETTEXTLENGTH, 0, 0);
        LRESULT limit = SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
        FUZZ_CHECK(length >= 0 && length <= limit, "%ld characters in a field of %ld", (long)length,
                   (long)limit);
    }
    ReadInputs();
    LRESULT items = SendMessageA(g_cableList, CB_GETCOUNT, 0, 0);
    FUZZ_CHECK(items == g_cableTable.rowCount, "%ld items of %d rows", (long)items,
               (int)g_cableTable.rowCount);
}

// ---- The edits checked against the rule -------------------------------------------------------

// The bytes an insertion takes: length of them, or up to the zero when length is negative,
// never past the zero; a character left unfinished at their end (a lead byte with fewer
// continuation bytes than it announces) is left out.
std::string Taken(const std::vector<char>& sent, gint length) {
    size_t size = strlen(sent.data());
    if (length >= 0)
        size = std::min(size, (size_t)length);
    size_t lead = size;
    while (lead > 0 && size - lead < 3 && ((unsigned char)sent[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        unsigned char first = (unsigned char)sent[lead - 1];
        size_t announced = first >= 0xF0 && first <= 0xF4   ? 4
                           : first >= 0xE0 && first <= 0xEF ? 3
                           : first >= 0xC2 && first <= 0xDF ? 2
                                                            : 1;
        if (size - (lead - 1) < announced)
            size = lead - 1;
    }
    return std::string(sent.data(), size);
}

bool Editable(HWND field) {
    DWORD style = (DWORD)GetWindowLongA(field, GWL_STYLE);
    return IsWindow(field) && !(style & ES_READONLY) && (style & WS_TABSTOP);
}

// An insertion with nothing else waiting: the field's text is its text before with what the
// field takes of the clamped insertion, and the position told is the end of it.
void CheckedInsert(AtkObject* object, const std::vector<char>& sent, gint length, gint position) {
    HWND field = WindowOfObject(object);
    Wait();
    std::string before = FieldText(field);
    gint at = std::clamp(position, 0, (gint)before.size());
    std::string ansi = Utf8ToAnsi(Taken(sent, length));
    ansi.resize(strlen(ansi.c_str())); // the field takes a text up to its zero
    size_t limit = (size_t)SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
    size_t room = limit > before.size() ? limit - before.size() : 0;
    size_t kept = std::min(ansi.size(), room);
    gint told = position;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(object), sent.data(), length, &told);
    Wait();
    std::string after = FieldText(field);
    if (!Editable(field)) {
        FUZZ_CHECK(after == before && told == position, "a read-only field was edited");
        return;
    }
    std::string expected =
        before.substr(0, (size_t)at) + ansi.substr(0, kept) + before.substr((size_t)at);
    FUZZ_CHECK(after == expected, "inserting at %d gave '%s', not '%s'", position, after.c_str(),
               expected.c_str());
    FUZZ_CHECK(told == at + (gint)std::min(ansi.size(), room), "position %d told after %d", told,
               at);
}

// A deletion with nothing else waiting: the clamped range goes, or nothing when it is empty.
void CheckedDelete(AtkObject* object, gint start, gint end) {
    HWND field = WindowOfObject(object);
    Wait();
    std::string before = FieldText(field);
    gint length = (gint)before.size();
    gint from = std::clamp(start, 0, length);
    gint to = end < 0 ? length : std::clamp(end, 0, length);
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(object), start, end);
    Wait();
    std::string after = FieldText(field);
    std::string expected = before;
    if (Editable(field) && from < to)
        expected.erase((size_t)from, (size_t)(to - from));
    FUZZ_CHECK(after == expected, "deleting %d to %d gave '%s', not '%s'", start, end,
               after.c_str(), expected.c_str());
}

// ---- The calls --------------------------------------------------------------------------------

void Free(gchar* text) {
    g_free(text);
}

void Unref(gpointer object) {
    if (object)
        g_object_unref(object);
}

void CallObject(AtkObject* object, uint8_t call, Input& in) {
    switch (call % 8) {
    case 0:
        atk_object_get_name(object);
        atk_object_get_description(object);
        atk_object_get_role(object);
        break;
    case 1:
        atk_object_get_parent(object);
        atk_object_get_n_accessible_children(object);
        atk_object_get_index_in_parent(object);
        break;
    case 2: {
        gint index = in.Int();
        AtkObject* child = atk_object_ref_accessible_child(object, index);
        FUZZ_CHECK(!child || (index >= 0 && index < atk_object_get_n_accessible_children(object)),
                   "child %d of %d", index, atk_object_get_n_accessible_children(object));
        Unref(child);
        break;
    }
    case 3:
        Unref(atk_object_ref_state_set(object));
        Unref(atk_object_ref_relation_set(object));
        break;
    case 4:
        if (ATK_IS_COMPONENT(object)) {
            gint x, y, width, height;
            atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &width, &height,
                                      (AtkCoordType)in.Int());
            atk_component_get_layer(ATK_COMPONENT(object));
        }
        break;
    case 5:
        if (ATK_IS_COMPONENT(object)) {
            gint x = in.Int(), y = in.Int();
            AtkCoordType coordinates = (AtkCoordType)(in.Byte() % 3);
            atk_component_contains(ATK_COMPONENT(object), x, y, coordinates);
            Unref(atk_component_ref_accessible_at_point(ATK_COMPONENT(object), x, y, coordinates));
        }
        break;
    case 6:
        if (ATK_IS_COMPONENT(object))
            atk_component_grab_focus(ATK_COMPONENT(object));
        break;
    default:
        Wait();
        break;
    }
}

void CallText(AtkText* text, uint8_t call, Input& in) {
    gint start = -1, end = -1;
    gint count = atk_text_get_character_count(text);
    switch (call % 14) {
    case 0: {
        gint from = in.Int(), to = in.Int();
        gchar* read = atk_text_get_text(text, from, to);
        FUZZ_CHECK(!read || g_utf8_strlen(read, -1) <= count, "read past the text");
        Free(read);
        break;
    }
    case 1:
        atk_text_set_caret_offset(text, in.Int());
        break;
    case 2:
        atk_text_get_character_at_offset(text, in.Int());
        break;
    case 3:
    case 4:
    case 5: {
        // The words, lines and characters at an offset; the older calls too, which the bridge
        // still answers.
        gint offset = in.Int(), kind = in.Int();
        gchar* read = nullptr;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (call % 14 == 3)
            read =
                atk_text_get_string_at_offset(text, offset, (AtkTextGranularity)kind, &start, &end);
        else if (call % 14 == 4)
            read = atk_text_get_text_at_offset(text, offset, (AtkTextBoundary)kind, &start, &end);
        else
            read =
                atk_text_get_text_before_offset(text, offset, (AtkTextBoundary)kind, &start, &end);
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (read && call % 14 != 5)
            FUZZ_CHECK(0 <= start && start <= end && end <= count &&
                           g_utf8_strlen(read, -1) == end - start,
                       "'%s' at %d to %d of %d", read, start, end, count);
        Free(read);
        break;
    }
    case 6:
        Free(atk_text_get_selection(text, in.Int(), &start, &end));
        break;
    case 7: {
        gint from = in.Int(), to = in.Int();
        atk_text_add_selection(text, from, to);
        break;
    }
    case 8: {
        gint number = in.Int(), from = in.Int(), to = in.Int();
        atk_text_set_selection(text, number, from, to);
        break;
    }
    case 9:
        atk_text_remove_selection(text, in.Int());
        break;
    case 10: {
        gint x, y, width, height, offset = in.Int();
        atk_text_get_character_extents(text, offset, &x, &y, &width, &height,
                                       (AtkCoordType)(in.Byte() % 3));
        break;
    }
    case 11: {
        AtkTextRectangle rect;
        gint from = in.Int(), to = in.Int();
        atk_text_get_range_extents(text, from, to, (AtkCoordType)(in.Byte() % 3), &rect);
        break;
    }
    case 12: {
        AtkTextRectangle rect;
        rect.x = in.Int();
        rect.y = in.Int();
        rect.width = in.Int();
        rect.height = in.Int();
        AtkTextRange** ranges = atk_text_get_bounded_ranges(
            text, &rect, (AtkCoordType)(in.Byte() % 3), (AtkTextClipType)(in.Byte() % 4),
            (AtkTextClipType)(in.Byte() % 4));
        atk_text_free_ranges(ranges);
        break;
    }
    default: {
        gint offset = in.Int();
        atk_text_get_offset_at_point(text, in.Int(), in.Int(), ATK_XY_SCREEN);
        atk_attribute_set_free(atk_text_get_run_attributes(text, offset, &start, &end));
        atk_attribute_set_free(atk_text_get_default_attributes(text));
        break;
    }
    }
}

void CallEditable(AtkObject* object, uint8_t call, Input& in) {
    AtkEditableText* editable = ATK_EDITABLE_TEXT(object);
    switch (call % 10) {
    case 0: {
        std::vector<char> sent = in.Text();
        atk_editable_text_set_text_contents(editable, sent.data());
        break;
    }
    case 1: {
        std::vector<char> sent = in.Text();
        gint length = in.Int(), position = in.Int(), told = position;
        bool refused = !Editable(WindowOfObject(object));
        atk_editable_text_insert_text(editable, sent.data(), length, &told);
        // A field that refuses leaves the client's position as it was.
        FUZZ_CHECK(refused ? told == position : told >= 0 && told <= 0x7FFE + 0x7FFE,
                   "position %d told for %d", told, position);
        break;
    }
    case 2: {
        std::vector<char> sent = in.Text();
        gint length = in.Int(), position = in.Int();
        CheckedInsert(object, sent, length, position);
        break;
    }
    case 3: {
        gint start = in.Int(), end = in.Int();
        atk_editable_text_delete_text(editable, start, end);
        break;
    }
    case 4: {
        gint start = in.Int(), end = in.Int();
        CheckedDelete(object, start, end);
        break;
    }
    case 5: {
        gint start = in.Int(), end = in.Int();
        atk_editable_text_copy_text(editable, start, end);
        break;
    }
    case 6: {
        gint start = in.Int(), end = in.Int();
        atk_editable_text_cut_text(editable, start, end);
        break;
    }
    case 7:
        atk_editable_text_paste_text(editable, in.Int());
        break;
    default:
        CallText(ATK_TEXT(object), in.Byte(), in);
        break;
    }
}

void CallAction(AtkAction* action, uint8_t call, Input& in) {
    gint count = atk_action_get_n_actions(action);
    gint index = in.Int();
    bool exists = index >= 0 && index < count;
    switch (call % 3) {
    case 0: {
        const gchar* name = atk_action_get_name(action, index);
        FUZZ_CHECK(!name == !exists, "action %d of %d: %s", index, count, name ? name : "none");
        atk_action_get_localized_name(action, index);
        atk_action_get_description(action, index);
        atk_action_get_keybinding(action, index);
        break;
    }
    default:
        if (atk_action_do_action(action, index))
            FUZZ_CHECK(exists, "action %d of %d done", index, count);
        break;
    }
}

void CallSelection(AtkObject* object, uint8_t call, Input& in) {
    AtkSelection* selection = ATK_SELECTION(object);
    gint index = in.Int();
    switch (call % 5) {
    case 0: {
        gint count = atk_selection_get_selection_count(selection);
        FUZZ_CHECK(count == 0 || count == 1, "%d selected", count);
        AtkObject* chosen = atk_selection_ref_selection(selection, index);
        FUZZ_CHECK(!chosen || (index == 0 && count == 1), "selection %d of %d", index, count);
        Unref(chosen);
        break;
    }
    case 1: {
        // Only an item that exists can be selected; of a list, only a child.
        HWND combo = WindowOfObject(object);
        LRESULT items = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        if (atk_selection_is_child_selected(selection, index))
            FUZZ_CHECK(index >= 0 && index < items, "child %d of %ld selected", index, (long)items);
        break;
    }
    case 2:
        atk_selection_add_selection(selection, index);
        break;
    case 3:
        atk_selection_remove_selection(selection, index);
        atk_selection_clear_selection(selection);
        break;
    default:
        atk_selection_select_all_selection(selection);
        break;
    }
}

// Turns away what ATK's own wrappers say when they refuse a client's arguments; any other
// warning of GLib, GObject or ATK is a finding.
void OnLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (!(level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)))
        return;
    if (domain && strcmp(domain, "Atk") == 0 && (level & G_LOG_LEVEL_CRITICAL))
        return;
    FUZZ_CHECK(false, "%s: %s", domain ? domain : "", message);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchDirectory("access");
    std::filesystem::copy_file(std::string(QUORVIN_SOURCE_DIR) + "/data/coaxtype.tbl",
                               "coaxtype.tbl");
    g_log_set_default_handler(OnLog, nullptr);
    BuildWindow(true);
    SetClipboard("12.5");
    // The windows, their objects and the clipboard's block go before the window manager and
    // the memory blocks' table do at exit (those are made above, so go after).
    atexit([] {
        CloseClipboard();
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        for (AtkObject* object : g_objects)
            g_object_unref(object);
        g_objects.clear();
        RemoveAccessEvents();
        HeadlessReset();
        ForgetAllObjects();
        DeleteDrawingObjects();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Restart();
    const std::vector<AtkObject*>& objects = g_objects;
    // The objects by interface: a call's second byte picks one of those that have it.
    std::vector<AtkObject*> editables, texts, actions, selections;
    for (AtkObject* object : objects) {
        if (ATK_IS_EDITABLE_TEXT(object))
            editables.push_back(object);
        if (ATK_IS_TEXT(object))
            texts.push_back(object);
        if (ATK_IS_ACTION(object))
            actions.push_back(object);
        if (ATK_IS_SELECTION(object))
            selections.push_back(object);
    }
    FUZZ_CHECK(!editables.empty() && !texts.empty() && !actions.empty() && !selections.empty(),
               "an interface is missing");
    auto pick = [](const std::vector<AtkObject*>& from, uint8_t byte) {
        return from[byte % from.size()];
    };
    Input in(data, size);
    for (int calls = 0; in.More() && calls < 64; ++calls) {
        uint8_t call = in.Byte();
        uint8_t which = in.Byte();
        AtkObject* object = nullptr;
        switch (call % 5) {
        case 0:
            object = pick(objects, which);
            CallObject(object, call / 5, in);
            break;
        case 1:
            object = pick(editables, which);
            CallEditable(object, call / 5, in);
            break;
        case 2:
            object = pick(texts, which);
            CallText(ATK_TEXT(object), call / 5, in);
            break;
        case 3:
            object = pick(actions, which);
            CallAction(ATK_ACTION(object), call / 5, in);
            break;
        default:
            object = pick(selections, which);
            CallSelection(object, call / 5, in);
            break;
        }
        if (ATK_IS_TEXT(object) && IsWindow(WindowOfObject(object)))
            CheckText(object);
    }
    Wait();
    for (AtkObject* object : objects) {
        if (ATK_IS_TEXT(object) && IsWindow(WindowOfObject(object)))
            CheckText(object);
    }
    CheckWindow();
    return 0;
}
