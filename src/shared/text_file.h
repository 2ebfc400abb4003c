#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// The whole content of a regular file, or none when it is missing, a directory or unreadable.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

} // namespace corvane
