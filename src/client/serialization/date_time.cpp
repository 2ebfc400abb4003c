/*
 * Converts between calendar dates, ISO-style text and a count of microseconds since 1970-01-01
 * UTC. A DateTime holds that UTC count plus a flag that says whether its fields are read as UTC or
 * as the machine's local time. Parsing first tries a fast reader for the two fixed layouts that
 * toUtcString writes for years 0 to 9999, then falls back to a general parser that throws on bad
 * text. Calendar arithmetic runs through day numbers in 400-year eras, and local times are
 * resolved through the system's zone offset. The fast reader keeps its last day per thread.
 */
#include "client/serialization/date_time.h"

#include "util/errors.h"

#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>

namespace corvane {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;
constexpr std::int64_t maxDays = 100'000'000;

// Division that rounds down, so instants before 1970 land in the right unit: -1 microsecond is on
// day -1, where plain division would give day 0. b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date; month in 1..12.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so a leap day is the last day of its year and shifts no
    // later month.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0. The 153/5 term yields the month lengths: March gives 0,
    // April (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01: era 4, yoe 369, doy 306, doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil; sets year, month and day and leaves the time fields alone.
void civilFromDays(std::int64_t z, DateTime::Fields& f) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on an era's final day:
    // for doe 146096 the sum is 145999, year 399; without it the result would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so their calendar year is one higher.
    f.year = yoe + era * 400 + (f.month <= 2 ? 1 : 0);
}

