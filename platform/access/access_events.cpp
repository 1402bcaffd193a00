// The windows' news (NotifyWinEvent and the edits' text changes) told as ATK signals,
// which the bridge sends on to the screen readers that listen for them.
#include "platform/access/access_internal.h"

#include "platform/kernel/codepage.h"
#include "platform/user/window_internal.h"

#include <algorithm>
#include <map>

namespace {

bool g_announce = true;
AtkObject* g_focused = nullptr; // the object last told focused (a window's object)
AtkObject* g_active = nullptr;  // the window last told active
std::vector<HWND> g_live;       // fields whose new values are to be spoken
std::map<HWND, int> g_selected; // each combo box's item last told selected
std::vector<HWND> g_carets;     // edits whose caret or selection moved since the last wait

void Focus(HWND window) {
    AtkObject* object = ObjectOfWindow(window);
    if (!object || object == g_focused)
        return;
    if (g_focused)
        atk_object_notify_state_change(g_focused, ATK_STATE_FOCUSED, FALSE);
    g_focused = object;
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(object);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void Activate(HWND window) {
    AtkObject* object = window ? ObjectOfWindow(window) : nullptr;
    if (object == g_active)
        return;
    if (g_active) {
        g_signal_emit_by_name(g_active, "deactivate");
        atk_object_notify_state_change(g_active, ATK_STATE_ACTIVE, FALSE);
    }
    g_active = object;
    if (object) {
        atk_object_notify_state_change(object, ATK_STATE_ACTIVE, TRUE);
        g_signal_emit_by_name(object, "activate");
    }
}

// A window made: its parent's object, if a client may know it, gains a child.
void Created(HWND window) {
    AccessKind kind = KindOfWindow(window);
    if (kind == AccessKind::Hidden)
        return;
    AtkObject* parent =
        kind == AccessKind::Window ? RootObject() : ExistingObject(GetParent(window));
    if (!parent)
        return;
    AtkObject* object = ObjectOfWindow(window);
    if (!object)
        return;
    g_signal_emit_by_name(parent, "children-changed::add", atk_object_get_index_in_parent(object),
                          object);
    if (kind == AccessKind::Window)
        g_signal_emit_by_name(object, "create");
}

void Destroyed(HWND window) {
    AtkObject* object = ExistingObject(window);
    g_selected.erase(window);
    std::erase(g_live, window);
    if (!object)
        return;
    if (g_focused == object)
        g_focused = nullptr;
    if (g_active == object)
        g_active = nullptr;
    if (AtkObject* list = ExistingListObject(window))
        atk_object_notify_state_change(list, ATK_STATE_DEFUNCT, TRUE);
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    bool topLevel = KindOfObject(object) == AccessKind::Window;
    if (topLevel)
        g_signal_emit_by_name(object, "destroy");
    // The parent is destroyed after its children: its object may still be there.
    AtkObject* parent = nullptr;
    if (topLevel)
        parent = RootObject();
    else if (HWND parentWindow = GetParent(window))
        parent = ExistingObject(parentWindow);
    if (parent)
        g_signal_emit_by_name(parent, "children-changed::remove", -1, object);
    ForgetWindow(window);
}

void Shown(HWND window, bool shown) {
    if (AtkObject* object = ExistingObject(window)) {
        atk_object_notify_state_change(object, ATK_STATE_VISIBLE, shown);
        atk_object_notify_state_change(object, ATK_STATE_SHOWING, shown);
    }
}

// A window's text changed: its name, and the names or units of the fields it labels.
void Renamed(HWND window) {
    if (AtkObject* object = ExistingObject(window))
        g_object_notify(G_OBJECT(object), "accessible-name");
    if (KindOfWindow(window) != AccessKind::Label)
        return;
    HWND parent = GetParent(window);
    for (HWND field : ChildWindows(parent)) {
        AtkObject* object = ExistingObject(field);
        if (!object)
            continue;
        if (NamingLabel(field) == window)
            g_object_notify(G_OBJECT(object), "accessible-name");
        else if (UnitLabel(field) == window)
            g_object_notify(G_OBJECT(object), "accessible-description");
    }
}

void TextChanged(const AccessEvent& event) {
    AtkObject* object = ExistingObject(event.window);
    TextMemory* memory = TextMemoryOf(object);
    if (!memory)
        return;
    std::string before = memory->text;
    memory->text = WindowText(event.window);
    size_t start = std::min(event.start, before.size());
    size_t removed = std::min(event.removed, before.size() - start);
    if (removed > 0) {
        std::string gone = AnsiToUtf8(std::string_view(before).substr(start, removed));
        g_signal_emit_by_name(object, "text-remove", (gint)start, (gint)removed, gone.c_str());
    }
    size_t inserted =
        std::min(event.inserted, memory->text.size() - std::min(start, memory->text.size()));
    if (inserted > 0) {
        std::string added = AnsiToUtf8(std::string_view(memory->text).substr(start, inserted));
        g_signal_emit_by_name(object, "text-insert", (gint)start, (gint)inserted, added.c_str());
    }
}

// The caret and selection of the edits that moved them, told once the program waits: as
// they ended up, not each step on the way. A text the program rewrote wholly selected and
// selected again whole says nothing of its selection (the user chose nothing); nor does an
// edit without the focus.
void TellCarets() {
    std::vector<HWND> moved;
    moved.swap(g_carets);
    for (HWND window : moved) {
        AtkObject* object = IsWindow(window) ? ExistingObject(window) : nullptr;
        TextMemory* memory = TextMemoryOf(object);
        if (!memory)
            continue;
        TextMemory now = ReadTextState(window);
        bool whole = now.selectionStart == 0 && now.selectionEnd > 0 &&
                     (size_t)now.selectionEnd == now.text.size();
        // An edit without the focus shows no caret or selection: the program rewriting it
        // is no news of them.
        if ((whole && memory->wholeSelected) || GetFocus() != window) {
            memory->wholeSelected = whole;
            memory->caret = now.caret;
            memory->selectionStart = now.selectionStart;
            memory->selectionEnd = now.selectionEnd;
            continue;
        }
        memory->wholeSelected = whole;
        bool selectionChanged = now.selectionStart != memory->selectionStart ||
                                now.selectionEnd != memory->selectionEnd;
        bool caretMoved = now.caret != memory->caret;
        memory->caret = now.caret;
        memory->selectionStart = now.selectionStart;
        memory->selectionEnd = now.selectionEnd;
        if (caretMoved)
            g_signal_emit_by_name(object, "text-caret-moved", (gint)now.caret);
        if (selectionChanged)
            g_signal_emit_by_name(object, "text-selection-changed");
    }
}

// A field's caret moves as it takes the focus: the focus is told first, so that a reader
// meets the field by its focus (with its name and role), then its caret.
void CaretMoved(HWND window) {
    AtkObject* object = ExistingObject(window);
    if (!TextMemoryOf(object))
        return;
    if (GetFocus() == window && object != g_focused)
        Focus(window);
    if (std::find(g_carets.begin(), g_carets.end(), window) != g_carets.end())
        return;
    if (g_carets.empty())
        Later(TellCarets);
    g_carets.push_back(window);
}

void SelectionChanged(HWND combo) {
    AtkObject* object = ExistingObject(combo);
    if (!object)
        return;
    LRESULT current = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    int item = current >= 0 ? (int)current : -1;
    auto last = g_selected.find(combo);
    int before = last == g_selected.end() ? -1 : last->second;
    g_selected[combo] = item;
    if (before >= 0 && before != item) {
        if (AtkObject* old = ExistingItemObject(combo, before))
            atk_object_notify_state_change(old, ATK_STATE_SELECTED, FALSE);
    }
    if (item >= 0) {
        if (AtkObject* now = ExistingItemObject(combo, item))
            atk_object_notify_state_change(now, ATK_STATE_SELECTED, TRUE);
    }
    if (AtkObject* list = ExistingListObject(combo))
        g_signal_emit_by_name(list, "selection-changed");
    g_signal_emit_by_name(object, "selection-changed");
}

// What a field says when its value is spoken: its name, its value and its unit.
std::string Spoken(HWND field) {
    std::vector<std::string> parts;
    if (HWND label = NamingLabel(field))
        parts.push_back(CaptionUtf8(label));
    parts.push_back(AnsiToUtf8(WindowText(field)));
    if (HWND unit = UnitLabel(field))
        parts.push_back(CaptionUtf8(unit));
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!text.empty())
            text.push_back(' ');
        text.append(part);
    }
    return text;
}

