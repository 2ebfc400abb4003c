/*
 * Splits a date pattern into pieces once, at construction, and then writes date-times by walking
 * those pieces in order. An unknown letter is therefore reported when the format is built, not
 * when it is used. Formatting changes no member, so one object can serve many calls.
 */
#include "extensions/date_format.h"

#include "util/errors.h"

#include <string_view>

namespace corvane {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The width is a minimum and counts digits only, not the sign: at width 4, 7 becomes "0007" and -5
// becomes "-0005", while 2024 at width 2 stays "2024".
void appendPadded(std::string& out, std::int64_t value, int width) {
    if (value < 0) {
        out += '-';
    }
    const std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

} // namespace

DateFormat::DateFormat(std::string_view pattern) {
    constexpr std::string_view known = "yMdHms";
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        if (isLetter(c)) {
            // Case matters: M is the month and m the minute, while Y or h is rejected.
            if (known.find(c) == std::string_view::npos) {
                throw ArgumentError("Unsupported date pattern letter \"" + std::string(1, c) + "\"");
            }
            pieces_.push_back(Piece{c, static_cast<int>(run), {}});
        } else if (!pieces_.empty() && pieces_.back().field == 0) {
            // Neighbouring literal runs are joined, so ", " is one piece although its two
            // characters form separate runs. "yyyy-MM" becomes a field of width 4, the literal "-"
            // and a field of width 2.
            pieces_.back().literal.append(run, c);
        } else {
            pieces_.push_back(Piece{0, 0, std::string(run, c)});
        }
        i += run;
    }
}

std::string DateFormat::format(const DateTime& value) const {
    const DateTime::Fields f = value.fields();
    std::string out;
    for (const Piece& piece : pieces_) {
        switch (piece.field) {
        case 'y':
            appendPadded(out, f.year, piece.width);
            break;
        case 'M':
            appendPadded(out, f.month, piece.width);
            break;
        case 'd':
            appendPadded(out, f.day, piece.width);
            break;
        case 'H':
            appendPadded(out, f.hour, piece.width);
            break;
        case 'm':
            appendPadded(out, f.minute, piece.width);
            break;
        case 's':
            appendPadded(out, f.second, piece.width);
            break;
        // The constructor admits only the six letters above as fields, so what arrives here is a
        // literal.
        default:
            out += piece.literal;
        }
    }
    return out;
}

} // namespace corvane
