// The ATK objects that stand for the windows: one GObject type a kind of control, each
// with the interfaces that kind needs; everything they say is read from the windows when
// asked. Texts go out in UTF-8; in the code page one byte is one character, so offsets
// are the same in both.
#include "platform/access/access_internal.h"

#include "platform/controls/controls.h"
#include "platform/controls/edit_words.h"
#include "platform/kernel/codepage.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct QvAccessible {
    AtkObject parent;
    HWND window;
    int item; // the item of a combo box's list; -1 for the others
    AccessKind kind;
    TextMemory* memory; // edits only
};
struct QvAccessibleClass {
    AtkObjectClass parent_class;
};

QvAccessible* Qv(gpointer object) {
    return reinterpret_cast<QvAccessible*>(object);
}

// ---- Shared: name, tree, states, relations ------------------------------------------------

const gchar* Keep(AtkObject* object, const char* key, const std::string& text) {
    gchar* copy = g_strdup(text.c_str());
    g_object_set_data_full(G_OBJECT(object), key, copy, g_free);
    return copy;
}

std::string NameOf(QvAccessible* self) {
    switch (self->kind) {
    case AccessKind::Text:
    case AccessKind::Combo: {
        HWND label = NamingLabel(self->window);
        return label ? CaptionUtf8(label) : std::string();
    }
    case AccessKind::List:
        return std::string();
    case AccessKind::Item:
        return AnsiToUtf8(ComboItemText(self->window, self->item));
    default:
        return CaptionUtf8(self->window);
    }
}

const gchar* GetName(AtkObject* object) {
    if (object->name) // one set through atk_object_set_name
        return object->name;
    QvAccessible* self = Qv(object);
    if (!IsWindow(self->window))
        return "";
    return Keep(object, "qv-name", NameOf(self));
}

const gchar* GetDescription(AtkObject* object) {
    QvAccessible* self = Qv(object);
    if (!IsWindow(self->window) ||
        (self->kind != AccessKind::Text && self->kind != AccessKind::Combo))
        return "";
    HWND unit = UnitLabel(self->window);
    return Keep(object, "qv-description", unit ? CaptionUtf8(unit) : std::string());
}

AtkObject* GetParent(AtkObject* object) {
    QvAccessible* self = Qv(object);
    switch (self->kind) {
    case AccessKind::Window:
        return RootObject();
    case AccessKind::Item:
        return ListObject(self->window);
    case AccessKind::List:
        return ExistingObject(self->window) ? ExistingObject(self->window)
                                            : ObjectOfWindow(self->window);
    default:
        return ObjectOfWindow(GetParent(self->window));
    }
}

int ItemCount(HWND combo) {
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    return count > 0 ? (int)count : 0;
}

// The combo box's current item; -1 for none, and for a combo box that is gone (which
// answers every message with 0).
int CurrentItem(HWND combo) {
    LRESULT item = IsWindow(combo) ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : -1;
    return item >= 0 && item < ItemCount(combo) ? (int)item : -1;
}

gint GetChildCount(AtkObject* object) {
    QvAccessible* self = Qv(object);
    if (!IsWindow(self->window))
        return 0;
    switch (self->kind) {
    case AccessKind::Combo:
        return 1;
    case AccessKind::List:
        return ItemCount(self->window);
    case AccessKind::Item:
        return 0;
    default:
        return (gint)PublishedChildren(self->window).size();
    }
}

AtkObject* RefChild(AtkObject* object, gint index) {
    QvAccessible* self = Qv(object);
    if (index < 0 || !IsWindow(self->window))
        return nullptr;
    AtkObject* child = nullptr;
    switch (self->kind) {
    case AccessKind::Combo:
        child = index == 0 ? ListObject(self->window) : nullptr;
        break;
    case AccessKind::List:
        child = index < ItemCount(self->window) ? ItemObject(self->window, index) : nullptr;
        break;
    case AccessKind::Item:
        break;
    default: {
        std::vector<HWND> children = PublishedChildren(self->window);
        if ((size_t)index < children.size())
            child = ObjectOfWindow(children[(size_t)index]);
        break;
    }
    }
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
    QvAccessible* self = Qv(object);
    switch (self->kind) {
    case AccessKind::Item:
        return self->item;
    case AccessKind::List:
        return 0;
    case AccessKind::Window: {
        std::vector<HWND> windows = PublishedTopLevels();
        auto found = std::find(windows.begin(), windows.end(), self->window);
        return found == windows.end() ? -1 : (gint)(found - windows.begin());
    }
    default: {
        std::vector<HWND> siblings = PublishedChildren(GetParent(self->window));
        auto found = std::find(siblings.begin(), siblings.end(), self->window);
        return found == siblings.end() ? -1 : (gint)(found - siblings.begin());
    }
    }
}

