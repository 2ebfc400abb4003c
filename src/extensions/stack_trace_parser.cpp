/*
 * Reads the text of a server stack trace into frames. parse() cuts the text at the asynchronous
 * gap lines and hands each part to parseSingleTrace, which picks the compact or the runtime form
 * for that part alone. The line parsers only split a line into views of URI, digits and member;
 * makeFrame checks these and copies them into a frame. Frames of all parts go into one vector in
 * text order, with no marker for a gap. Lines that fit neither form survive as unparsed frames
 * holding their raw text.
 */
#include "extensions/stack_trace_parser.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

namespace {

constexpr std::string_view asyncGap = "===== asynchronous gap ===========================";
constexpr std::string_view asyncSuspension = "<asynchronous suspension>";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsWithBytes(std::string_view text, std::size_t pos, std::string_view bytes) {
    // pos must not exceed the size, or substr throws. A sequence cut off by the end of the text
    // simply compares unequal.
    return text.substr(pos, bytes.size()) == bytes;
}

// Byte length of the white-space character at pos (the \s class of the trace pattern, which
// includes the Unicode spaces), or 0 when there is none.
std::size_t spaceLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    // Unsigned, because UTF-8 bytes from 0x80 up may be negative as plain char and the range
    // checks would fail.
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
        return 1;
    }
    if (startsWithBytes(text, pos, "\xC2\xA0")) {
        return 2;
    }
    static constexpr std::string_view threeByteSpaces[] = {"\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                                           "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
                                                           "\xEF\xBB\xBF"};
    for (std::string_view space : threeByteSpaces) {
        if (startsWithBytes(text, pos, space)) {
            return 3;
        }
    }
    if (startsWithBytes(text, pos, "\xE2\x80") && pos + 2 < text.size()) {
        const auto last = static_cast<unsigned char>(text[pos + 2]);
        return last >= 0x80 && last <= 0x8A ? 3 : 0; // U+2000..U+200A
    }
    return 0;
}

// Trimming also removes NEXT LINE (U+0085), which the \s class does not contain.
std::size_t trimSpaceLength(std::string_view text, std::size_t pos) {
    return startsWithBytes(text, pos, "\xC2\x85") ? 2 : spaceLength(text, pos);
}

std::string_view trimmed(std::string_view text) {
    while (std::size_t n = trimSpaceLength(text, 0)) {
        text.remove_prefix(n);
    }
    for (bool more = true; more && !text.empty();) {
        more = false;
        // The length of the last character is not known from its end, so suffixes of one to three
        // bytes are tried. For a text ending in C2 A0, the lone A0 is no space, but the two bytes
        // together are.
        for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
            if (trimSpaceLength(text, text.size() - n) == n) {
                text.remove_suffix(n);
                more = true;
                break;
            }
        }
    }
    return text;
}

// The "." of the trace pattern matches anything but these.
bool containsLineTerminator(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos ||
           text.find("\xE2\x80\xA8") != std::string_view::npos ||
           text.find("\xE2\x80\xA9") != std::string_view::npos;
}

// Traces copied on Windows end their lines in "\r\n"; the "\r" is not part of the line.
std::string_view withoutCarriageReturn(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // The text after the last line break is also a line, even when empty: "a\n" gives "a"
            // and "", and an empty text gives one empty line.
            lines.push_back(withoutCarriageReturn(text.substr(start)));
            return lines;
        }
        lines.push_back(withoutCarriageReturn(text.substr(start, end - start)));
        start = end + 1;
    }
}

