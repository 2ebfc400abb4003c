/*
 * Checks SparseVector: reading from text, wire bytes, JSON, a dense list and a map, then printing,
 * expansion to a dense list, and equality. The reading tables are built with ok and fails, which
 * fill the expectation columns and leave the input to be streamed last; checkRead then runs the
 * read and compares fields or failure. Positions are the point to watch: text and map keys count
 * from 1, while indices() and the wire bytes count from 0.
 */
#include "client/vectors/sparse_vector.h"
#include "vector_test_support.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// std::int64_t and qint64 can be different types of the same width (long and long long on 64-bit
// Linux), and QCOMPARE needs both sides to have one type.
QList<qint64> qList(const std::vector<std::int64_t>& values) {
    return {values.begin(), values.end()};
}

// The expectation columns; each test adds its input column after them, so rows end with the input.
void addReadColumns() {
    QTest::addColumn<qint64>("dimensions");
    QTest::addColumn<QList<qint64>>("indices");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("failKind");
    QTest::addColumn<QString>("message");
}

// Runs read and compares either the vector's fields or its failure with the row's expectation.
void checkRead(const std::function<SparseVector()>& read) {
    QFETCH(qint64, dimensions);
    QFETCH(QList<qint64>, indices);
    QFETCH(QList<double>, values);
    QFETCH(QString, failKind);
    QFETCH(QString, message);
    // An empty vector to assign to inside the lambda. After a failure it still holds this value,
    // so its fields are compared just for rows that expect success.
    SparseVector vector(std::vector<double>{});
    const Failure failure = failureOf([&] { vector = read(); });
    QCOMPARE(failure.kind, failKind);
    QCOMPARE(failure.message, message);
    if (failKind == "none") {
        QCOMPARE(vector.dimensions(), dimensions);
        QCOMPARE(qList(vector.indices()), indices);
        QVERIFY(sameReals(vector.values(), values));
    }
}

// Returns the row so that the caller can stream the input into its last column. The indices are
// given from 0, even where the input's keys count from 1.
QTestData& ok(const char* name, qint64 dimensions, QList<qint64> indices, QList<double> values) {
    return QTest::newRow(name) << dimensions << indices << values << "none"
                               << "";
}

QTestData& fails(const char* name, const char* kind, const QString& message) {
    // The fillers need the exact column types: Qt Test checks the type of each streamed value, so
    // a plain int 0 would not do for the qint64 column.
    return QTest::newRow(name) << qint64(0) << QList<qint64>{} << QList<double>{} << kind << message;
}

} // namespace

