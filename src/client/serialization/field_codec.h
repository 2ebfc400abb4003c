#pragma once

#include "client/serialization/json_extensions.h"
#include "client/serialization/json_read.h"
#include "client/serialization/list_order_notes.h"
#include "client/serialization/structural_cursor.h"
#include "util/errors.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvane {

// What a field passes to its codec: its key (for messages) and, for enumerations, the form that
// overrides the enumeration's own.
struct FieldContext {
    std::string_view key;
    std::optional<EnumForm> enumForm;
};

template <class T> struct IsRecordPointer : std::false_type {};
template <class R>
struct IsRecordPointer<std::shared_ptr<R>> : std::bool_constant<std::is_base_of_v<SerializableModel, R>> {};

// FieldCodec<T> reads a record field of type T in place from a DOM value and writes it as JSON.
// `expected` names the JSON kind it needs, for the message of a missing key. There is one
// specialisation per field kind; a member of another type does not compile. The kinds of long
// answers also have readDirect, which reads from a StructuralCursor what it reads exactly as read
// does and returns false for everything else (see StructuralCursor).
template <class> inline constexpr bool alwaysFalseField = false;

template <class T> struct FieldCodec {
    static_assert(alwaysFalseField<T>, "no wire form for this member type (whole numbers are std::int64_t, "
                                       "records std::shared_ptr<R>, lists std::vector<T>)");
};

template <> struct FieldCodec<std::int64_t> {
    static constexpr std::string_view expected = "int";
    static void read(simdjson::dom::element v, std::int64_t& out, const FieldContext& c) {
        out = readJsonInt(v, c.key);
    }
    [[gnu::always_inline]] static bool readDirect(StructuralCursor& in, std::int64_t& out,
                                                  const FieldContext&) {
        return in.readInt(out);
    }
    static JsonValue write(std::int64_t value, const FieldContext&) { return JsonValue(value); }
};

template <> struct FieldCodec<double> {
    static constexpr std::string_view expected = "double";
    static void read(simdjson::dom::element v, double& out, const FieldContext& c) {
        out = readJsonDouble(v, c.key);
    }
    [[gnu::always_inline]] static bool readDirect(StructuralCursor& in, double& out, const FieldContext&) {
        return in.readDouble(out);
    }
    static JsonValue write(double value, const FieldContext&) { return JsonValue(value); }
};

template <> struct FieldCodec<bool> {
    static constexpr std::string_view expected = "bool";
    static void read(simdjson::dom::element v, bool& out, const FieldContext& c) {
        out = readJsonBool(v, c.key);
    }
    [[gnu::always_inline]] static bool readDirect(StructuralCursor& in, bool& out, const FieldContext&) {
        return in.readBool(out);
    }
    static JsonValue write(bool value, const FieldContext&) { return JsonValue(value); }
};

template <> struct FieldCodec<std::string> {
    static constexpr std::string_view expected = "String";
    static void read(simdjson::dom::element v, std::string& out, const FieldContext& c) {
        const std::string_view text = readJsonString(v, c.key);
        if (out.empty()) {
            out = std::string(text); // a fresh record: constructing is cheaper than replacing
        } else {
            out.assign(text);
        }
    }
    [[gnu::always_inline]] static bool readDirect(StructuralCursor& in, std::string& out,
                                                  const FieldContext&) {
        return in.readString(out);
    }
    static JsonValue write(const std::string& value, const FieldContext&) { return JsonValue(value); }
};

// The value kinds with a conversion extension.
template <class T, class Extension, const char* Expected> struct ExtensionFieldCodec {
    static constexpr std::string_view expected = Expected;
    static void read(simdjson::dom::element v, T& out, const FieldContext& c) {
        out = Extension::fromJson(v, c.key);
    }
    static JsonValue write(const T& value, const FieldContext&) { return toJsonValue(value); }
};

inline constexpr char expectedString[] = "String";
inline constexpr char expectedInt[] = "int";

