/*
 * Turns YAML text into a tree of YamlValue objects and gives that tree its checked access, lookup,
 * editing and text form. Parsing takes two passes over the text: an event pass that stops at a
 * second document, then yaml-cpp's own load, whose node tree is converted recursively. Plain
 * scalars go through a chain of pattern tests that settles their kind, while mappings are checked
 * for repeated keys on the way. Running totals of nodes and text bytes, kept for one conversion,
 * bound what aliases can expand to. Reader errors and the limits hit in conversion leave through
 * one function as YamlSyntaxException, and access to a value of the wrong kind throws TypeError.
 */
#include "shared/yaml_value.h"

#include "shared/yaml_syntax_exception.h"
#include "util/errors.h"
#include "util/real_text.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

namespace corvane {

namespace {

// Aliases can make a small text expand into a huge or cyclic tree (`&a [*a]`); these bounds turn
// that into a clean error instead of exhausted memory or stack.
constexpr int kMaxDepth = 1000;
constexpr std::size_t kMaxNodes = 200'000;
// Each alias is copied in full, so a few hundred of them pointing at one long text ask for gigabytes
// while staying under the node count. The texts of the expanded document may exceed the document's
// own size (which an alias-free document never does) by this much.
constexpr std::size_t kMaxAliasGrowth = 16 * 1024 * 1024;

// A plain range test works for every char value, including the negative ones that UTF-8 bytes give
// where char is signed; std::isdigit would be undefined for those.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text is refused, so a lone "-", a bare "0x" or an exponent without digits, as in "1e",
// does not count as a number.
bool allOf(std::string_view text, bool (*accept)(char)) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!accept(c)) {
            return false;
        }
    }
    return true;
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Strips one sign at most: "--5" becomes "-5", which then fails the digit tests and stays a text.
std::string_view withoutSign(std::string_view text) {
    return !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
}

// [-+]? ( \.[0-9]+ | [0-9]+ ( \.[0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
bool isCoreFloat(std::string_view text) {
    // Walks the pattern from left to right with one index. "5.", ".5" and "1.5e-3" match; "."
    // fails for want of digits on either side, and "1.2.3" fails because the walk stops at the
    // second dot, so it stays a text.
    std::string_view rest = withoutSign(text);
    std::size_t i = 0;
    std::size_t intDigits = 0;
    while (i < rest.size() && isDigit(rest[i])) {
        ++i;
        ++intDigits;
    }
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        std::size_t fracDigits = 0;
        while (i < rest.size() && isDigit(rest[i])) {
            ++i;
            ++fracDigits;
        }
        if (intDigits == 0 && fracDigits == 0) {
            return false;
        }
    } else if (intDigits == 0) {
        return false;
    }
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) {
            ++i;
        }
        return allOf(rest.substr(i), isDigit);
    }
    return i == rest.size();
}

// Expects text that already has the shape of a number, since from_chars by itself would also take
// words such as "inf". The sign is removed first, because from_chars rejects a leading "+", and is
// put back at the end: "-1.5e3" is read as 1500 and returned as -1500.
YamlValue resolveFloat(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = withoutSign(text);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: a large magnitude gives infinity, a tiny one zero.
        const std::size_t exponent = digits.find_first_of("eE");
        // from_chars reports both extremes with the same error and leaves value untouched, so the
        // sign of the exponent tells them apart: "1e400" gives infinity and "1e-400" gives zero.
        const bool tiny =
            exponent != std::string_view::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc() || end != digits.data() + digits.size()) {
        return YamlValue::text(std::string(text));
    }
    return YamlValue::real(negative ? -value : value);
}

// Takes the digits without their prefix, because from_chars does not accept "0x" or "0o". "0x1F"
// gives 31 and "0o17" gives 15. A number too large for a signed 64-bit integer falls back to the
// whole original text, prefix included, and not to a real as decimal numbers do.
YamlValue resolveRadix(std::string_view text, std::string_view digits, int base) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return YamlValue::text(std::string(text));
    }
    return YamlValue::integer(value);
}

