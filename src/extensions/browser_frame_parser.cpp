/*
 * Turns one line of a browser stack trace into a StackFrame, for the "at" form and for the
 * "member@location" form. Both parse functions cut the line into a member text and a location
 * text, read the location into a Place, pass its URI through scriptUri and then clean the member
 * into a name. The position readers hand back nothing when the text is not theirs, so the caller
 * can go on to the next one. An unreadable location ends differently in the two forms: an "at"
 * line still gives an unparsed frame, the other form reports that the line is not its own. No
 * state is kept between lines.
 */
#include "extensions/browser_frame_parser.h"

#include "extensions/trace_line.h"

#include <limits>
#include <utility>

namespace corvane {

namespace {

using namespace trace_line;

constexpr std::string_view wasmFunction = ":wasm-function[";
constexpr std::string_view fnMember = "<fn>";

// Where a frame's code lies, read from the location text of a line.
struct Place {
    std::string uri;
    // Absent for "native" and for a location with a column but no line; a column is set only
    // together with a line.
    std::optional<int> line;
    std::optional<int> column;
    std::string wasmIndex; // the function index of a WebAssembly frame
};

// "C:\a.js" and "C:/a.js" pass. "C:a.js" does not, and since hasScheme refuses it too, scriptUri
// takes it for a relative path.
bool isDrivePath(std::string_view text) {
    return text.size() >= 3 && isAsciiLetter(text[0]) && text[1] == ':' &&
           (text[2] == '\\' || text[2] == '/');
}

// A scheme of two or more characters: one letter is a drive.
bool hasScheme(std::string_view text) {
    if (text.empty() || !isAsciiLetter(text[0])) {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            // "https:" has its colon at index 5 and passes; "c:app.js" has it at index 1 and
            // fails.
            return i >= 2;
        }
        if (!isAsciiLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

// A path as the path of a URI: "%", "?" and "#" escaped so that they stay part of the path.
std::string escapedPath(std::string_view path, bool backslashes) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Without this a file literally named "a%20b.js" would be decoded as "a b.js"; it is
        // written as "a%2520b.js".
        if (c == '%') {
            out += "%25";
        } else if (c == '?') {
            out += "%3F";
        } else if (c == '#') {
            out += "%23";
        } else if (c == '\\' && backslashes) {
            // Only Windows paths ask for this. In a POSIX path a backslash is an ordinary
            // character of a name and must stay.
            out += '/';
        } else {
            out += c;
        }
    }
    return out;
}

// Empty text passes here so that "URI:31:" and "URI::9" can be recognised; splitPosition then
// decides whether the gap is allowed.
bool digitsOrEmpty(std::string_view text) {
    return text.empty() || allDigits(text);
}

// "URI:line:column", "URI:line", and, when lenient, "URI:line:" and "URI::column" too. A position
// needs at least one digit; without a line there is no column.
std::optional<Place> splitPosition(std::string_view location, bool lenient) {
    const std::size_t last = location.rfind(':');
    if (last == std::string_view::npos || !digitsOrEmpty(location.substr(last + 1))) {
        return std::nullopt;
    }
    std::string_view lineDigits = location.substr(last + 1);
    std::string_view columnDigits;
    std::size_t uriEnd = last;
    // With last at 0, last - 1 would wrap round to npos and the search would find the same colon
    // again.
    const std::size_t previous = last == 0 ? std::string_view::npos : location.rfind(':', last - 1);
    if (previous != std::string_view::npos &&
        digitsOrEmpty(location.substr(previous + 1, last - previous - 1))) {
        lineDigits = location.substr(previous + 1, last - previous - 1);
        columnDigits = location.substr(last + 1);
        uriEnd = previous;
    }
    if (uriEnd == 0 || (lineDigits.empty() && columnDigits.empty())) {
        return std::nullopt;
    }
    // uriEnd equals previous only when two colons were accepted, so "a.js:31" passes the strict
    // form while "a.js:31:" does not.
    if (!lenient && (lineDigits.empty() || (uriEnd == previous && columnDigits.empty()))) {
        return std::nullopt;
    }
    Place place;
    // For "a.js::9" the 9 is dropped and the place keeps just its URI. Digits that readNumber
    // refuses make the whole location unreadable.
    if (!lineDigits.empty()) {
        if (!(place.line = readNumber(lineDigits))) {
            return std::nullopt;
        }
        if (!columnDigits.empty() && !(place.column = readNumber(columnDigits))) {
            return std::nullopt;
        }
    }
    place.uri = location.substr(0, uriEnd);
    return place;
}

// "URI:wasm-function[42]:0x1f0": line 1, the column one past the byte offset.
std::optional<Place> splitWasmPosition(std::string_view location) {
    const std::size_t at = location.find(wasmFunction);
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    const std::string_view rest = location.substr(at + wasmFunction.size());
    const std::size_t close = rest.find("]:0x");
    if (close == std::string_view::npos || !allDigits(rest.substr(0, close))) {
        return std::nullopt;
    }
    // close + 4 skips "]:0x", leaving the hex digits: "1f0" is 496, which gives column 497.
    const std::optional<int> offset = readHexNumber(rest.substr(close + 4));
    // The largest int is refused because adding one to it below would overflow.
    if (!offset || *offset == std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    Place place;
    place.uri = location.substr(0, at);
    place.line = 1;
    place.column = *offset + 1;
    place.wasmIndex = rest.substr(0, close);
    return place;
}

// The place's URI as a file URI where it is a path; false when it cannot be read.
bool resolveUri(Place& place) {
    std::optional<std::string> uri = BrowserFrameParser::scriptUri(place.uri);
    if (!uri) {
        return false;
    }
    place.uri = std::move(*uri);
    return true;
}

// The location of an "at" line: "URI:line:column", "native", a WebAssembly position, or an eval
// origin ("eval at f (URI:l:c), <anonymous>:1:1"), whose outermost origin gives the position.
std::optional<Place> readAtLocation(std::string_view location) {
    constexpr std::string_view evalAt = "eval at ";
    // Each step drops a prefix and a suffix, so nested origins are read in linear time.
    while (location.starts_with(evalAt)) {
        const std::string_view body = location.substr(evalAt.size());
        const std::size_t open = body.find(" (");
        const std::size_t close = body.rfind(')');
        // A ")" that comes before the " (" is refused here; the length computed below is unsigned
        // and would wrap.
        if (open == std::string_view::npos || open == 0 || close == std::string_view::npos ||
            close < open + 2) {
            return std::nullopt;
        }
        const std::string_view tail = body.substr(close + 1);
        // The position inside the evaluated code is only checked for its form and then discarded.
        if (!tail.empty() && !(tail.starts_with(", ") && splitPosition(tail.substr(2), false))) {
            return std::nullopt;
        }
        location = body.substr(open + 2, close - open - 2);
    }
    std::optional<Place> place;
    if (location == "native") {
        // It goes through resolveUri like the others, as a relative path with no position.
        place = Place{"native", std::nullopt, std::nullopt, {}};
    } else {
        place = splitWasmPosition(location);
        if (!place) {
            place = splitPosition(location, false);
        }
    }
    if (!place || !resolveUri(*place)) {
        return std::nullopt;
    }
    return place;
}

// pos may equal the size of the text, which compares as empty, but must not exceed it: substr
// would throw.
bool startsAt(std::string_view text, std::size_t pos, std::string_view part) {
    return text.substr(pos, part.size()) == part;
}

// "<anonymous>" and "(anonymous function)" become "<fn>"; aliases " [as name]" are dropped.
std::string atMember(std::string_view member) {
    constexpr std::string_view alias = " [as ";
    constexpr std::string_view anonymous = "<anonymous>";
    constexpr std::string_view anonymousFunction = "(anonymous function)";
    std::string out;
    out.reserve(member.size());
    bool closedLater = true; // whether a "]" follows; once none does, none will
    for (std::size_t i = 0; i < member.size();) {
        // "Object.run [as go]" becomes "Object.run": the blank before the bracket belongs to the
        // alias and goes with it.
        if (closedLater && startsAt(member, i, alias)) {
            const std::size_t close = member.find(']', i + alias.size());
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
            // Spares later searches, which would make a member with many unclosed " [as " take
            // quadratic time. The unclosed text is copied as it stands.
            closedLater = false;
        }
        if (startsAt(member, i, anonymous)) {
            out += fnMember;
            i += anonymous.size();
        } else if (startsAt(member, i, anonymousFunction)) {
            out += fnMember;
            i += anonymousFunction.size();
        } else {
            out += member[i];
            ++i;
        }
    }
    return out;
}

// The member of a "member@location" line: parameter lists dropped, each nested-closure step
// ("/<", "/", "/.name<") one ".<fn>", a leading "." dropped; empty is "<fn>".
std::string memberAtMember(std::string_view member, std::string_view wasmIndex) {
    std::string name;
    name.reserve(member.size());
    int depth = 0;
    // A ")" with no open "(" is kept as part of the name; a "(" that is not closed drops
    // everything after it.
    for (char c : member) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            name += c;
        }
    }
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos) {
        // Only the slashes count, and the text between them is lost: "Cart.total/</<" has two and
        // becomes "Cart.total.<fn>.<fn>".
        std::size_t steps = 0;
        for (std::size_t i = slash; i < name.size(); ++i) {
            steps += name[i] == '/' ? 1 : 0;
        }
        name.erase(slash);
        for (std::size_t i = 0; i < steps; ++i) {
            name += ".<fn>";
        }
    }
    // A closure with no named parent, "/<", has become ".<fn>" by now and ends as "<fn>".
    if (name.starts_with('.')) {
        name.erase(0, 1);
    }
    if (name.empty()) {
        return wasmIndex.empty() ? std::string(fnMember) : std::string(wasmIndex);
    }
    return name;
}