template <>
struct FieldCodec<DateTime> : ExtensionFieldCodec<DateTime, DateTimeJsonExtension, expectedString> {
    static bool readDirect(StructuralCursor& in, DateTime& out, const FieldContext&) {
        std::string_view text;
        std::string scratch;
        if (!in.readString(text, scratch)) {
            return false;
        }
        try {
            out = DateTime::parse(text);
        } catch (const Error&) {
            return false; // the document reader reports it
        }
        return true;
    }
};
template <>
struct FieldCodec<Duration> : ExtensionFieldCodec<Duration, DurationJsonExtension, expectedInt> {};
template <>
struct FieldCodec<ByteData> : ExtensionFieldCodec<ByteData, ByteDataJsonExtension, expectedString> {};
template <>
struct FieldCodec<UuidValue> : ExtensionFieldCodec<UuidValue, UuidValueJsonExtension, expectedString> {};
template <> struct FieldCodec<Uri> : ExtensionFieldCodec<Uri, UriJsonExtension, expectedString> {};
template <> struct FieldCodec<BigInt> : ExtensionFieldCodec<BigInt, BigIntJsonExtension, expectedString> {};

template <SerializableEnum E> struct FieldCodec<E> {
    static constexpr std::string_view expected = EnumTraits<E>::form == EnumForm::byName ? "String" : "int";
    static EnumForm formOf(const FieldContext& c) { return c.enumForm.value_or(EnumTraits<E>::form); }
    static void read(simdjson::dom::element v, E& out, const FieldContext& c) {
        out = formOf(c) == EnumForm::byName ? enumFromName<E>(readJsonString(v, c.key))
                                            : enumFromIndex<E>(readJsonInt(v, c.key));
    }
    static bool readDirect(StructuralCursor& in, E& out, const FieldContext& c) {
        const auto& names = EnumTraits<E>::names;
        if (formOf(c) == EnumForm::byName) {
            std::string_view name;
            std::string scratch;
            if (!in.readString(name, scratch)) {
                return false;
            }
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == name) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            return false;
        }
        std::int64_t index = 0;
        if (!in.readInt(index) || index < 0 || static_cast<std::uint64_t>(index) >= names.size()) {
            return false;
        }
        out = static_cast<E>(index);
        return true;
    }
    static JsonValue write(E value, const FieldContext& c) { return toJsonValue(value, formOf(c)); }
};

// A nested record: a JSON object read by the record's fromJson.
template <RecordType R> struct FieldCodec<std::shared_ptr<R>> {
    static constexpr std::string_view expected = "Map";
    static void read(simdjson::dom::element v, std::shared_ptr<R>& out, const FieldContext& c) {
        out = R::fromJson(v, c.key);
    }
    // A record of a list, made in the list's storage beforehand.
    static bool readDirectRecord(StructuralCursor& in, R& record, const FieldContext&) {
        return R::readDirectInto(record, in);
    }
    static bool readDirect(StructuralCursor& in, std::shared_ptr<R>& out, const FieldContext&) {
        auto record = std::make_shared<R>();
        if (!R::readDirectInto(*record, in)) {
            return false;
        }
        out = std::move(record);
        return true;
    }
    static JsonValue write(const std::shared_ptr<R>& value, const FieldContext&) {
        return toJsonValue(value);
    }
};

