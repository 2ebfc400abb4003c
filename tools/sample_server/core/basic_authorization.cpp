/*
 * Splits a Basic authorization header into user and password, and checks such a header against a
 * service secret. Malformed input yields an empty result or false.
 */
#include "sample_server/core/basic_authorization.h"

#include "client/serialization/byte_data.h"
#include "sample_server/core/secrets.h"
#include "util/errors.h"

#include <cctype>

namespace corvane::sample {

std::optional<BasicAuthorization::Credentials> BasicAuthorization::parse(std::string_view header) {
    constexpr std::string_view scheme = "basic";
    // The size test guards the index: "Basic" alone has 5 characters, so header[5] would lie past
    // its end.
    if (header.size() <= scheme.size() || header[scheme.size()] != ' ') {
        return std::nullopt;
    }
    // The scheme name matches in any case, so "BASIC" and "basic" are both accepted.
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) {
            return std::nullopt;
        }
    }
    std::string_view encoded = header.substr(scheme.size() + 1);
    while (!encoded.empty() && encoded.front() == ' ') {
        encoded.remove_prefix(1);
    }
    while (!encoded.empty() && encoded.back() == ' ') {
        encoded.remove_suffix(1);
    }
    std::string decoded;
    try {
        const auto bytes = base64Decode(encoded);
        decoded.assign(bytes.begin(), bytes.end());
    } catch (const FormatError&) {
        return std::nullopt;
    }
    // Splits at the first colon, so the password may contain more: "7:ab:c" gives user "7" and
    // password "ab:c". Either part may be empty.
    const auto colon = decoded.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    return Credentials{decoded.substr(0, colon), decoded.substr(colon + 1)};
}

bool BasicAuthorization::isServiceKey(std::string_view header, std::string_view serviceSecret) {
    const auto credentials = parse(header);
    if (!credentials) {
        return false;
    }
    // Both comparisons always run, so the answer time does not tell which part was wrong.
    const bool userMatches = Secrets::equalsInConstantTime(credentials->user, "GUI");
    const bool secretMatches = Secrets::equalsInConstantTime(credentials->password, serviceSecret);
    return userMatches && secretMatches;
}

} // namespace corvane::sample
