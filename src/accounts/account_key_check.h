#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// The longest account key taken. Keys the service hands out are a few dozen characters; this one
// travels in a header of every call.
inline constexpr std::size_t kMaxAccountKeyBytes = 4096;

// Why a key (and its id) from a sign-in answer cannot be used, or none when it can: an empty key, a
// key with a control character (C0 including NUL, DEL, C1), a key longer than kMaxAccountKeyBytes,
// or a negative id. The text names the fault, never the key.
std::optional<std::string> unusableAccountKey(std::int64_t keyId, const std::string& key);

} // namespace corvane
