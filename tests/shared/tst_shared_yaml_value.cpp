#include "shared/yaml_syntax_exception.h"
#include "shared/yaml_value.h"
#include "util/errors.h"

#include <QTest>

#include <string>

using corvane::YamlSyntaxException;
using corvane::YamlValue;

class TestYamlValue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolvesScalars_data();
    void resolvesScalars();
    void keepsMappingOrderAndNesting();
    void emptyDocumentIsNull();
    void typedAccessNamesBothTypes();
    void rejectsBadDocuments_data();
    void rejectsBadDocuments();
    void boundsTheTextAliasesExpandTo_data();
    void boundsTheTextAliasesExpandTo();
};

// Each scalar is placed after "value: ", so a row may hold whatever can follow a key, including a
// block scalar, a list or nothing. The text column is what toText returns, which is a normalised
// form and not always the source.
void TestYamlValue::resolvesScalars_data() {
    QTest::addColumn<QString>("scalar");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain integer") << "8080"
                                   << "int"
                                   << "8080";
    QTest::newRow("double-quoted integer") << "\"8080\""
                                           << "String"
                                           << "8080";
    QTest::newRow("single-quoted integer") << "'8080'"
                                           << "String"
                                           << "8080";
    // Block style makes the digits a text, and the line break at the end belongs to the value.
    QTest::newRow("block scalar") << "|\n  8080\n"
                                  << "String"
                                  << "8080\n";
    QTest::newRow("signed integers") << "[-5, +7]"
                                     << "List"
                                     << "[-5, 7]";
    // The 0 has no octal meaning: 017 is 17, while 0o17 in the next row is 1 * 8 + 7 = 15.
    QTest::newRow("leading zero stays decimal") << "017"
                                                << "int"
                                                << "17";
    QTest::newRow("octal") << "0o17"
                           << "int"
                           << "15";
    QTest::newRow("hexadecimal") << "0x1F"
                                 << "int"
                                 << "31";
    // A 1 followed by sixteen F digits needs 65 bits. Such a hexadecimal number stays a text with
    // its spelling intact, whereas a decimal one that is too large becomes a double, as the next
    // row shows.
    QTest::newRow("hexadecimal beyond 64 bits") << "0x1FFFFFFFFFFFFFFFF"
                                                << "String"
                                                << "0x1FFFFFFFFFFFFFFFF";
    // The double nearest to twenty nines is exactly 10^20, hence the rounded text. The ".0" keeps
    // a whole double distinguishable from an int.
    QTest::newRow("decimal beyond 64 bits") << "99999999999999999999"
                                            << "double"
                                            << "100000000000000000000.0";
    QTest::newRow("real") << "1.5"
                          << "double"
                          << "1.5";
    QTest::newRow("real without integer part") << "-.5"
                                               << "double"
                                               << "-0.5";
    // An exponent alone is enough for a double; no decimal point is needed.
    QTest::newRow("real with exponent") << "1e3"
                                        << "double"
                                        << "1000.0";
    QTest::newRow("infinity") << "-.inf"
                              << "double"
                              << "-Infinity";
    QTest::newRow("not a number") << ".NaN"
                                  << "double"
                                  << "NaN";
    QTest::newRow("empty") << ""
                           << "Null"
                           << "null";
    QTest::newRow("tilde") << "~"
                           << "Null"
                           << "null";
    QTest::newRow("null") << "NULL"
                          << "Null"
                          << "null";
    QTest::newRow("quoted null") << "\"null\""
                                 << "String"
                                 << "null";
    QTest::newRow("true") << "True"
                          << "bool"
                          << "true";
    QTest::newRow("false") << "FALSE"
                           << "bool"
                           << "false";
    QTest::newRow("quoted true") << "'true'"
                                 << "String"
                                 << "true";
    QTest::newRow("yes is a text in YAML 1.2") << "yes"
                                               << "String"
                                               << "yes";
    QTest::newRow("digits and letters") << "80a"
                                        << "String"
                                        << "80a";
    QTest::newRow("underscore separators") << "1_000"
                                           << "String"
                                           << "1_000";
    QTest::newRow("bare hex prefix") << "0x"
                                     << "String"
                                     << "0x";
    // The tag overrides the type that the digits would otherwise get.
    QTest::newRow("explicit tag keeps the text") << "!!str 5"
                                                 << "String"
                                                 << "5";
    QTest::newRow("flow mapping") << "{b: 1, a: [x, 2.0]}"
                                  << "Map"
                                  << "{b: 1, a: [x, 2.0]}";
}