// A field that only shows a value: read-only, or no tab stop. The keyboard never reaches
// a field that is no tab stop, and in our dialogs such a field hands the focus back when it
// is clicked: it is read, not edited.
bool ReadOnly(HWND edit) {
    DWORD style = (DWORD)GetWindowLongA(edit, GWL_STYLE);
    return (style & ES_READONLY) || !(style & WS_TABSTOP);
}

// Whether the user can give the window the focus: a field that only shows a value cannot.
bool Focusable(QvAccessible* self) {
    switch (self->kind) {
    case AccessKind::Text:
        return !ReadOnly(self->window);
    case AccessKind::Button:
    case AccessKind::Check:
    case AccessKind::Radio:
    case AccessKind::Combo:
        return true;
    default:
        return false;
    }
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* states =
        ATK_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->ref_state_set(object);
    QvAccessible* self = Qv(object);
    HWND window = self->window;
    if (!IsWindow(window)) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    bool dropped = self->kind == AccessKind::Combo || self->kind == AccessKind::List ||
                           self->kind == AccessKind::Item
                       ? SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0
                       : false;
    if (IsWindowEnabled(window)) {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    if (self->kind == AccessKind::List || self->kind == AccessKind::Item) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        if (dropped)
            atk_state_set_add_state(states, ATK_STATE_SHOWING);
    } else {
        if (style & WS_VISIBLE)
            atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        if (IsWindowVisible(window) && !IsIconic(TopWindowOf(window)))
            atk_state_set_add_state(states, ATK_STATE_SHOWING);
    }
    if (Focusable(self))
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (self->kind != AccessKind::Item && self->kind != AccessKind::List && GetFocus() == window)
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    switch (self->kind) {
    case AccessKind::Window:
        if (GetActiveWindow() == window)
            atk_state_set_add_state(states, ATK_STATE_ACTIVE);
        break;
    case AccessKind::Text:
        atk_state_set_add_state(states, (style & ES_MULTILINE) ? ATK_STATE_MULTI_LINE
                                                               : ATK_STATE_SINGLE_LINE);
        atk_state_set_add_state(states,
                                ReadOnly(window) ? ATK_STATE_READ_ONLY : ATK_STATE_EDITABLE);
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
        break;
    case AccessKind::Check:
    case AccessKind::Radio:
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
        if (SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED)
            atk_state_set_add_state(states, ATK_STATE_CHECKED);
        break;
    case AccessKind::Combo:
        atk_state_set_add_state(states, ATK_STATE_EXPANDABLE);
        if (dropped)
            atk_state_set_add_state(states, ATK_STATE_EXPANDED);
        break;
    case AccessKind::Item:
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
        if (CurrentItem(window) == self->item)
            atk_state_set_add_state(states, ATK_STATE_SELECTED);
        break;
    default:
        break;
    }
    return states;
}

void AddRelation(AtkRelationSet* set, AtkRelationType type, const std::vector<HWND>& windows) {
    std::vector<AtkObject*> targets;
    for (HWND window : windows) {
        if (AtkObject* target = ObjectOfWindow(window))
            targets.push_back(target);
    }
    if (targets.empty())
        return;
    AtkRelation* relation = atk_relation_new(targets.data(), (gint)targets.size(), type);
    atk_relation_set_add(set, relation);
    g_object_unref(relation);
}

// Each object speaks its window's language, as a locale.
const gchar* GetObjectLocale(AtkObject* object) {
    return strcmp(LanguageOf(Qv(object)->window), "ru") == 0 ? "ru_RU" : "en_US";
}