bool isLeapYear(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be in 1..12, since it indexes the table; callers test the month first.
int daysInMonth(std::int64_t y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Offset of the machine's local time from UTC at the given instant, in seconds.
std::int64_t localOffsetSeconds(std::int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    // An instant that the system cannot break down into fields is treated as having no offset.
    if (localtime_r(&t, &tm) == nullptr) {
        return 0;
    }
    // Positive east of UTC, with daylight saving included.
    return tm.tm_gmtoff;
}

// Microseconds since the epoch of calendar fields read as UTC; months and the time fields carry
// over. Empty when the result lies outside the supported span.
bool utcMicros(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
               std::int64_t minute, std::int64_t second, std::int64_t millisecond, std::int64_t microsecond,
               std::int64_t& out) {
    // Bounds the year before it is multiplied, so the month and day arithmetic cannot overflow.
    if (year > 400'000 || year < -400'000) {
        return false;
    }
    // Counts months from zero to carry them into the year: month 13 of 2024 becomes January 2025,
    // month 0 becomes December 2023.
    const std::int64_t months = year * 12 + (month - 1);
    const std::int64_t y = floorDiv(months, 12);
    const int m = static_cast<int>(months - y * 12) + 1;
    const std::int64_t days = daysFromCivil(y, m, 1) + (day - 1);
    // Twice the span is let through, because negative or large time fields may still bring the sum
    // back into range.
    if (days > 2 * maxDays || days < -2 * maxDays) {
        return false;
    }
    // Each unit is added before scaling to the next, so hour 25 runs into the next day. At the
    // widest day counts the product exceeds 64 bits; the overflow flag collects this and out stays
    // untouched.
    std::int64_t total = days * 24;
    bool overflow = __builtin_add_overflow(total, hour, &total);
    overflow |= __builtin_mul_overflow(total, 60, &total);
    overflow |= __builtin_add_overflow(total, minute, &total);
    overflow |= __builtin_mul_overflow(total, 60, &total);
    overflow |= __builtin_add_overflow(total, second, &total);
    overflow |= __builtin_mul_overflow(total, 1000, &total);
    overflow |= __builtin_add_overflow(total, millisecond, &total);
    overflow |= __builtin_mul_overflow(total, 1000, &total);
    overflow |= __builtin_add_overflow(total, microsecond, &total);
    if (overflow || total > DateTime::maxMicrosecondsSinceEpoch ||
        total < -DateTime::maxMicrosecondsSinceEpoch) {
        return false;
    }
    out = total;
    return true;
}

// Finds the instant of a wall time given as if it were UTC. The first offset is looked up at the
// wrong instant, so it is checked again at the result. If the zone goes from +1 to +2 at 01:00
// UTC, wall time 01:30 first gets +2, giving 23:30, where the offset is +1; the corrected result
// is 00:30 UTC.
std::int64_t localToUtcMicros(std::int64_t wallMicros) {
    const std::int64_t first = localOffsetSeconds(floorDiv(wallMicros, microsPerSecond));
    std::int64_t utc = wallMicros - first * microsPerSecond;
    const std::int64_t second = localOffsetSeconds(floorDiv(utc, microsPerSecond));
    if (second != first) {
        utc = wallMicros - second * microsPerSecond;
    }
    return utc;
}

DateTime::Fields fieldsOf(std::int64_t micros) {
    DateTime::Fields f;
    // Rounding down keeps rest within 0 and one day less a microsecond: -1 gives day -1 and
    // 23:59:59.999999.
    const std::int64_t days = floorDiv(micros, microsPerDay);
    std::int64_t rest = micros - days * microsPerDay;
    civilFromDays(days, f);
    // Holds the whole fraction of the second, 0..999999, milliseconds included.
    f.microsecond = static_cast<int>(rest % microsPerSecond);
    rest /= microsPerSecond;
    f.second = static_cast<int>(rest % 60);
    rest /= 60;
    f.minute = static_cast<int>(rest % 60);
    f.hour = static_cast<int>(rest / 60);
    return f;
}

// Pads with zeros on the left; a longer value is written in full. value must not be negative, or
// the zeros would come before its sign.
void appendDigits(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

// daysFromCivil for a year of four digits (0..9999), in unsigned arithmetic that the compiler turns
// into multiplications: the eras are counted from year -400 so that nothing is negative.
inline std::int64_t wireDaysFromCivil(int year, int month, int day) {
    const unsigned y = static_cast<unsigned>(year + 400) - (month <= 2 ? 1U : 0U);
    const unsigned era = y / 400;
    const unsigned yoe = y - era * 400;
    const unsigned m = static_cast<unsigned>(month);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last 146097 takes back the era that the added 400 years put in. The cast comes first so
    // that dates before 1970 can go below zero.
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468 - 146097;
}

// One 8-byte stretch of the wire form as a pattern: 'D' is any digit, anything else that very
// character. A text matches when every byte agrees; both tests take a few word operations.
struct WordPattern {
    std::uint64_t mask;     // the high nibble of digits, all of a fixed character
    std::uint64_t expected; // 0x30 for digits, the character otherwise
    std::uint64_t addSix;   // 0x06 on digits: pushes a low nibble above 9 into the high nibble
    // Selects the high nibbles to test again after the addition; zero on fixed characters.
    std::uint64_t digitHigh;

    // Takes exactly eight characters and the terminator. Building the words from byte arrays gives
    // them the same byte order as text copied from memory.
    static constexpr WordPattern of(const char (&pattern)[9]) {
        std::array<unsigned char, 8> mask{}, expected{}, addSix{}, digitHigh{};
        for (std::size_t i = 0; i < 8; ++i) {
            const bool digit = pattern[i] == 'D';
            mask[i] = digit ? 0xF0 : 0xFF;
            expected[i] = digit ? 0x30 : static_cast<unsigned char>(pattern[i]);
            addSix[i] = digit ? 0x06 : 0x00;
            digitHigh[i] = digit ? 0xF0 : 0x00;
        }
        return {std::bit_cast<std::uint64_t>(mask), std::bit_cast<std::uint64_t>(expected),
                std::bit_cast<std::uint64_t>(addSix), std::bit_cast<std::uint64_t>(digitHigh)};
    }

    // Needs eight readable bytes at the pointer. In a digit place '9' (0x39) becomes 0x3F and
    // passes, while ':' (0x3A) becomes 0x40 and fails.
    bool matches(const char* at) const {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // Digit bytes are 0x30..0x3F after the first test, so adding 6 carries into no neighbour.
        return (word & mask) == expected && ((word + addSix) & digitHigh) == (expected & digitHigh);
    }
};

constexpr WordPattern wireDate = WordPattern::of("DDDD-DD-");
constexpr WordPattern wireTime = WordPattern::of("DDTDD:DD");
constexpr WordPattern wireSeconds = WordPattern::of(":DD.DDDZ");
// Bytes 16..23 of the long form. Its 27 bytes are no multiple of eight, so this word and the next
// overlap.
constexpr WordPattern wireSecondsLong = WordPattern::of(":DD.DDDD");
constexpr WordPattern wireMicros = WordPattern::of(".DDDDDDZ"); // bytes 19..26 of the long form

// The day of the last wire form read on this thread, by its first ten bytes: a session log's
// date-times mostly share their day, whose checks and calendar arithmetic are then skipped.
struct WireDay {
    std::uint64_t head = 0; // bytes 0..7
    std::uint16_t tail = 0; // bytes 8..9
    bool known = false;
    std::int64_t days = 0;
};
// One per thread, so parsing needs no lock.
thread_local WireDay lastWireDay;

// The form this code and servers write, 2024-03-05T14:07:09.250Z or with six fraction digits, read
// without the general parser: session logs carry two date-times per entry.
bool parseWireForm(std::string_view s, std::int64_t& out) {
    const std::size_t n = s.size();
    const char* p = s.data();
    // The length is settled first; it guarantees that the fixed offsets below lie inside the text.
    if (n == 24) {
        if (!wireTime.matches(p + 8) || !wireSeconds.matches(p + 16)) {
            return false;
        }
    } else if (n == 27) {
        if (!wireTime.matches(p + 8) || !wireSecondsLong.matches(p + 16) || !wireMicros.matches(p + 19)) {
            return false;
        }
    } else {
        return false;
    }
    const auto digit = [p](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(p[i])) - '0';
    };
    std::uint64_t head;
    std::uint16_t tail;
    std::memcpy(&head, p, sizeof head);
    std::memcpy(&tail, p + 8, sizeof tail);
    WireDay& day = lastWireDay;
    // Equal bytes mean a date that already passed the checks below. The day is stored after those
    // checks, so a rejected date cannot be found here later.
    if (!day.known || day.head != head || day.tail != tail) {
        if (!wireDate.matches(p)) {
            return false;
        }
        const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
        const int month = digit(5) * 10 + digit(6);
        const int dayOfMonth = digit(8) * 10 + digit(9);
        if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > daysInMonth(year, month)) {
            return false;
        }
        day = WireDay{head, tail, true, wireDaysFromCivil(year, month, dayOfMonth)};
    }
    // Three digits are milliseconds: .250 gives 250000. The long form adds its last three as they
    // are, so .250123 gives 250123.
    std::int64_t micros = (digit(20) * 100 + digit(21) * 10 + digit(22)) * std::int64_t{1000};
    if (n == 27) {
        micros += digit(23) * 100 + digit(24) * 10 + digit(25);
    }
    const int hour = digit(11) * 10 + digit(12);
    const int minute = digit(14) * 10 + digit(15);
    const int second = digit(17) * 10 + digit(18);
    if (hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    const std::int64_t seconds = ((day.days * 24 + hour) * 60 + minute) * 60 + second;
    out = seconds * microsPerSecond + micros;
    return true;
}

// Reads the looser forms with a cursor over the text: dates with or without dashes, then optional
// time, fraction and zone. The text must outlive the parser, and the cursor is not reset, so an
// object serves one parse.
class DateParser {
public:
    explicit DateParser(std::string_view text)
        : s_(text) {}

    DateTime parse() {
        bool negative = false;
        if (peek() == '+' || peek() == '-') {
            negative = get() == '-';
        }
        std::size_t run = digitRun();
        std::int64_t year = 0;
        int month = 0;
        int day = 0;
        // The character after the first digits decides the form, before anything is consumed.
        if (peek(run) == '-') {
            require(run >= 4 && run <= 6);
            year = number(run);
            expect('-');
            month = static_cast<int>(number(2));
            expect('-');
            day = static_cast<int>(number(2));
        } else {
            // Without dashes the last four digits are month and day: 20240305 has a run of 8, so
            // the year takes 4.
            require(run >= 8 && run <= 10);
            year = number(run - 4);
            month = static_cast<int>(number(2));
            day = static_cast<int>(number(2));
        }
        if (negative) {
            year = -year;
        }
        require(month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month));

        int hour = 0;
        int minute = 0;
        int second = 0;
        std::int64_t micros = 0;
        bool hasZone = false;
        std::int64_t offsetMinutes = 0;
        // A date alone means midnight, and without a zone it is local time.
        if (!atEnd()) {
            const char sep = get();
            require(sep == 'T' || sep == 't' || sep == ' ');
            hour = static_cast<int>(number(2));
            // The order of the tests is the grammar: seconds are looked for after minutes, and a
            // fraction after seconds. An hour alone is accepted.
            if (optionalPair(':', minute) && optionalPair(':', second) && (peek() == '.' || peek() == ',')) {
                ++pos_;
                std::size_t digits = digitRun();
                require(digits >= 1);
                // Keeps six digits, filling with zeros and cutting without rounding: .25 gives
                // 250000, .1234567 gives 123456. The cursor then skips all the digits.
                for (std::size_t i = 0; i < 6; ++i) {
                    micros = micros * 10 + (i < digits ? s_[pos_ + i] - '0' : 0);
                }
                pos_ += digits;
            }
            // One space may stand before the zone; a space that ends the text stays unread and
            // fails the atEnd test.
            if (peek() == ' ' && pos_ + 1 < s_.size()) {
                ++pos_;
            }
            if (peek() == 'Z' || peek() == 'z') {
                ++pos_;
                hasZone = true;
            } else if (peek() == '+' || peek() == '-') {
                const bool west = get() == '-';
                const std::int64_t zoneHours = number(2);
                int zoneMinutes = 0;
                optionalPair(':', zoneMinutes);
                require(zoneHours <= 23 && zoneMinutes <= 59);
                offsetMinutes = (zoneHours * 60 + zoneMinutes) * (west ? -1 : 1);
                hasZone = true;
            }
        }
        require(atEnd() && hour <= 23 && minute <= 59 && second <= 59);

        std::int64_t result = 0;
        // The offset is taken off the minutes and carried over: 14:07+02:00 has minute 7 - 120 =
        // -113, which gives 12:07 UTC.
        require(utcMicros(year, month, day, hour, minute - offsetMinutes, second, 0, micros, result));
        if (!hasZone) {
            result = localToUtcMicros(result);
            // The local offset can push a date at the edge out of range; testing here reports it
            // as a FormatError.
            require(result <= DateTime::maxMicrosecondsSinceEpoch &&
                    result >= -DateTime::maxMicrosecondsSinceEpoch);
        }
        // Any zone makes the result UTC; the offset itself is not kept.
        return DateTime::fromMicrosecondsSinceEpoch(result, hasZone);
    }

private:
    bool atEnd() const { return pos_ >= s_.size(); }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
    // Past the end reads as '\0', which no rule accepts, so a short text fails its next test.
    char get() { return pos_ < s_.size() ? s_[pos_++] : '\0'; }
    void require(bool ok) const {
        if (!ok) {
            throw FormatError("Invalid date format: " + std::string(s_));
        }
    }
    void expect(char c) { require(get() == c); }
    // Counts the digits ahead without moving the cursor.
    std::size_t digitRun() const {
        std::size_t n = 0;
        while (pos_ + n < s_.size() && s_[pos_ + n] >= '0' && s_[pos_ + n] <= '9') {
            ++n;
        }
        return n;
    }
    // Consumes exactly width digits and leaves further ones for the next field, which is how
    // fields without separators are split.
    std::int64_t number(std::size_t width) {
        require(digitRun() >= width);
        std::int64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = value * 10 + (get() - '0');
        }
        return value;
    }
    // An optional two-digit field, introduced by sep or written right after the previous one.
    bool optionalPair(char sep, int& out) {
        // Once the separator is there, two digits must follow or the parse fails; out is unchanged
        // when the field is absent.
        if (peek() == sep) {
            ++pos_;
            out = static_cast<int>(number(2));
            return true;
        }
        if (digitRun() >= 2) {
            out = static_cast<int>(number(2));
            return true;
        }
        return false;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

} // namespace

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc) {
    if (microseconds > maxMicrosecondsSinceEpoch || microseconds < -maxMicrosecondsSinceEpoch) {
        throw ArgumentError("Date-time out of range: " + std::to_string(microseconds) + " microseconds");
    }
    return DateTime(microseconds, isUtc);
}

