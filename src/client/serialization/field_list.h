#pragma once

#include "client/serialization/field_codec.h"
#include "client/serialization/field_table.h"
#include "client/serialization/structural_cursor.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace corvane {

// A field's JSON key as a template argument: Field<&LogEntry::order, "order">.
template <std::size_t N> struct FieldKey {
    char text[N]{};
    constexpr FieldKey(const char (&key)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = key[i];
        }
    }
    constexpr std::string_view view() const { return std::string_view(text, N - 1); }
};

namespace detail {

// What a field's codec reads: the member, or the value of a std::optional one.
template <class T> struct ValueOfField { using Type = T; };
template <class T> struct ValueOfField<std::optional<T>> { using Type = T; };

} // namespace detail

// A required or std::optional field, known at compile time: the same field as field<Member>(key).
template <auto Member, FieldKey Key> struct Field {
    using Model = detail::ModelOf<Member>;
    using Type = detail::TypeOf<Member>;
    using Read = typename detail::ValueOfField<Type>::Type;

    static constexpr std::string_view key = Key.view();
    static constexpr bool readsDirect = detail::ReadsDirect<Read>;

    static FieldDef<Model> def() { return field<Member>(key); }

    // Whether a key as written is this field's, in a few word compares against constants.
    [[gnu::always_inline]] static bool matches(std::string_view written) {
        constexpr std::size_t n = key.size();
        if (written.size() != n) {
            return false;
        }
        const char* p = written.data();
        if constexpr (n >= 8) {
            bool same = true;
            [&]<std::size_t... W>(std::index_sequence<W...>) {
                same = ((load<std::uint64_t>(p + 8 * W) == wordAt<std::uint64_t, 8 * W>)&&...);
            }
            (std::make_index_sequence<n / 8>());
            return same && load<std::uint64_t>(p + n - 8) == wordAt<std::uint64_t, n - 8>;
        } else if constexpr (n >= 4) {
            return load<std::uint32_t>(p) == wordAt<std::uint32_t, 0> &&
                   load<std::uint32_t>(p + n - 4) == wordAt<std::uint32_t, n - 4>;
        } else {
            return std::string_view(p, n) == key;
        }
    }

    // The value at the cursor into the member, and a null clearing it: the table's own readings
    // of the field, called straight.
    [[gnu::always_inline]] static bool readDirect(Model& model, StructuralCursor& in) {
        if constexpr (IsOptional<Type>::value) {
            return detail::readOptionalDirect<Member>(model, in, context);
        } else {
            return detail::readRequiredDirect<Member>(model, in, context);
        }
    }
    [[gnu::always_inline]] static void clear(Model& model) { detail::clearMember<Member>(model); }

private:
    static constexpr FieldContext context{key, {}};

    template <class Word> static Word load(const char* at) {
        Word w;
        std::memcpy(&w, at, sizeof w);
        return w;
    }
    // The key's bytes from `at` as a word laid out as a load of them gives it.
    template <class Word> static constexpr Word word(std::size_t at) {
        std::array<char, sizeof(Word)> bytes{};
        for (std::size_t i = 0; i < sizeof(Word); ++i) {
            bytes[i] = key[at + i];
        }
        return std::bit_cast<Word>(bytes);
    }
    // Constants: a constexpr function called at run time need not be folded.
    template <class Word, std::size_t At> static constexpr Word wordAt = word<Word>(At);
};

// The fields of a record as a compile-time list: the one description of the record, from which
// both its FieldTable (the document reader and the writer) and a direct reader are made. The direct
// reader is FieldTable::readDirect with each key matched inline against the fields from the one
// after the last read (servers write keys in table order, leaving out absent optional ones) and
// each value read by the field's codec inlined, instead of a search and a call through a pointer.
template <class Model, class... Fields> class FieldList {
    static_assert(sizeof...(Fields) <= 64, "A record may have at most 64 fields");
    static_assert((std::is_same_v<typename Fields::Model, Model> && ...), "a field of another record");

    template <std::size_t I> using Nth = std::tuple_element_t<I, std::tuple<Fields...>>;

    static constexpr bool distinctKeys() {
        constexpr std::array<std::string_view, sizeof...(Fields)> keys{Fields::key...};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                if (keys[i] == keys[j]) {
                    return false;
                }
            }
        }
        return true;
    }
    // Keys are matched in any order: a key names at most one field.
    static_assert(distinctKeys(), "two fields with one key");

    static constexpr std::uint64_t requiredMask = [] {
        std::uint64_t mask = 0;
        std::size_t i = 0;
        ((mask |= (IsOptional<typename Fields::Type>::value ? 0 : std::uint64_t{1} << i), ++i), ...);
        return mask;
    }();

public:
    static FieldTable<Model> table() { return FieldTable<Model>{Fields::def()...}; }

    // As FieldTable<Model>::readDirect: true when the object at the cursor was read exactly as the
    // document reader reads it, false (the model then half read) for anything left to it.
    static bool readDirect(Model& model, StructuralCursor& in) {
        return readObject(model, in, std::index_sequence_for<Fields...>());
    }

private:
    // What reading one key's value gave.
    enum class Step { unmatched, read, refused };

    template <std::size_t... I>
    [[gnu::always_inline]] static bool readObject(Model& model, StructuralCursor& in,
                                                  std::index_sequence<I...>) {
        if (!in.consume('{')) {
            return false;
        }
        std::uint64_t present = 0;
        if (!in.consume('}')) {
            std::size_t next = 0;
            do {
                std::string_view key;
                if (!in.readKey(key)) {
                    return false;
                }
                Step step = Step::unmatched;
                (void)((I >= next && Nth<I>::matches(key) &&
                        ((step = readAt<I>(model, in, present)), next = I + 1, true)) ||
                       ...);
                if (step == Step::unmatched) {
                    step = readEarlierOrUnknown(model, in, present, key, next);
                }
                if (step == Step::refused) {
                    return false;
                }
            } while (in.consume(','));
            if (!in.consume('}')) {
                return false;
            }
        }
        return (requiredMask & ~present) == 0;
    }

    template <std::size_t I>
    [[gnu::always_inline]] static Step readAt(Model& model, StructuralCursor& in, std::uint64_t& present) {
        using F = Nth<I>;
        constexpr std::uint64_t bit = std::uint64_t{1} << I;
        if (in.readNull()) {
            F::clear(model);
            present &= ~bit;
            return Step::read;
        }
        if constexpr (F::readsDirect) {
            if (F::readDirect(model, in)) {
                present |= bit;
                return Step::read;
            }
        }
        return Step::refused;
    }

    // A key of a field before `next` (a repeated key, or keys in another order) or of none: the
    // same reading, kept out of the loop above.
    [[gnu::noinline]] static Step readEarlierOrUnknown(Model& model, StructuralCursor& in,
                                                       std::uint64_t& present, std::string_view key,
                                                       std::size_t& next) {
        return readEarlierOrUnknown(model, in, present, key, next, std::index_sequence_for<Fields...>());
    }
    template <std::size_t... I>
    static Step readEarlierOrUnknown(Model& model, StructuralCursor& in, std::uint64_t& present,
                                     std::string_view key, std::size_t& next, std::index_sequence<I...>) {
        Step step = Step::unmatched;
        (void)((I < next && Nth<I>::matches(key) &&
                ((step = readAt<I>(model, in, present)), next = I + 1, true)) ||
               ...);
        if (step != Step::unmatched) {
            return step;
        }
        // An escaped key may name a field once resolved: the document reader's.
        return StructuralCursor::hasEscape(key) || !in.skipScalar() ? Step::refused : Step::read;
    }
};

} // namespace corvane
