#pragma once

#include "extensions/stack_frame.h"

#include <string_view>
#include <vector>

namespace corvane {

// A parsed stack trace, innermost frame first, and the folding that hides the frames of the
// runtime and of the server framework so that the developer's own code stands out.
class StackTrace {
public:
    StackTrace() = default;
    explicit StackTrace(std::vector<StackFrame> frames);

    // Parses the text of a server stack trace (see StackTraceParser). Never throws on bad text:
    // lines it cannot read become unparsed frames.
    static StackTrace parse(std::string_view text);

    const std::vector<StackFrame>& frames() const noexcept { return frames_; }

    // Both folding passes, as the stack trace view shows a simplified trace.
    StackTrace simplified(std::string_view workingDirectory) const;

    // First pass: each run of runtime frames (core libraries, the stack_trace package, or an
    // "<async>" member without a line) shrinks to its outermost frame, shortened to its library
    // ("dart:core-patch/errors_patch.dart" becomes "dart:core"), and a trailing one is dropped.
    StackTrace foldRuntimeFrames(std::string_view workingDirectory) const;

    // Second pass: each run of frames of the server framework's own packages shrinks to its
    // outermost frame, kept as it is.
    StackTrace foldFrameworkFrames() const;

    bool operator==(const StackTrace&) const = default;

private:
    std::vector<StackFrame> frames_;
};

} // namespace corvane
