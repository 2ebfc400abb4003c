// Throughput of reading a getSessionLog answer: simdjson's DOM parse alone against decoding the same
// bytes into SessionLogResult records through the service registry.

#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"
#include "support/session_log_answer.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

using namespace corvane;
using corvane::bench::answer;

namespace {

void simdjsonDomParse(benchmark::State& state) {
    const std::string& text = answer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void decodeSessionLogResult(benchmark::State& state) {
    // With room for the parser's padding after it, as the client hands over an answer of declared
    // length (and as simdjson's own parse gets it above).
    std::string text = answer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    const auto& protocol = service::Protocol::instance();
    for (auto _ : state) {
        auto result = protocol.decode<std::shared_ptr<SessionLogResult>>(text);
        benchmark::DoNotOptimize(result.get());
        // Freeing the records is not decoding (the yardstick frees nothing either): untimed.
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

} // namespace

BENCHMARK(simdjsonDomParse)->Args({100, 50})->Args({100, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(decodeSessionLogResult)->Args({100, 50})->Args({100, 1000})->Unit(benchmark::kMillisecond);

// --simdjson-kernel prints the kernel simdjson chose for this processor (both rows use it) and ends.
int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--simdjson-kernel") {
        std::printf("%s\n", simdjson::get_active_implementation()->name().c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
