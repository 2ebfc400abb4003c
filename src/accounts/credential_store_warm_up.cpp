#include "accounts/credential_store_warm_up.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace corvane::credential_store {

namespace {

// g_bus_get_sync of GIO, which libsecret is built on: looked up at run time in the libsecret that
// QtKeychain itself loads for its first read. The program does not link these libraries, so its
// own start costs nothing more and a system without them starts as before.
using BusGetSync = void* (*)(int busType, void* cancellable, void** error);
constexpr int kSessionBus = 2; // G_BUS_TYPE_SESSION

// libsecret's public schema layout (SecretSchema, SecretSchemaAttribute), for the lookup.
struct SchemaAttribute {
    const char* name;
    int type; // SECRET_SCHEMA_ATTRIBUTE_STRING = 0
};
struct Schema {
    const char* name;
    int flags; // SECRET_SCHEMA_NONE = 0
    SchemaAttribute attributes[32];
    int reserved;
    void* reserved1;
    void* reserved2;
    void* reserved3;
    void* reserved4;
    void* reserved5;
    void* reserved6;
    void* reserved7;
};
using PasswordLookupSync = char* (*)(const Schema* schema, void* cancellable, void** error, ...);
using PasswordFree = void (*)(char* password);
using ErrorFree = void (*)(void* error);

// The schema and attributes QtKeychain files its entries under; "type" tells text from bytes.
const Schema keychainSchema = {"org.qt.keychain",
                               0,
                               {{"user", 0}, {"server", 0}, {"type", 0}, {nullptr, 0}},
                               0,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};

void* secretLibrary() {
    // Never closed: QtKeychain goes on using it, and GLib's types cannot be unloaded.
    static void* const library = dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL);
    return library;
}

// QtKeychain keeps its entries in the desktop's wallet on these desktops, not in the Secret Service.
bool desktopKeepsEntriesElsewhere() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const char* session = std::getenv("DESKTOP_SESSION");
    return (desktop != nullptr && std::strstr(desktop, "KDE") != nullptr) ||
           (session != nullptr && std::string_view(session).starts_with("kde")) ||
           std::getenv("KDE_FULL_SESSION") != nullptr || std::getenv("KDE_SESSION_VERSION") != nullptr;
}

// Overwrites a text that held a secret before it is let go.
void wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = '\0';
    }
    text.clear();
}

// The read ahead, shared by its thread and the taker. A new one may start once the last is taken or
// dropped; each has its own number, so a thread that comes back late never fills a newer one.
struct ReadAhead {
    enum class State { none, reading, done };
    std::mutex mutex;
    std::condition_variable finished;
    State state = State::none;
    std::uint64_t number = 0;
    std::string service;
    std::string name;
    std::optional<std::string> text;

    // Under the mutex.
    void forget() {
        if (text) {
            wipe(*text);
        }
        text.reset();
        state = State::none;
    }
};

ReadAhead& readAhead() {
    // Never destroyed: a detached thread may still hold it while the program ends.
    static ReadAhead* const shared = new ReadAhead;
    return *shared;
}

std::optional<std::string> lookUp(const std::string& service, const std::string& name) {
    void* library = secretLibrary();
    if (!library) {
        return std::nullopt;
    }
    const auto lookup = reinterpret_cast<PasswordLookupSync>(dlsym(library, "secret_password_lookup_sync"));
    const auto release = reinterpret_cast<PasswordFree>(dlsym(library, "secret_password_free"));
    const auto errorFree = reinterpret_cast<ErrorFree>(dlsym(library, "g_error_free"));
    if (!lookup || !release || !errorFree) {
        return std::nullopt;
    }
    void* error = nullptr;
    char* found = lookup(&keychainSchema, nullptr, &error, "user", name.c_str(), "server", service.c_str(),
                         "type", "plaintext", static_cast<const char*>(nullptr));
    if (error != nullptr) {
        errorFree(error); // the store's own read meets it again and reports it
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> text(found);
    release(found); // clears the secret's memory as it frees it
    return text;
}

} // namespace

bool warmUp() {
    void* library = secretLibrary();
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

void warmUpInBackground(std::string service, std::string name) {
    if (desktopKeepsEntriesElsewhere()) {
        warmUpInBackground();
        return;
    }
    ReadAhead& ahead = readAhead();
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(ahead.mutex);
        if (ahead.state != ReadAhead::State::none) {
            return; // the last one is not taken yet
        }
        ahead.state = ReadAhead::State::reading;
        number = ++ahead.number;
        ahead.service = service;
        ahead.name = name;
    }
    // Detached, as the warm-up: a store that hangs holds up nothing but this read.
    std::thread([number, service = std::move(service), name = std::move(name)] {
        ReadAhead& shared = readAhead();
        const auto stillWanted = [&shared, number] {
            const std::lock_guard lock(shared.mutex);
            return shared.state == ReadAhead::State::reading && shared.number == number;
        };
        std::optional<std::string> text;
        if (warmUp() && stillWanted()) {
            text = lookUp(service, name);
        }
        const std::lock_guard lock(shared.mutex);
        if (shared.state == ReadAhead::State::reading && shared.number == number) {
            shared.text = std::move(text);
            shared.state = ReadAhead::State::done;
            shared.finished.notify_all();
        }
        if (text) {
            wipe(*text); // given up or dropped meanwhile
        }
    }).detach();
}

std::optional<std::string> takeReadAhead(const std::string& service, const std::string& name,
                                         std::chrono::milliseconds patience) {
    ReadAhead& ahead = readAhead();
    std::unique_lock lock(ahead.mutex);
    if (ahead.state == ReadAhead::State::none || ahead.service != service || ahead.name != name) {
        return std::nullopt;
    }
    ahead.finished.wait_for(lock, patience, [&] { return ahead.state != ReadAhead::State::reading; });
    std::optional<std::string> text;
    if (ahead.state == ReadAhead::State::done && ahead.text) {
        text = std::move(*ahead.text);
    }
    ahead.forget(); // once; an answer that comes later is not kept
    return text;
}

void dropReadAhead(const std::string& service, const std::string& name) {
    ReadAhead& ahead = readAhead();
    const std::lock_guard lock(ahead.mutex);
    if (ahead.state != ReadAhead::State::none && ahead.service == service && ahead.name == name) {
        ahead.forget();
    }
}

} // namespace corvane::credential_store
