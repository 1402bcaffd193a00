// Which events the desktop's screen readers listen for, asked of the accessibility bus's
// registry on a connection of our own: the bridge sends an event only to a reader that
// asked for it, and a result told two ways to a reader that hears both is spoken twice.
#include "platform/access/access_internal.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

DBusConnection* g_registry = nullptr;

// How long the registry may take to answer: it is local and answers at once.
constexpr int kRegistryMilliseconds = 200;

bool Connect() {
    if (g_registry != nullptr)
        return true;
    const char* address = getenv("AT_SPI_BUS_ADDRESS");
    if (address == nullptr || *address == '\0')
        return false;
    DBusError error;
    dbus_error_init(&error);
    g_registry = dbus_connection_open_private(address, &error);
    if (g_registry != nullptr) {
        dbus_connection_set_exit_on_disconnect(g_registry, FALSE);
        if (dbus_bus_register(g_registry, &error))
            return true;
        dbus_connection_close(g_registry);
        dbus_connection_unref(g_registry);
        g_registry = nullptr;
    }
    dbus_error_free(&error);
    return false;
}

} // namespace

std::vector<std::string> ListenedEvents() {
    std::vector<std::string> events;
    if (!Connect())
        return events;
    DBusMessage* ask =
        dbus_message_new_method_call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                     "org.a11y.atspi.Registry", "GetRegisteredEvents");
    if (ask == nullptr)
        return events;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(g_registry, ask, kRegistryMilliseconds, &error);
    dbus_message_unref(ask);
    dbus_error_free(&error);
    if (reply == nullptr)
        return events;
    // a(ss): each listener's bus name and the event it asked for.
    DBusMessageIter all, entry, field;
    if (dbus_message_iter_init(reply, &all) &&
        dbus_message_iter_get_arg_type(&all) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&all, &entry);
        while (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRUCT) {
            dbus_message_iter_recurse(&entry, &field);
            if (dbus_message_iter_next(&field) &&
                dbus_message_iter_get_arg_type(&field) == DBUS_TYPE_STRING) {
                const char* name = nullptr;
                dbus_message_iter_get_basic(&field, &name);
                if (name != nullptr)
                    events.emplace_back(name);
            }
            dbus_message_iter_next(&entry);
        }
    }
    dbus_message_unref(reply);
    return events;
}

bool AnnouncementsHeard() {
    for (std::string event : ListenedEvents()) {
        std::transform(event.begin(), event.end(), event.begin(),
                       [](unsigned char c) { return (char)std::tolower(c); });
        // The event, or every object event (an empty class or a bare "object" asks for all).
        if (event.rfind("object:announcement", 0) == 0 || event == "object" || event == "object:" ||
            event.empty())
            return true;
    }
    return false;
}

void CloseListenedEvents() {
    if (g_registry != nullptr) {
        dbus_connection_close(g_registry);
        dbus_connection_unref(g_registry);
        g_registry = nullptr;
    }
}
