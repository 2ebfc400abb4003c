/*
 * Turns JSON text into decoded values in two steps: the text is parsed into a simdjson document,
 * then its root goes to a virtual deserialize or deserializeByClassName, whose base versions look
 * the name up in a table of value kinds. A typed decode of a long text first tries to read the
 * record's long list piece by piece and falls back to the whole document when that gives nothing.
 * Both ways share one set of parsers and one buffer per thread, marked busy while in use, so a
 * nested decode must not touch them.
 */
#include "client/serialization/serialization_manager.h"

#include "client/serialization/json_extensions.h"
#include "client/serialization/json_read.h"
#include "client/serialization/list_pieces.h"
#include "client/serialization/out_of_range_numbers.h"
#include "util/errors.h"

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

using KindReader = DecodedValue (*)(simdjson::dom::element);

// The reader gets no null: deserialize settles null before calling it.
struct ValueKind {
    std::string_view name;
    KindReader read;
};

// The base value kinds in matching order.
constexpr ValueKind valueKinds[] = {
    {"int", [](simdjson::dom::element v) { return DecodedValue(readJsonInt(v)); }},
    {"double", [](simdjson::dom::element v) { return DecodedValue(readJsonDouble(v)); }},
    {"String", [](simdjson::dom::element v) { return DecodedValue(std::string(readJsonString(v))); }},
    {"bool", [](simdjson::dom::element v) { return DecodedValue(readJsonBool(v)); }},
    {"DateTime", [](simdjson::dom::element v) { return DecodedValue(DateTimeJsonExtension::fromJson(v)); }},
    {"ByteData", [](simdjson::dom::element v) { return DecodedValue(ByteDataJsonExtension::fromJson(v)); }},
    {"Duration", [](simdjson::dom::element v) { return DecodedValue(DurationJsonExtension::fromJson(v)); }},
    {"UuidValue", [](simdjson::dom::element v) { return DecodedValue(UuidValueJsonExtension::fromJson(v)); }},
    {"Vector", [](simdjson::dom::element v) { return DecodedValue(Vector::fromJson(v)); }},
    {"HalfVector", [](simdjson::dom::element v) { return DecodedValue(HalfVector::fromJson(v)); }},
    {"SparseVector", [](simdjson::dom::element v) { return DecodedValue(SparseVector::fromJson(v)); }},
    {"Bit", [](simdjson::dom::element v) { return DecodedValue(Bit::fromJson(v)); }},
    {"Uri", [](simdjson::dom::element v) { return DecodedValue(UriJsonExtension::fromJson(v)); }},
    {"BigInt", [](simdjson::dom::element v) { return DecodedValue(BigIntJsonExtension::fromJson(v)); }},
};

// The match is exact and case-sensitive. A nullable type is found too, since RequestedType keeps
// "int" as the name and the question mark as a flag.
const ValueKind* findValueKind(std::string_view name) {
    for (const ValueKind& kind : valueKinds) {
        if (kind.name == name) {
            return &kind;
        }
    }
    return nullptr;
}

// A parser and a padded copy of the text, kept per thread and reused: a fresh parser and buffer for
// every answer would fault in tens of megabytes of new pages each time. A decode started while
// another is running on the same thread (a reader that decodes again) gets its own.
struct DecodeScratch {
    // Elements point into the parser's document, so the next parse with it invalidates the root of
    // the one before.
    simdjson::dom::parser parser;
    // For answers read in pieces: one finds the pieces, one parses them (allowing less depth).
    simdjson::dom::parser splitter;
    simdjson::dom::parser pieces;
    // Only grows, so its size is not the length of the current text, and bytes of an earlier,
    // longer text may follow it.
    std::string buffer;
    bool busy = false;
};

thread_local DecodeScratch scratch;

// Marks the scratch taken for as long as it lives.
struct ScratchInUse {
    // Does not look whether the scratch is free: test busy first, because the destructor of a
    // second guard would clear the flag while the first still needs it.
    ScratchInUse() { scratch.busy = true; }
    ~ScratchInUse() { scratch.busy = false; }
    ScratchInUse(const ScratchInUse&) = delete;
    ScratchInUse& operator=(const ScratchInUse&) = delete;
};

