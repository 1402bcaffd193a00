// The keys offered to screen readers before the window acts on them: ATK's key listeners
// (the bridge registers one, which asks the desktop's screen readers whether they take the
// key) called with each key as the desktop reports it.
#include "platform/access/access_internal.h"

#include "platform/user/display.h"
#include "platform/user/window_internal.h"

#include <map>

namespace {

struct Listener {
    AtkKeySnoopFunc function;
    gpointer data;
};

std::map<guint, Listener>& Listeners() {
    static std::map<guint, Listener> listeners;
    return listeners;
}

guint g_nextId = 1;

guint AddKeyListener(AtkKeySnoopFunc function, gpointer data) {
    if (function == nullptr)
        return 0;
    guint id = g_nextId++;
    Listeners()[id] = {function, data};
    return id;
}

void RemoveKeyListener(guint id) {
    Listeners().erase(id);
}

} // namespace

void InstallKeyListeners() {
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_key_event_listener = AddKeyListener;
    util->remove_key_event_listener = RemoveKeyListener;
    g_type_class_unref(util);
    SetKeyHook(OfferKeyToListeners);
}

void RemoveKeyListeners() {
    SetKeyHook(nullptr);
    Listeners().clear();
}

bool OfferKeyToListeners(const DesktopKey& key) {
    if (Listeners().empty())
        return false;
    std::string text = key.text; // the listeners get a string of their own to read
    AtkKeyEventStruct event{};
    event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.modifiers;
    event.keyval = key.keysym;
    event.length = (gint)text.size();
    event.string = text.data();
    event.keycode = (guint16)key.keycode;
    event.timestamp = key.time;
    // A listener may go (or come) while it runs: each is called from a copy, if it is still
    // registered.
    std::map<guint, Listener> listeners = Listeners();
    bool taken = false;
    for (const auto& [id, listener] : listeners) {
        if (Listeners().count(id) == 0)
            continue;
        if (listener.function(&event, listener.data))
            taken = true;
    }
    return taken;
}
