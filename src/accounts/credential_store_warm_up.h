#pragma once

namespace corvane::credential_store {

// Prepares the platform's credential store client (Secret Service on Linux) ahead of the first
// read: its library is loaded and the session bus joined, which takes longer than the read itself.
// Nothing is asked of the store, so no store is started by it. True once the bus is joined; false
// without a session bus or without the library, which the first read then reports as usual.
// Blocks; safe to run on any thread, also while a read is under way.
bool warmUp();

// warmUp() on a thread of its own, so that it overlaps the start of the program.
void warmUpInBackground();

} // namespace corvane::credential_store