// Copies text into the scratch buffer, followed by the parser's padding.
void copyPadded(std::string_view text) {
    // After a 5000-byte text, a 100-byte one keeps the size and overwrites just the first 100
    // bytes. Growing may move the buffer, so take views of it after this call.
    if (scratch.buffer.size() < text.size() + simdjson::SIMDJSON_PADDING) {
        scratch.buffer.resize(text.size() + simdjson::SIMDJSON_PADDING);
    }
    std::copy(text.begin(), text.end(), scratch.buffer.begin());
}

// Parses json, calls parsed() (the text is no longer needed from then on), then use(root).
template <class F, class Parsed> auto withParsed(JsonText json, F&& use, Parsed&& parsed) {
    const std::string_view text = json.text();
    simdjson::padded_string rewritten;
    // The outer decode is still walking the document in scratch.parser. The local parser lives
    // until use returns, which keeps root valid that long.
    if (scratch.busy) {
        simdjson::dom::parser parser;
        const simdjson::dom::element root = parseJsonDocument(parser, text, json.isPadded(), rewritten);
        parsed();
        return use(root);
    }
    // Held through use(root), not just the parse, and released on an exception too, so a
    // FormatError does not leave the scratch marked as taken.
    const ScratchInUse inUse;
    simdjson::dom::element root;
    if (json.isPadded()) {
        root = parseJsonDocument(scratch.parser, text, true, rewritten);
    } else {
        copyPadded(text);
        root = parseJsonDocument(scratch.parser, std::string_view(scratch.buffer.data(), text.size()), true,
                                 rewritten);
    }
    // Not reached when parsing throws. After it neither json nor text may be touched, as the hook
    // may have freed their bytes.
    parsed();
    return use(root);
}

template <class F> auto withParsed(JsonText json, F&& use) {
    return withParsed(json, std::forward<F>(use), [] {});
}

} // namespace

std::optional<DecodedValue> SerializationManager::decodeInPieces(JsonText json, const RequestedType& type,
                                                                 std::string* owner) const {
    std::string_view text = json.text();
    // The limit is 1048576 bytes: a text one byte shorter is read whole.
    if (text.size() < longAnswerBytes || scratch.busy) {
        return std::nullopt; // a decode within a decode is small: read whole
    }
    const std::optional<LongAnswer> answer = longAnswerOf(type);
    if (!answer) {
        return std::nullopt;
    }
    // Taken before the copy, which overwrites the shared buffer, and declared before pieces, so it
    // outlasts them. It ends on return, which leaves the scratch free for the caller's whole read.
    const ScratchInUse inUse;
    if (!json.isPadded()) {
        copyPadded(text);
        text = std::string_view(scratch.buffer.data(), text.size());
        owner = nullptr; // the copy is kept for the next answer
    }
    // A text released as it is read is split first; one that stays whole is split as it is read.
    const std::unique_ptr<ListPieces> pieces =
        owner != nullptr ? ListPieces::find(scratch.splitter, scratch.pieces, text, answer->key, owner)
                         : ListPieces::open(scratch.splitter, scratch.pieces, text, answer->key);
    if (!pieces) {
        return std::nullopt;
    }
    return answer->read(*pieces);
}

std::optional<SerializationManager::LongAnswer>
SerializationManager::longAnswerOf(const RequestedType&) const {
    return std::nullopt;
}

DecodedValue SerializationManager::decode(JsonText text, const RequestedType& type) const {
    // No owner is passed: the text belongs to the caller and has to stay whole.
    if (std::optional<DecodedValue> value = decodeInPieces(text, type, nullptr)) {
        return std::move(*value);
    }
    return withParsed(text, [&](simdjson::dom::element root) { return deserialize(root, type); });
}

