/*
 * Runs table-driven checks of Vector and HalfVector: reading from text, JSON and wire bytes,
 * printing, and equality. Each _data slot declares columns and fills rows, and Qt Test then runs
 * the slot of the same name once per row. The reading tests hand a lambda to checkRead, which
 * turns a thrown exception into a kind and message and compares these, and the list read, with the
 * row. Text, JSON and printing tests hold both kinds to the same expectations, while the byte
 * tests have a table for each kind, as the element widths differ.
 */
#include "client/vectors/half_vector.h"
#include "client/vectors/vector.h"
#include "client/vectors/vector_support.h"
#include "vector_test_support.h"

#include <QTest>

#include <concepts>
#include <functional>
#include <limits>

using namespace corvane;
using namespace corvane::test;

// Neither kind compares with the other, nor with a bare list.
static_assert(!std::equality_comparable_with<Vector, HalfVector>);
static_assert(!std::equality_comparable_with<Vector, std::vector<double>>);

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// These names are both the row prefix and the value of the "kind" column. The helpers below test
// for "Vector" alone, so any other name added here would run as HalfVector.
const QStringList kinds = {"Vector", "HalfVector"};

// Both kinds are reduced to a plain list, so one checkRead can serve them.
std::vector<double> fromTextOf(const QString& kind, const std::string& text) {
    return kind == "Vector" ? Vector::fromText(text).toList() : HalfVector::fromText(text).toList();
}

std::vector<double> fromJsonOf(const QString& kind, const std::string& json) {
    simdjson::dom::parser parser;
    // The element refers to memory owned by parser, so parser has to live until fromJson has
    // returned. The padded input may go earlier, since a DOM parse copies what it keeps. value()
    // throws simdjson's own exception on malformed JSON, which failureOf does not catch, so rows
    // must hold valid JSON.
    simdjson::dom::element element = parser.parse(simdjson::padded_string(json)).value();
    return kind == "Vector" ? Vector::fromJson(element).toList() : HalfVector::fromJson(element).toList();
}

// Runs read and compares either its list or its failure with the row's expectation.
void checkRead(const std::function<std::vector<double>()>& read) {
    QFETCH(QList<double>, expected);
    QFETCH(QString, failKind);
    QFETCH(QString, message);
    std::vector<double> actual;
    // When read throws, the assignment never happens and actual stays empty, which is why failing
    // rows expect an empty list.
    const Failure failure = failureOf([&] { actual = read(); });
    QCOMPARE(failure.kind, failKind);
    QCOMPARE(failure.message, message);
    // A plain == would reject the NaN rows and let 0.0 pass for -0.0; sameReals handles both. The
    // text argument shows the list that was read when the check fails.
    QVERIFY2(sameReals(actual, expected), vector_support::realListText(actual).c_str());
}

// Call this after the test's own input columns are added: row values are matched to columns by
// order, so rows start with the input and end with list, kind and message.
void addReadColumns() {
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<QString>("failKind");
    QTest::addColumn<QString>("message");
}

} // namespace

