/*
 * Turns a path and line number from a stack frame into a small window of numbered source lines.
 * The path is checked as text first, then on disk once links are resolved, and only then is the
 * file opened. Each failure returns early through quiet, which fills the message and leaves the
 * line list empty.
 */
#include "extensions/source_excerpt.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace corvane {
namespace {

namespace fs = std::filesystem;

SourceExcerpt quiet(std::string message) {
    SourceExcerpt excerpt;
    excerpt.message = std::move(message);
    return excerpt;
}

// True when path lies in folder (both canonical).
bool inside(const fs::path& path, const fs::path& folder) {
    // Paths are compared component by component, so /srv/app2 does not count as lying in /srv/app,
    // which a plain text prefix would accept. The folder itself counts as inside.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

} // namespace

SourceExcerpt readSourceExcerpt(const fs::path& projectRoot, std::string_view relativePath, int line,
                                std::optional<int> column, int context) {
    const std::string shown(relativePath);
    const fs::path relative(shown);
    const bool climbs =
        std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    if (relative.empty() || relative.is_absolute() || climbs) {
        return quiet("Not shown: " + shown + " lies outside the project folder.");
    }
    std::error_code error;
    const fs::path root = fs::canonical(projectRoot, error);
    if (error) {
        return quiet("Not shown: the project folder cannot be read.");
    }
    const fs::path file = root / relative;
    if (!fs::exists(fs::symlink_status(file, error)) || !fs::exists(file, error)) {
        return quiet("Source file not found: " + shown);
    }
    // Symbolic links are followed to where they lead, which must still be in the project.
    const fs::path real = fs::canonical(file, error);
    if (error || !inside(real, root)) {
        return quiet("Not shown: " + shown + " leads outside the project folder.");
    }
    if (!fs::is_regular_file(real, error)) {
        return quiet("Source file could not be read: " + shown);
    }
    const std::uintmax_t size = fs::file_size(real, error);
    if (error) {
        return quiet("Source file could not be read: " + shown);
    }
    if (size > kMaxExcerptFileBytes) {
        return quiet("Source file is larger than 2 MB: " + shown);
    }
    std::ifstream in(real, std::ios::binary);
    if (!in) {
        return quiet("Source file could not be read: " + shown);
    }
    // The limit again while reading: the file may have grown since it was measured.
    std::string text;
    // One byte more than the limit is asked for, so 2097153 bytes read means too large while
    // exactly 2097152 passes. A shorter file sets eof and fail but not bad, so reaching its end is
    // no error.
    text.resize(static_cast<std::size_t>(kMaxExcerptFileBytes) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return quiet("Source file could not be read: " + shown);
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxExcerptFileBytes) {
        return quiet("Source file is larger than 2 MB: " + shown);
    }

    std::vector<std::string_view> lines;
    // The views point into text, which must stay unchanged until the window is copied out. A final
    // line break adds no empty line, and an empty file has no lines.
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view one = rest.substr(0, end);
        if (one.ends_with('\r')) {
            one.remove_suffix(1);
        }
        lines.push_back(one);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const int count = static_cast<int>(lines.size());
    if (line < 1 || line > count) {
        return quiet("Line " + std::to_string(line) + " is past the end of " + shown + " (" +
                     std::to_string(count) + (count == 1 ? " line)." : " lines)."));
    }
    const int span = 2 * std::max(0, context) + 1;
    int first = std::max(1, line - context);
    const int last = std::min(count, first + span - 1);
    first = std::max(1, last - span + 1);

    SourceExcerpt excerpt;
    excerpt.markedLine = line;
    excerpt.column = column;
    for (int number = first; number <= last; ++number) {
        excerpt.lines.push_back({number, std::string(lines[static_cast<std::size_t>(number - 1)])});
    }
    return excerpt;
}

} // namespace corvane