// YAML 1.2 core schema resolution of a plain scalar.
YamlValue resolvePlain(const std::string& text) {
    if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") {
        return {};
    }
    if (text == "true" || text == "True" || text == "TRUE") {
        return YamlValue::boolean(true);
    }
    if (text == "false" || text == "False" || text == "FALSE") {
        return YamlValue::boolean(false);
    }
    const std::string_view view = text;
    // Decimal integers are tried before floats, since the float pattern matches them too and would
    // turn 8080 into a real. Leading zeros are accepted, so "007" is the integer 7.
    if (allOf(withoutSign(view), isDigit)) {
        std::int64_t value = 0;
        // from_chars understands "-" but not "+", so only the plus is skipped. Reading view[0] is
        // valid because empty text returned at the top.
        const char* begin = view[0] == '+' ? view.data() + 1 : view.data();
        const auto [end, error] = std::from_chars(begin, view.data() + view.size(), value);
        if (error == std::errc() && end == view.data() + view.size()) {
            return YamlValue::integer(value);
        }
        return resolveFloat(view); // beyond 64 bits
    }
    // The prefix must come first and be lower case: "-0x10" and "0X10" match neither radix form
    // nor the float pattern and end up as texts.
    if (view.size() > 2 && view.substr(0, 2) == "0o" && allOf(view.substr(2), isOctalDigit)) {
        return resolveRadix(view, view.substr(2), 8);
    }
    if (view.size() > 2 && view.substr(0, 2) == "0x" && allOf(view.substr(2), isHexDigit)) {
        return resolveRadix(view, view.substr(2), 16);
    }
    if (isCoreFloat(view)) {
        return resolveFloat(view);
    }
    const std::string_view magnitude = withoutSign(view);
    if (magnitude == ".inf" || magnitude == ".Inf" || magnitude == ".INF") {
        const double infinity = std::numeric_limits<double>::infinity();
        return YamlValue::real(view[0] == '-' ? -infinity : infinity);
    }
    // Compared with its sign in place, unlike infinity above, so "-.nan" is a text.
    if (view == ".nan" || view == ".NaN" || view == ".NAN") {
        return YamlValue::real(std::numeric_limits<double>::quiet_NaN());
    }
    return YamlValue::text(text);
}

// Finds where a second document starts, if there is one. The reader's own LoadAll() loops forever on
// some malformed texts ("&a, b"), so the documents are counted here with a bounded number of steps.
class DocumentCounter : public YAML::EventHandler {
public:
    // Reads two documents at most, however many the text holds. The first may be absent, as in an
    // empty text, and then the second is not tried. Malformed text makes the parser throw from
    // here, so the caller has to handle YAML::Exception.
    static std::optional<YAML::Mark> secondDocument(const std::string& source) {
        std::istringstream stream(source);
        YAML::Parser parser(stream);
        DocumentCounter counter;
        if (parser.HandleNextDocument(counter) && parser.HandleNextDocument(counter)) {
            return counter.lastStart_;
        }
        return std::nullopt;
    }

    // Each start overwrites the last one, so after two handled documents the mark is that of the
    // second. The other events are ignored, as only the position matters.
    void OnDocumentStart(const YAML::Mark& mark) override { lastStart_ = mark; }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}

private:
    YAML::Mark lastStart_ = YAML::Mark::null_mark();
};

[[noreturn]] void throwSyntaxError(const std::string& fileName, const YAML::Mark& mark,
                                   const std::string& message) {
    const bool known = !mark.is_null();
    throw YamlSyntaxException(fileName, known ? mark.line + 1 : 0, known ? mark.column + 1 : 0, message);
}

// Serves one document only, as its two totals are never reset. It keeps a reference to the file
// name, so that string must outlive it.
class Converter {
public:
    Converter(const std::string& fileName, std::size_t maxTextBytes)
        : fileName_(fileName)
        , maxTextBytes_(maxTextBytes) {}