AtkRelationSet* RefRelationSet(AtkObject* object) {
    AtkRelationSet* set = atk_relation_set_new();
    QvAccessible* self = Qv(object);
    if (!IsWindow(self->window))
        return set;
    if (self->kind == AccessKind::Text || self->kind == AccessKind::Combo) {
        if (HWND label = NamingLabel(self->window))
            AddRelation(set, ATK_RELATION_LABELLED_BY, {label});
        if (HWND unit = UnitLabel(self->window))
            AddRelation(set, ATK_RELATION_DESCRIBED_BY, {unit});
    } else if (self->kind == AccessKind::Label) {
        AddRelation(set, ATK_RELATION_LABEL_FOR, FieldsNamedBy(self->window));
    }
    return set;
}

void Finalize(GObject* object) {
    delete Qv(object)->memory;
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

// A client may send any number where ATK declares an enumeration (the bridge passes on
// what came over the bus): such a parameter is read as the number it holds, never as a
// value of the enumeration.
template <typename Enum> int NumberOf(const Enum& value) {
    static_assert(sizeof(Enum) == sizeof(int));
    int number;
    memcpy(&number, &value, sizeof number);
    return number;
}

// ---- AtkComponent --------------------------------------------------------------------------

// The window's rectangle on the screen, or in its top-level window.
// Where a window shows on the screen: a top-level window by its client area, which is what
// the desktop shows inside its own frame (the window's own border lies outside the screen
// of a window placed in the corner, which readers take for a window not shown).
RECT ShownRect(HWND window) {
    RECT rect{0, 0, 0, 0};
    if (TopWindowOf(window) != window) {
        GetWindowRect(window, &rect);
        return rect;
    }
    GetClientRect(window, &rect);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&rect, origin.x, origin.y);
    return rect;
}

void Extents(HWND window, int coordinates, gint* x, gint* y, gint* width, gint* height) {
    RECT rect = ShownRect(window);
    if (coordinates == ATK_XY_WINDOW) {
        RECT top = ShownRect(TopWindowOf(window));
        OffsetRect(&rect, -top.left, -top.top);
    }
    *x = rect.left;
    *y = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coordinates) {
    Extents(Qv(component)->window, NumberOf(coordinates), x, y, width, height);
}

gboolean GrabFocus(AtkComponent* component) {
    QvAccessible* self = Qv(component);
    if (!Focusable(self) || self->kind == AccessKind::Item)
        return FALSE;
    HWND window = self->window;
    Later([window] { SetFocus(window); });
    return TRUE;
}

AtkLayer GetLayer(AtkComponent* component) {
    return Qv(component)->kind == AccessKind::Window ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* iface) {
    iface->get_extents = GetExtents;
    iface->grab_focus = GrabFocus;
    iface->get_layer = GetLayer;
}

// ---- AtkText and AtkEditableText: the edits ------------------------------------------------
//
// Offsets and lengths come from any client on the bus and are clamped, as GTK's own editables
// clamp theirs, to the text as it is when the request comes: a position before the start is
// the start, one past the end is the end; the end of a range given as a negative number is
// the end of the text; a range that ends before it starts holds nothing.

std::string TextOf(AtkText* text) {
    return WindowText(Qv(text)->window);
}

gint Clamped(gint offset, gint length) {
    return std::clamp(offset, 0, length);
}

struct Range {
    gint start;
    gint end; // may be before start: then the range is empty
};

Range ClampedRange(gint start, gint end, gint length) {
    return {Clamped(start, length), end < 0 ? length : Clamped(end, length)};
}

gint TextLength(HWND window) {
    return std::max(GetWindowTextLengthA(window), 0);
}

gchar* Utf8Range(const std::string& text, gint start, gint end) {
    gint length = (gint)text.size();
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, end);
    return g_strdup(
        AnsiToUtf8(std::string_view(text).substr((size_t)start, (size_t)(end - start))).c_str());
}

gchar* GetText(AtkText* text, gint start, gint end) {
    return Utf8Range(TextOf(text), start, end);
}

gint GetCharacterCount(AtkText* text) {
    return (gint)TextOf(text).size();
}

gint GetCaretOffset(AtkText* text) {
    return std::max(EditCaretOffset(Qv(text)->window), 0);
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
    HWND window = Qv(text)->window;
    offset = Clamped(offset, TextLength(window));
    SendMessageA(window, EM_SETSEL, (WPARAM)offset, (LPARAM)offset);
    return TRUE;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
    std::string all = TextOf(text);
    if (offset < 0 || (size_t)offset >= all.size())
        return 0;
    std::string one = AnsiToUtf8(std::string_view(all).substr((size_t)offset, 1));
    return g_utf8_get_char(one.c_str());
}

