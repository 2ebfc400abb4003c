#pragma once

#include "client/serialization/date_time.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A date-time pattern such as "yyyy-MM-dd HH:mm:ss". Runs of y, M, d, H, m and s are the year, month,
// day, 24-hour hour, minute and second, zero-padded to the run's length; every non-letter is copied.
// The value's own fields are written: callers convert to local time first where that is wanted.
class DateFormat {
public:
    // Throws ArgumentError for a letter the pattern language does not know.
    explicit DateFormat(std::string_view pattern);

    std::string format(const DateTime& value) const;

private:
    struct Piece {
        char field; // 0 for a literal
        int width;
        std::string literal;
    };
    std::vector<Piece> pieces_;
};

} // namespace corvane
