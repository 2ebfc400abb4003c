#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::sample {

// The "authorization" header in the HTTP Basic form: "Basic " + base64(user ":" password). The
// service key arrives as user "GUI" with the service secret; an account key as its id with the key.
class BasicAuthorization {
public:
    struct Credentials {
        std::string user;
        std::string password;
    };

    // Empty for a missing scheme, bad base64, a missing colon.
    static std::optional<Credentials> parse(std::string_view header);

    // True only for user "GUI" and exactly the expected secret; compared in constant time.
    static bool isServiceKey(std::string_view header, std::string_view serviceSecret);
};

} // namespace corvane::sample