// The word at offset as the edit's own word rule has it: from the start of the word at or
// before offset to the start of the next word.
void WordAt(const std::string& text, gint offset, gint* start, gint* end) {
    size_t at = std::min((size_t)std::max(offset, 0), text.size());
    bool startsWord = at < text.size() && !IsWordDelimiter(text, at) &&
                      (at == 0 || IsWordDelimiter(text, at - 1));
    size_t first = startsWord ? at : WordStartLeft(text, at);
    *start = (gint)first;
    *end = (gint)WordStartRight(text, first);
    if (*end <= *start)
        *end = (gint)text.size();
}

gchar* StringAt(AtkText* text, gint offset, int granularity, gint* start, gint* end) {
    std::string all = TextOf(text);
    gint length = (gint)all.size();
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        *start = std::clamp(offset, 0, length);
        *end = std::min(*start + 1, length);
        break;
    case ATK_TEXT_GRANULARITY_WORD:
        WordAt(all, offset, start, end);
        break;
    default: // one line: the line, the sentence and the paragraph are the whole text
        *start = 0;
        *end = length;
        break;
    }
    return Utf8Range(all, *start, *end);
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                         gint* end) {
    return StringAt(text, offset, NumberOf(granularity), start, end);
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                       gint* end) {
    int kind = NumberOf(boundary);
    int granularity = kind == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
                      : kind == ATK_TEXT_BOUNDARY_WORD_START || kind == ATK_TEXT_BOUNDARY_WORD_END
                          ? ATK_TEXT_GRANULARITY_WORD
                          : ATK_TEXT_GRANULARITY_LINE;
    return StringAt(text, offset, granularity, start, end);
}

