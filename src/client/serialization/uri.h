#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A URI reference kept as its text. Parsing checks the text leniently against RFC 3986: only
// characters a URI may hold (non-ASCII bytes are let through), well-formed %-escapes, and a valid
// scheme when the text has one.
class Uri {
public:
    Uri() = default; // the empty reference

    static Uri parse(std::string_view text); // FormatError when the text is no URI reference

    const std::string& toString() const { return text_; }

    auto operator<=>(const Uri&) const = default;

private:
    explicit Uri(std::string text)
        : text_(std::move(text)) {}

    std::string text_;
};

} // namespace corvane
