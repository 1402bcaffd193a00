// Starting and stopping the publication: the session bus asked for the accessibility bus
// without waiting, the bridge started when it answers, GLib's main context served in the
// display's wait.
#include "platform/access/access.h"
#include "platform/access/access_internal.h"

#include <atk-bridge.h>
#include <dbus/dbus.h>
#include <glib.h>
// After libdbus and GLib, which it needs and does not include.
#include <atspi/atspi-gmain.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool g_started = false;   // StartAccess ran and the bus was asked
bool g_published = false; // the bridge is up
bool g_announce = true;
std::string g_programName;
DBusConnection* g_session = nullptr; // ours, only to ask for the accessibility bus

// How long the session bus may take to greet us: it is the desktop's own and answers at
// once; the accessibility bus, which may not, is asked without waiting.
constexpr int kHelloMilliseconds = 100;

// ---- The toolkit, as ATK asks for it -----------------------------------------------------

AtkObject* GetRoot() {
    return RootObject();
}

const gchar* GetToolkitName() {
    return "Quorvin";
}

const gchar* GetToolkitVersion() {
    return "1.0";
}

gboolean RunLater(gpointer data) {
    auto* work = static_cast<std::function<void()>*>(data);
    (*work)();
    delete work;
    return G_SOURCE_REMOVE;
}

void CloseSession() {
    if (g_session) {
        dbus_connection_close(g_session);
        dbus_connection_unref(g_session);
        g_session = nullptr;
    }
}

void StartBridge() {
    CloseSession();
    if (g_published || !g_started)
        return;
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = GetRoot;
    util->get_toolkit_name = GetToolkitName;
    util->get_toolkit_version = GetToolkitVersion;
    RootObject(g_programName.c_str());
    InstallAccessEvents(g_announce);
    InstallKeyListeners(); // before the bridge, which registers its listener as it starts
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        RemoveKeyListeners();
        RemoveAccessEvents();
        return;
    }
    g_published = true;
    Later(TellStateFound);
}

// The session bus's answer: the accessibility bus's address, or an error.
void OnAddress(DBusPendingCall* pending, void*) {
    DBusMessage* reply = dbus_pending_call_steal_reply(pending);
    const char* address = nullptr;
    if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) &&
        address && *address) {
        // The bridge connects there without asking again.
        setenv("AT_SPI_BUS_ADDRESS", address, 1);
        Later(StartBridge);
    } else {
        Later(CloseSession);
    }
    if (reply)
        dbus_message_unref(reply);
    dbus_pending_call_unref(pending);
}

// The session bus's address; "" when there is none (no bus is started for us).
std::string SessionAddress() {
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return address;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
        S_ISSOCK(info.st_mode))
        return std::string("unix:path=") + runtime + "/bus";
    return std::string();
}

// Connects to the session bus and asks it for the accessibility bus; the answer comes
// while the program waits. False when there is no session bus to ask.
bool AskForBus() {
    std::string address = SessionAddress();
    if (address.empty())
        return false;
    DBusError error;
    dbus_error_init(&error);
    g_session = dbus_connection_open_private(address.c_str(), &error);
    if (!g_session) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(g_session, FALSE);
    DBusMessage* hello = dbus_message_new_method_call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    DBusMessage* greeting =
        dbus_connection_send_with_reply_and_block(g_session, hello, kHelloMilliseconds, &error);
    dbus_message_unref(hello);
    const char* name = nullptr;
    if (!greeting ||
        !dbus_message_get_args(greeting, &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) ||
        !dbus_bus_set_unique_name(g_session, name)) {
        if (greeting)
            dbus_message_unref(greeting);
        dbus_error_free(&error);
        CloseSession();
        return false;
    }
    dbus_message_unref(greeting);
    atspi_dbus_connection_setup_with_g_main(g_session, nullptr);
    DBusMessage* ask =
        dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    DBusPendingCall* pending = nullptr;
    bool sent =
        dbus_connection_send_with_reply(g_session, ask, &pending, DBUS_TIMEOUT_USE_DEFAULT) &&
        pending != nullptr;
    dbus_message_unref(ask);
    if (!sent || !dbus_pending_call_set_notify(pending, OnAddress, nullptr, nullptr)) {
        if (pending)
            dbus_pending_call_unref(pending);
        CloseSession();
        return false;
    }
    return true;
}

} // namespace

void Later(std::function<void()> work) {
    g_idle_add(RunLater, new std::function<void()>(std::move(work)));
}

void StartAccess(const char* programName, bool announce) {
    const char* off = getenv("NO_AT_BRIDGE");
    if (g_started || (off && strcmp(off, "1") == 0))
        return;
    g_programName = programName ? programName : "";
    g_announce = announce;
    g_started = true;
    const char* known = getenv("AT_SPI_BUS_ADDRESS");
    if (known && *known)
        Later(StartBridge);
    else if (!AskForBus())
        g_started = false;
}

void StopAccess() {
    if (g_published) {
        // What was still to be done or said (an announcement) is, before the bridge goes.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        RemoveAccessEvents();
        atk_bridge_adaptor_cleanup();
        RemoveKeyListeners();
        ForgetAllObjects();
    }
    CloseSession();
    g_published = false;
    g_started = false;
}

bool AccessPublished() {
    return g_published;
}

void AccessWait(int descriptor, int milliseconds) {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context))
        return;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> polled(8);
    gint timeout = 0;
    gint count;
    while ((count = g_main_context_query(context, priority, &timeout, polled.data(),
                                         (gint)polled.size())) > (gint)polled.size())
        polled.resize((size_t)count);
    polled.resize((size_t)count);
    GPollFD display{descriptor, G_IO_IN | G_IO_HUP | G_IO_ERR, 0};
    polled.push_back(display);
    if (timeout < 0 || timeout > milliseconds)
        timeout = milliseconds;
    g_poll(polled.data(), (guint)polled.size(), timeout);
    polled.pop_back();
    g_main_context_check(context, priority, polled.data(), count);
    g_main_context_dispatch(context);
    g_main_context_release(context);
}

void AccessWake() {
    g_main_context_wakeup(g_main_context_default());
}