void Selection(HWND window, gint* start, gint* end) {
    DWORD from = 0, to = 0;
    SendMessageA(window, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    *start = (gint)from;
    *end = (gint)to;
}

gint GetSelectionCount(AtkText* text) {
    gint start, end;
    Selection(Qv(text)->window, &start, &end);
    return start != end ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint number, gint* start, gint* end) {
    Selection(Qv(text)->window, start, end);
    if (number != 0 || *start == *end) {
        *start = *end = 0;
        return nullptr;
    }
    return Utf8Range(TextOf(text), *start, *end);
}

// A range that ends before it starts selects backwards: the caret at its end.
gboolean SetSelection(AtkText* text, gint number, gint start, gint end) {
    if (number != 0)
        return FALSE;
    HWND window = Qv(text)->window;
    Range range = ClampedRange(start, end, TextLength(window));
    SendMessageA(window, EM_SETSEL, (WPARAM)range.start, (LPARAM)range.end);
    return TRUE;
}

gboolean AddSelection(AtkText* text, gint start, gint end) {
    return SetSelection(text, 0, start, end);
}

gboolean RemoveSelection(AtkText* text, gint number) {
    if (number != 0)
        return FALSE;
    gint caret = GetCaretOffset(text);
    SendMessageA(Qv(text)->window, EM_SETSEL, (WPARAM)caret, (LPARAM)caret);
    return TRUE;
}

void GetCharacterExtents(AtkText* text, gint, gint* x, gint* y, gint* width, gint* height,
                         AtkCoordType coordinates) {
    Extents(Qv(text)->window, NumberOf(coordinates), x, y, width, height);
}

// Any range lies within the field. (ATK's own answer asks for every character of the range
// in turn, as many as the client says.)
void GetRangeExtents(AtkText* text, gint, gint, AtkCoordType coordinates, AtkTextRectangle* rect) {
    Extents(Qv(text)->window, NumberOf(coordinates), &rect->x, &rect->y, &rect->width,
            &rect->height);
}

// The text's one run: the whole text in the window's language, for a reader's voice.
AtkAttributeSet* Attributes(AtkText* text) {
    AtkAttribute* language = g_new(AtkAttribute, 1);
    language->name = g_strdup(atk_text_attribute_get_name(ATK_TEXT_ATTR_LANGUAGE));
    language->value = g_strdup(LanguageOf(Qv(text)->window));
    return g_slist_prepend(nullptr, language);
}

AtkAttributeSet* GetRunAttributes(AtkText* text, gint, gint* start, gint* end) {
    *start = 0;
    *end = (gint)TextOf(text).size();
    return Attributes(text);
}

AtkAttributeSet* GetDefaultAttributes(AtkText* text) {
    return Attributes(text);
}

void TextInit(AtkTextIface* iface) {
    iface->get_text = GetText;
    iface->get_run_attributes = GetRunAttributes;
    iface->get_default_attributes = GetDefaultAttributes;
    iface->get_character_count = GetCharacterCount;
    iface->get_caret_offset = GetCaretOffset;
    iface->set_caret_offset = SetCaretOffset;
    iface->get_character_at_offset = GetCharacterAtOffset;
    iface->get_string_at_offset = GetStringAtOffset;
    iface->get_text_at_offset = GetTextAtOffset;
    iface->get_n_selections = GetSelectionCount;
    iface->get_selection = GetSelection;
    iface->set_selection = SetSelection;
    iface->add_selection = AddSelection;
    iface->remove_selection = RemoveSelection;
    iface->get_character_extents = GetCharacterExtents;
    iface->get_range_extents = GetRangeExtents;
}

// Edits the user's way, as typing and pasting do (the change can be undone, and the field
// takes no more than its limit), once the request has been answered. False when the field
// refuses: it is read-only.
bool EditLater(AtkEditableText* text, gint from, gint to, std::string insert) {
    HWND window = Qv(text)->window;
    if (!IsWindow(window) || ReadOnly(window))
        return false;
    Later([window, from, to, insert] {
        if (!IsWindow(window))
            return;
        SendMessageA(window, EM_SETSEL, (WPARAM)from, (LPARAM)to);
        SendMessageA(window, EM_REPLACESEL, TRUE, (LPARAM)insert.c_str());
    });
    return true;
}

void SetTextContents(AtkEditableText* text, const gchar* contents) {
    EditLater(text, 0, -1, Utf8ToAnsi(contents ? contents : ""));
}

// How many of the first size bytes of text make whole characters: a character left
// unfinished at the end (a lead byte with fewer continuation bytes than it announces) is
// left out.
size_t WholeCharacters(const gchar* text, size_t size) {
    size_t lead = size;
    while (lead > 0 && size - lead < 3 && ((unsigned char)text[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return size;
    unsigned char first = (unsigned char)text[lead - 1];
    size_t needed = first >= 0xF0 && first <= 0xF4   ? 4
                    : first >= 0xE0 && first <= 0xEF ? 3
                    : first >= 0xC2 && first <= 0xDF ? 2
                                                     : 1;
    return size - (lead - 1) < needed ? lead - 1 : size;
}

// The bytes a client inserts: length of them, or up to the terminating zero when length is
// negative; never past that zero, whatever length says; whole characters only.
std::string ClientBytes(const gchar* text, gint length) {
    if (!text)
        return std::string();
    size_t size = length < 0 ? strlen(text) : strnlen(text, (size_t)length);
    return std::string(text, WholeCharacters(text, size));
}

// *position becomes the position after the inserted text: after as much of it as the
// field's limit leaves room for.
void InsertText(AtkEditableText* text, const gchar* insert, gint length, gint* position) {
    HWND window = Qv(text)->window;
    gint textLength = TextLength(window);
    gint at = Clamped(position ? *position : 0, textLength);
    std::string ansi = Utf8ToAnsi(ClientBytes(insert, length));
    if (!EditLater(text, at, at, ansi) || !position)
        return;
    LRESULT limit = SendMessageA(window, EM_GETLIMITTEXT, 0, 0);
    size_t room = limit > textLength ? (size_t)(limit - textLength) : 0;
    *position = at + (gint)std::min({ansi.size(), room, (size_t)(G_MAXINT - at)});
}

void DeleteText(AtkEditableText* text, gint start, gint end) {
    Range range = ClampedRange(start, end, TextLength(Qv(text)->window));
    if (range.start < range.end)
        EditLater(text, range.start, range.end, std::string());
}

void ClipboardLater(AtkEditableText* text, gint start, gint end, UINT message) {
    HWND window = Qv(text)->window;
    Later([window, start, end, message] {
        if (!IsWindow(window))
            return;
        SendMessageA(window, EM_SETSEL, (WPARAM)start, (LPARAM)end);
        SendMessageA(window, message, 0, 0);
    });
}

// Copying and cutting take a range that holds something.
void CopyOrCut(AtkEditableText* text, gint start, gint end, UINT message) {
    Range range = ClampedRange(start, end, TextLength(Qv(text)->window));
    if (range.start < range.end)
        ClipboardLater(text, range.start, range.end, message);
}

void CopyText(AtkEditableText* text, gint start, gint end) {
    CopyOrCut(text, start, end, WM_COPY);
}
void CutText(AtkEditableText* text, gint start, gint end) {
    CopyOrCut(text, start, end, WM_CUT);
}
void PasteText(AtkEditableText* text, gint position) {
    gint at = Clamped(position, TextLength(Qv(text)->window));
    ClipboardLater(text, at, at, WM_PASTE);
}

void EditableTextInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = SetTextContents;
    iface->insert_text = InsertText;
    iface->delete_text = DeleteText;
    iface->copy_text = CopyText;
    iface->cut_text = CutText;
    iface->paste_text = PasteText;
}

// ---- AtkAction: buttons and the combo box --------------------------------------------------

gint GetActionCount(AtkAction*) {
    return 1;
}

const gchar* GetActionName(AtkAction* action, gint index) {
    if (index != 0)
        return nullptr;
    switch (Qv(action)->kind) {
    case AccessKind::Check:
    case AccessKind::Radio:
        return "toggle";
    case AccessKind::Combo:
        return "press";
    default:
        return "click";
    }
}

// Clicks, as the button's own BM_CLICK does; the combo box opens or closes its list. It
// runs after the request has been answered: a click may end the program.
gboolean DoAction(AtkAction* action, gint index) {
    QvAccessible* self = Qv(action);
    if (index != 0 || !IsWindowEnabled(self->window))
        return FALSE;
    HWND window = self->window;
    bool combo = self->kind == AccessKind::Combo;
    Later([window, combo] {
        if (!IsWindow(window))
            return;
        if (combo)
            SendMessageA(window, CB_SHOWDROPDOWN, !SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0),
                         0);
        else
            SendMessageA(window, BM_CLICK, 0, 0);
    });
    return TRUE;
}

void ActionInit(AtkActionIface* iface) {
    iface->get_n_actions = GetActionCount;
    iface->get_name = GetActionName;
    iface->do_action = DoAction;
}

// ---- AtkSelection: the combo box and its list ----------------------------------------------

gint GetSelectedCount(AtkSelection* selection) {
    return CurrentItem(Qv(selection)->window) >= 0 ? 1 : 0;
}

AtkObject* RefSelected(AtkSelection* selection, gint number) {
    HWND combo = Qv(selection)->window;
    int item = CurrentItem(combo);
    if (number != 0 || item < 0)
        return nullptr;
    return ATK_OBJECT(g_object_ref(ItemObject(combo, item)));
}

// With no current item, no child is selected: -1 included.
gboolean IsChildSelected(AtkSelection* selection, gint index) {
    return index >= 0 && CurrentItem(Qv(selection)->window) == index;
}

// The user's choice of an item: the combo box shows it and its parent hears of it.
gboolean AddSelected(AtkSelection* selection, gint index) {
    HWND combo = Qv(selection)->window;
    if (index < 0 || index >= ItemCount(combo))
        return FALSE;
    Later([combo, index] {
        if (!IsWindow(combo) || CurrentItem(combo) == index)
            return;
        SendMessageA(combo, CB_SETCURSEL, (WPARAM)index, 0);
        HWND parent = GetParent(combo);
        WORD id = (WORD)GetDlgCtrlID(combo);
        if (parent)
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), (LPARAM)combo);
        if (parent && IsWindow(combo))
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    });
    return TRUE;
}

