#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A few lines of a project's source file around a stack frame's line, read from the project folder,
// or one quiet sentence saying why they cannot be shown.
struct SourceExcerpt {
    struct Line {
        int number = 0; // from 1
        std::string text;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;   // empty when there is a message instead
    int markedLine = 0;        // the frame's line
    std::optional<int> column; // the frame's column, from 1
    std::string message;       // why nothing is shown; empty when lines are shown

    bool operator==(const SourceExcerpt&) const = default;
};

// Larger files are not read: a generated file that size is no help beside a frame.
inline constexpr std::uintmax_t kMaxExcerptFileBytes = 2u * 1024u * 1024u;

// Up to `context` lines before and after `line` of the file at relativePath below projectRoot (five
// lines in all, shifted to stay inside the file). Reads nothing outside the project folder: an
// absolute path, a ".." component, or a path whose symbolic links lead out of the folder is refused.
// A missing, unreadable or too large file, or a line past the end, gives a message. Never throws.
SourceExcerpt readSourceExcerpt(const std::filesystem::path& projectRoot, std::string_view relativePath,
                                int line, std::optional<int> column, int context = 2);

} // namespace corvane