bool allDigits(std::string_view text) {
    // An empty run is not a number, so parseRuntimeLine leaves a trailing colon in the URI.
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

std::optional<int> readNumber(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too large for int is an error here and makes makeFrame keep the whole line
    // unparsed.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A URI is unreadable when it holds control characters or a malformed percent escape.
bool readableUri(std::string_view uri) {
    for (std::size_t i = 0; i < uri.size(); ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
        // The size test comes first, so the two digits are read only when both exist.
        if (c == '%' && (i + 2 >= uri.size() || !isHex(uri[i + 1]) || !isHex(uri[i + 2]))) {
            return false;
        }
    }
    return true;
}

StackFrame ellipsisFrame() {
    // A normal frame, not an unparsed one: its URI is empty and the folding passes treat it as
    // neither runtime nor framework code.
    return StackFrame("", std::nullopt, std::nullopt, "...");
}

// Builds a frame from the pieces of a matched line; an unreadable URI or number gives an
// unparsed frame.
StackFrame makeFrame(std::string_view line, std::string_view uri, std::string_view lineDigits,
                     std::string_view columnDigits, std::string_view member) {
    std::string uriText;
    if (uri.starts_with("<data:")) {
        uriText = "data:,"; // the runtime elides the payload: an empty data URI
    } else if (readableUri(uri)) {
        uriText = uri;
    } else {
        return StackFrame::unparsed(std::string(line));
    }
    std::optional<int> lineNumber;
    std::optional<int> columnNumber;
    // Empty digits mean that the line has no such number, which is fine. Digits that are present
    // but cannot be read reject the whole line.
    if (!lineDigits.empty() && !(lineNumber = readNumber(lineDigits))) {
        return StackFrame::unparsed(std::string(line));
    }
    if (!columnDigits.empty() && !(columnNumber = readNumber(columnDigits))) {
        return StackFrame::unparsed(std::string(line));
    }
    return StackFrame(std::move(uriText), lineNumber, columnNumber, StackTraceParser::rewriteMember(member));
}

// The runtime's form, matched as ^#\d+\s+(\S.*) \((.+?)((?::\d+){0,2})\)$ would match it, without
// backtracking: the member runs to the last " (" that leaves a non-empty URI, and the URI is the
// shortest text that leaves at most two ":<digits>" before the closing parenthesis.
StackFrame parseRuntimeLine(std::string_view line) {
    if (line == "...") {
        return ellipsisFrame();
    }
    const auto unparsed = [&] { return StackFrame::unparsed(std::string(line)); };
    if (!line.starts_with('#')) {
        return unparsed();
    }
    std::size_t pos = 1;
    // The frame number is only skipped, not read: the order of the frames comes from the text.
    while (pos < line.size() && isDigit(line[pos])) {
        ++pos;
    }
    if (pos == 1 || spaceLength(line, pos) == 0) {
        return unparsed();
    }
    while (std::size_t n = spaceLength(line, pos)) {
        pos += n;
    }
    const std::size_t memberStart = pos;
    // The length test also protects the search below: it guarantees that close - 3 is at least
    // memberStart and cannot wrap around.
    if (memberStart >= line.size() || containsLineTerminator(line.substr(memberStart)) ||
        !line.ends_with(')') || line.size() < memberStart + 4) {
        return unparsed();
    }
    const std::size_t close = line.size() - 1;
    // Starting the search at close - 3 leaves at least one character between " (" and ")", which
    // keeps the URI non-empty.
    const std::size_t open = line.rfind(" (", close - 3);
    // A match before memberStart lies in the space after the frame number and would leave no
    // member.
    if (open == std::string_view::npos || open <= memberStart) {
        return unparsed();
    }
    const std::string_view inner = line.substr(open + 2, close - open - 2);
    std::size_t uriLength = inner.size();
    // Up to two numbers are peeled off the end. "package:a/b.dart:42:7" has digits after both last
    // colons, so the URI is its first 16 characters and ":42:7" remains. In "dart:core:5" the text
    // "core" is no number, so only ":5" is taken.
    const std::size_t last = inner.rfind(':');
    if (last != std::string_view::npos && allDigits(inner.substr(last + 1))) {
        const std::size_t previous = last == 0 ? std::string_view::npos : inner.rfind(':', last - 1);
        if (previous != std::string_view::npos && previous >= 1 &&
            allDigits(inner.substr(previous + 1, last - previous - 1))) {
            uriLength = previous;
        } else if (last >= 1) {
            uriLength = last;
        }
    }
    const std::string_view numbers = inner.substr(uriLength);
    std::string_view lineDigits;
    std::string_view columnDigits;
    if (!numbers.empty()) {
        // The search skips the leading colon: in ":42:7" the second colon is at 3, so the line is
        // the two characters from 1 and the column starts at 4.
        const std::size_t second = numbers.find(':', 1);
        lineDigits =
            numbers.substr(1, second == std::string_view::npos ? std::string_view::npos : second - 1);
        if (second != std::string_view::npos) {
            columnDigits = numbers.substr(second + 1);
        }
    }
    return makeFrame(line, inner.substr(0, uriLength), lineDigits, columnDigits,
                     line.substr(memberStart, open - memberStart));
}

// The fields are views into the line and must not outlive its text. Empty digits mean that the
// number is absent.
struct CompactParts {
    std::string_view uri;
    std::string_view lineDigits;
    std::string_view columnDigits;
    std::string_view member;
};

// "<uri> [<line>[:<column>]] <member>", fields separated by white space.
std::optional<CompactParts> splitCompactLine(std::string_view line) {
    CompactParts parts;
    std::size_t pos = 0;
    while (pos < line.size() && spaceLength(line, pos) == 0) {
        ++pos;
    }
    parts.uri = line.substr(0, pos);
    // The line must start with a URI and have white space after it, so an indented line or a
    // single word does not match.
    if (parts.uri.empty() || spaceLength(line, pos) == 0) {
        return std::nullopt;
    }
    while (std::size_t n = spaceLength(line, pos)) {
        pos += n;
    }
    std::size_t end = pos;
    while (end < line.size() && isDigit(line[end])) {
        ++end;
    }
    if (end > pos) {
        std::size_t numbersEnd = end;
        // columnStart equal to end records that no colon followed the line number.
        std::size_t columnStart = end;
        if (end < line.size() && line[end] == ':') {
            columnStart = end + 1;
            numbersEnd = columnStart;
            while (numbersEnd < line.size() && isDigit(line[numbersEnd])) {
                ++numbersEnd;
            }
        }
        // A colon needs digits after it. "12: foo" is therefore not a position, and all of it
        // becomes the member.
        const bool wellFormed = numbersEnd > columnStart || columnStart == end;
        std::size_t memberStart = numbersEnd;
        while (std::size_t n = spaceLength(line, memberStart)) {
            memberStart += n;
        }
        // The numbers count only when white space and a member follow. In "a.dart 5" the "5" is
        // the member, and in "a.dart 5x m" the member is "5x m". pos moves only on success, so a
        // rejected number stays in the member.
        if (wellFormed && memberStart > numbersEnd && memberStart < line.size()) {
            parts.lineDigits = line.substr(pos, end - pos);
            if (numbersEnd > columnStart) {
                parts.columnDigits = line.substr(columnStart, numbersEnd - columnStart);
            }
            pos = memberStart;
        }
    }
    if (pos >= line.size()) {
        return std::nullopt;
    }
    parts.member = line.substr(pos);
    return parts;
}

StackFrame parseCompactLine(std::string_view line) {
    if (line == "...") {
        return ellipsisFrame();
    }
    const std::optional<CompactParts> parts = splitCompactLine(line);
    if (!parts) {
        return StackFrame::unparsed(std::string(line));
    }
    return makeFrame(line, parts->uri, parts->lineDigits, parts->columnDigits, parts->member);
}

// The compact form is recognised by its first line, which must carry a line number. A text with
// any line in the runtime's form ("#<n> ...") is read as that, so a leading message line cannot
// turn a runtime trace into garbage.
bool isCompactTrace(const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) {
        if (line.starts_with('#')) {
            return false;
        }
    }
    // lines must not be empty, which parseSingleTrace ensures. A message such as "Bad state: no
    // element" also splits into URI and member, so the line number is what tells a trace from
    // prose.
    const std::optional<CompactParts> parts = splitCompactLine(lines.front());
    return parts && !parts->lineDigits.empty();
}

void parseSingleTrace(std::string_view text, std::vector<StackFrame>& frames) {
    std::vector<std::string_view> lines;
    for (std::string_view line : splitLines(trimmed(text))) {
        // Only truly empty lines are dropped. A line of spaces between others is kept and ends up
        // as an unparsed frame.
        if (!line.empty() && line != asyncSuspension) {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        return;
    }
    if (isCompactTrace(lines)) {
        for (std::string_view line : lines) {
            frames.push_back(parseCompactLine(line));
        }
        return;
    }
    // The last line is left out because it needs the check below.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        frames.push_back(parseRuntimeLine(lines[i]));
    }
    // The runtime sometimes cuts the last line short inside ".dart".
    if (!lines.back().ends_with(".da")) {
        frames.push_back(parseRuntimeLine(lines.back()));
    }
}

} // namespace

