#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// Project files are small; anything above this is not one a person wrote, and reading it whole would
// only fill memory.
inline constexpr std::size_t kMaxTextFileBytes = 4 * 1024 * 1024;

// Why a file could not be read: none when it is simply missing, else a short reason for messages
// ("it is a directory", "it is a named pipe, not a regular file", "Permission denied").
struct TextFileFailure {
    bool missing = false;
    std::string reason;
};

// The whole content of a regular file of at most kMaxTextFileBytes, or none when it is missing, a
// directory, a special file (a named pipe is never waited on), too large or unreadable; failure, when
// given, says which.
std::optional<std::string> readTextFile(const std::filesystem::path& path,
                                        TextFileFailure* failure = nullptr);

} // namespace corvane
