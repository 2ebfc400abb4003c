/*
 * Derives what is shown and compared for a stack frame from its raw URI text. The scheme decides
 * the treatment: file URIs and plain paths are decoded and shortened against the working
 * directory, data URIs are abbreviated, and others stay as written. Results are worked out anew on
 * each call, so the stored URI remains the single source. Unparsed frames have an empty URI, so
 * their flag must be tested before an empty scheme is taken to mean a plain path.
 */
#include "extensions/stack_frame.h"

#include <utility>
#include <vector>

namespace corvane {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the scheme at the start of uri (without the colon), or 0 when it has none.
std::size_t schemeLength(std::string_view uri) {
    if (uri.empty() || !isAsciiLetter(uri[0])) {
        return 0;
    }
    for (std::size_t i = 1; i < uri.size(); ++i) {
        const char c = uri[i];
        if (c == ':') {
            return i;
        }
        // A character that no scheme may hold, such as "/", ends the search, so the colon in
        // "lib/a:b" does not make "lib/a" a scheme.
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}

int hexValue(char c) {
    if (isAsciiDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes %XX escapes; a malformed escape is kept as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text, so a trailing "%4" is kept. "%41" gives 4 * 16 + 1
        // = 65, the letter A. Decoded output is not read again: "%2541" becomes "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The path part of a URI whose scheme (if any) has already been skipped: without authority,
// query and fragment, percent-decoded.
std::string uriPath(std::string_view rest) {
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // The cut comes before decoding, so an escaped "%3F" stays in the path as a question mark
    // instead of starting a query.
    rest = rest.substr(0, rest.find_first_of("?#"));
    return percentDecoded(rest);
}

// Path segments with "." and empty segments removed and ".." applied. An absolute path cannot go
// above its root; a relative one keeps its leading "..".
std::vector<std::string> normalizedSegments(std::string_view path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." removes the segment before it unless that is itself a kept "..": "a/../b"
            // gives "b", "../../a" keeps both, and "/../a" gives "a".
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
            } else if (!absolute) {
                segments.emplace_back(segment);
            }
        } else if (!segment.empty() && segment != ".") {
            segments.emplace_back(segment);
        }
        start = end + 1;
    }
    return segments;
}

std::string joined(const std::vector<std::string>& segments, bool absolute) {
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            out += '/';
        }
        out += segments[i];
    }
    return out.empty() ? "." : out;
}

// The shorter-or-equal of the relative and the absolute form, counting path components.
std::string prettyPath(std::string_view path, std::string_view workingDirectory) {
    const bool absolute = path.starts_with('/');
    // Without an absolute working directory there is nothing to relate the path to, so it is only
    // normalized.
    if (!workingDirectory.starts_with('/')) {
        return joined(normalizedSegments(path), absolute);
    }
    const std::vector<std::string> base = normalizedSegments(workingDirectory);
    std::vector<std::string> target;
    if (absolute) {
        target = normalizedSegments(path);
    } else {
        std::string combined(workingDirectory);
        combined += '/';
        combined += path;
        target = normalizedSegments(combined);
    }
    std::size_t common = 0;
    while (common < base.size() && common < target.size() && base[common] == target[common]) {
        ++common;
    }
    // One ".." is needed for each base segment past the common part. From /srv/app,
    // /srv/lib/a.dart becomes ../lib/a.dart, 3 components against 4, and the relative form wins.
    // From /home/u/app, /srv/a.dart would need 5 against 3, so it stays absolute. An empty result
    // is the working directory itself, written "." and counted as one.
    std::vector<std::string> relative(base.size() - common, "..");
    relative.insert(relative.end(), target.begin() + static_cast<std::ptrdiff_t>(common), target.end());
    const std::size_t relativeComponents = relative.empty() ? 1 : relative.size();
    const std::size_t absoluteComponents = target.size() + 1; // the root is a component
    return relativeComponents <= absoluteComponents ? joined(relative, false) : joined(target, true);
}

