#include "accounts/credential_store_warm_up.h"

#include <dlfcn.h>

#include <thread>

namespace corvane::credential_store {

namespace {

// g_bus_get_sync of GIO, which libsecret is built on: looked up at run time in the libsecret that
// QtKeychain itself loads for its first read. The program does not link these libraries, so its
// own start costs nothing more and a system without them starts as before.
using BusGetSync = void* (*)(int busType, void* cancellable, void** error);
constexpr int kSessionBus = 2; // G_BUS_TYPE_SESSION

} // namespace

bool warmUp() {
    // Never closed: QtKeychain goes on using it, and GLib's types cannot be unloaded.
    void* library = dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        return false;
    }
    const auto busGetSync = reinterpret_cast<BusGetSync>(dlsym(library, "g_bus_get_sync"));
    if (!busGetSync) {
        return false;
    }
    // GIO shares one session bus connection among its users for as long as one holds it: this one
    // is held for the life of the process, so the store's calls find it open. A failure (no bus) is
    // not kept, and the first read meets it again and reports it in its own words.
    static void* const bus = busGetSync(kSessionBus, nullptr, nullptr);
    return bus != nullptr;
}

void warmUpInBackground() {
    // Detached: a bus that hangs holds up nothing, and the program may end before it is done.
    std::thread([] { warmUp(); }).detach();
}

} // namespace corvane::credential_store