void TestYamlValue::resolvesScalars() {
    QFETCH(QString, scalar);
    QFETCH(QString, type);
    QFETCH(QString, text);

    // The returned pointer is used while document is still in scope, so keep the document in a
    // variable and do not call find on a temporary.
    const YamlValue document = YamlValue::parse("value: " + scalar.toStdString(), "test.yaml");
    const YamlValue* value = document.find("value");
    QVERIFY(value != nullptr);
    QCOMPARE(QString::fromStdString(std::string(value->typeName())), type);
    QCOMPARE(QString::fromStdString(value->toText()), text);
}

// The keys are deliberately out of alphabetical order, so a parser that sorted them would fail at
// the first entry.
void TestYamlValue::keepsMappingOrderAndNesting() {
    const YamlValue document =
        YamlValue::parse("zeta: 1\nalpha:\n  - a\n  - 2\nmid:\n  port: 80\n7: seven\n");
    QVERIFY(document.isMap());
    // Checked before the entries are indexed, since a failed QCOMPARE returns from the test and
    // prevents access past the end.
    QCOMPARE(document.entries().size(), 4u);
    QCOMPARE(document.entries()[0].first, YamlValue::text("zeta"));
    QCOMPARE(document.entries()[1].first, YamlValue::text("alpha"));
    QCOMPARE(document.entries()[3].first, YamlValue::integer(7));

    QCOMPARE(document.find("alpha")->items().size(), 2u);
    QCOMPARE(document.find("alpha")->items()[1].asInt(), 2);
    QCOMPARE(document.find("mid")->find("port")->asInt(), 80);
    // Only text keys are found by name: the integer key 7 is not "7".
    QVERIFY(document.find("7") == nullptr);
    QVERIFY(document.find("missing") == nullptr);

    // On the copy, set replaces "alpha" in place at index 1 and appends the unknown key "added" at
    // index 4, so four entries become five. The last check proves that the original still holds
    // its list and shares no state with the copy.
    YamlValue copy = document;
    copy.set("alpha", YamlValue::text("replaced"));
    copy.set("added", YamlValue());
    QCOMPARE(copy.entries().size(), 5u);
    QCOMPARE(copy.entries()[1].second, YamlValue::text("replaced"));
    QVERIFY(copy.entries()[4].second.isNull());
    QCOMPARE(document.find("alpha")->kind(), YamlValue::Kind::list);
}

void TestYamlValue::emptyDocumentIsNull() {
    QVERIFY(YamlValue::parse("").isNull());
    QVERIFY(YamlValue::parse("# only a comment\n").isNull());
}

// Typed access does not convert: the quoted "8080" is not read as an int although its text is a
// number. The message names the wanted type first, then the actual one.
void TestYamlValue::typedAccessNamesBothTypes() {
    const YamlValue document = YamlValue::parse("port: \"8080\"");
    try {
        (void)document.find("port")->asInt();
        QFAIL("a quoted number was read as an integer");
    } catch (const corvane::TypeError& error) {
        QCOMPARE(std::string(error.what()), std::string("Expected int, got String."));
    }
    // A map is refused as a list, and a default-constructed value, which is null, is refused as a
    // text.
    QVERIFY_THROWS_EXCEPTION(corvane::TypeError, document.items());
    QVERIFY_THROWS_EXCEPTION(corvane::TypeError, YamlValue().asText());
}

