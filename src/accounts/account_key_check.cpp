/*
 * Checks a key and its id against the limits in turn; the first one broken decides the message.
 */
#include "accounts/account_key_check.h"

namespace corvane {

std::optional<std::string> unusableAccountKey(std::int64_t keyId, const std::string& key) {
    const std::string prefix = "The account service sent an unusable key: ";
    if (keyId < 0) {
        return prefix + "its id is negative";
    }
    if (key.empty()) {
        return prefix + "it is empty";
    }
    // Counts bytes, not characters: 4096 pass, 4097 do not.
    if (key.size() > kMaxAccountKeyBytes) {
        return prefix + "it is longer than " + std::to_string(kMaxAccountKeyBytes) + " bytes";
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Without the cast, a signed char would make 0xC2 negative, and every non-ASCII byte would
        // fall below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(key[i]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < key.size() &&
                        static_cast<unsigned char>(key[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(key[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1) {
            return prefix + "it contains a control character";
        }
    }
    return std::nullopt;
}

} // namespace corvane