    YamlValue convert(const YAML::Node& node, int depth) {
        // The root has depth 0, and keys, values and items lie one level below their parent. The
        // check comes before any recursion, so a cyclic alias ends here and not in a stack
        // overflow.
        if (depth > kMaxDepth) {
            fail(node, "the document nests too deeply (a recursive alias?)");
        }
        // Counts collections, scalars and mapping keys alike, and counts an aliased node again at
        // each place it appears: {a: 1} adds three.
        if (++nodes_ > kMaxNodes) {
            fail(node, "the document expands to too many values");
        }
        switch (node.Type()) {
        case YAML::NodeType::Scalar:
            // Counted before it is copied: an alias counts as all the text it stands for.
            textBytes_ += node.Scalar().size();
            if (textBytes_ > maxTextBytes_) {
                const std::size_t megabyte = 1024 * 1024;
                // The limit is rounded up to whole megabytes: a document of 1,000 bytes has a
                // limit of 16,778,216 bytes, which is reported as 17 MB.
                fail(node, "the document expands to more than " +
                               std::to_string((maxTextBytes_ + megabyte - 1) / megabyte) +
                               " MB of text (an alias repeated too often?)");
            }
            // The tag "?" marks a plain scalar; quoted, block and explicitly tagged ones stay texts.
            return node.Tag() == "?" ? resolvePlain(node.Scalar()) : YamlValue::text(node.Scalar());
        case YAML::NodeType::Sequence: {
            YamlValue list = YamlValue::list();
            for (const YAML::Node& item : node) {
                list.append(convert(item, depth + 1));
            }
            return list;
        }
        case YAML::NodeType::Map:
            return convertMap(node, depth);
        case YAML::NodeType::Null:
        case YAML::NodeType::Undefined:
            break;
        }
        return {};
    }

private:
    YamlValue convertMap(const YAML::Node& node, int depth) {
        YamlValue map = YamlValue::map();
        // Keys are compared by kind and text after resolution. 16 and 0x10 are both the integer 16
        // and clash, while 1 and a quoted "1" differ in kind and may stand side by side. Two .nan
        // keys clash as well, although NaN never equals itself as a double.
        std::set<std::pair<YamlValue::Kind, std::string>> seen;
        for (const auto& entry : node) {
            YamlValue key = convert(entry.first, depth + 1);
            // YAML requires unique keys; silently keeping one of two "port" entries would hide a typo.
            if (!seen.emplace(key.kind(), key.toText()).second) {
                fail(entry.first, "duplicate mapping key: " + key.toText());
            }
            YamlValue value = convert(entry.second, depth + 1);
            map.appendEntry(std::move(key), std::move(value));
        }
        return map;
    }

    [[noreturn]] void fail(const YAML::Node& node, const std::string& message) const {
        throwSyntaxError(fileName_, node.Mark(), message);
    }

    const std::string& fileName_;
    const std::size_t maxTextBytes_;
    std::size_t nodes_ = 0;
    std::size_t textBytes_ = 0;
};

[[noreturn]] void wrongKind(std::string_view expected, YamlValue::Kind actual) {
    throw TypeError("Expected " + std::string(expected) + ", got " +
                    std::string(YamlValue::typeName(actual)) + ".");
}

} // namespace

YamlValue YamlValue::boolean(bool value) {
    YamlValue result;
    result.kind_ = Kind::boolean;
    result.bool_ = value;
    return result;
}

YamlValue YamlValue::integer(std::int64_t value) {
    YamlValue result;
    result.kind_ = Kind::integer;
    result.int_ = value;
    return result;
}

YamlValue YamlValue::real(double value) {
    YamlValue result;
    result.kind_ = Kind::real;
    result.real_ = value;
    return result;
}

YamlValue YamlValue::text(std::string value) {
    YamlValue result;
    result.kind_ = Kind::text;
    result.text_ = std::move(value);
    return result;
}

YamlValue YamlValue::map() {
    YamlValue result;
    result.kind_ = Kind::map;
    return result;
}

YamlValue YamlValue::list() {
    YamlValue result;
    result.kind_ = Kind::list;
    return result;
}

YamlValue YamlValue::parse(std::string_view source, const std::string& fileName) {
    const std::string text(source);
    YAML::Node document;
    try {
        // YAML::Load returns just the first document, so without this check the rest of the text
        // would be dropped silently.
        if (const std::optional<YAML::Mark> second = DocumentCounter::secondDocument(text)) {
            throwSyntaxError(fileName, *second, "expected a single document, found more");
        }
        document = YAML::Load(text);
    } catch (const YAML::Exception& error) {
        throwSyntaxError(fileName, error.mark, error.msg);
    }
    Converter converter(fileName, source.size() + kMaxAliasGrowth);
    return converter.convert(document, 0);
}

