#pragma once

#include "protocol/service/log_entry.h"
#include "protocol/service/message_log_entry.h"
#include "protocol/service/query_log_entry.h"
#include "theme/theme.h"
#include "views/logs/query_status_label.h"

#include <QFont>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>

#include <string>

namespace corvane {

// What one row of an entry list shows, before any geometry: the three row kinds of the inspector's
// lists (a log entry, a stream message's header, a query) in one plain value.
struct EntryRow {
    enum class Kind { logEntry, messageHeader, query };

    Kind kind = Kind::logEntry;
    int levelIndex = 0;   // log entries
    QString text;         // the leading part of the text, enough to fill maxLines lines
    bool textCut = false; // the record's text goes on beyond `text`
    int maxLines = 1;
    bool hasStackTrace = false; // log entries: the grey mark
    bool hasError = false;      // log entries, headers: the red mark; queries: the red status
    bool tappable = false;
    double duration = 0; // queries, seconds
    int repeats = 0;     // queries: how often its shape ran in the session, when it is a repeated one

    static EntryRow of(const LogEntry& entry, int maxLines);
    static EntryRow of(const MessageLogEntry& message);
    static EntryRow of(const QueryLogEntry& query);

    // Level (or kind), the first line of the text, then "has stack trace" and "failed" when marked.
    QString accessibleName() const;
};

// The leading part of a text that can fill maxLines lines of any plausible width: a 1 MB log
// message is cut here, before anything is laid out. Cut at a character boundary.
struct CutText {
    QString text;
    bool cut = false;
};
CutText cutForLines(const std::string& text, int maxLines);

// Wrapped lines of text at most maxLines long; when more follows (in the text or, with moreFollows,
// beyond it) the last line ends with an ellipsis.
QStringList elidedLines(const QString& text, bool moreFollows, const QFont& font, int width, int maxLines);

// Where the parts of a row go at a given width; the delegate only draws this.
struct EntryRowLayout {
    int height = 0;
    QRect badge; // log entries: the level badge; empty otherwise
    QRect text;  // the lines' area
    QStringList lines;
    int lineHeight = 0;
    QRect stackMark; // log entries: the 16 x 16 slot of the stack-trace mark
    QRect errorMark; // log entries and headers: the slot of the error mark
    bool showStackMark = false;
    bool showErrorMark = false;
    QPoint statusAt; // queries: the status label's top left
    QueryStatus status;
    // Repeated queries: a stripe along the left edge and "×N" under the status label.
    bool showRepeatMark = false;
    QRect repeatStripe;
    QRect repeatText;
    QString repeatLabel;
};

struct EntryRowFonts {
    QFont code;   // log messages and SQL
    QFont header; // message headers
    QFont small;  // badge letters and durations
};

EntryRowLayout layoutEntryRow(const EntryRow& row, int width, const EntryRowFonts& fonts,
                              Appearance appearance);

} // namespace corvane

Q_DECLARE_METATYPE(corvane::EntryRow)