DateTime DateTime::utc(std::int64_t year, int month, int day, int hour, int minute, int second,
                       int millisecond, int microsecond) {
    std::int64_t micros = 0;
    if (!utcMicros(year, month, day, hour, minute, second, millisecond, microsecond, micros)) {
        throw ArgumentError("Date-time out of range: year " + std::to_string(year));
    }
    return DateTime(micros, true);
}

DateTime DateTime::local(std::int64_t year, int month, int day, int hour, int minute, int second,
                         int millisecond, int microsecond) {
    std::int64_t wall = 0;
    if (!utcMicros(year, month, day, hour, minute, second, millisecond, microsecond, wall)) {
        throw ArgumentError("Date-time out of range: year " + std::to_string(year));
    }
    // Goes through the checked factory because the zone offset may move the instant past the
    // limit.
    return fromMicrosecondsSinceEpoch(localToUtcMicros(wall), false);
}

DateTime DateTime::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), false);
}

DateTime DateTime::parse(std::string_view text) {
    std::int64_t micros = 0;
    // A false here is no error: the general parser then decides whether the text is valid and
    // throws FormatError if not.
    if (parseWireForm(text, micros)) {
        return DateTime(micros, true);
    }
    return DateParser(text).parse();
}

// Rounds down, so -1 microsecond is millisecond -1.
std::int64_t DateTime::millisecondsSinceEpoch() const {
    return floorDiv(microseconds_, 1000);
}

