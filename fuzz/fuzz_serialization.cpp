// Arbitrary text through the serialization core: decoding as each value kind and as a small record,
// class-name envelopes, and the value parsers on their own. Every outcome must be a value or one of
// our own errors, never a crash, a hang or a foreign exception; what decodes must encode again.
#include "client/serialization/serializable_record.h"
#include "client/serialization/serialization_manager.h"
#include "util/errors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace corvane;

// A record with one member per kind of value, nearly all optional, so a single input can reach
// many field readers at once. `children` holds further Items, which lets nested objects drive the
// record reader recursively.
struct Item : SerializableRecord<Item> {
    static constexpr std::string_view className = "Item";
    std::string name;
    std::optional<std::int64_t> count;
    std::optional<double> ratio;
    std::optional<DateTime> time;
    std::optional<Duration> took;
    std::optional<ByteData> bytes;
    std::vector<std::shared_ptr<Item>> children;
    std::optional<OrderedMap<std::string, std::string>> parameters;
    // The table pairs each member with its name in the text. It is built on the first call and
    // reused for every later record.
    static const FieldTable<Item>& fields() {
        static const FieldTable<Item> table{
            field<&Item::name>("name"),         field<&Item::count>("count"),
            field<&Item::ratio>("ratio"),       field<&Item::time>("time"),
            field<&Item::took>("took"),         field<&Item::bytes>("bytes"),
            field<&Item::children>("children"), field<&Item::parameters>("parameters"),
        };
        return table;
    }
};

class FuzzRegistry : public SerializationManager {
public:
    // Claims only a plain "Item" and leaves every other type to the base class. Null becomes an
    // empty value when the type is nullable; otherwise it goes on to `Item::fromJson` like any
    // other element.
    DecodedValue deserialize(simdjson::dom::element value, const RequestedType& type) const override {
        if (type.name() == "Item" && type.arguments().empty()) {
            return value.is_null() && type.isNullable() ? DecodedValue()
                                                        : DecodedValue(Item::fromJson(value));
        }
        return SerializationManager::deserialize(value, type);
    }
};

// Swallows the core's own errors only, so any other exception escapes and ends the run as a
// finding. Each call gets its own guard, so a rejected input still reaches the calls after it.
template <class F> void guarded(F&& body) {
    try {
        body();
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FuzzRegistry registry;
    static const char* const kinds[] = {"int",      "double",   "String",    "bool", "DateTime",
                                        "ByteData", "Duration", "UuidValue", "Uri",  "BigInt",
                                        "Vector",   "Bit",      "Item"};
    for (const char* kind : kinds) {
        guarded(
            [&] { (void)toJsonValue(registry.decode(text, RequestedType(kind, true))).toCompactString(); });
    }
    guarded([&] { (void)toJsonValue(registry.decodeWithType(text)).toCompactString(); });
    // From here the parsers take the raw bytes, not a JSON string: 2024-01-01 without quotes is no
    // JSON document, yet it reaches `DateTime::parse` whole.
    guarded([&] { (void)DateTime::parse(text).toUtcString(); });
    guarded([&] { (void)base64DecodedNullSafeByteData(text); });
    guarded([&] { (void)UuidValue::fromString(text); });
    guarded([&] { (void)Uri::parse(text); });
    guarded([&] { (void)BigInt::parse(text); });
    return 0;
}