void SelectionInit(AtkSelectionIface* iface) {
    iface->get_selection_count = GetSelectedCount;
    iface->ref_selection = RefSelected;
    iface->is_child_selected = IsChildSelected;
    iface->add_selection = AddSelected;
}

void WindowInit(AtkWindowIface*) {}

} // namespace

// ---- The types -------------------------------------------------------------------------------

G_DEFINE_TYPE_WITH_CODE(QvAccessible, qv_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit))

static void qv_accessible_class_init(QvAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = GetName;
    atk->get_description = GetDescription;
    atk->get_parent = GetParent;
    atk->get_n_children = GetChildCount;
    atk->ref_child = RefChild;
    atk->get_index_in_parent = GetIndexInParent;
    atk->ref_state_set = RefStateSet;
    atk->ref_relation_set = RefRelationSet;
    atk->get_object_locale = GetObjectLocale;
    G_OBJECT_CLASS(klass)->finalize = Finalize;
}

static void qv_accessible_init(QvAccessible* self) {
    self->window = nullptr;
    self->item = -1;
    self->kind = AccessKind::Other;
    self->memory = nullptr;
}

// The kinds with more interfaces: same instance, same class.
typedef QvAccessible QvWindow;
typedef QvAccessibleClass QvWindowClass;
G_DEFINE_TYPE_WITH_CODE(QvWindow, qv_window, qv_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, WindowInit))
static void qv_window_class_init(QvWindowClass*) {}
static void qv_window_init(QvWindow*) {}

