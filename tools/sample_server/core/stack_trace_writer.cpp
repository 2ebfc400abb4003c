/*
 * Builds made-up stack traces as text for sample data. Each builder collects frames innermost
 * first: library frames where the case calls for them, the project method's own frame, then the
 * dispatch frames that fit the endpoint's base class. The finished list goes through one
 * formatter, which numbers the real frames and prints the gaps between them. Own frames take their
 * location from the shared endpoint catalogue, while library frames carry fixed ones. Optional
 * parts depend on the caller's random stream.
 */
#include "sample_server/core/stack_trace_writer.h"

namespace corvane::sample {

namespace {

using Frame = StackTraceWriter::Frame;
using Site = EndpointCatalogue::Site;

// A default frame has an empty member, which format() prints as a suspension line without using up
// a frame number.
const Frame asyncGap{};

// methodIndex has to be a valid index into endpoint.methods. The suffix changes only the printed
// member, so a closure's location is still looked up through its enclosing method.
Frame ownFrame(const EndpointCatalogue::Endpoint& endpoint, std::size_t methodIndex, Site site,
               const std::string& suffix = {}) {
    const auto location = EndpointCatalogue::shop().sourceLocation(endpoint, methodIndex, site);
    return {endpoint.className + "." + endpoint.methods[methodIndex].name + suffix, location.uri,
            location.line, location.column};
}

// The framework's dispatch below every endpoint method, outermost last.
std::vector<Frame> dispatchFrames(const EndpointCatalogue::Endpoint& endpoint) {
    // Both lists begin with a gap, so callers append them right after a real frame; a gap of their
    // own would print two suspension lines in a row.
    if (endpoint.baseClass == "FutureCall") {
        return {
            asyncGap,
            {"FutureCallManager._runFutureCall", "package:corvane/src/server/future_call_manager.dart", 214,
             9},
            asyncGap,
            {"FutureCallManager._checkQueue.<anonymous closure>",
             "package:corvane/src/server/future_call_manager.dart", 171, 11},
            asyncGap,
        };
    }
    return {
        asyncGap,
        {"EndpointDispatch.handleCall", "package:corvane/src/server/endpoint_dispatch.dart", 180, 31},
        asyncGap,
        {"Server._handleRequest", "package:corvane/src/server/server.dart", 412, 19},
        asyncGap,
        {"Server._runRequest.<anonymous closure>", "package:corvane/src/server/server.dart", 298, 7},
        asyncGap,
    };
}

} // namespace

std::string StackTraceWriter::format(const std::vector<Frame>& frames) {
    std::string out;
    int number = 0;
    for (const Frame& frame : frames) {
        if (frame.member.empty()) {
            out += "<asynchronous suspension>\n";
            continue;
        }
        std::string head = "#" + std::to_string(number++);
        // #0 gains six spaces and #10 five, both reaching eight columns. A head that already fills
        // them, from #1000000 on, gets one space so that number and member stay apart.
        head.resize(head.size() < 8 ? 8 : head.size() + 1, ' ');
        out += head + frame.member + " (" + frame.uri;
        // A column is written only after a line: 42 and 7 give uri:42:7, 42 and 0 give uri:42, and
        // 0 and 7 give the bare uri.
        if (frame.line > 0) {
            out += ":" + std::to_string(frame.line);
            if (frame.column > 0) {
                out += ":" + std::to_string(frame.column);
            }
        }
        out += ")\n";
    }
    return out;
}

std::string StackTraceWriter::thrownInMethod(const EndpointCatalogue::Endpoint& endpoint,
                                             std::size_t methodIndex, SeededRandom& random) {
    std::vector<Frame> frames;
    if (random.chance(0.5)) {
        // Thrown synchronously inside a callback: the zone frames of the runtime sit in between.
        frames = {
            ownFrame(endpoint, methodIndex, Site::throwStatement, ".<anonymous closure>"),
            {"_rootRunUnary", "dart:async/zone.dart", 1407, 47},
            {"_CustomZone.runUnary", "dart:async/zone.dart", 1308, 19},
            {"_FutureListener.handleValue", "dart:async/future_impl.dart", 162, 18},
            {"Future._propagateToListeners.handleValueCallback", "dart:async/future_impl.dart", 846, 45},
            {"Future._propagateToListeners", "dart:async/future_impl.dart", 875, 13},
            {"Future._completeWithValue", "dart:async/future_impl.dart", 647, 5},
            ownFrame(endpoint, methodIndex, Site::query),
        };
    } else {
        // For an ordinary endpoint the closing port frame is #4 here, against #11 in the callback
        // branch.
        frames = {ownFrame(endpoint, methodIndex, Site::throwStatement)};
    }
    for (const Frame& frame : dispatchFrames(endpoint)) {
        frames.push_back(frame);
    }
    frames.push_back({"_RawReceivePort._handleMessage", "dart:isolate-patch/isolate_patch.dart", 184, 12});
    return format(frames);
}

std::string StackTraceWriter::failedQuery(const EndpointCatalogue::Endpoint& endpoint,
                                          std::size_t methodIndex, SeededRandom& random) {
    std::vector<Frame> frames = {
        {"PgConnectionImplementation._sendAndWaitForQuery", "package:postgres/src/v3/connection.dart", 702,
         9},
        asyncGap,
        {"PgConnectionImplementation._execute", "package:postgres/src/v3/connection.dart", 640, 14},
        asyncGap,
        {"PostgresDatabaseConnection.mappedResultsQuery",
         "package:corvane/src/database/adapters/postgres/database_connection.dart", 466, 20},
        asyncGap,
        {"PostgresDatabaseConnection.unsafeQuery",
         "package:corvane/src/database/adapters/postgres/database_connection.dart", 341, 12},
        asyncGap,
    };
    // The transaction frame brings its own gap, so the method's frame still follows a suspension
    // line. That frame is #5 with a transaction and #4 without.
    if (random.chance(0.3)) {
        frames.push_back(
            {"Transaction.run.<anonymous closure>", "package:corvane/src/database/transaction.dart", 58, 22});
        frames.push_back(asyncGap);
    }
    frames.push_back(ownFrame(endpoint, methodIndex, Site::query));
    for (const Frame& frame : dispatchFrames(endpoint)) {
        frames.push_back(frame);
    }
    return format(frames);
}

std::string StackTraceWriter::loggedAt(const EndpointCatalogue::Endpoint& endpoint, std::size_t methodIndex) {
    // No gap between these two: the method calls the log directly, so no suspension lies between
    // them.
    std::vector<Frame> frames = {
        {"Session.log", "package:corvane/src/server/session.dart", 233, 5},
        ownFrame(endpoint, methodIndex, Site::log),
    };
    for (const Frame& frame : dispatchFrames(endpoint)) {
        frames.push_back(frame);
    }
    return format(frames);
}

} // namespace corvane::sample
