#pragma once

#include "extensions/stack_trace.h"

#include <string_view>

namespace corvane {

// Reads the stack trace texts a server sends. These forms are understood, line by line, so that
// one text may mix them:
// - the runtime's own form, one frame per line: "#0      Foo.bar (package:a/b.dart:12:5)";
// - chained traces, whose parts are separated by the line "===== asynchronous gap ====..."
//   (also when it is glued to the end of a part's last line);
// - the compact form, one frame per line: "package:a/b.dart 12:5  Foo.bar";
// - the traces of browsers' script engines (see BrowserFrameParser).
// Lines that cannot be read become unparsed frames. Runs in time linear in the text's length.
class StackTraceParser {
public:
    static StackTrace parse(std::string_view text);

    // The member as the views show it: "<...>_async_body>" markers become "<async>" and
    // "<anonymous closure>" becomes "<fn>".
    static std::string rewriteMember(std::string_view member);
};

} // namespace corvane
