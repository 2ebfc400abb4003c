/*
 * Ties the filter's members to their text names in one static table.
 */
#include "protocol/service/session_log_filter.h"

namespace corvane {

const FieldTable<SessionLogFilter>& SessionLogFilter::fields() {
    // The two members this tool leaves unset are listed as well, so the table covers the whole
    // filter.
    static const FieldTable<SessionLogFilter> table{
        field<&SessionLogFilter::endpoint>("endpoint"),
        field<&SessionLogFilter::method>("method"),
        field<&SessionLogFilter::futureCall>("futureCall"),
        field<&SessionLogFilter::slow>("slow"),
        field<&SessionLogFilter::error>("error"),
        field<&SessionLogFilter::open>("open"),
        field<&SessionLogFilter::lastSessionLogId>("lastSessionLogId"),
    };
    return table;
}

} // namespace corvane
