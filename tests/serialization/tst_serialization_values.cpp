// The value kinds and the base rules of SerializationManager: how each kind is written, how it is
// read back, and how bad input fails.

#include "client/serialization/serialization_manager.h"
#include "util/errors.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <set>

using namespace corvane;

// Lets a DateTime be stored in a test table column. The macro has to stand outside any namespace
// and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(DateTime)

namespace {

// Runs body with the machine's time zone set to the given POSIX TZ value, then restores it.
template <class F> void inTimeZone(const char* zone, F body) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards old serves only to tell whether the variable existed, so that an unset one is
    // removed again and not left empty.
    const std::string saved = old ? old : "";
    setenv("TZ", zone, 1);
    // The C library reads TZ again only when told to, so each change of the variable is followed
    // by this call.
    tzset();
    try {
        body();
    } catch (...) {
        // The zone belongs to the whole process, so it is restored before the exception moves on;
        // otherwise later tests would run in the wrong zone. A failed QCOMPARE in a lambda body
        // just returns from it and reaches the normal restore below.
        old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
        tzset();
        throw;
    }
    old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
    tzset();
}

// Gives the short names that the result column uses after its "!". The first matching cast wins,
// so a class derived from another one in the chain has to be tested before its base.
QString errorKind(const std::exception& e) {
    if (dynamic_cast<const DeserializationTypeNotFoundException*>(&e)) {
        return "notFound";
    }
    if (dynamic_cast<const TypeError*>(&e)) {
        return "type";
    }
    if (dynamic_cast<const FormatError*>(&e)) {
        return "format";
    }
    if (dynamic_cast<const ArgumentError*>(&e)) {
        return "argument";
    }
    return "other";
}

} // namespace

