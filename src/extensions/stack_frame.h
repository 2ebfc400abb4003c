#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One frame of a server stack trace: where the code lies (a URI such as package:shop_server/a.dart,
// dart:core or file:///abs/a.dart), the line and column when known, and the member (function or
// method) as the server's runtime printed it. A line that could not be read is kept as an unparsed
// frame so that nothing of the trace is lost.
class StackFrame {
public:
    // A column is only meaningful together with a line: without a line it is dropped.
    StackFrame(std::string uri, std::optional<int> line, std::optional<int> column, std::string member);

    // A frame for a line that could not be parsed: the whole line becomes the member.
    static StackFrame unparsed(std::string line);

    const std::string& uri() const noexcept { return uri_; }
    std::optional<int> line() const noexcept { return line_; }
    std::optional<int> column() const noexcept { return column_; }
    const std::string& member() const noexcept { return member_; }
    bool isUnparsed() const noexcept { return unparsed_; }

    // The URI's scheme in lower case ("package", "dart", "file"), empty when it has none.
    std::string scheme() const;

    // "data:..." for a data URI; for a file URI (or one without scheme) its path, relative to
    // workingDirectory when that form has no more path components than the absolute one (the root
    // counts as one), else absolute; the URI text otherwise. "unparsed" for an unparsed frame.
    std::string library(std::string_view workingDirectory) const;

    // The library, then " line" and ":column" when present ("package:a/b.dart 42:7").
    std::string location(std::string_view workingDirectory) const;

    // The percent-decoded path of a file: URI (or one without scheme) as the server wrote it; none for
    // other URIs, an empty path and an unparsed frame.
    std::optional<std::string> filePath() const;

    // The first path segment of a package: URI ("shop_server"); none for other URIs.
    std::optional<std::string> package() const;

    // True for the core libraries of the server's runtime (scheme "dart").
    bool isCore() const;

    bool operator==(const StackFrame&) const = default;

private:
    StackFrame() = default;

    std::string uri_;
    std::optional<int> line_;
    std::optional<int> column_;
    std::string member_;
    bool unparsed_ = false;
};

} // namespace corvane