DateTime::Fields DateTime::fields() const {
    if (utc_) {
        return fieldsOf(microseconds_);
    }
    // The stored count is UTC even for a local value; the offset in force at that instant is
    // added, and the sum is split as if it were UTC.
    const std::int64_t offset = localOffsetSeconds(floorDiv(microseconds_, microsPerSecond));
    return fieldsOf(microseconds_ + offset * microsPerSecond);
}

// Ignores the local flag, so equal instants give the same text.
std::string DateTime::toUtcString() const {
    const Fields f = fieldsOf(microseconds_);
    std::string out;
    out.reserve(32);
    // Years of up to four digits get a sign when negative (-0005); others carry a sign and at
    // least six digits (+012345), which marks them as long years.
    if (f.year >= -9999 && f.year <= 9999) {
        if (f.year < 0) {
            out += '-';
        }
        appendDigits(out, f.year < 0 ? -f.year : f.year, 4);
    } else {
        out += f.year < 0 ? '-' : '+';
        appendDigits(out, f.year < 0 ? -f.year : f.year, 6);
    }
    out += '-';
    appendDigits(out, f.month, 2);
    out += '-';
    appendDigits(out, f.day, 2);
    out += 'T';
    appendDigits(out, f.hour, 2);
    out += ':';
    appendDigits(out, f.minute, 2);
    out += ':';
    appendDigits(out, f.second, 2);
    out += '.';
    appendDigits(out, f.microsecond / 1000, 3);
    // Microseconds are left out when zero: 250000 is written .250 and 250123 is written .250123,
    // the two lengths that parseWireForm accepts.
    if (f.microsecond % 1000 != 0) {
        appendDigits(out, f.microsecond % 1000, 3);
    }
    out += 'Z';
    return out;
}

} // namespace corvane