DecodedValue SerializationManager::decodeTaking(std::string&& text, const RequestedType& type) const {
    std::string owned = std::move(text);
    // With 2000000 bytes in a capacity of 2000010, the 10 spare bytes are too few and the string
    // is reallocated. This must come before a JsonText is made from it, since reallocating would
    // leave that view dangling.
    if (owned.size() >= longAnswerBytes && owned.capacity() - owned.size() < simdjson::SIMDJSON_PADDING) {
        owned.reserve(owned.size() + simdjson::SIMDJSON_PADDING);
    }
    if (std::optional<DecodedValue> value = decodeInPieces(JsonText(owned), type, &owned)) {
        return std::move(*value);
    }
    // The hook swaps with an empty string because clear() would keep the capacity. It runs between
    // parsing and deserializing, so the text is gone before the values are built.
    return withParsed(
        JsonText(owned), [&](simdjson::dom::element root) { return deserialize(root, type); },
        [&owned] { std::string().swap(owned); });
}

DecodedValue SerializationManager::decodeWithType(JsonText text) const {
    // Reading in pieces needs a requested type, and here the type is known only from the parsed
    // envelope, so the text is read whole at any size.
    return withParsed(text, [&](simdjson::dom::element root) {
        return deserializeByClassName(ClassNameEnvelope(readJsonObject(root)));
    });
}

DecodedValue SerializationManager::deserialize(simdjson::dom::element value,
                                               const RequestedType& type) const {
    // A type with arguments matches no kind. The lookup comes before the null check, so an unknown
    // type fails even when it is nullable and the value is null.
    const ValueKind* kind = type.arguments().empty() ? findValueKind(type.name()) : nullptr;
    if (kind == nullptr) {
        throwTypeNotFound(type);
    }
    if (value.is_null()) {
        if (type.isNullable()) {
            return {};
        }
        throwTypeMismatch("Null", type.toString());
    }
    return kind->read(value);
}

DecodedValue SerializationManager::deserializeByClassName(const ClassNameEnvelope& envelope) const {
    const auto name = envelope.className();
    if (name == "null") {
        return {};
    }
    // An envelope naming "int" with data 5 gives 5. The type is built non-nullable, so null data
    // is a type mismatch.
    if (name && findValueKind(*name) != nullptr) {
        return deserialize(envelope.data(), RequestedType(std::string(*name)));
    }
    throwClassNameNotFound(envelope);
}

DecodedValue SerializationManager::deserializeList(simdjson::dom::element value,
                                                   const RequestedType& listType) const {
    if (value.is_null() && listType.isNullable()) {
        return {};
    }
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS) {
        throwTypeMismatch(value, listType.asNonNullable().toString());
    }
    const RequestedType& elementType = listType.elementType();
    DecodedValue::List out;
    // simdjson caps this count at 0xFFFFFF, so for longer arrays it is just a hint and push_back
    // grows the list.
    out.reserve(array.size());
    for (simdjson::dom::element element : array) {
        // Null elements follow the element type: [1, null] reads as List<int?>, but as List<int>
        // it throws and the whole list is lost.
        out.push_back(deserialize(element, elementType));
    }
    return DecodedValue(std::move(out));
}

// The arguments of mapType are not checked here and serve the error message alone, so the caller
// must already have matched Map<String, String>.
DecodedValue SerializationManager::deserializeTextMap(simdjson::dom::element value,
                                                      const RequestedType& mapType) {
    if (value.is_null() && mapType.isNullable()) {
        return {};
    }
    if (!value.is_object()) {
        throwTypeMismatch(value, mapType.asNonNullable().toString());
    }
    DecodedValue::TextMap map;
    FieldCodec<DecodedValue::TextMap>::read(value, map, FieldContext{});
    return DecodedValue(std::move(map));
}

void SerializationManager::throwTypeNotFound(const RequestedType& type) {
    throw DeserializationTypeNotFoundException("No deserialization found for type " + type.toString());
}

void SerializationManager::throwClassNameNotFound(const ClassNameEnvelope& envelope) {
    throw FormatError("No deserialization found for type named " + envelope.classNameForMessage());
}

} // namespace corvane