// A file URI of a Windows path as that path: "file:///C:/srv/a.js" is "C:\\srv\\a.js" and
// "file://host/share/a.js" is "\\\\host\\share\\a.js". Such a path never lies under the tool's working
// directory, so it is shown whole. None for other file URIs.
std::optional<std::string> windowsPath(std::string_view rest) {
    std::string path;
    if (rest.starts_with("//")) {
        const std::size_t slash = rest.find('/', 2);
        const std::string_view host = rest.substr(2, slash == std::string_view::npos ? slash : slash - 2);
        if (!host.empty() && host != "localhost") {
            // uriPath drops the host, so it is put back in front; otherwise the share would read
            // like a local path.
            path = "//" + std::string(host) + uriPath(rest);
        }
    }
    if (path.empty()) {
        path = uriPath(rest);
        // Without a host, only a slash, a letter and a colon, followed by nothing or another
        // slash, count as a drive: "/C:/srv" does, "/C:srv" does not. The leading slash is then
        // removed.
        if (path.size() < 3 || path[0] != '/' || !isAsciiLetter(path[1]) || path[2] != ':' ||
            (path.size() > 3 && path[3] != '/')) {
            return std::nullopt;
        }
        path.erase(0, 1);
    }
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

} // namespace

StackFrame::StackFrame(std::string uri, std::optional<int> line, std::optional<int> column,
                       std::string member)
    : uri_(std::move(uri))
    , line_(line)
    , column_(line ? column : std::nullopt)
    , member_(std::move(member)) {}

StackFrame StackFrame::unparsed(std::string line) {
    StackFrame frame;
    frame.member_ = std::move(line);
    frame.unparsed_ = true;
    return frame;
}

std::string StackFrame::scheme() const {
    if (unparsed_) {
        return {};
    }
    std::string scheme = uri_.substr(0, schemeLength(uri_));
    // Lower case lets callers compare with "file" or "package" however the URI was written. The
    // length does not change, so size() + 1 is still the offset just past the colon in uri_.
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return scheme;
}

std::string StackFrame::library(std::string_view workingDirectory) const {
    if (unparsed_) {
        return "unparsed";
    }
    const std::string kind = scheme();
    if (kind == "data") {
        return "data:...";
    }
    if (kind == "file" || kind.empty()) {
        const std::size_t skip = kind.empty() ? 0 : kind.size() + 1;
        if (kind == "file") {
            // Drive and share paths are tried first, because prettyPath would take "/C:/srv/a.js"
            // for an ordinary absolute path and relate it to the working directory.
            if (std::optional<std::string> windows = windowsPath(std::string_view(uri_).substr(skip))) {
                return *windows;
            }
        }
        const std::string path = uriPath(std::string_view(uri_).substr(skip));
        // An empty path must not reach prettyPath, which would turn it into "." and so name the
        // working directory.
        return path.empty() ? std::string() : prettyPath(path, workingDirectory);
    }
    return uri_;
}

std::string StackFrame::location(std::string_view workingDirectory) const {
    std::string text = library(workingDirectory);
    if (line_) {
        text += ' ';
        text += std::to_string(*line_);
        if (column_) {
            text += ':';
            text += std::to_string(*column_);
        }
    }
    return text;
}

std::optional<std::string> StackFrame::filePath() const {
    const std::string kind = scheme();
    if (unparsed_ || !(kind == "file" || kind.empty())) {
        return std::nullopt;
    }
    const std::size_t skip = kind.empty() ? 0 : kind.size() + 1;
    // Only decoded, not normalized: any ".." is still there for SourceLink::mappedPath to find,
    // including one written as "%2e%2e".
    std::string path = uriPath(std::string_view(uri_).substr(skip));
    return path.empty() ? std::nullopt : std::optional<std::string>(std::move(path));
}

std::optional<std::string> StackFrame::package() const {
    if (scheme() != "package") {
        return std::nullopt;
    }
    const std::string path = uriPath(std::string_view(uri_).substr(std::string_view("package:").size()));
    // Without a slash, find gives npos and the whole path is the package name.
    return path.substr(0, path.find('/'));
}

bool StackFrame::isCore() const {
    return scheme() == "dart";
}

} // namespace corvane
