#include "platforms/held_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace corvane {
namespace {

// The X server's name of the key at `code` ("<AC01>"), or its number when the keymap names none.
std::string physicalName(const XkbDescRec* keyboard, int code) {
    if (keyboard != nullptr && keyboard->names != nullptr && keyboard->names->keys != nullptr &&
        code >= keyboard->min_key_code && code <= keyboard->max_key_code) {
        const char* name = keyboard->names->keys[code].name;
        const std::size_t length = strnlen(name, XkbKeyNameLength);
        if (length > 0) {
            return "<" + std::string(name, length) + ">";
        }
    }
    return "keycode " + std::to_string(code);
}

} // namespace

std::optional<std::vector<HeldKey>> heldKeysOnX11(const char* displayName) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(displayName), XCloseDisplay);
    if (!display) {
        return std::nullopt;
    }
    char keymap[32] = {};
    XQueryKeymap(display.get(), keymap);
    // Nearly every start holds nothing: the keyboard's map and names (three more round trips and
    // the whole keymap) are fetched only to name held keys.
    if (std::all_of(std::begin(keymap), std::end(keymap), [](char byte) { return byte == 0; })) {
        return std::vector<HeldKey>{};
    }
    XkbStateRec state{};
    XkbGetState(display.get(), XkbUseCoreKbd, &state);
    XkbDescPtr keyboard = XkbGetMap(display.get(), 0, XkbUseCoreKbd);
    if (keyboard != nullptr) {
        XkbGetNames(display.get(), XkbKeyNamesMask, keyboard);
    }

    std::vector<HeldKey> held;
    for (int code = 8; code < 256; ++code) {
        if ((keymap[code / 8] & (1 << (code % 8))) == 0) {
            continue;
        }
        HeldKey key;
        key.physical = physicalName(keyboard, code);
        // What the key means with the modifiers in effect now (Shift with "a" gives "A").
        KeySym symbol = NoSymbol;
        unsigned int consumed = 0;
        XkbLookupKeySym(display.get(), static_cast<KeyCode>(code), state.mods, &consumed, &symbol);
        const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
        key.logical = name != nullptr ? name : "NoSymbol";
        held.push_back(std::move(key));
    }
    if (keyboard != nullptr) {
        XkbFreeKeyboard(keyboard, 0, True);
    }
    return held;
}

std::optional<bool> anyKeyHeldOnX11(xcb_connection_t* connection) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const bool held = std::any_of(std::begin(reply->keys), std::end(reply->keys),
                                  [](std::uint8_t byte) { return byte != 0; });
    std::free(reply);
    return held;
}

} // namespace corvane