typedef QvAccessible QvText;
typedef QvAccessibleClass QvTextClass;
G_DEFINE_TYPE_WITH_CODE(QvText, qv_text, qv_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, EditableTextInit))
static void qv_text_class_init(QvTextClass*) {}
static void qv_text_init(QvText*) {}

typedef QvAccessible QvButton;
typedef QvAccessibleClass QvButtonClass;
G_DEFINE_TYPE_WITH_CODE(QvButton, qv_button, qv_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))
static void qv_button_class_init(QvButtonClass*) {}
static void qv_button_init(QvButton*) {}

typedef QvAccessible QvCombo;
typedef QvAccessibleClass QvComboClass;
G_DEFINE_TYPE_WITH_CODE(QvCombo, qv_combo, qv_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, SelectionInit))
static void qv_combo_class_init(QvComboClass*) {}
static void qv_combo_init(QvCombo*) {}

typedef QvAccessible QvList;
typedef QvAccessibleClass QvListClass;
G_DEFINE_TYPE_WITH_CODE(QvList, qv_list, qv_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, SelectionInit))
static void qv_list_class_init(QvListClass*) {}
static void qv_list_init(QvList*) {}

// ---- The root: the application ----------------------------------------------------------------

typedef AtkObject QvRoot;
typedef AtkObjectClass QvRootClass;
G_DEFINE_TYPE(QvRoot, qv_root, ATK_TYPE_OBJECT)

static gint RootChildCount(AtkObject*) {
    return (gint)PublishedTopLevels().size();
}

