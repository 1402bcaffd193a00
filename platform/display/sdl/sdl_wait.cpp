// The waiter the desktop display sleeps in instead of SDL, when one is installed.
#include "platform/display/sdl/sdl_wait.h"

#include <atomic>

namespace {

std::atomic<const SdlWaiter*> g_waiter{nullptr};

} // namespace

void SetSdlWaiter(const SdlWaiter* waiter) {
    g_waiter = waiter;
}

const SdlWaiter* CurrentSdlWaiter() {
    return g_waiter;
}

void WakeSdlWaiter() {
    if (const SdlWaiter* waiter = g_waiter.load())
        waiter->wake();
}
