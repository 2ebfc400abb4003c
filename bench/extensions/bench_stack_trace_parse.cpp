// Parsing a stack trace of each form the parser reads, at 10,000 and 100,000 lines: the time of the
// larger over the smaller shows whether parsing stays linear (about 10 when it does).
#include "extensions/stack_trace.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

using namespace corvane;

namespace {

using LineMaker = std::function<std::string(int)>;

// Varied lines of one form, as a long trace of that form holds them.
const std::pair<const char*, LineMaker> forms[] = {
    {"runtime",
     [](int i) {
         return "#" + std::to_string(i) + "      Member" + std::to_string(i % 97) +
                ".call.<anonymous closure> (package:shop_server/src/endpoints/order_" +
                std::to_string(i % 17) + ".dart:" + std::to_string(i % 400 + 1) + ":" +
                std::to_string(i % 80 + 1) + ")";
     }},
    {"at",
     [](int i) {
         switch (i % 4) {
         case 0:
             return "    at Cart.total" + std::to_string(i % 97) + " (https://shop.example/app_" +
                    std::to_string(i % 17) + ".js:" + std::to_string(i % 400 + 1) + ":9)";
         case 1:
             return "    at list.<anonymous>.map [as each] (/srv/shop/web/app.js:" +
                    std::to_string(i % 400 + 1) + ":3)";
         case 2:
             // The explicit std::string is needed: the lambda declares no return type, so every
             // return must deduce the same one, and a bare literal would deduce const char*.
             return std::string(
                 "    at eval (eval at load (https://shop.example/app.js:40:5), <anonymous>:1:1)");
         default:
             return std::string("    at render (wasm://wasm/00a1b2c3:wasm-function[42]:0x1f0)");
         }
     }},
    {"member_at",
     [](int i) {
         switch (i % 4) {
         case 0:
             return "Cart.total" + std::to_string(i % 97) + "@https://shop.example/app_" +
                    std::to_string(i % 17) + ".js:" + std::to_string(i % 400 + 1) + ":9";
         case 1:
             // Ends in a colon with no column after it: i = 1 gives "app.js:2:".
             return std::string("load/<@https://shop.example/app.js:") + std::to_string(i % 400 + 1) + ":";
         case 2:
             return std::string("run@https://shop.example/app.js line 12 > eval:1:1");
         default:
             // The quoted argument holds an @ of its own, so the first @ of the line is not the
             // one before the location.
             return std::string("total(3, \"x@y\")@https://shop.example/app.wasm:wasm-function[42]:0x1f0");
         }
     }},
    {"compact",
     [](int i) {
         // Every third line, from i = 0, names a library without any line or column.
         return i % 3 == 0 ? std::string("dart:async                                    _CustomZone.runUnary")
                           : "package:shop_server/src/endpoints/order_" + std::to_string(i % 17) + ".dart " +
                                 std::to_string(i % 400 + 1) + ":" + std::to_string(i % 80 + 1) +
                                 "  OrderEndpoint.create.<anonymous closure>";
     }},
    {"chained",
     [](int i) {
         std::string line =
             "#" + std::to_string(i % 8) +
             "      Session.run (package:corvane/src/server/session.dart:" + std::to_string(i % 400 + 1) +
             ":5)";
         // The gap marker goes on the end of the eighth frame's own line, before numbering
         // restarts at #0, so each i still yields exactly one line: 10,000 lines hold 1,250
         // markers.
         return i % 8 == 7 ? line + "===== asynchronous gap ===========================" : line;
     }},
};

std::string traceOf(const LineMaker& make, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += make(i);
        text += '\n';
    }
    return text;
}

void parse(benchmark::State& state, const LineMaker& make, int lines) {
    const std::string text = traceOf(make, lines);
    // The text is built before the loop and so is not timed; freeing each parsed trace at the end
    // of its iteration is.
    for (auto _ : state) {
        const StackTrace trace = StackTrace::parse(text);
        benchmark::DoNotOptimize(trace.frames().data());
    }
    // A trace read as unparsed lines would measure the wrong work.
    const StackTrace parsed = StackTrace::parse(text);
    for (const StackFrame& frame : parsed.frames()) {
        if (frame.isUnparsed()) {
            state.SkipWithError("a line of the trace was not read as a frame");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Lines per second can be compared across sizes: linear parsing gives about the same rate at
    // both.
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

int main(int argc, char** argv) {
    for (const auto& [name, make] : forms) {
        for (const int lines : {10'000, 100'000}) {
            // Registers ten benchmarks, five forms at two sizes, with names like
            // parseTrace/runtime/10000. The lambda runs only later, in RunSpecifiedBenchmarks(),
            // so it holds its own copies of the line maker and the size.
            benchmark::RegisterBenchmark(
                ("parseTrace/" + std::string(name) + "/" + std::to_string(lines)).c_str(),
                [make = make, lines](benchmark::State& state) { parse(state, make, lines); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
