/*
 * Pairs the log settings with their keys, in a table built on first call and shared by later ones.
 */
#include "protocol/service/log_settings.h"

namespace corvane {

const FieldTable<LogSettings>& LogSettings::fields() {
    // Seven of the members are bool and two are double, so crossed keys would compile and switch
    // the wrong kind of logging; keep each key equal to its member's name.
    static const FieldTable<LogSettings> table{
        field<&LogSettings::logLevel>("logLevel"),
        field<&LogSettings::logAllSessions>("logAllSessions"),
        field<&LogSettings::logAllQueries>("logAllQueries"),
        field<&LogSettings::logSlowSessions>("logSlowSessions"),
        field<&LogSettings::logStreamingSessionsContinuously>("logStreamingSessionsContinuously"),
        field<&LogSettings::logSlowQueries>("logSlowQueries"),
        field<&LogSettings::logFailedSessions>("logFailedSessions"),
        field<&LogSettings::logFailedQueries>("logFailedQueries"),
        field<&LogSettings::slowSessionDuration>("slowSessionDuration"),
        field<&LogSettings::slowQueryDuration>("slowQueryDuration"),
    };
    return table;
}

} // namespace corvane
