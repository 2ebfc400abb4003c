#include "extensions/stack_trace_parser.h"

#include "extensions/browser_frame_parser.h"
#include "extensions/trace_line.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

namespace {

using namespace trace_line;

constexpr std::string_view asyncGap = "===== asynchronous gap ===========================";
constexpr std::string_view asyncSuspension = "<asynchronous suspension>";

// Trimming also removes NEXT LINE (U+0085), which the \s class does not contain.
std::size_t trimSpaceLength(std::string_view text, std::size_t pos) {
    return text.substr(pos, 2) == "\xC2\x85" ? 2 : spaceLength(text, pos);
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

// Calls read with each line of text, in order, without its "\r". The lines are read as they are
// found, while their bytes are still in the cache: a long trace is walked once here, not once to
// split it and once more to read the pieces.
template <typename Read> void forEachLine(std::string_view text, Read read) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            read(withoutCarriageReturn(text.substr(start)));
            return;
        }
        read(withoutCarriageReturn(text.substr(start, end - start)));
        start = end + 1;
    }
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

// End of the run of white space at pos, and how many characters it holds.
std::size_t skipSpace(std::string_view line, std::size_t pos, std::size_t& count) {
    count = 0;
    while (std::size_t n = spaceLength(line, pos)) {
        pos += n;
        ++count;
    }
    return pos;
}

// "12" or "12:5": what a compact line holds where its member should be when it has none.
bool isPositionText(std::string_view text) {
    const std::size_t colon = text.find(':');
    return allDigits(text.substr(0, colon)) &&
           (colon == std::string_view::npos || allDigits(text.substr(colon + 1)));
}

// "<uri> <line>[:<column>]  <member>" or "<uri>  <member>": the member follows two or more
// white-space characters.
std::optional<CompactParts> splitCompactLine(std::string_view line) {
    CompactParts parts;
    std::size_t uriEnd = 0;
    while (uriEnd < line.size() && spaceLength(line, uriEnd) == 0) {
        ++uriEnd;
    }
    parts.uri = line.substr(0, uriEnd);
    std::size_t gap = 0;
    const std::size_t afterUri = skipSpace(line, uriEnd, gap);
    if (parts.uri.empty() || gap == 0) {
        return std::nullopt;
    }
    std::size_t end = afterUri;
    while (end < line.size() && isDigit(line[end])) {
        ++end;
    }
    if (end > afterUri) {
        std::size_t numbersEnd = end;
        if (end < line.size() && line[end] == ':') {
            numbersEnd = end + 1;
            while (numbersEnd < line.size() && isDigit(line[numbersEnd])) {
                ++numbersEnd;
            }
        }
        std::size_t memberGap = 0;
        const std::size_t memberStart = skipSpace(line, numbersEnd, memberGap);
        if (numbersEnd != end + 1 && memberGap >= 2 && memberStart < line.size()) {
            parts.lineDigits = line.substr(afterUri, end - afterUri);
            if (numbersEnd > end) {
                parts.columnDigits = line.substr(end + 1, numbersEnd - end - 1);
            }
            parts.member = line.substr(memberStart);
            return parts;
        }
    }
    if (gap < 2 || afterUri >= line.size() || isPositionText(line.substr(afterUri))) {
        return std::nullopt;
    }
    parts.member = line.substr(afterUri);
    return parts;
}

// One line, read in whichever form it is in.
struct LineReading {
    std::optional<StackFrame> frame; // none: the line names no frame
    bool runtimeForm = true;         // false: read as a browser's or the compact form
    bool atLine = false;
};

