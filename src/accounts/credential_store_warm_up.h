#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace corvane::credential_store {

// Prepares the platform's credential store client (Secret Service on Linux) ahead of the first
// read: its library is loaded and the session bus joined, which takes longer than the read itself.
// Nothing is asked of the store, so no store is started by it. True once the bus is joined; false
// without a session bus or without the library, which the first read then reports as usual.
// Blocks; safe to run on any thread, also while a read is under way.
bool warmUp();

// warmUp() on a thread of its own, so that it overlaps the start of the program.
void warmUpInBackground();

// The same, then entry `name` of `service` read on that thread straight from the Secret Service,
// so that the program's first read() of it finds the text there instead of asking the store from
// the UI thread (its round trips and key agreement cost the first frame several milliseconds).
// Only what QtKeychain would read itself is read ahead: an entry it wrote as text, and not on
// desktops where it keeps entries in another store. A second read ahead waits for nothing: it is
// not started while the last one is not taken.
void warmUpInBackground(std::string service, std::string name);

// The text read ahead for exactly this entry, once, waiting at most `patience` for it; nothing when
// none was started for it, it is not there, the read failed or took longer, or the entry was
// written or removed since (the caller then asks the store as usual). What is handed over is not
// kept.
std::optional<std::string> takeReadAhead(const std::string& service, const std::string& name,
                                         std::chrono::milliseconds patience);
// Forgets what was read ahead for the entry: it is about to change.
void dropReadAhead(const std::string& service, const std::string& name);

} // namespace corvane::credential_store
