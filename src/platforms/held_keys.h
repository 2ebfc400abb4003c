#pragma once

#include <optional>
#include <string>
#include <vector>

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

} // namespace corvane