// The fields marked live since the program last waited, spoken together, politely, once
// the focus has moved on.
void Announce() {
    std::vector<HWND> fields;
    fields.swap(g_live);
    std::string text;
    HWND top = nullptr;
    for (HWND field : fields) {
        if (!IsWindow(field))
            continue;
        std::string spoken = Spoken(field);
        if (spoken.empty())
            continue;
        if (!text.empty())
            text.append(", ");
        text.append(spoken);
        top = TopWindowOf(field);
    }
    AtkObject* object = top ? ObjectOfWindow(top) : nullptr;
    if (!object || text.empty())
        return;
    // Told once: as an announcement where a reader hears those, else as a notice shown.
    if (AnnouncementsHeard())
        g_signal_emit_by_name(object, "announcement", text.c_str());
    else
        ShowNotice(text);
}

void LiveRegionChanged(HWND window) {
    if (!g_announce || KindOfWindow(window) == AccessKind::Hidden)
        return;
    if (std::find(g_live.begin(), g_live.end(), window) != g_live.end())
        return;
    if (g_live.empty())
        Later(Announce);
    g_live.push_back(window);
}

void OnEvent(const AccessEvent& event) {
    if (event.textChange) {
        TextChanged(event);
        return;
    }
    switch (event.event) {
    case EVENT_OBJECT_FOCUS:
        Focus(event.window);
        break;
    case EVENT_SYSTEM_FOREGROUND:
        Activate(event.window);
        break;
    case EVENT_OBJECT_CREATE:
        Created(event.window);
        break;
    case EVENT_OBJECT_DESTROY:
        Destroyed(event.window);
        break;
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE:
        Shown(event.window, event.event == EVENT_OBJECT_SHOW);
        break;
    case EVENT_OBJECT_NAMECHANGE:
        Renamed(event.window);
        break;
    case EVENT_OBJECT_LOCATIONCHANGE:
        if (event.object == OBJID_CARET)
            CaretMoved(event.window);
        break;
    case EVENT_OBJECT_SELECTION:
        SelectionChanged(event.window);
        break;
    case EVENT_OBJECT_LIVEREGIONCHANGED:
        LiveRegionChanged(event.window);
        break;
    default:
        break;
    }
}

} // namespace

void InstallAccessEvents(bool announce) {
    g_announce = announce;
    // What a client first sees is told as it is now.
    g_active = GetActiveWindow() ? ObjectOfWindow(GetActiveWindow()) : nullptr;
    g_focused = GetFocus() ? ObjectOfWindow(GetFocus()) : nullptr;
    SetAccessHook(OnEvent);
}

void TellStateFound() {
    // Asked of the registry first: by its answer the bridge has had its own, the readers'
    // events it is to send, and it is read before the state is told.
    ListenedEvents();
    Later([] {
        HWND active = GetActiveWindow(), focus = GetFocus();
        g_active = nullptr;
        g_focused = nullptr;
        Activate(active);
        if (focus)
            Focus(focus);
    });
}

void RemoveAccessEvents() {
    SetAccessHook(nullptr);
    g_focused = nullptr;
    g_active = nullptr;
    g_live.clear();
    g_selected.clear();
    g_carets.clear();
    ForgetNotice();
    CloseListenedEvents();
}
