/*
 * Shortens a parsed trace by folding runs of uninteresting frames. Both passes share foldRuns,
 * which walks from the outermost frame inwards, so each pass reverses the result to restore the
 * innermost-first order. The runtime pass also rewrites the frames it keeps, and the framework
 * pass then works on that output. Each pass returns a new trace and leaves its own object
 * unchanged.
 */
#include "extensions/stack_trace.h"

#include "extensions/stack_trace_parser.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane {

namespace {

bool isRuntimeFrame(const StackFrame& frame) {
    // Must come first: an unparsed frame has no line, and its raw text could contain "<async>".
    if (frame.isUnparsed()) {
        return false;
    }
    return frame.isCore() || frame.package() == "stack_trace" ||
           (frame.member().find("<async>") != std::string::npos && !frame.line());
}

bool isFrameworkFrame(const StackFrame& frame) {
    static constexpr std::array<std::string_view, 5> packages{"corvane", "postgres", "corvane_postgres_pool",
                                                              "retry", "executor"};
    const std::optional<std::string> package = frame.package();
    return package && std::find(packages.begin(), packages.end(), *package) != packages.end();
}

// Walks from the outermost frame inwards and keeps, of each run of consecutive frames that pass
// the test, only the outermost one. Unparsed frames are never folded. The result is in walk order
// (outermost first).
template <typename Test>
std::vector<StackFrame> foldRuns(const std::vector<StackFrame>& frames, Test passes) {
    std::vector<StackFrame> kept;
    kept.reserve(frames.size());
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        // kept.back() stands for the neighbour just outside: if that one was folded away, the
        // frame kept for its run passes the test too. With frames A, r1, r2, B, the walk keeps B,
        // r2 and A.
        if (frame->isUnparsed() || !passes(*frame) || kept.empty() || !passes(kept.back())) {
            kept.push_back(*frame);
        }
    }
    return kept;
}

// "dart:core-patch/errors_patch.dart" -> "dart:core", "package:stack_trace/src/chain.dart" ->
// "package:stack_trace".
std::string libraryName(std::string library) {
    // erase() throws for a position past the end, so a failed search is clamped to the size and
    // erases nothing.
    library.erase(std::min(library.find_first_of("/\\"), library.size()));
    constexpr std::string_view patch = "-patch";
    if (library.ends_with(patch)) {
        library.erase(library.size() - patch.size());
    }
    return library;
}

} // namespace

StackTrace::StackTrace(std::vector<StackFrame> frames)
    : frames_(std::move(frames)) {}

StackTrace StackTrace::parse(std::string_view text) {
    return StackTraceParser::parse(text);
}

StackTrace StackTrace::simplified(std::string_view workingDirectory) const {
    // A frame shortened to "package:corvane" by the first pass still names its package, so the
    // second pass can fold it.
    return foldRuntimeFrames(workingDirectory).foldFrameworkFrames();
}

StackTrace StackTrace::foldRuntimeFrames(std::string_view workingDirectory) const {
    std::vector<StackFrame> kept = foldRuns(frames_, isRuntimeFrame);
    for (StackFrame& frame : kept) {
        if (isRuntimeFrame(frame)) {
            frame = StackFrame(libraryName(frame.library(workingDirectory)), std::nullopt, std::nullopt,
                               frame.member());
        }
    }
    // kept is still outermost first, so front() is the outermost frame, and it passes the test
    // even after being shortened. The size check keeps a trace made only of runtime frames from
    // becoming empty.
    if (kept.size() > 1 && isRuntimeFrame(kept.front())) {
        kept.erase(kept.begin());
    }
    std::reverse(kept.begin(), kept.end());
    return StackTrace(std::move(kept));
}

StackTrace StackTrace::foldFrameworkFrames() const {
    std::vector<StackFrame> kept = foldRuns(frames_, isFrameworkFrame);
    std::reverse(kept.begin(), kept.end());
    return StackTrace(std::move(kept));
}

} // namespace corvane
