#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvane {

// What deserialize is asked to produce: a value kind or record type by name ("int", "LogEntry"), a
// list ("List<LogEntry>") or a map ("Map<String, String>"), each plain or nullable ("LogEntry?").
class RequestedType {
public:
    explicit RequestedType(std::string name, bool nullable = false)
        : name_(std::move(name))
        , nullable_(nullable) {}

    static RequestedType listOf(RequestedType element, bool nullable = false);
    static RequestedType mapOf(RequestedType key, RequestedType value, bool nullable = false);

    // "List" and "Map" for those; otherwise the plain name.
    const std::string& name() const { return name_; }
    bool isNullable() const { return nullable_; }
    // The type arguments: one for a list, key and value for a map, none otherwise.
    const std::vector<RequestedType>& arguments() const { return arguments_; }
    bool isList() const { return name_ == "List" && arguments_.size() == 1; }
    // The element type of a list; throws StateError for anything else.
    const RequestedType& elementType() const;

    RequestedType asNullable() const;
    RequestedType asNonNullable() const;

    // "int", "List<LogEntry>", "LogEntry?", "Map<String, String>?".
    std::string toString() const;

    bool operator==(const RequestedType&) const = default;

private:
    std::string name_;
    bool nullable_ = false;
    std::vector<RequestedType> arguments_;
};

} // namespace corvane

template <> struct std::hash<corvane::RequestedType> {
    std::size_t operator()(const corvane::RequestedType& type) const noexcept {
        return std::hash<std::string>()(type.toString());
    }
};
