// The record machinery end to end: field tables, registries built on TypeReaders, and the
// SerializationManager's decode, decodeWithType and encode.

#include "client/serialization/serializable_record.h"
#include "client/serialization/serialization_manager.h"
#include "client/serialization/type_readers.h"
#include "util/errors.h"

#include <QTest>

#include <array>

using namespace corvane;

namespace {

// The enumerators count from 0 without gaps, so their values double as positions in the names
// array of the traits below, and for this type as the numbers in the JSON.
enum class Level { low, medium, high };
enum class Shape { round, squareShape };

} // namespace

// The unnamed namespace is closed around the traits because a specialization has to be declared in
// a namespace that encloses the primary template. Both must also come before the field tables that
// use them.
template <> struct corvane::EnumTraits<Level> {
    static constexpr std::string_view name = "Level";
    // The default form for this type is its position, so high is written as 2. A single field can
    // override this, as levelByName does.
    static constexpr EnumForm form = EnumForm::byIndex;
    // Must stay in the order of the enumerators; swapping two entries would silently change what a
    // name in the JSON means.
    static constexpr std::array<std::string_view, 3> names{"low", "medium", "high"};
};

template <> struct corvane::EnumTraits<Shape> {
    static constexpr std::string_view name = "Shape";
    // Written and read as its name. The match is exact, so "round" is accepted and "Round" is not.
    static constexpr EnumForm form = EnumForm::byName;
    static constexpr std::array<std::string_view, 2> names{"round", "squareShape"};
};

namespace {

// A worked example of a record: members, class name and a field table in wire order.
struct Child : SerializableRecord<Child> {
    // The name under which the registry finds the record, both for a requested type and for the
    // className of an envelope.
    static constexpr std::string_view className = "Child";
    std::string name;
    // Both a missing key and a JSON null read as empty, and an empty value is written without its
    // key.
    std::optional<std::int64_t> size;
    static const FieldTable<Child>& fields();
};

// The table is built on first use and then shared, so the returned reference stays valid. Its
// order is the order in which keys are written.
const FieldTable<Child>& Child::fields() {
    static const FieldTable<Child> table{
        field<&Child::name>("name"),
        field<&Child::size>("size"),
    };
    return table;
}

// Has one member for each kind of field the tables support: numbers, text, times, enumerations in
// both forms, records, lists and maps. A member wrapped in std::optional may be absent, while a
// plain one such as time must have its key.
struct Parent : SerializableRecord<Parent> {
    static constexpr std::string_view className = "Parent";
    std::optional<std::int64_t> id;
    // A whole number in the JSON is accepted here, and 1 is written back as 1.0.
    double ratio = 0;
    std::optional<std::string> note;
    DateTime time;
    Level level = Level::low;
    std::optional<Shape> shape;
    // The same type as level, but carried as a name. The difference lies in the field table, not
    // in the member.
    Level levelByName = Level::low;
    std::shared_ptr<Child> child;
    std::vector<std::shared_ptr<Child>> children;
    std::optional<std::vector<std::string>> tags;
    // Keeps its entries in the order they were read, not sorted, so that writing can give back the
    // same text.
    std::optional<OrderedMap<std::string, std::string>> parameters;
    std::shared_ptr<Child> extra; // optional: null is absent
    // Milliseconds in the JSON but microseconds in memory: 1500 is read as 1500000.
    Duration took{0};
    static const FieldTable<Parent>& fields();
};

// Moving an entry changes the written text and breaks the round trip test. A shared_ptr can be
// null whether or not its field is required, so the type cannot tell the two apart;
// optionalRecordField marks the one that may be left out.
const FieldTable<Parent>& Parent::fields() {
    static const FieldTable<Parent> table{
        field<&Parent::id>("id"),
        field<&Parent::ratio>("ratio"),
        field<&Parent::note>("note"),
        field<&Parent::time>("time"),
        field<&Parent::level>("level"),
        field<&Parent::shape>("shape"),
        field<&Parent::levelByName>("levelByName", EnumForm::byName),
        field<&Parent::child>("child"),
        field<&Parent::children>("children"),
        field<&Parent::tags>("tags"),
        field<&Parent::parameters>("parameters"),
        optionalRecordField<&Parent::extra>("extra"),
        field<&Parent::took>("took"),
    };
    return table;
}

// A worked example of a registry: its types, then the fallbacks to lists, maps and the base rules.
class TestRegistry : public SerializationManager {
public:
    // The order goes from the specific to the general. The readers get the first try, then come
    // the shapes this registry knows, and the base class takes the rest, including plain values
    // such as text and the error for an unknown type.
    DecodedValue deserialize(simdjson::dom::element value, const RequestedType& type) const override {
        if (auto result = readers().read(value, type)) {
            // Moves the value out of its wrapper, as returning the dereferenced result directly
            // would copy it.
            return std::move(*result);
        }
        // "Embedded" is named separately because it has no reader. Without that, a list of it
        // would go on to the base class like any other list with an unknown element type.
        if (type.isList() &&
            (readers().contains(type.elementType().name()) || type.elementType().name() == "Embedded")) {
            return deserializeList(value, type);
        }
        // A text holding JSON, decoded again while the outer document is still being read.
        if (type == RequestedType("Embedded")) {
            // Starts a second decode from inside the first. The text must therefore be parsed
            // without disturbing the outer document, whose later elements are still to be read.
            return decode(readJsonString(value), RequestedType("Child"));
        }
        if (type == RequestedType::mapOf(RequestedType("String"), RequestedType("String"), true)) {
            return deserializeTextMap(value, type);
        }
        return SerializationManager::deserialize(value, type);
    }