std::string_view YamlValue::typeName(Kind kind) {
    switch (kind) {
    case Kind::null:
        return "Null";
    case Kind::boolean:
        return "bool";
    case Kind::integer:
        return "int";
    case Kind::real:
        return "double";
    case Kind::text:
        return "String";
    case Kind::map:
        return "Map";
    case Kind::list:
        return "List";
    }
    return "Null";
}

bool YamlValue::asBool() const {
    if (kind_ != Kind::boolean) {
        wrongKind("bool", kind_);
    }
    return bool_;
}

// No accessor converts between kinds: a quoted "8080" or a real 8080.0 throws here, and asDouble()
// refuses an integer in the same way. Callers that accept several kinds must test the kind first.
std::int64_t YamlValue::asInt() const {
    if (kind_ != Kind::integer) {
        wrongKind("int", kind_);
    }
    return int_;
}

double YamlValue::asDouble() const {
    if (kind_ != Kind::real) {
        wrongKind("double", kind_);
    }
    return real_;
}

const std::string& YamlValue::asText() const {
    if (kind_ != Kind::text) {
        wrongKind("String", kind_);
    }
    return text_;
}

const std::vector<YamlValue>& YamlValue::items() const {
    if (kind_ != Kind::list) {
        wrongKind("List", kind_);
    }
    return items_;
}

const std::vector<YamlValue::Entry>& YamlValue::entries() const {
    if (kind_ != Kind::map) {
        wrongKind("Map", kind_);
    }
    return entries_;
}

// Only text keys can match, so find("8080") misses an entry whose key is the integer 8080. The
// result points into the entry list; set() on a new key or appendEntry() may reallocate that list
// and leave the pointer dangling.
const YamlValue* YamlValue::find(std::string_view key) const {
    if (kind_ != Kind::map) {
        return nullptr;
    }
    for (const Entry& entry : entries_) {
        if (entry.first.kind_ == Kind::text && entry.first.text_ == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

void YamlValue::set(const std::string& key, YamlValue value) {
    if (kind_ != Kind::map) {
        wrongKind("Map", kind_);
    }
    // A replaced value keeps its entry's position, so the key order survives. Only the first match
    // is replaced, which matters when appendEntry() has added the same key twice.
    for (Entry& entry : entries_) {
        if (entry.first.kind_ == Kind::text && entry.first.text_ == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(text(key), std::move(value));
}

void YamlValue::appendEntry(YamlValue key, YamlValue value) {
    if (kind_ != Kind::map) {
        wrongKind("Map", kind_);
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

void YamlValue::append(YamlValue item) {
    if (kind_ != Kind::list) {
        wrongKind("List", kind_);
    }
    items_.push_back(std::move(item));
}

// Texts appear without quotes, also inside collections, so the text "1" and the integer 1 look
// alike and the result can't be parsed back reliably. The duplicate key check in the converter
// builds on this form, so a change here also changes which keys clash.
std::string YamlValue::toText() const {
    switch (kind_) {
    case Kind::null:
        return "null";
    case Kind::boolean:
        return bool_ ? "true" : "false";
    case Kind::integer:
        return std::to_string(int_);
    case Kind::real:
        if (std::isnan(real_)) {
            return "NaN";
        }
        if (std::isinf(real_)) {
            return real_ < 0 ? "-Infinity" : "Infinity";
        }
        return formatReal(real_);
    case Kind::text:
        return text_;
    case Kind::list: {
        std::string result = "[";
        for (std::size_t i = 0; i < items_.size(); ++i) {
            result += (i == 0 ? "" : ", ") + items_[i].toText();
        }
        return result + "]";
    }
    case Kind::map: {
        std::string result = "{";
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            result += (i == 0 ? "" : ", ") + entries_[i].first.toText() + ": " + entries_[i].second.toText();
        }
        return result + "}";
    }
    }
    return {};
}

} // namespace corvane
