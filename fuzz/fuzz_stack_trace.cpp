// Feeds arbitrary text (seeds of every form the parser reads) to the stack trace parser and both folding
// passes, and checks the link and location helpers on every frame. Links corvane_extensions (which brings
// corvane_util).
#include "extensions/source_link.h"
#include "extensions/stack_trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const corvane::StackTrace trace = corvane::StackTrace::parse(text);
    if (trace.frames().size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) {
        std::abort(); // each line gives at most one frame
    }
    const corvane::StackTrace simplified = trace.simplified("/home/dev/shop/shop_server");
    if (simplified.frames().size() > trace.frames().size()) {
        std::abort(); // folding only ever removes frames
    }
    const corvane::SourceLink links("shop_server");
    for (const corvane::StackFrame& frame : simplified.frames()) {
        if (links.isLink(frame, "/home/dev/shop/shop_server")) {
            (void)corvane::SourceLink::editorTarget(links.filePath(frame), frame.line(), frame.column());
        }
        (void)frame.location("/");
        (void)frame.package();
    }
    return 0;
}