namespace detail {

// Storage for the records of one list, each made just before it is read: making them all first
// and reading them afterwards walked a block of hundreds of kilobytes twice.
template <class R> class RecordBlock {
public:
    explicit RecordBlock(std::size_t capacity)
        : items_(std::allocator<R>().allocate(capacity))
        , capacity_(capacity) {}
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;
    ~RecordBlock() {
        truncate(0);
        std::allocator<R>().deallocate(items_, capacity_);
    }

    R& emplace() {
        R* record = ::new (static_cast<void*>(items_ + size_)) R;
        ++size_;
        return *record;
    }

    std::size_t size() const { return size_; }
    bool full() const { return size_ == capacity_; }

    // Destroys the last record made.
    void dropLast() { std::destroy_at(items_ + --size_); }
    // Destroys the records made after the first `size`, last made first, as for an array.
    void truncate(std::size_t size) {
        while (size_ > size) {
            dropLast();
        }
    }

private:
    R* items_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

class RecordArenaBase {
public:
    virtual ~RecordArenaBase() = default;
    virtual void mark() = 0;
    virtual void rollback() = 0;
};

// The records of one type of every list read straight from one answer, in blocks that the lists
// share: a list's length is not known before it is read, and counting each list first walked the
// whole answer a second time. Blocks grow to 64 KB: a short answer leaves little room unused, and
// freeing a block of that size lets the allocator merge the small pieces freed with the records
// then, instead of leaving that work to the next answer's first large allocation.
template <class R> class RecordArena final : public RecordArenaBase {
public:
    static constexpr std::size_t firstBlock = 16;
    static constexpr std::size_t largestBlock =
        std::max<std::size_t>(firstBlock, (std::size_t{64} << 10) / sizeof(R));

    R& emplace() {
        if (!block_ || block_->full()) {
            block_ = std::make_shared<RecordBlock<R>>(nextBlock_);
            nextBlock_ = std::min(largestBlock, nextBlock_ * 2);
        }
        return block_->emplace();
    }
    // The block of the record made last.
    const std::shared_ptr<RecordBlock<R>>& block() const { return block_; }

    void mark() override {
        marked_ = block_;
        markedSize_ = block_ ? block_->size() : 0;
    }
    // Blocks begun after the mark held only records made since; the records are no longer used.
    void rollback() override {
        block_ = marked_;
        if (block_) {
            block_->truncate(markedSize_);
        }
    }

private:
    std::shared_ptr<RecordBlock<R>> block_;
    std::shared_ptr<RecordBlock<R>> marked_;
    std::size_t markedSize_ = 0;
    std::size_t nextBlock_ = firstBlock;
};

} // namespace detail

// The record storage of one direct reading (see StructuralCursor::arenas), one arena per record
// type. A reading that fails gives back the records made since the mark before it.
class RecordArenas {
public:
    template <class R> detail::RecordArena<R>& of() {
        for (const auto& [tag, arena] : arenas_) {
            if (tag == &tagOf<R>) {
                return static_cast<detail::RecordArena<R>&>(*arena);
            }
        }
        auto arena = std::make_unique<detail::RecordArena<R>>();
        detail::RecordArena<R>& out = *arena;
        arenas_.emplace_back(&tagOf<R>, std::move(arena));
        return out;
    }
    void mark() {
        for (const auto& entry : arenas_) {
            entry.second->mark();
        }
    }
    void rollback() {
        for (const auto& entry : arenas_) {
            entry.second->rollback();
        }
    }

private:
    template <class R> static constexpr char tagOf = 0;
    std::vector<std::pair<const void*, std::unique_ptr<detail::RecordArenaBase>>> arenas_;
};

// Whether the records read one after another came in ascending order; records without an order
// never do.
template <class R> struct InOrder {
    bool ascending = OrderedRecord<R>;
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    void next(const R& record) {
        if constexpr (OrderedRecord<R>) {
            ascending &= record.order >= last;
            last = record.order;
        }
    }
};

// A list: a JSON array, each element read by the element's codec (JSON null is no element).
// The records of one list are made in one allocation that they share: a session log holds
// hundreds of thousands of entries, and one allocation each was the largest cost of reading them.
template <class T> struct FieldCodec<std::vector<T>> {
    static constexpr std::string_view expected = "List";
    static void read(simdjson::dom::element v, std::vector<T>& out, const FieldContext& c) {
        const simdjson::dom::array array = readJsonArray(v, c.key);
        const std::size_t size = jsonArraySize(array);
        out.clear();
        out.reserve(size);
        if constexpr (IsRecordPointer<T>::value) {
            using R = typename T::element_type;
            if (size == 0) {
                return;
            }
            const auto block = std::make_shared<detail::RecordBlock<R>>(size);
            for (simdjson::dom::element element : array) {
                if (element.is_null()) {
                    throwTypeMismatch("Null", FieldCodec<T>::expected, c.key);
                }
                R& record = block->emplace();
                R::readInto(record, element, c.key);
                out.emplace_back(block, &record);
            }
        } else {
            for (simdjson::dom::element element : array) {
                if (element.is_null()) {
                    throwTypeMismatch("Null", FieldCodec<T>::expected, c.key);
                }
                FieldCodec<T>::read(element, out.emplace_back(), c);
            }
        }
    }
    // `ascending`, when given, tells whether the records of a list of ordered records came in
    // ascending order (one comparison per record while it is at hand; see ListOrderNotes).
    static bool readDirect(StructuralCursor& in, std::vector<T>& out, const FieldContext& c,
                           bool* ascending = nullptr) requires IsRecordPointer<T>::value {
        using R = typename T::element_type;
        RecordArenas* const arenas = in.arenas();
        if (arenas == nullptr) {
            return readDirectCounted(in, out, c, ascending);
        }
        if (!in.consume('[')) {
            return false;
        }
        out.clear();
        InOrder<R> inOrder;
        if (!in.consume(']')) {
            detail::RecordArena<R>& arena = arenas->of<R>();
            do {
                R& record = arena.emplace();
                const detail::RecordBlock<R>* const made = arena.block().get();
                // A list of the same records inside this one may begin a block: read from the
                // document.
                if (!FieldCodec<T>::readDirectRecord(in, record, c) || arena.block().get() != made) {
                    return false;
                }
                inOrder.next(record);
                out.emplace_back(arena.block(), &record);
            } while (in.consume(','));
            if (!in.consume(']')) {
                return false;
            }
        }
        if (ascending != nullptr) {
            *ascending = inOrder.ascending;
        }
        return true;
    }
    // Without arenas: the list is counted and gets a block of its own.
    static bool readDirectCounted(StructuralCursor& in, std::vector<T>& out, const FieldContext& c,
                                  bool* ascending) {
        using R = typename T::element_type;
        std::size_t size = 0;
        if (!in.countArray(size)) {
            return false;
        }
        in.consume('[');
        out.clear();
        InOrder<R> inOrder;
        if (size > 0) {
            out.reserve(size);
            const auto block = std::make_shared<detail::RecordBlock<R>>(size);
            for (std::size_t i = 0; i < size; ++i) {
                if (i > 0 && !in.consume(',')) {
                    return false;
                }
                R& record = block->emplace();
                if (!FieldCodec<T>::readDirectRecord(in, record, c)) {
                    return false;
                }
                inOrder.next(record);
                out.emplace_back(block, &record);
            }
        }
        if (!in.consume(']')) {
            return false;
        }
        if (ascending != nullptr) {
            *ascending = inOrder.ascending;
        }
        return true;
    }
    static JsonValue write(const std::vector<T>& value, const FieldContext& c) {
        JsonArray out;
        out.reserve(value.size());
        for (const auto& element : value) {
            out.push_back(FieldCodec<T>::write(element, c));
        }
        return JsonValue(std::move(out));
    }
};

// A map from text: a JSON object, entries in document order; a repeated key keeps its first place
// and takes the last value.
template <class V> struct FieldCodec<OrderedMap<std::string, V>> {
    static constexpr std::string_view expected = "Map";
    static void read(simdjson::dom::element v, OrderedMap<std::string, V>& out, const FieldContext& c) {
        const simdjson::dom::object object = readJsonObject(v, c.key);
        std::vector<std::pair<std::string, V>> entries;
        std::unordered_map<std::string_view, std::size_t> seen;
        for (auto [key, value] : object) {
            if (value.is_null()) {
                throwTypeMismatch("Null", FieldCodec<V>::expected, c.key);
            }
            V item{};
            FieldCodec<V>::read(value, item, c);
            auto [it, inserted] = seen.emplace(key, entries.size());
            if (inserted) {
                entries.emplace_back(std::string(key), std::move(item));
            } else {
                entries[it->second].second = std::move(item);
            }
        }
        out = OrderedMap<std::string, V>::fromDistinctEntries(std::move(entries));
    }
    static JsonValue write(const OrderedMap<std::string, V>& value, const FieldContext& c) {
        JsonObject out;
        out.reserve(value.size());
        for (const auto& [key, item] : value) {
            out.push_back(JsonMember{key, FieldCodec<V>::write(item, c)});
        }
        return JsonValue(std::move(out));
    }
};

} // namespace corvane