// Lines and columns count from 1 and appear both inside the message and in their own columns, so
// the two have to be changed together.
void TestYamlValue::rejectsBadDocuments_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    // The position is that of the second colon: a space, then b, then the colon in column 3.
    QTest::newRow("bad indentation") << "a: 1\n b: 2\n"
                                     << 2 << 3 << "Error in f.yaml at line 2, column 3: illegal map value";
    QTest::newRow("unclosed flow") << "a: [1, 2\n"
                                   << 2 << 1
                                   << "Error in f.yaml at line 2, column 1: end of sequence flow not found";
    // The source has seven characters; column 8 is the place just after the last one.
    QTest::newRow("unterminated quote")
        << "a: \"abc" << 1 << 8 << "Error in f.yaml at line 1, column 8: illegal EOF in scalar";
    QTest::newRow("unknown alias")
        << "a: *nowhere" << 1 << 4
        << "Error in f.yaml at line 1, column 4: the referenced anchor is not defined";
    // A repeated key is an error instead of the last value winning, and the position is that of
    // the second "port".
    QTest::newRow("duplicate key") << "port: 1\nhost: h\nport: 2\n"
                                   << 3 << 1
                                   << "Error in f.yaml at line 3, column 1: duplicate mapping key: port";
    QTest::newRow("two documents")
        << "a: 1\n---\nb: 2\n"
        << 2 << 1 << "Error in f.yaml at line 2, column 1: expected a single document, found more";
    // The reader's own multi-document loop never ends on this one.
    QTest::newRow("text after an anchored null") << "&a, b" << 1 << 3
                                                 << "Error in f.yaml at line 1, column 3: expected a single "
                                                    "document, found more";
    QTest::newRow("recursive alias") << "&a [*a]" << 1 << 1
                                     << "Error in f.yaml at line 1, column 1: the document nests too deeply "
                                        "(a recursive alias?)";

    // Each level repeats the previous one ten times: a few lines that would expand to millions of values.
    // The error points at the value where the limit was reached.
    std::string bomb = "l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n";
    // Level 1 holds 10 * 10 = 100 x values, and each further level multiplies by ten, so level 6
    // would hold 10^7.
    for (int level = 1; level <= 6; ++level) {
        const std::string previous = "*l" + std::to_string(level - 1);
        bomb += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [";
        for (int i = 0; i < 10; ++i) {
            bomb += (i == 0 ? "" : ", ") + previous;
        }
        bomb += "]\n";
    }
    QTest::newRow("alias expansion")
        << QString::fromStdString(bomb) << 1 << 16
        << "Error in f.yaml at line 1, column 16: the document expands to too many "
           "values";
}

void TestYamlValue::boundsTheTextAliasesExpandTo_data() {
    QTest::addColumn<int>("aliases");
    QTest::addColumn<bool>("accepted");
    // 64 KB of text and few nodes: the node count never trips, the text it expands to does.
    QTest::newRow("20 aliases, 1.3 MB") << 20 << true;
    QTest::newRow("300 aliases, 19 MB") << 300 << false;
    QTest::newRow("100,000 aliases, 6 GB") << 100'000 << false;
}

void TestYamlValue::boundsTheTextAliasesExpandTo() {
    QFETCH(int, aliases);
    QFETCH(bool, accepted);
    std::string bomb = "text: &t \"" + std::string(64 * 1024, 'x') + "\"\nmany: [";
    for (int i = 0; i < aliases; ++i) {
        bomb += i == 0 ? "*t" : ", *t";
    }
    bomb += "]\n";
    try {
        const YamlValue value = YamlValue::parse(bomb, "f.yaml");
        QVERIFY2(accepted, "the bomb was expanded");
        QCOMPARE(value.find("many")->items().size(), std::size_t(aliases));
        QCOMPARE(value.find("many")->items().back().asText().size(), std::size_t(64 * 1024));
    } catch (const YamlSyntaxException& error) {
        QVERIFY2(!accepted, error.what());
        QCOMPARE(QString::fromStdString(error.what()),
                 QString("Error in f.yaml at line 1, column 7: the document expands to more than 17 MB of "
                         "text (an alias repeated too often?)"));
    }
}

void TestYamlValue::rejectsBadDocuments() {
    QFETCH(QString, source);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);

    // Only YamlSyntaxException is caught, so a different exception type escapes and does not count
    // as a proper rejection.
    try {
        (void)YamlValue::parse(source.toStdString(), "f.yaml");
        QFAIL("the document was accepted");
    } catch (const YamlSyntaxException& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
        // The accessors are checked apart from the message, since callers can read the position
        // without parsing the text.
        QCOMPARE(error.line(), line);
        QCOMPARE(error.column(), column);
        QCOMPARE(error.fileName(), std::string("f.yaml"));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the test to link.
QTEST_GUILESS_MAIN(TestYamlValue)
#include "tst_shared_yaml_value.moc"
