#pragma once

#include "client/serialization/field_codec.h"
#include "client/serialization/structural_cursor.h"
#include "util/errors.h"

#include <simdjson.h>

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

template <class M> struct MemberPointerTraits;
template <class C, class T> struct MemberPointerTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// One entry of a record's field table: its JSON key and how to read and write the member.
template <class Model> struct FieldDef {
    FieldContext context; // context.key is the JSON key
    bool required = true;
    std::string_view expected; // JSON kind, for the message of a missing key
    void (*read)(Model&, simdjson::dom::element, const FieldContext&) = nullptr;
    // Null when the field's kind has no direct reading: a record with it is read from its document.
    bool (*readDirect)(Model&, StructuralCursor&, const FieldContext&) = nullptr;
    void (*clear)(Model&) = nullptr;
    void (*write)(const Model&, JsonObject&, const FieldContext&) = nullptr;

    std::string_view key() const { return context.key; }
};

namespace detail {

template <auto Member> using ModelOf = typename MemberPointerTraits<decltype(Member)>::Class;
template <auto Member> using TypeOf = typename MemberPointerTraits<decltype(Member)>::Type;

// A list of ordered records of a record that notes their order (see ListOrderNotes).
template <auto Member>
concept NotedOrderedList = NotesListOrder<ModelOf<Member>> && IsOrderedList<TypeOf<Member>>::value;

template <auto Member>
void readRequired(ModelOf<Member>& model, simdjson::dom::element value, const FieldContext& c) {
    if constexpr (NotedOrderedList<Member>) {
        model.listOrder.note(model.*Member, false); // the document's reading does not look
    }
    FieldCodec<TypeOf<Member>>::read(value, model.*Member, c);
}

template <auto Member>
void readOptional(ModelOf<Member>& model, simdjson::dom::element value, const FieldContext& c) {
    using Inner = typename TypeOf<Member>::value_type;
    FieldCodec<Inner>::read(value, (model.*Member).emplace(), c);
}

template <class T>
concept ReadsDirect = requires(StructuralCursor& in, T& out, const FieldContext& c) {
    { FieldCodec<T>::readDirect(in, out, c) } -> std::same_as<bool>;
};

template <auto Member>
[[gnu::always_inline]] inline bool readRequiredDirect(ModelOf<Member>& model, StructuralCursor& in,
                                                      const FieldContext& c) {
    if constexpr (NotedOrderedList<Member>) {
        bool ascending = false;
        const bool read = FieldCodec<TypeOf<Member>>::readDirect(in, model.*Member, c, &ascending);
        model.listOrder.note(model.*Member, read && ascending);
        return read;
    } else {
        return FieldCodec<TypeOf<Member>>::readDirect(in, model.*Member, c);
    }
}

template <auto Member>
[[gnu::always_inline]] inline bool readOptionalDirect(ModelOf<Member>& model, StructuralCursor& in,
                                                      const FieldContext& c) {
    using Inner = typename TypeOf<Member>::value_type;
    return FieldCodec<Inner>::readDirect(in, (model.*Member).emplace(), c);
}

template <auto Member> void clearMember(ModelOf<Member>& model) {
    model.*Member = TypeOf<Member>{};
}

template <auto Member>
void writeRequired(const ModelOf<Member>& model, JsonObject& out, const FieldContext& c) {
    const auto& value = model.*Member;
    if constexpr (IsSharedPtr<TypeOf<Member>>::value) {
        if (!value) {
            throw StateError("Required field '" + std::string(c.key) + "' is not set");
        }
    }
    out.push_back(JsonMember{std::string(c.key), FieldCodec<TypeOf<Member>>::write(value, c)});
}

template <auto Member>
void writeOptional(const ModelOf<Member>& model, JsonObject& out, const FieldContext& c) {
    const auto& value = model.*Member;
    if (value) {
        using Inner = typename TypeOf<Member>::value_type;
        out.push_back(JsonMember{std::string(c.key), FieldCodec<Inner>::write(*value, c)});
    }
}

// A record pointer that may be null: null is absent.
template <auto Member>
void writeNullable(const ModelOf<Member>& model, JsonObject& out, const FieldContext& c) {
    const auto& value = model.*Member;
    if (value) {
        out.push_back(JsonMember{std::string(c.key), FieldCodec<TypeOf<Member>>::write(value, c)});
    }
}

} // namespace detail

// A field; std::optional members are optional (left out when absent, absent when missing or null),
// all others required (a missing key or null is a TypeError naming the key). enumForm overrides
// the enumeration's own form for this field.
template <auto Member>
FieldDef<detail::ModelOf<Member>> field(std::string_view key, std::optional<EnumForm> enumForm = {}) {
    using T = detail::TypeOf<Member>;
    FieldDef<detail::ModelOf<Member>> def;
    def.context = FieldContext{key, enumForm};
    def.clear = &detail::clearMember<Member>;
    if constexpr (IsOptional<T>::value) {
        def.required = false;
        def.expected = FieldCodec<typename T::value_type>::expected;
        def.read = &detail::readOptional<Member>;
        if constexpr (detail::ReadsDirect<typename T::value_type>) {
            def.readDirect = &detail::readOptionalDirect<Member>;
        }
        def.write = &detail::writeOptional<Member>;
    } else {
        def.expected = FieldCodec<T>::expected;
        def.read = &detail::readRequired<Member>;
        if constexpr (detail::ReadsDirect<T>) {
            def.readDirect = &detail::readRequiredDirect<Member>;
        }
        def.write = &detail::writeRequired<Member>;
    }
    return def;
}

