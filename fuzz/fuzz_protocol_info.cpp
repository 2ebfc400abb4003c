// Arbitrary text as a server project's protocol description (the endpoint catalogue): reading it
// either gives a catalogue in which every endpoint has a method list, or fails with one of our own
// errors; never a crash, a hang or a foreign exception.
#include "extensions/protocol_info.h"
#include "util/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    corvane::ProtocolInfo info;
    try {
        info = corvane::ProtocolInfo::parse(text);
    } catch (const corvane::Error&) {
        return 0;
    }
    for (const std::string& endpoint : info.endpoints) {
        if (!info.methods.contains(endpoint)) {
            std::abort();
        }
    }
    if (info.methods.size() > info.endpoints.size()) {
        std::abort();
    }
    return 0;
}