// Covers both directions. Encoding is static and needs no manager, while decoding goes through a
// manager instance with a requested type or a class name in the data. The tables check the value
// classes' own parsers directly first; deserializesValueKinds then sends the same kinds through
// the manager, where the class of the exception matters as much as the value.
class TestSerializationValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void encodesValueKinds() {
        using M = SerializationManager;
        // A Duration holds microseconds and is written in whole milliseconds, cut towards zero:
        // 1999 gives 1, and -1500 gives -1 where rounding down would give -2.
        QCOMPARE(M::encode(Duration(1999)), std::string("1"));
        QCOMPARE(M::encode(Duration(-1500)), std::string("-1"));
        // Bytes travel as base64 inside a fixed text wrapper, which is written even when there are
        // no bytes.
        QCOMPARE(M::encode(ByteData()), std::string("\"decode('', 'base64')\""));
        QCOMPARE(M::encode(ByteData({'h', 'i', '!', '?'})), std::string("\"decode('aGkhPw==', 'base64')\""));
        // JSON object keys must be strings, so a map with other keys is written as a list of key
        // and value pairs. std::map sorts its keys, which puts 1 before 2 whatever the order given
        // here.
        const std::map<std::int64_t, std::string> byNumber{{2, "b"}, {1, "a"}};
        QCOMPARE(M::encode(byNumber), std::string(R"([{"k":1,"v":"a"},{"k":2,"v":"b"}])"));
        QCOMPARE(M::encode(std::set<std::string>{"b", "a"}), std::string(R"(["a","b"])"));
        // The number is far beyond 64 bits and so is written as text; its leading zeros are
        // dropped and its sign kept.
        QCOMPARE(M::encode(BigInt::parse("-000123456789012345678901234567890")),
                 std::string(R"("-123456789012345678901234567890")"));
        // The escaped space has to come out as it went in, neither decoded nor escaped a second
        // time.
        const std::string uri = "https://example.org/a%20b?q=1#f";
        QCOMPARE(M::encode(Uri::parse(uri)), "\"" + uri + "\"");
        QCOMPARE(M::encode(std::optional<std::int64_t>()), std::string("null"));
        // The map's indices start at 1: index 2 of a vector of length 3 is the middle element.
        QCOMPARE(M::encode(SparseVector::fromMap({{2, 1.5}}, 3)), std::string("[0.0,1.5,0.0]"));
        QCOMPARE(M::encode(Bit({true, false, true})), std::string("[true,false,true]"));
        // Quotes, backslashes and control characters are escaped, while the slash and the accented
        // letter are written as they are. In the C++ literal the slash also ends the hexadecimal
        // escape, since it is not a hex digit.
        QCOMPARE(M::encode(std::string("a\"b\\c\n\x01/é")), std::string("\"a\\\"b\\\\c\\n\\u0001/é\""));
    }

    void encodesReals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A whole real keeps its ".0", so a reader can tell it from an integer. The manager relies
        // on that difference when it refuses 3.0 as an int.
        QTest::newRow("whole") << 1.0 << "1.0";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("small") << 1e-7 << "1e-7";
        QTest::newRow("large") << 1e21 << "1e+21";
        // Together with the row above this fixes where the exponent form begins: 1e20 is still
        // written out in digits, 1e21 is not.
        QTest::newRow("below large") << 1e20 << "100000000000000000000.0";
        // Zero keeps its sign, which a comparison of numbers would miss because -0.0 equals 0.0.
        QTest::newRow("negative zero") << -0.0 << "-0.0";
    }

    void encodesReals() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(SerializationManager::encode(value)), text);
    }

    // JSON has no way to write NaN or infinity, so encoding throws, also when the value sits
    // inside a list.
    void refusesNonFiniteReals() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(ArgumentError, SerializationManager::encode(nan));
        QVERIFY_THROWS_EXCEPTION(ArgumentError, SerializationManager::encode(std::vector<double>{
                                                    1, std::numeric_limits<double>::infinity()}));
    }

    void encodesNestedValuesCompactAndInOrder() {
        // The keys are deliberately out of alphabetical order: an OrderedMap must keep "z" before
        // "a", where std::map would sort them.
        OrderedMap<std::string, std::vector<std::optional<double>>> map{{"z", {1.5, std::nullopt}},
                                                                        {"a", {}}};
        JsonObject arguments{{"numEntries", 100},
                             {"filter", nullptr},
                             {"nested", toJsonValue(std::vector<std::vector<std::int64_t>>{{1, 2}, {}})},
                             {"map", toJsonValue(map)},
                             {"when", toJsonValue(DateTime::utc(2024, 1, 2))},
                             {"method", "getSessionLog"}};
        QCOMPARE(SerializationManager::encode(arguments),
                 std::string(
                     R"({"numEntries":100,"filter":null,"nested":[[1,2],[]],"map":{"z":[1.5,null],"a":[]},)"
                     R"("when":"2024-01-02T00:00:00.000Z","method":"getSessionLog"})"));
    }

    void writesAndParsesDateTimes_data() {
        QTest::addColumn<DateTime>("value");
        QTest::addColumn<QString>("text");
        // The fraction has three digits when the time is a whole number of milliseconds, and six
        // as soon as there are microseconds left over.
        QTest::newRow("milliseconds")
            << DateTime::utc(2024, 3, 5, 14, 7, 9, 250) << "2024-03-05T14:07:09.250Z";
        QTest::newRow("microseconds")
            << DateTime::utc(2024, 3, 5, 14, 7, 9, 250, 125) << "2024-03-05T14:07:09.250125Z";
        // Leading zeros must be kept: 5 microseconds are .000005, not .5.
        QTest::newRow("five microseconds")
            << DateTime::utc(2024, 3, 5, 14, 7, 9, 0, 5) << "2024-03-05T14:07:09.000005Z";
        // Years that don't fit four digits are written with a sign and six digits. A negative year
        // within four digits, as in the next row, keeps four.
        QTest::newRow("six-digit year") << DateTime::utc(12345) << "+012345-01-01T00:00:00.000Z";
        QTest::newRow("year -1") << DateTime::utc(-1, 6, 30, 23, 59, 59, 999) << "-0001-06-30T23:59:59.999Z";
        QTest::newRow("year -10000") << DateTime::utc(-10000) << "-010000-01-01T00:00:00.000Z";
        // One microsecond before the epoch belongs to the previous day. A division that cuts
        // towards zero would put it on 1 January 1970.
        QTest::newRow("before epoch")
            << DateTime::fromMicrosecondsSinceEpoch(-1) << "1969-12-31T23:59:59.999999Z";
        // 2000 is divisible by 400, so it is a leap year although it ends a century.
        QTest::newRow("leap day") << DateTime::utc(2000, 2, 29) << "2000-02-29T00:00:00.000Z";
    }

    // Each row is checked in both directions, so the text written is also a text that parse reads
    // back to an equal value.
    void writesAndParsesDateTimes() {
        QFETCH(DateTime, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(value.toUtcString()), text);
        QCOMPARE(DateTime::parse(text.toStdString()), value);
    }

    void localDateTimesTravelInUtc() {
        inTimeZone("UTC-2", [] { // POSIX sign: two hours east of UTC
            const DateTime local = DateTime::local(2024, 3, 5, 10);
            QVERIFY(!local.isUtc());
            // 10:00 in a zone two hours ahead is 08:00 in UTC.
            QCOMPARE(local.toUtcString(), std::string("2024-03-05T08:00:00.000Z"));
            QCOMPARE(SerializationManager::encode(local), std::string("\"2024-03-05T08:00:00.000Z\""));
            // fields gives the clock time in the value's own zone, so the same instant shows hour
            // 10 as local and hour 8 after toUtc.
            QCOMPARE(local.fields().hour, 10);
            QCOMPARE(local.toUtc().fields().hour, 8);
            // A text without a zone is read as local time, which is why this check has to run
            // inside the changed zone.
            QCOMPARE(DateTime::parse("2024-03-05T10:00:00"), local);
        });
    }

    void parsesLenientDateTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // empty: a FormatError
        QTest::newRow("basic format") << "20240305T140709Z"
                                      << "2024-03-05T14:07:09.000Z";
        // The comma works as a decimal point, so ",5" is half a second and not 5 milliseconds.
        QTest::newRow("space and comma") << "2024-03-05 14:07:09,5Z"
                                         << "2024-03-05T14:07:09.500Z";
        // The offset is subtracted to reach UTC: 14:07 less 1:30 is 12:37. The seconds may be left
        // out.
        QTest::newRow("offset") << "2024-03-05T14:07+01:30"
                                << "2024-03-05T12:37:00.000Z";
        // An offset west of UTC is added, and the result may move to the next day: 23:30 plus one
        // hour is 00:30 on the 6th. The colon in the offset is optional.
        QTest::newRow("offset west") << "2024-03-05T23:30:00-0100"
                                     << "2024-03-06T00:30:00.000Z";
        // Digits past the sixth are dropped and not rounded; rounding would end in 457.
        QTest::newRow("nanoseconds cut") << "2024-03-05T14:07:09.123456789Z"
                                         << "2024-03-05T14:07:09.123456Z";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("month 13") << "2024-13-01T00:00:00Z"
                                  << "";
        // 2023 is not a leap year, so its February ends on the 28th. The day has to be refused and
        // not carried over into March.
        QTest::newRow("february 30") << "2023-02-29T00:00:00Z"
                                     << "";
        QTest::newRow("hour 25") << "2024-03-05T25:00:00Z"
                                 << "";
        QTest::newRow("empty fraction") << "2024-03-05T14:07:09.Z"
                                        << "";
        QTest::newRow("seven-digit year") << "+1000000-01-01T00:00:00Z"
                                          << "";
        // Six digits are a valid form for a year, so what fails here is the instant, which lies
        // outside the supported span.
        QTest::newRow("out of span") << "-999999-01-01T00:00:00Z"
                                     << "";
        QTest::newRow("trailing text") << "2024-03-05T14:07:09Zx"
                                       << "";
        QTest::newRow("words") << "yesterday"
                               << "";
    }

    void parsesLenientDateTimes() {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        if (utc.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(FormatError, DateTime::parse(text.toStdString()));
        } else {
            QCOMPARE(QString::fromStdString(DateTime::parse(text.toStdString()).toUtcString()), utc);
        }
    }

    // The wire form reuses the day of the last one read: a text read after another gives what it
    // gives alone.
    void readsWireDateTimesAfterOthers_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // empty: a FormatError
        QTest::newRow("same day") << "2024-03-05T14:07:09.250Z"
                                  << "2024-03-05T00:00:00.000Z"
                                  << "2024-03-05T00:00:00.000Z";
        QTest::newRow("same day, microseconds") << "2024-03-05T14:07:09.250Z"
                                                << "2024-03-05T23:59:59.999999Z"
                                                << "2024-03-05T23:59:59.999999Z";
        // Recognizing the day must not skip the check of the time: hour 24 is refused here too.
        QTest::newRow("same day, bad hour") << "2024-03-05T14:07:09.250Z"
                                            << "2024-03-05T24:00:00.000Z"
                                            << "";
        // The space makes this a lenient form and not the wire form, and it must still give the
        // same instant.
        QTest::newRow("same day, space") << "2024-03-05T14:07:09.250Z"
                                         << "2024-03-05 14:07:09.250Z"
                                         << "2024-03-05T14:07:09.250Z";
        QTest::newRow("next day") << "2024-03-05T14:07:09.250Z"
                                  << "2024-03-06T14:07:09.250Z"
                                  << "2024-03-06T14:07:09.250Z";
        // Only the year differs, so a comparison of month and day alone would return the wrong
        // date.
        QTest::newRow("other year, same month and day") << "2024-03-05T14:07:09.250Z"
                                                        << "2023-03-05T14:07:09.250Z"
                                                        << "2023-03-05T14:07:09.250Z";
        // The first text fails because its day doesn't exist. If that day were remembered all the
        // same, the second text would be accepted.
        QTest::newRow("after a day that does not exist") << "2023-02-29T00:00:00.000Z"
                                                         << "2023-02-29T00:00:01.000Z"
                                                         << "";
        // Here the day is real, as 2024 is a leap year, and just the hour is wrong. The failure
        // must not spoil the next text of that day.
        QTest::newRow("after a bad hour of a leap day") << "2024-02-29T25:00:00.000Z"
                                                        << "2024-02-29T01:00:00.000Z"
                                                        << "2024-02-29T01:00:00.000Z";
    }

    void readsWireDateTimesAfterOthers() {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, utc);
        try {
            // The result is thrown away; the call matters for the day it may leave behind in
            // parse. Some rows fail here on purpose, so a FormatError is expected and ignored.
            DateTime::parse(before.toStdString());
        } catch (const FormatError&) {
            // Read only for what it leaves behind.
        }
        if (utc.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(FormatError, DateTime::parse(text.toStdString()));
        } else {
            QCOMPARE(QString::fromStdString(DateTime::parse(text.toStdString()).toUtcString()), utc);
        }
    }

    void validatesUuids_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical"); // empty: a FormatError
        // The nil value is accepted although its version digit is 0. The row "max" shows that the
        // value made up of f digits gets no such exception.
        QTest::newRow("nil") << "00000000-0000-0000-0000-000000000000"
                             << "00000000-0000-0000-0000-000000000000";
        // Upper case is accepted on input and turned into lower case, so equal identifiers have
        // equal texts.
        QTest::newRow("upper case") << "550E8400-E29B-41D4-A716-446655440000"
                                    << "550e8400-e29b-41d4-a716-446655440000";
        QTest::newRow("version 8 variant b") << "550e8400-e29b-81d4-b716-446655440000"
                                             << "550e8400-e29b-81d4-b716-446655440000";
        // The version is the first digit of the third group; 8 is accepted in the row above and 9
        // is not.
        QTest::newRow("version 9") << "550e8400-e29b-91d4-a716-446655440000"
                                   << "";
        // The variant is the first digit of the fourth group: a and b pass in other rows, c does
        // not.
        QTest::newRow("variant c") << "550e8400-e29b-41d4-c716-446655440000"
                                   << "";
        QTest::newRow("max") << "ffffffff-ffff-ffff-ffff-ffffffffffff"
                             << "";
        QTest::newRow("no dashes") << "550e8400e29b41d4a716446655440000"
                                   << "";
        // The length is still 36 because the second group gained the digit that the first one
        // lost, so a check of the length alone would let this through.
        QTest::newRow("dash misplaced") << "550e840-0e29b-41d4-a716-446655440000"
                                        << "";
        QTest::newRow("not hex") << "550e8400-e29b-41d4-a716-44665544000g"
                                 << "";
        QTest::newRow("too long") << "550e8400-e29b-41d4-a716-4466554400001"
                                  << "";
    }

    void validatesUuids() {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        if (canonical.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(FormatError, UuidValue::fromString(text.toStdString()));
        } else {
            QCOMPARE(QString::fromStdString(UuidValue::fromString(text.toStdString()).toString()), canonical);
        }
    }

    // Base deserialize, one value kind per row: the result written back by encode, or the error kind.
    void deserializesValueKinds_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("nullable");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("result"); // encode of the result, or "!" + the error kind
        QTest::newRow("int") << "int" << false << "-9223372036854775808"
                             << "-9223372036854775808";
        QTest::newRow("int from real") << "int" << false << "3.5"
                                       << "!type";
        // A real is refused as an int even if its fraction is zero; the way the number is written
        // decides, not its value.
        QTest::newRow("int from 3.0") << "int" << false << "3.0"
                                      << "!type";
        // One more than the largest 64-bit integer. It is still valid JSON, so it fails as a wrong
        // type and not as a bad format.
        QTest::newRow("int above range") << "int" << false << "9223372036854775808"
                                         << "!type";
        QTest::newRow("int from text") << "int" << false << R"("3")"
                                       << "!type";
        QTest::newRow("int null") << "int" << false << "null"
                                  << "!type";
        QTest::newRow("int? null") << "int" << true << "null"
                                   << "null";
        QTest::newRow("double from whole") << "double" << false << "3"
                                           << "3.0";
        // The nearest double is 18446744073709551616. Encoding writes the shortest digits that
        // identify that double and fills up with zeros, hence 552000 at the end.
        QTest::newRow("double from huge whole") << "double" << false << "18446744073709551615"
                                                << "18446744073709552000.0";
        QTest::newRow("String") << "String" << false << R"("a")"
                                << R"("a")";
        QTest::newRow("bool") << "bool" << false << "true"
                              << "true";
        QTest::newRow("bool from 1") << "bool" << false << "1"
                                     << "!type";
        QTest::newRow("DateTime") << "DateTime" << false << R"("2024-03-05T14:07:09.250125Z")"
                                  << R"("2024-03-05T14:07:09.250125Z")";
        QTest::newRow("DateTime bad") << "DateTime" << false << R"("2024-03-05X")"
                                      << "!format";
        QTest::newRow("DateTime number") << "DateTime" << false << "5"
                                         << "!type";
        QTest::newRow("ByteData empty") << "ByteData" << false << "\"decode('', 'base64')\""
                                        << "\"decode('', 'base64')\"";
        // The wrapper is cut off by length and its content is not looked at: 8 characters in front
        // and 12 behind, which leaves "aGk=".
        QTest::newRow("ByteData prefix unseen") << "ByteData" << false << R"("xxxxxxxxaGk=yyyyyyyyyyyy")"
                                                << "\"decode('aGk=', 'base64')\"";
        // The wrapper takes 20 characters and this text has 19, so there is nothing valid left to
        // cut.
        QTest::newRow("ByteData too short") << "ByteData" << false << "\"decode('', 'base64'\""
                                            << "!format";
        QTest::newRow("ByteData bad base64") << "ByteData" << false << "\"decode('a*b=', 'base64')\""
                                             << "!format";
        // Base64 comes in groups of four characters, so three without the padding are refused.
        QTest::newRow("ByteData bad length") << "ByteData" << false << "\"decode('aGk', 'base64')\""
                                             << "!format";
        QTest::newRow("Duration") << "Duration" << false << "1500"
                                  << "1500";
        // The number counts milliseconds and is multiplied by 1000 for storage. That would
        // overflow 64 bits, and it is reported as a wrong type.
        QTest::newRow("Duration overflow") << "Duration" << false << "9223372036854775807"
                                           << "!type";
        QTest::newRow("UuidValue") << "UuidValue" << false << R"("550E8400-E29B-41D4-A716-446655440000")"
                                   << R"("550e8400-e29b-41d4-a716-446655440000")";
        QTest::newRow("UuidValue bad") << "UuidValue" << false << R"("nope")"
                                       << "!format";
        QTest::newRow("Uri") << "Uri" << false << R"("mailto:a@b.c")"
                             << R"("mailto:a@b.c")";
        // Without the leading "./" the "a" would read as a scheme, so the prefix has to survive
        // reading and writing.
        QTest::newRow("Uri relative with colon") << "Uri" << false << R"("./a:b")"
                                                 << R"("./a:b")";
        QTest::newRow("Uri space") << "Uri" << false << R"("http://a b")"
                                   << "!format";
        // A percent sign needs two hex digits after it.
        QTest::newRow("Uri bad escape") << "Uri" << false << R"("a%2")"
                                        << "!format";
        // A scheme has to start with a letter.
        QTest::newRow("Uri bad scheme") << "Uri" << false << R"("1a:b")"
                                        << "!format";
        // Zero has no sign here, unlike the negative zero of a double.
        QTest::newRow("BigInt") << "BigInt" << false << R"("-0")"
                                << R"("0")";
        QTest::newRow("BigInt bad") << "BigInt" << false << R"("12a")"
                                    << "!format";
        QTest::newRow("Vector") << "Vector" << false << "[1.0,2.5]"
                                << "[1.0,2.5]";
        // Elements must be written as reals. This is stricter than a plain double, which accepts
        // the whole number 3 above.
        QTest::newRow("Vector whole element") << "Vector" << false << "[1]"
                                              << "!type";
        QTest::newRow("Bit") << "Bit" << false << "[true,false]"
                             << "[true,false]";
        QTest::newRow("SparseVector? null") << "SparseVector" << true << "null"
                                            << "null";
        // A manager without added classes knows just the built-in kinds, so a model's name is not
        // found whatever its data holds.
        QTest::newRow("unknown") << "LogEntry" << false << "{}"
                                 << "!notFound";
    }

    void deserializesValueKinds() {
        QFETCH(QString, type);
        QFETCH(bool, nullable);
        QFETCH(QString, json);
        QFETCH(QString, result);
        SerializationManager manager;
        QString actual;
        try {
            // Decoding and writing back are both inside the try, so an error from either ends up
            // as "!" and its kind, and one comparison covers both outcomes.
            const DecodedValue value =
                manager.decode(json.toStdString(), RequestedType(type.toStdString(), nullable));
            actual = QString::fromStdString(toJsonValue(value).toCompactString());
        } catch (const std::exception& e) {
            actual = "!" + errorKind(e);
        }
        QCOMPARE(actual, result);
    }

    void classNamesOfValueKinds() {
        SerializationManager manager;
        // The data is in milliseconds and the constructor takes microseconds, so 2 becomes 2000.
        QCOMPARE(manager.decodeWithType(R"({"className":"Duration","data":2})").as<Duration>(),
                 Duration(2000));
        // The two keys may come in either order.
        QCOMPARE(manager.decodeWithType(R"({"data":"x","className":"String"})").as<std::string>(),
                 std::string("x"));
        // A missing "data" fails just as an explicit null does for a type that isn't nullable.
        QVERIFY_THROWS_EXCEPTION(TypeError, manager.decodeWithType(R"({"className":"int"})"));
        // A container is not a valid class name here, even though a list can be requested as a
        // type.
        QVERIFY_THROWS_EXCEPTION(FormatError,
                                 manager.decodeWithType(R"({"className":"List<int>","data":[]})"));
    }

    void requestedTypesPrintAndCompare() {
        const RequestedType logEntry("LogEntry");
        const RequestedType text("String");
        QCOMPARE(RequestedType("int").toString(), std::string("int"));
        QCOMPARE(RequestedType::listOf(logEntry).toString(), std::string("List<LogEntry>"));
        QCOMPARE(logEntry.asNullable().toString(), std::string("LogEntry?"));
        QCOMPARE(RequestedType::mapOf(text, text, true).toString(), std::string("Map<String, String>?"));
        QCOMPARE(RequestedType::listOf(text, true).toString(), std::string("List<String>?"));
        // The C++ type maps to the same description as one built by hand: the optional becomes the
        // nullable mark on the list, not on its elements.
        QCOMPARE(requestedTypeOf<std::optional<std::vector<std::string>>>(),
                 RequestedType::listOf(text, true));
        QVERIFY(logEntry != logEntry.asNullable());
        // Nullability counts at every level, so a list of nullable entries is a different type
        // from a list of entries.
        QVERIFY(RequestedType::listOf(logEntry) != RequestedType::listOf(logEntry.asNullable()));
        // The element types are separate objects, so equality has to compare what they describe
        // and not which object they are.
        QVERIFY(RequestedType::listOf(logEntry) == RequestedType::listOf(RequestedType("LogEntry")));
    }
};

QTEST_GUILESS_MAIN(TestSerializationValues)
#include "tst_serialization_values.moc"