// "URI line 12 > eval:1:1" (also "> Function", and nested): the line of the outermost origin.
std::optional<Place> splitEvalOrigin(std::string_view location) {
    constexpr std::string_view lineWord = " line ";
    const std::size_t at = location.find(lineWord);
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    std::size_t end = at + lineWord.size();
    while (end < location.size() && isDigit(location[end])) {
        ++end;
    }
    // Tells an origin from a path that merely contains " line ". Only the first " line " is tried.
    if (!startsAt(location, end, " > ")) {
        return std::nullopt;
    }
    const std::optional<int> line =
        readNumber(location.substr(at + lineWord.size(), end - at - lineWord.size()));
    if (!line) {
        return std::nullopt;
    }
    return Place{std::string(location.substr(0, at)), line, std::nullopt, {}};
}

bool hasSpace(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (spaceLength(text, i) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool BrowserFrameParser::isAtLine(std::string_view line) {
    const std::string_view rest = withoutLeadingSpace(line);
    return rest.starts_with("at") && (rest.size() == 2 || spaceLength(rest, 2) != 0);
}

BrowserFrameParser::Reading BrowserFrameParser::parseAtLine(std::string_view line) {
    if (!isAtLine(line)) {
        return {};
    }
    const std::string_view rest = withoutLeadingSpace(withoutLeadingSpace(line).substr(2));
    if (rest.empty()) {
        return {Outcome::skipped, std::nullopt};
    }
    std::string_view member;
    std::string_view location = rest;
    if (rest.ends_with(')')) {
        // The first " (" is the right one, since an eval origin in the location has its own. In "f
        // (a.js:3:7)" it is at 1, so the location is the 8 characters from index 3, without the
        // closing bracket.
        const std::size_t open = rest.find(" (");
        if (open != std::string_view::npos && open > 0) {
            member = rest.substr(0, open);
            location = rest.substr(open + 2, rest.size() - open - 3);
        }
    }
    std::optional<Place> place = readAtLocation(location);
    if (!place) {
        // The line is kept whole, indentation included.
        return {Outcome::frame, StackFrame::unparsed(std::string(line))};
    }
    std::string name = member.empty() ? (place->wasmIndex.empty() ? std::string(fnMember) : place->wasmIndex)
                                      : atMember(member);
    return {Outcome::frame, StackFrame(std::move(place->uri), place->line, place->column, std::move(name))};
}

BrowserFrameParser::Reading BrowserFrameParser::parseMemberAtLine(std::string_view line) {
    constexpr std::string_view nativeCode = "[native code]";
    // The equality test must come first: it ensures that the line is longer than the marker when
    // the character before the marker is read.
    if (line == nativeCode ||
        (line.ends_with(nativeCode) && line[line.size() - nativeCode.size() - 1] == '@')) {
        return {Outcome::skipped, std::nullopt};
    }
    // The "@" that ends the member lies outside its parameter list ("total(3, "x@y")@...").
    std::size_t at = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == '@' && depth == 0) {
            at = i;
            break;
        }
    }
    // An unclosed "(" hides every later "@" from the loop, so the first "@" of the line is taken
    // instead.
    if (at == std::string_view::npos) {
        at = line.find('@');
    }
    std::string_view member;
    std::string_view location = line;
    if (at != std::string_view::npos) {
        member = line.substr(0, at);
        location = line.substr(at + 1);
    } else if (hasSpace(line)) {
        return {}; // a bare location is one word
    }
    std::optional<Place> place = splitEvalOrigin(location);
    if (!place) {
        place = splitWasmPosition(location);
    }
    if (!place) {
        place = splitPosition(location, true);
    }
    // Ordinary text with an "@" in it gets this far too; without a readable position it is not a
    // frame.
    if (!place || !resolveUri(*place)) {
        return {};
    }
    std::string name = memberAtMember(member, place->wasmIndex);
    return {Outcome::frame, StackFrame(std::move(place->uri), place->line, place->column, std::move(name))};
}

std::optional<std::string> BrowserFrameParser::scriptUri(std::string_view location) {
    std::string uri;
    if (location.empty()) {
        return std::nullopt;
    }
    if (isDrivePath(location)) {
        uri = "file:///" + escapedPath(location, true);
    } else if (location.starts_with("\\\\")) {
        uri = "file://" + escapedPath(location.substr(2), true);
    } else if (location.starts_with('/')) {
        uri = "file://" + escapedPath(location, false);
    } else if (hasScheme(location)) {
        uri = location;
    } else {
        uri = escapedPath(location, false);
    }
    if (!readableUri(uri)) {
        return std::nullopt;
    }
    return uri;
}

} // namespace corvane
