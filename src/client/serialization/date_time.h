#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// An instant with microsecond precision plus a flag saying whether it is shown in UTC or local time.
// The wire only ever carries UTC; views convert to local time for display.
class DateTime {
public:
    // Calendar fields of an instant in one time zone (UTC or the machine's local zone).
    struct Fields {
        std::int64_t year = 1970;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int microsecond = 0; // within the second
        auto operator<=>(const Fields&) const = default;
    };

    // The supported span: 100,000,000 days either side of the epoch.
    static constexpr std::int64_t maxMicrosecondsSinceEpoch = 8'640'000'000'000'000'000;

    DateTime() = default; // the epoch, in UTC

    // Throws ArgumentError outside the supported span.
    static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc = true);
    // Fields out of their usual range carry over (month 13 is January of the next year), like
    // calendar arithmetic; throws ArgumentError when the result lies outside the supported span.
    static DateTime utc(std::int64_t year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                        int second = 0, int millisecond = 0, int microsecond = 0);
    // The same fields read in the machine's local time zone.
    static DateTime local(std::int64_t year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                          int second = 0, int millisecond = 0, int microsecond = 0);
    static DateTime now();

    // ISO 8601: [+-]YYYY[YY]-MM-DD, then optionally "T" or " ", hh[:mm[:ss[.fraction]]] and a zone
    // ("Z" or +hh[:mm]); the separators "-" and ":" may be left out. Without a zone the text is local
    // time. Fraction digits past the microsecond are ignored. Throws FormatError otherwise.
    static DateTime parse(std::string_view text);

    std::int64_t microsecondsSinceEpoch() const { return microseconds_; }
    std::int64_t millisecondsSinceEpoch() const;
    bool isUtc() const { return utc_; }
    DateTime toUtc() const { return DateTime(microseconds_, true); }
    DateTime toLocal() const { return DateTime(microseconds_, false); }

    // Calendar fields in UTC or local time, as the flag says.
    Fields fields() const;

    // The wire form of the instant in UTC: 2024-03-05T14:07:09.250Z, with three more digits when the
    // microseconds within the millisecond are not zero, and a signed six-digit year outside
    // -9999..9999 (+012345-01-01T00:00:00.000Z).
    std::string toUtcString() const;

    // Equal means the same instant and the same flag; ordering is by instant first.
    auto operator<=>(const DateTime&) const = default;

private:
    DateTime(std::int64_t microseconds, bool isUtc)
        : microseconds_(microseconds)
        , utc_(isUtc) {}

    std::int64_t microseconds_ = 0;
    bool utc_ = true;
};

} // namespace corvane
