#pragma once

#include "protocol/service/session_log_info.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// One log entry, query or stream message on the session's timeline.
struct TimelineItem {
    enum class Kind : unsigned char { logEntry, query, message };
    // Queries and messages: plain, slow or failed (failed wins); log entries take their level's
    // colour instead.
    enum class Tone : unsigned char { plain, slow, failed };

    Kind kind = Kind::logEntry;
    std::size_t source = 0; // its place in the session's logs, queries or messages
    std::int64_t order = 0;
    Tone tone = Tone::plain;
    int levelIndex = 0;    // log entries
    bool timeKnown = true; // log entries: false when its time does not fall within the session
    double start = 0;      // seconds after the session's start
    double duration = 0;   // seconds; 0 for log entries
    QRectF rect;           // where it is drawn and hit: a bar, or a thin mark for a log entry

    bool operator==(const TimelineItem&) const = default;
};

struct TimelineLane {
    TimelineItem::Kind kind = TimelineItem::Kind::logEntry;
    QString label;
    QRectF rect; // the lane's band across the plot

    bool operator==(const TimelineLane&) const = default;
};

struct TimelineTick {
    qreal x = 0;
    QString text; // "0", "50 ms", "2 s"

    bool operator==(const TimelineTick&) const = default;
};

// Where everything of a session's timeline goes at a given width: one lane per kind that occurs
// (messages, queries, log entries, top to bottom), the time axis under them, and each item in
// `order`. Computed without pixels of a screen, so every case is testable; the view only draws it
// and maps the mouse through itemAt.
//
// Queries and messages carry a duration but no start time, so each starts where the session had got
// to at its place in `order`: after the queries before it, or at the time of the latest log entry
// before it. Messages are handled one after another; the entries of a message follow it in `order`
// and start from its start, so they fall within its bar. A log entry stands at its own time;
// one whose time lies outside the session (another clock) is placed by its order and marked so.
struct SessionTimeline {
    static constexpr qreal kLabelWidth = 66; // the lanes' names
    static constexpr qreal kRightMargin = 6;
    static constexpr qreal kLaneHeight = 16;
    static constexpr qreal kLaneGap = 4;
    static constexpr qreal kAxisHeight = 18; // tick marks and their times
    static constexpr qreal kMinBarWidth = 2; // a query of no measurable time still shows
    static constexpr qreal kMarkWidth = 2;
    static constexpr qreal kHitSlop = 3; // a thin item is easier to hover
    static constexpr qreal kMinTickSpacing = 60;

    std::vector<TimelineItem> items; // in `order`
    std::vector<TimelineLane> lanes;
    std::vector<TimelineTick> ticks;
    QRectF plot;     // right of the labels, over all lanes
    double span = 0; // seconds the axis covers, from the session's start
    double pixelsPerSecond = 0;
    int height = 0;

    // The summary line's figures.
    double sqlSeconds = 0;
    int queryCount = 0;
    std::optional<double> sessionSeconds; // absent while the session is open

    static SessionTimeline of(const SessionLogInfo& session, int width);

    qreal xOf(double seconds) const { return plot.left() + seconds * pixelsPerSecond; }
    // The item under a point (the nearest in its lane, within kHitSlop), or -1.
    int itemAt(const QPointF& point) const;
    // "SQL 121 ms of 170 ms (71 %) in 14 queries"; without the session's duration (still open)
    // "SQL 121 ms in 14 queries".
    QString summaryText() const;
};

// What a screen reader and the tooltip say of an item: "Query, 12 ms at 30 ms: SELECT …, slow".
QString timelineItemText(const SessionLogInfo& session, const TimelineItem& item);

} // namespace corvane