LineReading readLine(std::string_view line) {
    if (line == "...") {
        return {ellipsisFrame()};
    }
    if (line.starts_with('#')) {
        return {parseRuntimeLine(line)};
    }
    using Outcome = BrowserFrameParser::Outcome;
    BrowserFrameParser::Reading reading = BrowserFrameParser::parseAtLine(line);
    if (reading.outcome != Outcome::notThisForm) {
        return {std::move(reading.frame), false, true};
    }
    reading = BrowserFrameParser::parseMemberAtLine(line);
    if (reading.outcome != Outcome::notThisForm) {
        return {std::move(reading.frame), false};
    }
    if (const std::optional<CompactParts> parts = splitCompactLine(line)) {
        return {makeFrame(line, parts->uri, parts->lineDigits, parts->columnDigits, parts->member), false};
    }
    return {StackFrame::unparsed(std::string(line))};
}

// True when the text ends in white space, which trimming a part would take off.
bool endsInSpace(std::string_view text) {
    for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
        if (trimSpaceLength(text, text.size() - n) == n) {
            return true;
        }
    }
    return false;
}

// The text without the white space at its end.
std::string_view withoutTrailingSpace(std::string_view text) {
    while (endsInSpace(text)) {
        for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
            if (trimSpaceLength(text, text.size() - n) == n) {
                text.remove_suffix(n);
                break;
            }
        }
    }
    return text;
}

// The position after the white space at pos.
std::size_t skipLeadingSpace(std::string_view text, std::size_t pos) {
    while (std::size_t n = trimSpaceLength(text, pos)) {
        pos += n;
    }
    return pos;
}

// One part of a trace (the whole trace, or the text between two asynchronous gaps), its white
// space at both ends trimmed, read line by line. Each line is read on its own, so one trace may mix
// the forms and no line is lost, except: a browser's "at" trace opens with the error's message (the
// lines before its first "at" frame that are neither frames nor "at" lines), and the runtime cuts
// its last line short inside ".dart".
class PartReader {
public:
    explicit PartReader(std::vector<StackFrame>& frames)
        : frames_(frames)
        , begin_(frames.size()) {}

    // The next line of the part (without its "\r").
    void read(std::string_view line) {
        if (line.empty() || line == asyncSuspension) {
            return;
        }
        LineReading reading = readLine(line);
        lastCutShort_ = false;
        if (!reading.frame) {
            return;
        }
        if (firstAtFrame_ == std::string_view::npos && reading.atLine && !reading.frame->isUnparsed()) {
            firstAtFrame_ = frames_.size();
        }
        lastCutShort_ = reading.runtimeForm && line.ends_with(".da");
        mayBeMessage_.push_back(reading.frame->isUnparsed() && !reading.atLine);
        // Frames go straight into frames (a reading kept per line until the end doubled the memory a
        // long trace walks); the few to drop are taken out at the end.
        frames_.push_back(std::move(*reading.frame));
    }

    // After the part's last line.
    void finish() {
        if (lastCutShort_) {
            frames_.pop_back();
        }
        if (firstAtFrame_ == std::string_view::npos) {
            return;
        }
        std::size_t kept = begin_;
        for (std::size_t i = begin_; i < firstAtFrame_; ++i) {
            if (!mayBeMessage_[i - begin_]) {
                if (kept != i) {
                    frames_[kept] = std::move(frames_[i]);
                }
                ++kept;
            }
        }
        frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(kept),
                      frames_.begin() + static_cast<std::ptrdiff_t>(firstAtFrame_));
    }

private:
    std::vector<StackFrame>& frames_;
    const std::size_t begin_;
    std::vector<bool> mayBeMessage_; // per frame of this part: unparsed, and no "at" line
    std::size_t firstAtFrame_ = std::string_view::npos;
    bool lastCutShort_ = false;
};

// About as many lines as the text has, from those of its start: a long trace is not walked once
// more only to count them. A guess too small costs the vector one more growth, no more; a start of
// very short lines does not make it reserve room for a frame every few bytes of a long text.
std::size_t estimatedLines(std::string_view text) {
    constexpr std::size_t sample = 64 * 1024;
    const std::string_view start = text.substr(0, sample);
    const auto lines = static_cast<std::size_t>(std::count(start.begin(), start.end(), '\n')) + 1;
    if (start.size() == text.size()) {
        return lines;
    }
    return std::min(lines * (text.size() / start.size()) * 9 / 8, text.size() / 16) + lines;
}

} // namespace