    DecodedValue deserializeByClassName(const ClassNameEnvelope& envelope) const override {
        // The name is tested before it is dereferenced, since an envelope need not have a usable
        // one. Names without a reader, the word "null" among them, are left to the base class.
        if (auto name = envelope.className(); name && readers().contains(*name)) {
            // Goes back through deserialize(), so a record in an envelope is read by the same
            // rules as one asked for by type.
            return deserialize(envelope.data(), RequestedType(std::string(*name)));
        }
        return SerializationManager::deserializeByClassName(envelope);
    }

private:
    // One table serves all instances and is built on first use. Shape is not registered, so it can
    // be read as a field of Parent but not requested by itself.
    static const TypeReaders& readers() {
        static const TypeReaders readers =
            TypeReaders().addRecord<Parent>().addRecord<Child>().addEnum<Level>();
        return readers;
    }
};

// Written exactly as the encoder would write it: no spaces, keys in table order and no key for an
// absent value, as with the size of the first child. That is what lets the round trip compare
// whole strings. The first piece is an ordinary literal, so its JSON escapes need doubled
// backslashes.
const char* const fullParent =
    "{\"id\":7,\"ratio\":0.5,\"note\":\"hi \\\"you\\\"\\n\","
    R"("time":"2024-03-05T14:07:09.250Z","level":2,"shape":"round",)"
    R"("levelByName":"medium","child":{"name":"c","size":3},"children":[{"name":"a"},{"name":"b","size":-1}],)"
    R"("tags":["x","y"],"parameters":{"b":"1","a":"2"},"extra":{"name":"e"},"took":1500})";

} // namespace