// An optional nested record held by a std::shared_ptr that is null when absent.
template <auto Member>
requires IsSharedPtr<detail::TypeOf<Member>>::value FieldDef<detail::ModelOf<Member>>
optionalRecordField(std::string_view key) {
    auto def = field<Member>(key);
    def.required = false;
    def.write = &detail::writeNullable<Member>;
    return def;
}

// The fields of one record type in declaration order, which is also the order of its JSON object.
template <class Model> class FieldTable {
public:
    FieldTable(std::initializer_list<FieldDef<Model>> fields)
        : fields_(fields) {
        if (fields_.size() > 64) {
            throw StateError("A record may have at most 64 fields");
        }
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].required) {
                requiredMask_ |= std::uint64_t{1} << i;
            }
        }
    }

    const std::vector<FieldDef<Model>>& fields() const { return fields_; }

    // Walks the object once, handing each known key to its field; unknown keys are skipped.
    void read(Model& model, simdjson::dom::object object) const {
        std::uint64_t present = 0;
        std::size_t next = 0;
        for (auto [key, value] : object) {
            const std::size_t index = find(key, next);
            if (index == npos) {
                continue;
            }
            next = index + 1;
            const FieldDef<Model>& def = fields_[index];
            const std::uint64_t bit = std::uint64_t{1} << index;
            if (value.is_null()) {
                def.clear(model);
                present &= ~bit;
            } else {
                def.read(model, value, def.context);
                present |= bit;
            }
        }
        if (const std::uint64_t missing = requiredMask_ & ~present) {
            const FieldDef<Model>& def = fields_[static_cast<std::size_t>(std::countr_zero(missing))];
            throwTypeMismatch("Null", def.expected, def.key());
        }
    }

    // The same from a cursor at the object: true when it read it all exactly as read would, false
    // (the model then half read) for anything read leaves to the document: a field without direct
    // reading, a value a direct reading does not take, a missing required field, an unknown key
    // whose value is no plain text, number or literal.
    bool readDirect(Model& model, StructuralCursor& in) const {
        if (!in.consume('{')) {
            return false;
        }
        std::uint64_t present = 0;
        if (!in.consume('}')) {
            const std::size_t n = fields_.size();
            std::size_t next = 0;
            do {
                std::string_view key;
                if (!in.readKey(key)) {
                    return false;
                }
                // Servers write keys in table order: the next field is tried before any search.
                std::size_t index = next;
                if (index >= n || !sameKey(fields_[index].context.key, key)) {
                    index = find(key, next);
                    if (index == npos) {
                        // An escaped key may name a field once resolved: the document reader's.
                        if (StructuralCursor::hasEscape(key) || !in.skipScalar()) {
                            return false;
                        }
                        continue;
                    }
                }
                next = index + 1;
                const FieldDef<Model>& def = fields_[index];
                const std::uint64_t bit = std::uint64_t{1} << index;
                if (in.readNull()) {
                    def.clear(model);
                    present &= ~bit;
                } else if (def.readDirect != nullptr && def.readDirect(model, in, def.context)) {
                    present |= bit;
                } else {
                    return false;
                }
            } while (in.consume(','));
            if (!in.consume('}')) {
                return false;
            }
        }
        return (requiredMask_ & ~present) == 0;
    }

    JsonObject write(const Model& model) const {
        JsonObject out;
        out.reserve(fields_.size());
        for (const auto& def : fields_) {
            def.write(model, out, def.context);
        }
        return out;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Servers write keys in table order, so the field after the last match is tried first.
    std::size_t find(std::string_view key, std::size_t hint) const {
        const std::size_t n = fields_.size();
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t index = hint + i;
            if (index >= n) {
                index -= n;
            }
            if (sameKey(fields_[index].context.key, key)) {
                return index;
            }
        }
        return npos;
    }

    // Keys are short: compare them in a few word loads rather than byte by byte or through a call.
    [[gnu::always_inline]] static bool sameKey(std::string_view a, std::string_view b) {
        const std::size_t n = a.size();
        if (n != b.size()) {
            return false;
        }
        const char* p = a.data();
        const char* q = b.data();
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 <= n; i += 8) {
                if (load<std::uint64_t>(p + i) != load<std::uint64_t>(q + i)) {
                    return false;
                }
            }
            return load<std::uint64_t>(p + n - 8) == load<std::uint64_t>(q + n - 8);
        }
        if (n >= 4) {
            return load<std::uint32_t>(p) == load<std::uint32_t>(q) &&
                   load<std::uint32_t>(p + n - 4) == load<std::uint32_t>(q + n - 4);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i] != q[i]) {
                return false;
            }
        }
        return true;
    }

    template <class Word> static Word load(const char* at) {
        Word w;
        std::memcpy(&w, at, sizeof w);
        return w;
    }

    std::vector<FieldDef<Model>> fields_;
    std::uint64_t requiredMask_ = 0;
};

} // namespace corvane
