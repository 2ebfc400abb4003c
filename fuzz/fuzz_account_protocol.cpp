// Arbitrary text through both account registries, as requested types and as class-name envelopes:
// every outcome must be a value or one of our own errors, never a crash, a hang or a foreign
// exception. Whatever decodes must encode again.
#include "client/serialization/serialization_manager.h"
#include "protocol/account/protocol.h"
#include "protocol/auth/protocol.h"
#include "util/errors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

const std::vector<corvane::RequestedType>& requestedTypes() {
    using corvane::RequestedType;
    static const std::vector<RequestedType> types = [] {
        std::vector<RequestedType> out;
        for (const char* name :
             {"UserInfo", "UserInfoPublic", "UserImage", "UserSettingsConfig", "AuthKey", "AppleAuthInfo",
              "GoogleRefreshToken", "AuthenticationResponse", "AuthenticationFailReason", "EmailAuth",
              "EmailCreateAccountRequest", "EmailFailedSignIn", "EmailPasswordReset", "EmailReset", "String",
              "DateTime", "ByteData", "Unknown"}) {
            out.emplace_back(name);
            out.emplace_back(name, true);
        }
        out.push_back(RequestedType::listOf(RequestedType("String")));
        out.push_back(RequestedType::listOf(RequestedType("UserInfo"), true));
        return out;
    }();
    return types;
}

void tryDecode(const corvane::SerializationManager& registry, std::string_view text,
               const corvane::RequestedType& type) {
    try {
        (void)corvane::SerializationManager::encode(registry.decode(text, type));
    } catch (const corvane::Error&) {
    }
    try {
        (void)corvane::SerializationManager::encode(registry.decodeWithType(text));
    } catch (const corvane::Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the requested type; the rest is the JSON text.
    const auto& types = requestedTypes();
    const corvane::RequestedType& type = types[data[0] % types.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    tryDecode(corvane::auth::Protocol::instance(), text, type);
    tryDecode(corvane::account::Protocol::instance(), text, type);
    return 0;
}