StackTrace StackTraceParser::parse(std::string_view text) {
    std::vector<StackFrame> frames;
    frames.reserve(estimatedLines(text));
    // The text is walked once, each line read as soon as it is found, while its bytes are in the
    // cache. Trimming a part's end would change only lines that end in white space and have nothing
    // but white space after them in the part: such lines wait until a line without white space at
    // its end shows they are not the end, or until the part ends and they are trimmed.
    std::optional<PartReader> part;
    std::size_t waitingFrom = std::string_view::npos; // the first line that waits
    std::size_t lineStart = skipLeadingSpace(text, 0);
    part.emplace(frames);
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        const std::string_view line = withoutCarriageReturn(text.substr(lineStart, lineEnd - lineStart));
        // The gap may be glued to the end of the part's last line.
        const bool gap = line.ends_with(asyncGap);
        if (gap || lineEnd == text.size()) {
            // The part's last line, and those that waited: trimmed at the part's end.
            const std::size_t from = waitingFrom != std::string_view::npos ? waitingFrom : lineStart;
            const std::size_t to = gap ? lineStart + line.size() - asyncGap.size() : text.size();
            forEachLine(withoutTrailingSpace(text.substr(from, to - from)),
                        [&](std::string_view piece) { part->read(piece); });
            part->finish();
            waitingFrom = std::string_view::npos;
            if (!gap) {
                break;
            }
            part.emplace(frames);
            lineStart = lineEnd == text.size() ? lineEnd + 1 : skipLeadingSpace(text, lineEnd + 1);
            if (lineStart > text.size()) {
                // A gap on the last line leaves no part after it.
                part.reset();
            }
            continue;
        }
        if (line.empty() || endsInSpace(line)) {
            if (waitingFrom == std::string_view::npos) {
                waitingFrom = lineStart;
            }
        } else {
            if (waitingFrom != std::string_view::npos) {
                forEachLine(text.substr(waitingFrom, lineStart - 1 - waitingFrom),
                            [&](std::string_view piece) { part->read(piece); });
                waitingFrom = std::string_view::npos;
            }
            part->read(line);
        }
        lineStart = lineEnd + 1;
    }
    return StackTrace(std::move(frames));
}

std::string StackTraceParser::rewriteMember(std::string_view member) {
    constexpr std::string_view closure = "<anonymous closure>";
    constexpr std::string_view asyncBody = "_async_body>";
    constexpr std::string_view fn = "<fn>";
    if (member.find('<') == std::string_view::npos) {
        return std::string(member); // nothing to rewrite
    }
    std::string out;
    out.reserve(member.size());
    // Replaces each "<" + ("<anonymous closure>" or a text without ">") + "_async_body>", left to
    // right. The next ">" is tracked once so that many "<" stay linear.
    std::size_t nextClose = member.find('>');
    for (std::size_t i = 0; i < member.size();) {
        if (member[i] == '<') {
            std::size_t matchEnd = 0;
            if (member.substr(i + 1).starts_with(closure) &&
                member.substr(i + 1 + closure.size()).starts_with(asyncBody)) {
                matchEnd = i + 1 + closure.size() + asyncBody.size();
            } else {
                if (nextClose != std::string_view::npos && nextClose <= i) {
                    nextClose = member.find('>', i + 1);
                }
                if (nextClose != std::string_view::npos) {
                    const std::string_view body = member.substr(i + 1, nextClose + 1 - (i + 1));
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
    // Then each "<anonymous closure>" becomes "<fn>", in place: the text only shrinks, so what is
    // still to be read always lies at or after where the next character goes.
    std::size_t to = 0;
    for (std::size_t from = 0; from < out.size();) {
        if (std::string_view(out).substr(from).starts_with(closure)) {
            out.replace(to, fn.size(), fn);
            to += fn.size();
            from += closure.size();
        } else {
            out[to++] = out[from++];
        }
    }
    out.resize(to);
    return out;
}

} // namespace corvane
