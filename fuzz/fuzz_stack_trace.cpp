// Feeds arbitrary text to the stack trace parser and both folding passes, and checks the link and
// location helpers on every frame. Links corvane_extensions (which brings corvane_util).
#include "extensions/source_link.h"
#include "extensions/stack_trace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const corvane::StackTrace trace = corvane::StackTrace::parse(text);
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