static AtkObject* RootRefChild(AtkObject*, gint index) {
    std::vector<HWND> windows = PublishedTopLevels();
    if (index < 0 || (size_t)index >= windows.size())
        return nullptr;
    AtkObject* child = ObjectOfWindow(windows[(size_t)index]);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

static AtkObject* RootParent(AtkObject*) {
    return nullptr;
}

static void qv_root_class_init(QvRootClass* klass) {
    klass->get_n_children = RootChildCount;
    klass->ref_child = RootRefChild;
    klass->get_parent = RootParent;
}

static void qv_root_init(QvRoot* self) {
    self->role = ATK_ROLE_APPLICATION;
}

// ---- The objects kept
// ----------------------------------------------------------------------------

namespace {

std::map<HWND, AtkObject*> g_objects;
std::map<HWND, AtkObject*> g_lists;
std::map<std::pair<HWND, int>, AtkObject*> g_items;
AtkObject* g_root = nullptr;

AtkObject* Make(GType type, HWND window, AccessKind kind, AtkRole role, int item = -1) {
    AtkObject* object = ATK_OBJECT(g_object_new(type, nullptr));
    QvAccessible* self = Qv(object);
    self->window = window;
    self->kind = kind;
    self->item = item;
    object->role = role;
    if (kind == AccessKind::Text)
        self->memory = new TextMemory(ReadTextState(window));
    return object;
}

} // namespace

TextMemory ReadTextState(HWND edit) {
    TextMemory memory;
    memory.text = WindowText(edit);
    memory.caret = std::max(EditCaretOffset(edit), 0);
    Selection(edit, &memory.selectionStart, &memory.selectionEnd);
    return memory;
}

AtkObject* ObjectOfWindow(HWND window) {
    if (AtkObject* existing = ExistingObject(window))
        return existing;
    AccessKind kind = KindOfWindow(window);
    AtkObject* object = nullptr;
    switch (kind) {
    case AccessKind::Hidden:
        return nullptr;
    case AccessKind::Window: {
        int baseX, baseY;
        bool dialog = GetDialogBaseUnits(window, &baseX, &baseY) != FALSE;
        object =
            Make(qv_window_get_type(), window, kind, dialog ? ATK_ROLE_DIALOG : ATK_ROLE_FRAME);
        break;
    }
    case AccessKind::Text:
        object = Make(qv_text_get_type(), window, kind, ATK_ROLE_TEXT);
        break;
    case AccessKind::Label:
        object = Make(qv_accessible_get_type(), window, kind, ATK_ROLE_LABEL);
        break;
    case AccessKind::Button:
        object = Make(qv_button_get_type(), window, kind, ATK_ROLE_PUSH_BUTTON);
        break;
    case AccessKind::Check:
        object = Make(qv_button_get_type(), window, kind, ATK_ROLE_CHECK_BOX);
        break;
    case AccessKind::Radio:
        object = Make(qv_button_get_type(), window, kind, ATK_ROLE_RADIO_BUTTON);
        break;
    case AccessKind::Group:
    case AccessKind::Other:
        object = Make(qv_accessible_get_type(), window, kind, ATK_ROLE_PANEL);
        break;
    case AccessKind::Combo:
        object = Make(qv_combo_get_type(), window, kind, ATK_ROLE_COMBO_BOX);
        break;
    case AccessKind::List:
    case AccessKind::Item:
        return nullptr;
    }
    g_objects[window] = object;
    return object;
}

AtkObject* ExistingObject(HWND window) {
    auto found = g_objects.find(window);
    return found == g_objects.end() ? nullptr : found->second;
}

AtkObject* ListObject(HWND combo) {
    if (AtkObject* existing = ExistingListObject(combo))
        return existing;
    AtkObject* list = Make(qv_list_get_type(), combo, AccessKind::List, ATK_ROLE_LIST);
    g_lists[combo] = list;
    return list;
}

AtkObject* ExistingListObject(HWND combo) {
    auto found = g_lists.find(combo);
    return found == g_lists.end() ? nullptr : found->second;
}

AtkObject* ItemObject(HWND combo, int item) {
    if (AtkObject* existing = ExistingItemObject(combo, item))
        return existing;
    AtkObject* object =
        Make(qv_accessible_get_type(), combo, AccessKind::Item, ATK_ROLE_LIST_ITEM, item);
    g_items[{combo, item}] = object;
    return object;
}

AtkObject* ExistingItemObject(HWND combo, int item) {
    auto found = g_items.find({combo, item});
    return found == g_items.end() ? nullptr : found->second;
}

AtkObject* RootObject(const char* name) {
    if (!g_root) {
        g_root = ATK_OBJECT(g_object_new(qv_root_get_type(), nullptr));
        atk_object_set_name(g_root, name ? name : "");
    }
    return g_root;
}

void ForgetWindow(HWND window) {
    for (auto item = g_items.begin(); item != g_items.end();) {
        if (item->first.first == window) {
            g_object_unref(item->second);
            item = g_items.erase(item);
        } else {
            ++item;
        }
    }
    for (auto* table : {&g_lists, &g_objects}) {
        auto found = table->find(window);
        if (found != table->end()) {
            g_object_unref(found->second);
            table->erase(found);
        }
    }
}

void ForgetAllObjects() {
    for (auto& [key, object] : g_items)
        g_object_unref(object);
    g_items.clear();
    for (auto* table : {&g_lists, &g_objects}) {
        for (auto& [window, object] : *table)
            g_object_unref(object);
        table->clear();
    }
    if (g_root)
        g_object_unref(g_root);
    g_root = nullptr;
}

HWND WindowOfObject(AtkObject* object) {
    return object && object != g_root ? Qv(object)->window : nullptr;
}

AccessKind KindOfObject(AtkObject* object) {
    return object && object != g_root ? Qv(object)->kind : AccessKind::Hidden;
}

TextMemory* TextMemoryOf(AtkObject* object) {
    return object && object != g_root ? Qv(object)->memory : nullptr;
}
