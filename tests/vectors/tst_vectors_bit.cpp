/*
 * Table-driven checks of how Bit is read from text, from a JSON element and from bytes, and of
 * when two Bits are equal. For the three readers, the data function declares the shared
 * expectation columns first, adds its own input column, then fills rows through ok and fails. The
 * test slot fetches that input and hands checkRead a lambda that does the read. checkRead fetches
 * the expectations itself and compares either the value or the failure. Equality has its own
 * columns and does not use these helpers.
 */
#include "client/vectors/bit.h"
#include "vector_test_support.h"

#include <QTest>

#include <functional>

using namespace corvane;
using namespace corvane::test;

namespace {

// Reads a bit text such as "0110" into truth values, independently of the code under test.
std::vector<bool> bitsOf(const QString& text) {
    // The first character becomes the first element, and any character other than '1' counts as
    // false, so expectation texts must hold only 0 and 1.
    std::vector<bool> bits;
    for (QChar c : text) {
        bits.push_back(c == '1');
    }
    return bits;
}

// The expectation columns; each test adds its input column after them, so rows end with the input.
void addReadColumns() {
    // Rows stream their values in this order and with these exact types, so a change here must be
    // matched in both ok and fails.
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QByteArray>("dataHex");
    QTest::addColumn<QString>("failKind");
    QTest::addColumn<QString>("message");
}

// Runs read and compares either the value (its bits, data bytes and text) or its failure with the row.
void checkRead(const std::function<Bit()>& read) {
    // A failing QCOMPARE returns from this helper only, not from the calling slot, which is why
    // each slot makes checkRead its last statement.
    QFETCH(QString, bits);
    QFETCH(QByteArray, dataHex);
    QFETCH(QString, failKind);
    QFETCH(QString, message);
    // A placeholder for the lambda to assign; when read throws it stays empty and the value checks
    // below are skipped.
    Bit bit(std::vector<bool>{});
    const Failure failure = failureOf([&] { bit = read(); });
    QCOMPARE(failure.kind, failKind);
    QCOMPARE(failure.message, message);
    if (failKind == "none") {
        QCOMPARE(bit.length(), bits.size());
        QCOMPARE(bit.toList(), bitsOf(bits));
        QCOMPARE(QString::fromStdString(bit.toString()), bits);
        // Whole bytes are compared, including bits beyond the length: 0110 may be stored as 60 or
        // as 6f, and the row has to say which.
        const QByteArray data(reinterpret_cast<const char*>(bit.data().data()), qsizetype(bit.data().size()));
        QCOMPARE(data.toHex(), dataHex);
    }
}

// Returns the row still open, so the caller can stream the input as its last column.
QTestData& ok(const char* name, const char* bits, const char* dataHex) {
    return QTest::newRow(name) << bits << QByteArray(dataHex) << "none"
                               << "";
}

// Bits and data are only fillers here, since checkRead ignores them unless the kind is "none".
QTestData& fails(const char* name, const char* kind, const QString& message) {
    return QTest::newRow(name) << "" << QByteArray() << kind << message;
}

} // namespace

class TestVectorsBit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromText_data() {
        addReadColumns();
        QTest::addColumn<QString>("text");
        ok("bit string", "0110", "60") << "0110";
        // Bits fill each byte from the highest down: the first eight give 80, the remaining 001 is
        // padded with zeros to 20.
        ok("eleven bits", "10000000001", "8020") << "10000000001";
        ok("JSON truth values", "101", "a0") << "[true, false, true]";
        ok("empty JSON array", "", "") << "[]";
        // Stricter than fromJson, which takes numbers as list elements.
        fails("JSON ones and zeros", "FormatError", "Invalid bit string: [1,0,1]") << "[1,0,1]";
        fails("other character", "FormatError", "Invalid bit string: 01a") << "01a";
        fails("space", "FormatError", "Invalid bit string: 01 1") << "01 1";
        fails("JSON not a list", "TypeError", "Expected a List but got bool") << "true";
        fails("empty", "FormatError", "Invalid JSON: Empty: no JSON found") << "";
    }
    void fromText() {
        QFETCH(QString, text);
        checkRead([&] { return Bit::fromText(text.toStdString()); });
    }

    void fromJson_data() {
        addReadColumns();
        QTest::addColumn<QString>("json");
        // Only 1, true and 1.0 become set bits; the string "1", 2 and null become 0, giving 1010
        // 1000, or a8.
        ok("ones, truth values and others", "10101000", "a8") << "[1, 0, true, false, 1.0, \"1\", 2, null]";
        ok("bit text", "0110", "60") << "\"0110\"";
        const char* noRule = "DeserializationTypeNotFoundException";
        fails("int", noRule, "No deserialization found for type int") << "1";
        fails("double", noRule, "No deserialization found for type double") << "0.5";
        fails("bool", noRule, "No deserialization found for type bool") << "true";
        fails("null", noRule, "No deserialization found for type Null") << "null";
        fails("map", noRule, "No deserialization found for type Map") << "{}";
    }
    void fromJson() {
        QFETCH(QString, json);
        // The element points into the parser's document, so the parser has to live until checkRead
        // has run the lambda.
        simdjson::dom::parser parser;
        const simdjson::padded_string text(json.toStdString());
        const simdjson::dom::element element = parser.parse(text).value();
        checkRead([&] { return Bit::fromJson(element); });
    }

    void fromBytes_data() {
        addReadColumns();
        QTest::addColumn<QByteArray>("hex");
        ok("four bits", "0110", "60") << QByteArray("00000004 60");
        ok("no bits", "", "") << QByteArray("00000000");
        ok("bits past the length kept", "0110", "6f") << QByteArray("00000004 6f");
        ok("bytes past the length kept", "0110", "60ff") << QByteArray("00000004 60ff");
        // Nine bits need two bytes after the four-byte length, hence at least 6, while the row
        // supplies 4 + 1 = 5.
        fails("missing byte", "FormatError", "Truncated Bit data: expected at least 6 bytes, got 5")
            << QByteArray("00000009 ff");
        fails("partial header", "FormatError", "Truncated Bit data: expected at least 4 bytes, got 3")
            << QByteArray("000000");
        fails("negative length", "FormatError", "Invalid Bit length: -8") << QByteArray("fffffff8 ff");
    }
    void fromBytes() {
        QFETCH(QByteArray, hex);
        // fromHex skips the space that sets the length apart from the data in the rows.
        const QByteArray bytes = QByteArray::fromHex(hex);
        checkRead([&] { return Bit::fromBytes(bytesOf(bytes)); });
    }

    void equality_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QByteArray("00000004 60") << QByteArray("00000004 60") << true;
        QTest::newRow("length") << QByteArray("00000004 60") << QByteArray("00000005 60") << false;
        QTest::newRow("bit") << QByteArray("00000004 60") << QByteArray("00000004 70") << false;
        // Both hold 0110 in their four counted bits, yet the differing last bit of the byte, 60
        // against 61, makes them unequal.
        QTest::newRow("bits past the length")
            << QByteArray("00000004 60") << QByteArray("00000004 61") << false;
    }
    void equality() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        const QByteArray first = QByteArray::fromHex(a);
        const QByteArray second = QByteArray::fromHex(b);
        QCOMPARE(Bit::fromBytes(bytesOf(first)) == Bit::fromBytes(bytesOf(second)), equal);
    }
};

QTEST_GUILESS_MAIN(TestVectorsBit)
#include "tst_vectors_bit.moc"