StackTrace StackTraceParser::parse(std::string_view text) {
    std::vector<StackFrame> frames;
    std::size_t partStart = 0;
    std::size_t lineStart = 0;
    // "<=" lets an empty text or an empty last line pass through once. After the last line,
    // lineStart is one past the size, which ends the loop.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        if (withoutCarriageReturn(text.substr(lineStart, lineEnd - lineStart)) == asyncGap) {
            // The part ends before the gap line and the next one starts after it, so the gap line
            // itself is never parsed.
            parseSingleTrace(text.substr(partStart, lineStart - partStart), frames);
            partStart = lineEnd + 1;
        }
        lineStart = lineEnd + 1;
    }
    // When a gap line ends the text without a line break, partStart is one past the size and
    // substr would throw.
    if (partStart <= text.size()) {
        parseSingleTrace(text.substr(partStart), frames);
    }
    return StackTrace(std::move(frames));
}

std::string StackTraceParser::rewriteMember(std::string_view member) {
    constexpr std::string_view closure = "<anonymous closure>";
    constexpr std::string_view asyncBody = "_async_body>";
    std::string out;
    out.reserve(member.size());
    // Replaces each "<" + ("<anonymous closure>" or a text without ">") + "_async_body>", left to
    // right. The next ">" is tracked once so that many "<" stay linear.
    std::size_t nextClose = member.find('>');
    for (std::size_t i = 0; i < member.size();) {
        if (member[i] == '<') {
            std::size_t matchEnd = 0;
            // Tested first because the closure's own ">" would end the plain search too early.
            // "<<anonymous closure>_async_body>" becomes "<async>" as a whole.
            if (member.substr(i + 1).starts_with(closure) &&
                member.substr(i + 1 + closure.size()).starts_with(asyncBody)) {
                matchEnd = i + 1 + closure.size() + asyncBody.size();
            } else {
                // A ">" at or before i belongs to text already passed, so the next one is looked
                // up only then.
                if (nextClose != std::string_view::npos && nextClose <= i) {
                    nextClose = member.find('>', i + 1);
                }
                if (nextClose != std::string_view::npos) {
                    const std::string_view body = member.substr(i + 1, nextClose + 1 - (i + 1));
                    // At least one character must precede "_async_body>", so "<_async_body>" stays
                    // as it is while "<bar_async_body>" becomes "<async>".
                    if (body.size() > asyncBody.size() && body.ends_with(asyncBody)) {
                        matchEnd = nextClose + 1;
                    }
                }
            }
            if (matchEnd != 0) {
                out += "<async>";
                i = matchEnd;
                continue;
            }
        }
        out += member[i];
        ++i;
    }
    std::string result;
    result.reserve(out.size());
    // Closures are replaced in a second pass, since the first must still see them spelled out
    // inside async bodies. "Foo.<bar_async_body>.<anonymous closure>" ends as "Foo.<async>.<fn>".
    for (std::size_t i = 0; i < out.size();) {
        if (std::string_view(out).substr(i).starts_with(closure)) {
            result += "<fn>";
            i += closure.size();
        } else {
            result += out[i];
            ++i;
        }
    }
    return result;
}

} // namespace corvane
