// Arbitrary text as an answer or an error body of a project's server: decoding it through the
// service registry either succeeds or fails with one of the core's errors, and whatever it decodes
// writes back to text that decodes to the same text again.

#include "client/serialization/requested_type.h"
#include "protocol/service/protocol.h"
#include "util/errors.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace corvane;

namespace {

const RequestedType requestedTypes[] = {
    RequestedType("SessionLogResult"),
    RequestedType("RuntimeSettings", true),
    RequestedType("ServerHealthResult"),
    RequestedType("LogLevel"),
    RequestedType::listOf(RequestedType("LogEntry")),
    RequestedType::listOf(RequestedType("String"), true),
    RequestedType::mapOf(RequestedType("String"), RequestedType("String"), true),
    RequestedType("String"),
    RequestedType("TableDefinition"),
};

// The text of a decoded value, or empty when decoding failed as it may.
template <class F> std::string decodedText(F&& decode) {
    DecodedValue value;
    try {
        value = decode();
    } catch (const Error&) {
        return {};
    }
    // Anything decoded must be writable; a failure here escapes and is reported.
    return toJsonValue(value).toCompactString();
}

void checkStable(const std::string& written, const RequestedType* type) {
    if (written.empty()) {
        return;
    }
    const service::Protocol& protocol = service::Protocol::instance();
    // Written text always decodes again, to the same text.
    const DecodedValue again = type ? protocol.decode(written, *type) : protocol.decodeWithType(written);
    if (toJsonValue(again).toCompactString() != written) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const service::Protocol& protocol = service::Protocol::instance();
    for (const RequestedType& type : requestedTypes) {
        checkStable(decodedText([&] { return protocol.decode(text, type); }), &type);
    }
    decodedText([&] { return protocol.decodeWithType(text); });
    return 0;
}
