/*
 * Turns one field of a session log entry into the text of its table cell, chosen by column.
 * Numbers and the local time go through the shared formatters, and an absent optional becomes an
 * empty string.
 */
#include "extensions/session_table_text.h"

#include "extensions/formatters.h"

namespace corvane {

std::string sessionCellText(const SessionLogEntry& entry, SessionTextColumn column) {
    switch (column) {
    case SessionTextColumn::id:
        return entry.id ? std::to_string(*entry.id) : std::string();
    case SessionTextColumn::endpoint:
        return entry.endpoint.value_or(std::string());
    case SessionTextColumn::method:
        return entry.method.value_or(std::string());
    case SessionTextColumn::duration:
        return entry.duration ? formatters::durationFormat().format(*entry.duration) : std::string();
    case SessionTextColumn::queries:
        return entry.numQueries ? std::to_string(*entry.numQueries) : std::string();
    case SessionTextColumn::time:
        return formatters::dateFormat().format(entry.time.toLocal());
    case SessionTextColumn::server:
        return entry.serverId;
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace corvane
