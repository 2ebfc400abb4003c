#pragma once

#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace corvane {

// One key held down: the physical key (its place on the keyboard, as the X server names it, e.g.
// "<LFSH>" or "<AC01>") and the logical key it gives under the current layout and modifiers
// ("Shift_L", "A").
struct HeldKey {
    std::string physical;
    std::string logical;
};

// The keys held down on the X display `displayName` (null: $DISPLAY), in keycode order; none when
// there is no such display. The toolkit itself reports held modifiers only.
std::optional<std::vector<HeldKey>> heldKeysOnX11(const char* displayName = nullptr);

// Whether any key is held down on the X server of `connection`, one that is already open (the
// toolkit's): one round trip, where naming the keys needs a connection of its own and the keymap.
// Nothing when there is no connection or the server does not answer.
std::optional<bool> anyKeyHeldOnX11(xcb_connection_t* connection);

} // namespace corvane
