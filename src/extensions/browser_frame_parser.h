#pragma once

#include "extensions/stack_frame.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Reads single lines of the traces that web browsers' script engines write, into the same frames
// as the server runtime's own: the "at" lines ("    at Cart.total (https://shop.example/app.js:31:9)")
// and the "member@location" lines ("Cart.total@https://shop.example/app.js:31:9"). File paths
// (POSIX, relative, Windows drive and share paths) become file URIs; URLs stay as they are.
class BrowserFrameParser {
public:
    enum class Outcome {
        frame,       // the line is a frame (possibly an unparsed one of this form)
        skipped,     // the line is of this form but names no frame ("at" alone, "[native code]")
        notThisForm, // the line is not of this form
    };
    struct Reading {
        Outcome outcome = Outcome::notThisForm;
        std::optional<StackFrame> frame;
    };

    // True when the line starts, after white space, with the word "at".
    static bool isAtLine(std::string_view line);

    // An "at" line. One whose location cannot be read is an unparsed frame.
    static Reading parseAtLine(std::string_view line);

    // A "member@location" line, or a bare location with a position ("https://a/b.js:31:9").
    static Reading parseMemberAtLine(std::string_view line);

    // The URI of a script location: URLs as they are, file paths as file URIs; none when unreadable.
    static std::optional<std::string> scriptUri(std::string_view location);
};

} // namespace corvane
