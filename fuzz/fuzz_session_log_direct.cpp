// Arbitrary text as a long session log answer, read straight from its structurals (split first, or
// split as it is read) and read from each element's document: the same records or the same error,
// and the text is refused for reading in pieces by both or by neither.

#include "client/serialization/list_pieces.h"
#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"

#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

using namespace corvane;

namespace {

// The records written back, or the error's kind and message; "whole" when the text is left to the
// whole-text reader.
template <class Read> std::string outcome(Read&& read) {
    try {
        const std::shared_ptr<SessionLogResult> result = read();
        return result ? "records " + SerializationManager::encode(result) : "whole";
    } catch (const std::exception& e) {
        return std::string("error ") + typeid(e).name() + " " + e.what();
    }
}

std::string readInPieces(const simdjson::padded_string& text, bool split, bool direct) {
    simdjson::dom::parser splitter;
    simdjson::dom::parser parser;
    const std::unique_ptr<ListPieces> pieces =
        split ? ListPieces::find(splitter, parser, text, "sessionLog", nullptr)
              : ListPieces::open(splitter, parser, text, "sessionLog");
    if (!pieces) {
        return "whole";
    }
    pieces->setReadsDirect(direct);
    return outcome([&] {
        return readRecordInPieces<SessionLogResult, &SessionLogResult::sessionLog>(*pieces, "sessionLog");
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const simdjson::padded_string text(reinterpret_cast<const char*>(data), size);
    // Today's reader: split first, every element from its document.
    const std::string reference = readInPieces(text, true, false);
    if (readInPieces(text, true, true) != reference || readInPieces(text, false, true) != reference ||
        readInPieces(text, false, false) != reference) {
        std::abort();
    }
    return 0;
}