class TestVectorsDense : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromText_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        addReadColumns();
        for (const QString& kind : kinds) {
            // The kind is streamed here, so each row below goes on with the second column. The row
            // name becomes, for example, "Vector: reals", which keeps the names of the two kinds
            // apart.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(kind + ": " + name)) << kind;
            };
            row("reals") << "[1.5, -2.25, 0.0]" << QList<double>{1.5, -2.25, 0.0} << "none"
                         << "";
            row("empty") << "[]" << QList<double>{} << "none"
                         << "";
            // Integers are not widened: 1.0 passes as a double, then 2 is refused because it is
            // written without a fraction.
            row("whole number element") << "[1.0, 2]" << QList<double>{} << "TypeError"
                                        << "Expected a double but got int";
            row("text element") << "[1.0, \"2.0\"]" << QList<double>{} << "TypeError"
                                << "Expected a double but got String";
            row("nested list") << "[[1.0]]" << QList<double>{} << "TypeError"
                               << "Expected a double but got List";
            row("object") << "{\"a\": 1.0}" << QList<double>{} << "TypeError"
                          << "Expected a List but got Map";
            row("bare real") << "1.5" << QList<double>{} << "TypeError"
                             << "Expected a List but got double";
            // The words after "Invalid JSON: " are simdjson's description of a structural error,
            // so a library release that rewords it changes this expectation.
            row("not JSON") << "[1.0," << QList<double>{} << "FormatError"
                            << "Invalid JSON: The JSON document has an improper structure: missing or "
                               "superfluous commas, braces, missing keys, etc.";
        }
    }
    void fromText() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        checkRead([&] { return fromTextOf(kind, text.toStdString()); });
    }

    void fromJson_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        addReadColumns();
        for (const QString& kind : kinds) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(kind + ": " + name)) << kind;
            };
            row("array") << "[0.5, 1.0]" << QList<double>{0.5, 1.0} << "none"
                         << "";
            // A JSON string is unwrapped and its content read as the text form. 1e3 counts as a
            // double because of its exponent, so it gives 1000.0 and not the int error.
            row("text") << "\"[0.5, 1e3]\"" << QList<double>{0.5, 1000.0} << "none"
                        << "";
            row("whole element") << "[1]" << QList<double>{} << "TypeError"
                                 << "Expected a double but got int";
            // JSON that is neither an array nor a string is refused by its type before any list is
            // read. Hence "{}" gives this exception here, while fromText reports an object as a
            // TypeError.
            const char* noRule = "DeserializationTypeNotFoundException";
            row("int") << "1" << QList<double>{} << noRule << "No deserialization found for type int";
            // This is 2^63, one more than a signed 64-bit integer holds. simdjson gives such
            // numbers a separate unsigned type, which must still be reported as int.
            row("big int") << "9223372036854775808" << QList<double>{} << noRule
                           << "No deserialization found for type int";
            row("double") << "1.5" << QList<double>{} << noRule << "No deserialization found for type double";
            row("bool") << "true" << QList<double>{} << noRule << "No deserialization found for type bool";
            row("null") << "null" << QList<double>{} << noRule << "No deserialization found for type Null";
            row("map") << "{}" << QList<double>{} << noRule << "No deserialization found for type Map";
        }
    }
    void fromJson() {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        checkRead([&] { return fromJsonOf(kind, json.toStdString()); });
    }

    // The layout is big-endian: a signed 16-bit count, 16 unused bits that must be 0, then one
    // 32-bit float per dimension. In the first row 0002 is the count, 3fc00000 is 1.5 and c0100000
    // is -2.25.
    void vectorFromBytes_data() {
        QTest::addColumn<QByteArray>("hex");
        addReadColumns();
        QTest::newRow("two reals") << QByteArray("0002 0000 3fc00000 c0100000") << QList<double>{1.5, -2.25}
                                   << "none"
                                   << "";
        // 3dcccccd is the float nearest to 0.1. Widened to double it is about 0.100000001490116,
        // so the expectation is double(0.1f) and a literal 0.1 would fail.
        QTest::newRow("single precision kept exactly")
            << QByteArray("0001 0000 3dcccccd") << QList<double>{double(0.1f)} << "none"
            << "";
        QTest::newRow("no dimensions") << QByteArray("0000 0000") << QList<double>{} << "none"
                                       << "";
        QTest::newRow("trailing bytes ignored")
            << QByteArray("0001 0000 3fc00000 ff") << QList<double>{1.5} << "none"
            << "";
        QTest::newRow("unused set") << QByteArray("0001 0001 3fc00000") << QList<double>{} << "FormatError"
                                    << "Expected unused byte to be 0.";
        // Two floats need 4 + 2 * 4 = 12 bytes, and the row supplies 8.
        QTest::newRow("missing element")
            << QByteArray("0002 0000 3fc00000") << QList<double>{} << "FormatError"
            << "Truncated Vector data: expected at least 12 bytes, got 8";
        // The count is read before the unused field, so one byte is measured against the 2 bytes
        // of the count and not against the whole header.
        QTest::newRow("partial header") << QByteArray("00") << QList<double>{} << "FormatError"
                                        << "Truncated Vector data: expected at least 2 bytes, got 1";
        QTest::newRow("negative count") << QByteArray("ffff 0000") << QList<double>{} << "FormatError"
                                        << "Invalid Vector dimension count: -1";
    }
    void vectorFromBytes() {
        QFETCH(QByteArray, hex);
        // fromHex skips characters that are not hex digits, so the rows can group bytes with
        // spaces.
        const QByteArray bytes = QByteArray::fromHex(hex);
        checkRead([&] { return Vector::fromBytes(bytesOf(bytes)).toList(); });
    }

    void halfFromBytes_data() {
        QTest::addColumn<QByteArray>("hex");
        addReadColumns();
        // Builds a payload with a single dimension: the header 0001 0000 followed by the four hex
        // digits of one half-precision value.
        auto one = [](const char* name, const char* bits, double value) {
            QTest::newRow(name) << QByteArray("0001 0000 ") + bits << QList<double>{value} << "none"
                                << "";
        };
        one("one", "3c00", 1.0);
        // 3555 has exponent bits 13 and fraction 341, so the value is 2^(13 - 15) * (1 + 341 /
        // 1024) = 0.333251953125.
        one("third", "3555", 0.333251953125);
        one("largest normal", "7bff", 65504.0);
        one("smallest normal", "0400", std::ldexp(1.0, -14));
        // With exponent bits of 0 there is no implied leading one, and the value is the fraction
        // times 2^-24: 1 for this row and 1023 for the largest subnormal.
        one("smallest subnormal", "0001", std::ldexp(1.0, -24));
        one("largest subnormal", "03ff", std::ldexp(1023.0, -24));
        one("negative subnormal", "8001", -std::ldexp(1.0, -24));
        one("negative zero", "8000", -0.0);
        one("infinity", "7c00", infinity);
        one("negative infinity", "fc00", -infinity);
        // Exponent bits all set with a nonzero fraction mean NaN. sameReal accepts any NaN for
        // another, so these three rows check neither sign nor payload.
        one("quiet NaN", "7e00", notANumber);
        one("signalling NaN", "7c01", notANumber);
        one("negative NaN", "fe00", notANumber);
        QTest::newRow("two values") << QByteArray("0002 0000 c000 3800") << QList<double>{-2.0, 0.5} << "none"
                                    << "";
        QTest::newRow("unused set") << QByteArray("0001 0001 3c00") << QList<double>{} << "FormatError"
                                    << "expected unused to be 0";
        // Elements take 2 bytes here, so two of them need 4 + 2 * 2 = 8 bytes.
        QTest::newRow("missing element") << QByteArray("0002 0000 3c00") << QList<double>{} << "FormatError"
                                         << "Truncated HalfVector data: expected at least 8 bytes, got 6";
        QTest::newRow("negative count") << QByteArray("8000 0000") << QList<double>{} << "FormatError"
                                        << "Invalid HalfVector dimension count: -32768";
    }
    void halfFromBytes() {
        QFETCH(QByteArray, hex);
        const QByteArray bytes = QByteArray::fromHex(hex);
        checkRead([&] { return HalfVector::fromBytes(bytesOf(bytes)).toList(); });
    }

    void toString_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("text");
        QTest::newRow("reals") << QList<double>{1.0, 2.5} << "[1.0, 2.5]";
        QTest::newRow("empty") << QList<double>{} << "[]";
        // 1e21 lies far above 65504, the largest finite half, yet HalfVector must print it too. A
        // HalfVector built from a list therefore has to keep the doubles unrounded.
        QTest::newRow("exponent forms")
            << QList<double>{1e21, 1e-7, -0.0, 123.0} << "[1e+21, 1e-7, -0.0, 123.0]";
        QTest::newRow("not finite") << QList<double>{notANumber, infinity, -infinity}
                                    << "[NaN, Infinity, -Infinity]";
    }
    void toString() {
        QFETCH(QList<double>, values);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(Vector(stdList(values)).toString()), text);
        QCOMPARE(QString::fromStdString(HalfVector(stdList(values)).toString()), text);
    }

    void equality_data() {
        QTest::addColumn<QList<double>>("a");
        QTest::addColumn<QList<double>>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QList<double>{1.0, 2.0} << QList<double>{1.0, 2.0} << true;
        QTest::newRow("both empty") << QList<double>{} << QList<double>{} << true;
        QTest::newRow("order") << QList<double>{1.0, 2.0} << QList<double>{2.0, 1.0} << false;
        QTest::newRow("prefix") << QList<double>{1.0} << QList<double>{1.0, 2.0} << false;
        // Equality follows the floating-point rules, unlike sameReals: NaN differs even from
        // itself, and 0.0 equals -0.0 in the next row.
        QTest::newRow("NaN") << QList<double>{notANumber} << QList<double>{notANumber} << false;
        QTest::newRow("signed zeros") << QList<double>{0.0} << QList<double>{-0.0} << true;
    }
    void equality() {
        QFETCH(QList<double>, a);
        QFETCH(QList<double>, b);
        QFETCH(bool, equal);
        QCOMPARE(Vector(stdList(a)) == Vector(stdList(b)), equal);
        // Inequality must be the exact opposite on each row, including NaN, where == is false and
        // != is true.
        QCOMPARE(Vector(stdList(a)) != Vector(stdList(b)), !equal);
        QCOMPARE(HalfVector(stdList(a)) == HalfVector(stdList(b)), equal);
    }
};

QTEST_GUILESS_MAIN(TestVectorsDense)
#include "tst_vectors_dense.moc"