// Most tests decode text through a TestRegistry and check either the resulting values or the type
// and message of the error. Each makes its own registry, so no test depends on another. Where a
// slot has a partner ending in _data, it runs once per row of that table.
class TestSerializationRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsTableOrderAndValues() {
        TestRegistry registry;
        auto parent = registry.decode<std::shared_ptr<Parent>>(fullParent);
        QVERIFY(parent);
        QCOMPARE(parent->id, std::optional<std::int64_t>(7));
        QCOMPARE(parent->note.value(), std::string("hi \"you\"\n"));
        QCOMPARE(parent->time, DateTime::utc(2024, 3, 5, 14, 7, 9, 250));
        // The JSON has 2 here and "medium" for levelByName, so the same enumeration is read in
        // both of its forms.
        QCOMPARE(parent->level, Level::high);
        QCOMPARE(parent->shape, std::optional<Shape>(Shape::round));
        QCOMPARE(parent->levelByName, Level::medium);
        QCOMPARE(parent->child->size, std::optional<std::int64_t>(3));
        QCOMPARE(parent->children.size(), std::size_t(2));
        QCOMPARE(parent->children[1]->name, std::string("b"));
        QVERIFY(!parent->children[0]->size);
        // The text lists "b" before "a". A sorted map would give "a" first, so this shows that the
        // order is kept.
        QCOMPARE(parent->parameters->begin()->first, std::string("b"));
        QCOMPARE(parent->extra->name, std::string("e"));
        QCOMPARE(parent->took, Duration(1'500'000));
        // Writing gives back the same text, keys in table order.
        QCOMPARE(parent->toString(), std::string(fullParent));
        QCOMPARE(SerializationManager::encode(parent), std::string(fullParent));
        // A list element outlives the record that read it.
        const std::shared_ptr<Child> second = parent->children[1];
        // Drops the last reference to the parent. The child survives because the vector held a
        // shared pointer and the copy above shares its ownership.
        parent.reset();
        QCOMPARE(second->size, std::optional<std::int64_t>(-1));
    }

    // Covers both ways of being absent: most optional keys are left out, while the child's size is
    // an explicit null.
    void absentOptionalFieldsHaveNoKeyAndReadBackAbsent() {
        TestRegistry registry;
        const std::string text =
            R"({"ratio":1,"time":"2024-03-05T14:07:09.250Z","level":0,"levelByName":"low",)"
            R"("child":{"name":"c","size":null},"children":[],"took":0})";
        auto parent = registry.decode<std::shared_ptr<Parent>>(text);
        QVERIFY(!parent->note && !parent->id && !parent->tags && !parent->extra && !parent->child->size);
        QCOMPARE(parent->ratio, 1.0);
        const std::string written = parent->toString();
        // The output differs from the input in two places: ratio gains its decimal point, and the
        // null size loses its key.
        QCOMPARE(written, std::string(R"({"ratio":1.0,"time":"2024-03-05T14:07:09.250Z","level":0,)"
                                      R"("levelByName":"low","child":{"name":"c"},"children":[],"took":0})"));
        // Reading the written text again shows that a missing size means the same as the null it
        // replaced.
        auto again = registry.decode<std::shared_ptr<Parent>>(written);
        QVERIFY(!again->note && !again->child->size);
    }

    // Each row breaks one rule and gives the full message. The key named is the innermost field: a
    // bad nested record reports its own key, while a bad list element or map value reports the
    // field that holds it.
    void badRecordInputIsATypeErrorNamingTheKey_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message");
        // Has no braces, so that rows can append one more key. Several append a key that is
        // already present, such as a second ratio, and rely on the later copy being read rather
        // than ignored.
        const QString base = R"("ratio":1,"time":"2024-03-05T14:07:09.250Z","level":0,"levelByName":"low",)"
                             R"("child":{"name":"c"},"children":[],"took":0)";
        // id and note are optional and ratio is given, so time is the first required field in
        // table order with no value. It is reported as a text because that is its JSON form.
        QTest::newRow("missing required") << R"({"ratio":1})"
                                          << "type 'Null' is not a subtype of type 'String' for key 'time'";
        QTest::newRow("null required") << "{" + base + R"(,"ratio":null})"
                                       << "type 'Null' is not a subtype of type 'double' for key 'ratio'";
        QTest::newRow("text for real") << "{" + base + R"(,"ratio":"1"})"
                                       << "type 'String' is not a subtype of type 'double' for key 'ratio'";
        QTest::newRow("real for whole") << "{" + base + R"(,"id":3.5})"
                                        << "type 'double' is not a subtype of type 'int' for key 'id'";
        // This is 2 to the power 63, one more than the largest signed 64-bit number. It must be
        // refused and not wrap to a negative id, and the message keeps all its digits.
        QTest::newRow("whole above int64") << "{" + base + R"(,"id":9223372036854775808})"
                                           << "whole number 9223372036854775808 is out of the range of type "
                                              "'int' for key 'id'";
        QTest::newRow("object for list") << "{" + base + R"(,"children":{}})"
                                         << "type 'Map' is not a subtype of type 'List' for key 'children'";
        QTest::newRow("null list element") << "{" + base + R"(,"children":[null]})"
                                           << "type 'Null' is not a subtype of type 'Map' for key 'children'";
        QTest::newRow("nested missing") << "{" + base + R"(,"child":{}})"
                                        << "type 'Null' is not a subtype of type 'String' for key 'name'";
        QTest::newRow("map value not text")
            << "{" + base + R"(,"parameters":{"a":1}})"
            << "type 'int' is not a subtype of type 'String' for key 'parameters'";
        // The outermost value itself is wrong, so there is no key to name and the message ends
        // without one.
        QTest::newRow("array for record") << "[]"
                                          << "type 'List' is not a subtype of type 'Map'";
    }

    void badRecordInputIsATypeErrorNamingTheKey() {
        QFETCH(QString, json);
        QFETCH(QString, message);
        TestRegistry registry;
        try {
            registry.decode<std::shared_ptr<Parent>>(json.toStdString());
            // Reached only if the bad input was accepted. An exception of another type is not
            // caught here and fails the test as well.
            QFAIL("no error");
        } catch (const TypeError& e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
    }

    // The JSON type is right in these rows but the value is outside the enumeration, which is a
    // different error class from a wrong type. Level has three names, so 0 to 2 are valid and both
    // 3 and -1 fall outside. The required fields are missing too, yet the error must be about the
    // value that is present.
    void badEnumerationValueIsAnArgumentError_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("index past end") << R"({"level":3})"
                                        << R"(Value "3" cannot be converted to "Level")";
        QTest::newRow("negative index") << R"({"level":-1})"
                                        << R"(Value "-1" cannot be converted to "Level")";
        QTest::newRow("name case") << R"({"shape":"Round"})"
                                   << R"(Value "Round" cannot be converted to "Shape")";
    }

    void badEnumerationValueIsAnArgumentError() {
        QFETCH(QString, json);
        QFETCH(QString, message);
        TestRegistry registry;
        try {
            registry.decode<std::shared_ptr<Parent>>(json.toStdString());
            QFAIL("no error");
        } catch (const ArgumentError& e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
    }

    void registryResolvesRequestedTypes() {
        TestRegistry registry;
        // Only the requested type decides what null means: with std::optional it gives an empty
        // result, and without it the next line expects an error.
        QVERIFY(!registry.decode<std::optional<std::shared_ptr<Child>>>("null"));
        QVERIFY_THROWS_EXCEPTION(TypeError, registry.decode<std::shared_ptr<Child>>("null"));
        auto list = registry.decode<std::vector<std::shared_ptr<Child>>>(R"([{"name":"a"},{"name":"b"}])");
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list[1]->name, std::string("b"));
        QVERIFY(registry.decode<std::vector<std::shared_ptr<Child>>>("[]").empty());
        QCOMPARE(registry.decode<std::string>(R"("text")"), std::string("text"));
        QCOMPARE(registry.decode<Level>("1"), Level::medium);
        auto map = registry.decode(
            R"({"k":"v"})", RequestedType::mapOf(RequestedType("String"), RequestedType("String"), true));
        QCOMPARE(map.as<DecodedValue::TextMap>(), (DecodedValue::TextMap{{"k", "v"}}));
        // A typed front-end asking for the wrong record type.
        auto decoded = registry.decode(R"({"name":"a"})", RequestedType("Child"));
        // The value holds a Child, and asking for another record type has to throw instead of
        // handing out a pointer of the wrong type.
        QVERIFY_THROWS_EXCEPTION(TypeError, decoded.as<std::shared_ptr<Parent>>());
    }

    void classNameEnvelopes_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected"); // the record's text, "absent", or the error message
        QTest::newRow("registry record") << R"({"className":"Child","data":{"name":"a"}})"
                                         << R"({"name":"a"})";
        // The class name here is the text "null", not a JSON null. It makes the value absent even
        // though data is present.
        QTest::newRow("null with data") << R"({"className":"null","data":{"name":"a"}})"
                                        << "absent";
        QTest::newRow("unknown") << R"({"className":"X","data":1})"
                                 << "No deserialization found for type named X";
        // A class name that is not a text is still shown in the message, and a missing one is
        // shown as null.
        QTest::newRow("number") << R"({"className":5,"data":1})"
                                << "No deserialization found for type named 5";
        QTest::newRow("missing") << R"({"data":1})"
                                 << "No deserialization found for type named null";
    }

    void classNameEnvelopes() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        TestRegistry registry;
        try {
            DecodedValue value = registry.decodeWithType(json.toStdString());
            // An absent value has no record to print, so that is tested before record() is called.
            QCOMPARE(value.isAbsent() ? QString("absent")
                                      : QString::fromStdString(value.record()->toString()),
                     expected);
        } catch (const FormatError& e) {
            QCOMPARE(QString::fromStdString(e.what()), expected);
        }
    }

    // The outer document is a list of two texts, each holding JSON. The second is read after a
    // complete inner decode has finished, so the test fails if the inner parse reuses the storage
    // of the outer one; a simdjson parser drops its previous document when it parses again.
    void nestedDecodeKeepsTheOuterDocument() {
        TestRegistry registry;
        const auto list =
            registry.decode("[\"{\\\"name\\\":\\\"inner\\\"}\", \"{\\\"name\\\":\\\"second\\\"}\"]",
                            RequestedType::listOf(RequestedType("Embedded")));
        const auto children = list.as<std::vector<std::shared_ptr<Child>>>();
        QCOMPARE(children.size(), std::size_t(2));
        QCOMPARE(children[0]->name, std::string("inner"));
        QCOMPARE(children[1]->name, std::string("second"));
    }

    // An answer handed over whole: its text is released once parsed, and what was read from it stays,
    // with or without the parser's padding, and for a decode inside that decode.
    void decodeTakingKeepsWhatItReadFromTheReleasedText_data() {
        QTest::addColumn<bool>("padded");
        QTest::newRow("padded") << true;
        QTest::newRow("not padded") << false;
    }
    void decodeTakingKeepsWhatItReadFromTheReleasedText() {
        QFETCH(bool, padded);
        TestRegistry registry;
        // Far longer than the characters a std::string can keep inside itself, so the text lies on
        // the heap and a view kept into it would dangle after the release.
        const std::string longName(200, 'x');
        // Reserves before assigning, because the assignment keeps the larger capacity and
        // returning the string keeps it too. The padded case thus has the spare room the parser
        // wants behind the text, while the other is not given any.
        const auto take = [padded](const std::string& json) {
            std::string text;
            text.reserve(json.size() + (padded ? simdjson::SIMDJSON_PADDING : 0));
            text = json;
            return text;
        };
        // The name ends in an escaped line break, so its value differs from the raw characters and
        // has to be unescaped while being read.
        const auto children =
            registry
                .decodeTaking(take("[{\"name\":\"" + longName + "\\n\",\"size\":2},{\"name\":\"b\"}]"),
                              RequestedType::listOf(RequestedType("Child")))
                .as<std::vector<std::shared_ptr<Child>>>();
        QCOMPARE(children.size(), std::size_t(2));
        QCOMPARE(children[0]->name, longName + "\n");
        QCOMPARE(children[0]->size, std::optional<std::int64_t>(2));
        QCOMPARE(children[1]->name, std::string("b"));

        // Here the released text contains a JSON text that is decoded in turn, so the inner
        // decode's results must not depend on the outer text either.
        const auto embedded =
            registry
                .decodeTaking(take("[\"{\\\"name\\\":\\\"inner, longer than a short text\\\"}\"]"),
                              RequestedType::listOf(RequestedType("Embedded")))
                .as<std::vector<std::shared_ptr<Child>>>();
        QCOMPARE(embedded.size(), std::size_t(1));
        QCOMPARE(embedded[0]->name, std::string("inner, longer than a short text"));

        // Text cut off in the middle must give the same kind of error here as through decode().
        QVERIFY_THROWS_EXCEPTION(FormatError, registry.decodeTaking(take("{\"a\":"), RequestedType("int")));
    }

    void decodeFailures() {
        TestRegistry registry;
        QVERIFY_THROWS_EXCEPTION(FormatError, registry.decode("{\"a\":", RequestedType("int")));
        // An empty text is malformed JSON, whereas the next case is well-formed JSON of the wrong
        // kind and gives a type error.
        QVERIFY_THROWS_EXCEPTION(FormatError, registry.decodeWithType(""));
        try {
            registry.decodeWithType("[1]");
            QFAIL("no error");
        } catch (const TypeError& e) {
            QCOMPARE(std::string(e.what()), std::string("type 'List' is not a subtype of type 'Map'"));
        }
        try {
            // The value is not a list either, but the error is about the type. An unknown element
            // type must be reported before the value's own shape is examined.
            registry.decode("1", RequestedType::listOf(RequestedType("Unknown")));
            QFAIL("no error");
        } catch (const DeserializationTypeNotFoundException& e) {
            QCOMPARE(e.message(), std::string("No deserialization found for type List<Unknown>"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSerializationRecords)
#include "tst_serialization_records.moc"
