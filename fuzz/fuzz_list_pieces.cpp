// Arbitrary text as a long session log answer: read in pieces (as long answers are), it gives the
// records of reading it whole, and fails exactly when reading it whole fails.

#include "client/serialization/list_pieces.h"
#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"
#include "util/errors.h"

#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using namespace corvane;

namespace {

// The records written back, or nothing when reading failed with one of the core's errors.
template <class Read> std::optional<std::string> outcome(Read&& read) {
    try {
        return SerializationManager::encode(read());
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const simdjson::padded_string padded(text);
    static simdjson::dom::parser splitter;
    static simdjson::dom::parser parser;
    const std::unique_ptr<ListPieces> pieces =
        ListPieces::find(splitter, parser, padded, "sessionLog", nullptr);
    if (!pieces) {
        return 0; // read whole, as every other answer
    }
    const std::optional<std::string> inPieces = outcome([&] {
        return readRecordInPieces<SessionLogResult, &SessionLogResult::sessionLog>(*pieces, "sessionLog");
    });
    const std::optional<std::string> whole = outcome(
        [&] { return service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text); });
    if (inPieces != whole) {
        std::abort();
    }
    return 0;
}