class TestVectorsSparseVector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromText_data() {
        addReadColumns();
        QTest::addColumn<QString>("text");
        // Keys 1 and 3 become indices 0 and 2, and the number after the slash is the dimension
        // count. A whole number is accepted as a value here, though the dense form refuses it.
        ok("entries", 5, {0, 2}, {1.5, 2.0}) << "{1:1.5,3:2}/5";
        ok("no entries", 3, {}, {}) << "{}/3";
        // Explicit zeros are not stored: key 1 vanishes and key 2 remains as index 1.
        ok("zero value dropped", 2, {1}, {3.0}) << "{1:0.0,2:3.0}/2";
        ok("keys sorted", 4, {0, 3}, {2.0, 1.0}) << "{4:1.0,1:2.0}/4";
        ok("spaces and signs", 3, {1}, {-0.5}) << "{ +2 : -0.5 }/ 3";
        ok("dense JSON", 3, {1}, {4.0}) << "[0.0, 4.0, 0.0]";
        // Key 0 has an error of its own, which points to the counting from 1, and it is an
        // ArgumentError even when it comes from text. Other keys outside the range give a
        // FormatError.
        fails("key 0", "ArgumentError", "SparseVector map is 1-indexed, but 0 was used.") << "{0:1.0}/3";
        fails("key past the end", "FormatError", "SparseVector position 4 is out of range for 3 dimensions")
            << "{1:1.0,4:1.0}/3";
        // The range check covers entries whose value is zero as well, so dropping zeros must not
        // hide a bad key. The message quotes the key as written, counted from 1.
        fails("zero value past the end", "FormatError",
              "SparseVector position 9 is out of range for 3 dimensions")
            << "{9:0.0}/3";
        fails("negative key", "FormatError", "SparseVector position -1 is out of range for 3 dimensions")
            << "{-1:1.0}/3";
        fails("negative dimensions", "FormatError", "Invalid SparseVector dimension count: -1") << "{}/-1";
        // The limit of 1048576 is itself allowed, and its last key maps to index 1048575. The next
        // row goes one above it with no entries, so the count alone is enough for a refusal.
        ok("dimensions at the limit", 1048576, {1048575}, {1.0}) << "{1048576:1.0}/1048576";
        fails("dimensions above the limit", "FormatError",
              "SparseVector dimension count 1048577 is above the limit of 1048576")
            << "{}/1048577";
        fails("value not a real", "FormatError", "Invalid double") << "{1:abc}/3";
        fails("empty value", "FormatError", "Invalid double") << "{1:}/3";
        fails("key not whole", "FormatError", "Invalid integer: 1.5") << "{1.5:1.0}/3";
        fails("dimensions not whole", "FormatError", "Invalid integer: x") << "{1:1.0}/x";
        // 2^63 is one more than the largest signed 64-bit integer, so it must be refused while
        // parsing and not wrap to a negative key.
        fails("key out of 64 bits", "FormatError", "Invalid integer: 9223372036854775808")
            << "{9223372036854775808:1.0}/3";
        // From here to the slash rows the shape itself is wrong, and the message quotes the whole
        // text instead of the part that failed.
        fails("entry without colon", "FormatError", "Invalid sparse vector string: {1}/3") << "{1}/3";
        fails("empty entry", "FormatError", "Invalid sparse vector string: {1:1,}/3") << "{1:1,}/3";
        fails("second slash", "FormatError", "Invalid sparse vector string: {1:1}/x/3") << "{1:1}/x/3";
        // The value "2.5x/" is no real either, but the shape is judged first, so the error is not
        // "Invalid double".
        fails("slash inside the braces", "FormatError", "Invalid sparse vector string: {1:2.5x/}/3")
            << "{1:2.5x/}/3";
        fails("dense whole number", "TypeError", "Expected a double but got int") << "[0.0, 4]";
        // An opening brace alone does not select the sparse form. With no slash and count the text
        // is taken as JSON, and the dense reader refuses the object.
        fails("brace without count", "TypeError", "Expected a List but got Map") << "{\"a\":1.0}";
    }
    void fromText() {
        QFETCH(QString, text);
        checkRead([&] { return SparseVector::fromText(text.toStdString()); });
    }

    // The layout is big-endian 32-bit fields: dimensions, entry count, an unused field that must
    // be 0, then all positions, then all values as floats. The first row holds positions 0 and 2
    // followed by 1.5 and 2.0, which makes 12 + 2 * 4 + 2 * 4 = 28 bytes.
    void fromBytes_data() {
        addReadColumns();
        QTest::addColumn<QByteArray>("hex");
        ok("two entries", 5, {0, 2}, {1.5, 2.0}) << QByteArray("00000005 00000002 00000000 00000000 00000002 "
                                                               "3fc00000 40000000");
        ok("no entries", 3, {}, {}) << QByteArray("00000003 00000000 00000000");
        fails("unused set", "FormatError", "Expected unused to be 0.")
            << QByteArray("00000003 00000000 00000001");
        // A dozen bytes would otherwise stand for a dense list of 5 GB.
        fails("dimensions above the limit", "FormatError",
              "SparseVector dimension count 649986560 is above the limit of 1048576")
            << QByteArray("26be0200 00000000 00000000");
        fails("negative dimensions", "FormatError", "Invalid SparseVector dimension count: -2")
            << QByteArray("fffffffe 00000000 00000000");
        fails("negative entry count", "FormatError", "Invalid SparseVector entry count: -1")
            << QByteArray("00000003 ffffffff 00000000");
        // Stored positions count from 0, so 3 dimensions allow 0 to 2. The message gives the
        // stored number unshifted.
        fails("position past the end", "FormatError",
              "SparseVector position 3 is out of range for 3 dimensions")
            << QByteArray("00000003 00000001 00000000 00000003 3f800000");
        fails("negative position", "FormatError", "SparseVector position -1 is out of range for 3 dimensions")
            << QByteArray("00000003 00000001 00000000 ffffffff 3f800000");
        fails("missing value", "FormatError",
              "Truncated SparseVector data: expected at least 28 bytes, got 24")
            << QByteArray("00000005 00000002 00000000 00000000 00000002 3fc00000");
        // The expected size is 12 + 2147483647 * 8 = 17179869188, which does not fit in 32 bits.
        // The size has to be worked out in 64 bits, or it would wrap and the length check could
        // pass.
        fails("huge entry count", "FormatError",
              "Truncated SparseVector data: expected at least 17179869188 bytes, got 12")
            << QByteArray("00000005 7fffffff 00000000");
        // The header is checked field by field: the dimensions fit in the 6 bytes, then the entry
        // count needs 8.
        fails("partial header", "FormatError",
              "Truncated SparseVector data: expected at least 8 bytes, got 6")
            << QByteArray("00000005 0000");
    }
    void fromBytes() {
        QFETCH(QByteArray, hex);
        const QByteArray bytes = QByteArray::fromHex(hex);
        checkRead([&] { return SparseVector::fromBytes(bytesOf(bytes)); });
    }

    void fromJson_data() {
        addReadColumns();
        QTest::addColumn<QString>("json");
        ok("dense array", 3, {1}, {4.0}) << "[0.0, 4.0, -0.0]";
        ok("sparse text", 5, {2}, {2.0}) << "\"{3:2.0}/5\"";
        fails("whole element", "TypeError", "Expected a double but got int") << "[0]";
        const char* noRule = "DeserializationTypeNotFoundException";
        fails("int", noRule, "No deserialization found for type int") << "3";
        fails("bool", noRule, "No deserialization found for type bool") << "false";
        fails("null", noRule, "No deserialization found for type Null") << "null";
        fails("map", noRule, "No deserialization found for type Map") << "{\"1\": 1.0}";
    }
    void fromJson() {
        QFETCH(QString, json);
        simdjson::dom::parser parser;
        const simdjson::padded_string text(json.toStdString());
        // Parsing happens outside checkRead, so a row with malformed JSON ends the test with
        // simdjson's exception instead of being compared as an expected failure. The parser owns
        // what element refers to and must outlive the read.
        const simdjson::dom::element element = parser.parse(text).value();
        checkRead([&] { return SparseVector::fromJson(element); });
    }

    void fromDenseList() {
        // Entries are kept when they differ from zero: -0.0 equals 0.0 and is dropped, while NaN
        // compares unequal to everything and stays.
        const SparseVector vector({0.0, 4.0, -0.0, notANumber});
        QCOMPARE(vector.dimensions(), 4);
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(qList(vector.indices()), (QList<qint64>{1, 3}));
        QVERIFY(sameReals(vector.values(), {4.0, notANumber}));
    }

    void fromMap_data() {
        addReadColumns();
        QTest::addColumn<qint64>("mapDimensions");
        ok("entries", 4, {0, 3}, {2.0, 1.0}) << qint64(4);
        fails("negative dimensions", "ArgumentError", "Invalid SparseVector dimension count: -4")
            << qint64(-4);
        fails("too few dimensions", "ArgumentError",
              "SparseVector position 4 is out of range for 3 dimensions")
            << qint64(3);
        // 4294967296 is 2^32, which would become 0 if cut to 32 bits, so the limit must be tested
        // on the 64-bit value.
        fails("dimensions above the limit", "ArgumentError",
              "SparseVector dimension count 4294967296 is above the limit of 1048576")
            << qint64(4294967296);
    }
    void fromMap() {
        QFETCH(qint64, mapDimensions);
        // The map is the same for each row and only the dimensions vary. It is given out of order
        // and with a zero, so the good row also covers sorting and dropping: keys 4 and 1 become
        // indices 3 and 0.
        checkRead([&] { return SparseVector::fromMap({{4, 1.0}, {2, 0.0}, {1, 2.0}}, mapDimensions); });
    }

    void fromMapRefusesKeyZeroFirst() {
        const Failure failure = failureOf([] {
            // Both keys are invalid, and key 0 must be the one reported. Taking 1 from the
            // smallest 64-bit integer would overflow, so that key must not be shifted to count
            // from 0 before it is checked.
            SparseVector::fromMap({{std::numeric_limits<std::int64_t>::min(), 1.0}, {0, 1.0}}, 3);
        });
        QCOMPARE(failure.kind, "ArgumentError");
        QCOMPARE(failure.message, "SparseVector map is 1-indexed, but 0 was used.");
    }

    void textForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QList<double>>("dense");
        // Printing is not an echo of the input: 2 comes back as 2.0. The dense list has one
        // element per dimension, with 0.0 where there is no entry.
        QTest::newRow("entries") << "{1:1.5,3:2}/5"
                                 << "{1:1.5,3:2.0}/5" << QList<double>{1.5, 0.0, 2.0, 0.0, 0.0};
        QTest::newRow("no entries") << "{}/3"
                                    << "{}/3" << QList<double>{0.0, 0.0, 0.0};
        QTest::newRow("no dimensions") << "{}/0"
                                       << "{}/0" << QList<double>{};
        QTest::newRow("not finite") << "{1:NaN,2:-Infinity}/2"
                                    << "{1:NaN,2:-Infinity}/2"
                                    << QList<double>{notANumber, -std::numeric_limits<double>::infinity()};
    }
    void textForms() {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(QList<double>, dense);
        const SparseVector vector = SparseVector::fromText(text.toStdString());
        QCOMPARE(QString::fromStdString(vector.toString()), printed);
        QVERIFY(sameReals(vector.toList(), dense));
    }

    void equality_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        // The dense and the sparse spelling of one vector must compare equal, since both are read
        // into the same entries.
        QTest::newRow("same") << "{1:1.5,3:2.0}/5"
                              << "[1.5, 0.0, 2.0, 0.0, 0.0]" << true;
        // The entries are identical, so the dimension count alone must make these differ.
        QTest::newRow("dimensions") << "{1:1.5}/5"
                                    << "{1:1.5}/6" << false;
        QTest::newRow("position") << "{1:1.5}/5"
                                  << "{2:1.5}/5" << false;
        QTest::newRow("value") << "{1:1.5}/5"
                               << "{1:2.5}/5" << false;
        QTest::newRow("NaN") << "{1:NaN}/5"
                             << "{1:NaN}/5" << false;
    }
    void equality() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(SparseVector::fromText(a.toStdString()) == SparseVector::fromText(b.toStdString()), equal);
    }
};

QTEST_GUILESS_MAIN(TestVectorsSparseVector)
#include "tst_vectors_sparse_vector.moc"
