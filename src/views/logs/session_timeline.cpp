/*
 * Lays out a session's messages, queries and log entries on a common time axis. All records are
 * first sorted into one sequence and given a start in seconds; the total span then fixes the
 * scale, and only after that do lanes, bars and ticks get their pixels. Log entries bring their
 * own time, while queries and messages are placed by a running cursor from their durations. Items
 * refer back to the session by index, so hit testing yields an item and its text is read from the
 * same session again.
 */
#include "views/logs/session_timeline.h"

#include "views/logs/log_level_icon.h"
#include "views/logs/query_status_label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace corvane {
namespace {

// A duration the server got wrong (negative, not a number) takes no time.
double usable(double seconds) {
    // A single infinite or NaN duration would otherwise spread through the cursor into every later
    // start and the span.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

TimelineItem::Tone toneOf(bool failed, bool slow) {
    return failed ? TimelineItem::Tone::failed : slow ? TimelineItem::Tone::slow : TimelineItem::Tone::plain;
}

// Which of two items with the same `order` comes first: a message before the entries it holds.
int kindRank(TimelineItem::Kind kind) {
    switch (kind) {
    case TimelineItem::Kind::message:
        return 0;
    case TimelineItem::Kind::logEntry:
        return 1;
    case TimelineItem::Kind::query:
        return 2;
    }
    return 3;
}

QString laneLabel(TimelineItem::Kind kind) {
    switch (kind) {
    case TimelineItem::Kind::message:
        return QStringLiteral("Messages");
    case TimelineItem::Kind::query:
        return QStringLiteral("Queries");
    case TimelineItem::Kind::logEntry:
        return QStringLiteral("Logs");
    }
    return {};
}

// The smallest step of 1, 2 or 5 times a power of ten that is at least `least` seconds.
double tickStep(double least) {
    // Written as a negation so that NaN is caught along with zero and negative values; the
    // logarithm below needs a positive finite number.
    if (!(least > 0) || !std::isfinite(least)) {
        return 1.0;
    }
    // For 0.03 the power is 0.01: 0.01 and 0.02 are too small, 0.05 is returned. For 7 the factors
    // 1, 2 and 5 all fail, and the next round returns 10.
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            // The small tolerance keeps a rounding error in the power from skipping a step that
            // fits exactly.
            if (factor * power >= least * (1 - 1e-9)) {
                return factor * power;
            }
        }
        power *= 10;
    }
}

QString tickText(double seconds, double step) {
    if (seconds == 0) {
        return QStringLiteral("0");
    }
    // Chosen by the step, not the value, so all labels of an axis after 0 are formatted alike.
    // From a step of 1 on, every tick is a whole number of seconds.
    if (step < 1.0) {
        return QueryStatusLabel::durationText(seconds);
    }
    return QString::number(std::round(seconds), 'f', 0) + QStringLiteral(" s");
}

QString firstLine(const std::string& text, qsizetype limit) {
    const std::string::size_type end = text.find('\n');
    // Only limit * 4 bytes are converted, 640 for a limit of 160, so a huge message costs little.
    // A UTF-8 character takes at most four bytes, so that many still hold 160 characters before
    // trimming. Without a line break, end is npos and the byte bound applies.
    QString line = QString::fromStdString(text.substr(0, std::min(end, std::string::size_type(limit * 4))));
    line = line.trimmed();
    if (line.size() > limit) {
        line.truncate(limit);
        line += QChar(0x2026);
    }
    return line;
}

} // namespace

SessionTimeline SessionTimeline::of(const SessionLogInfo& session, int width) {
    SessionTimeline out;
    const SessionLogEntry* entry = session.sessionLogEntry.get();
    // An unusable duration leaves sessionSeconds unset: log times then have no upper bound and the
    // summary gives no share.
    if (entry && entry->duration && std::isfinite(*entry->duration) && *entry->duration >= 0) {
        out.sessionSeconds = *entry->duration;
    }

    // Everything in `order`.
    std::vector<std::tuple<std::int64_t, int, std::size_t, TimelineItem::Kind>> ordered;
    ordered.reserve(session.logs.size() + session.queries.size() + session.messages.size());
    const auto collect = [&ordered](const auto& records, TimelineItem::Kind kind) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Null records are left out here, so each item's source index leads to a record that
            // exists.
            if (records[i]) {
                ordered.emplace_back(records[i]->order, kindRank(kind), i, kind);
            }
        }
    };
    collect(session.logs, TimelineItem::Kind::logEntry);
    collect(session.queries, TimelineItem::Kind::query);
    collect(session.messages, TimelineItem::Kind::message);
    // Compares order, then kind rank, then index: with equal order a message precedes log entries
    // and those precede queries, and records of one kind keep their sequence.
    std::sort(ordered.begin(), ordered.end());

    const bool hasStart = entry != nullptr;
    const std::int64_t startUs = hasStart ? entry->time.microsecondsSinceEpoch() : 0;
    // The cursor is where the next item without a known time starts; messagesEnd is where the
    // latest message's bar ends. They differ because a message's entries lie within its bar.
    double cursor = 0;
    double messagesEnd = 0;
    double end = 0;
    out.items.reserve(ordered.size());
    for (const auto& [order, rank, source, kind] : ordered) {
        TimelineItem item;
        item.kind = kind;
        item.source = source;
        item.order = order;
        switch (kind) {
        case TimelineItem::Kind::logEntry: {
            const LogEntry& log = *session.logs[source];
            item.levelIndex = static_cast<int>(log.logLevel);
            item.tone = toneOf(log.error.has_value(), false);
            // Without a session entry there is no start to measure from; -1 stands for no offset,
            // and the entry goes to the cursor.
            const double offset = hasStart ? double(log.time.microsecondsSinceEpoch() - startUs) / 1e6 : -1.0;
            // Half a millisecond of leeway: the session's duration is rounded by the server.
            item.timeKnown =
                hasStart && offset >= 0 && (!out.sessionSeconds || offset <= *out.sessionSeconds + 5e-4);
            item.start = item.timeKnown ? offset : cursor;
            // Only moves forward. After a query that ends at 0.3 s, a log entry timed 0.25 s is
            // drawn there, but the next query still starts at 0.3.
            cursor = std::max(cursor, item.start);
            break;
        }
        case TimelineItem::Kind::query: {
            const QueryLogEntry& query = *session.queries[source];
            item.tone = toneOf(query.error.has_value(), query.slow);
            item.duration = usable(query.duration);
            // Queries are laid end to end, each pushing the cursor on by its duration.
            item.start = cursor;
            cursor += item.duration;
            out.sqlSeconds += item.duration;
            ++out.queryCount;
            break;
        }
        case TimelineItem::Kind::message: {
            const MessageLogEntry& message = *session.messages[source];
            item.tone = toneOf(message.error.has_value(), message.slow);
            item.duration = usable(message.duration);
            // Messages do not overlap each other, but the cursor goes to the message's start, not
            // its end, so its entries are drawn beneath it. With a first message of 0.5 s holding
            // a query of 0.1 s, the query runs from 0 to 0.1 and the second message starts at 0.5.
            item.start = std::max(cursor, messagesEnd);
            messagesEnd = item.start + item.duration;
            cursor = item.start;
            break;
        }
        }
        // The last item need not end last: a long message can outlast the entries after it.
        end = std::max(end, item.start + item.duration);
        out.items.push_back(item);
    }

    // Durations added up can exceed the session's own, so the larger of the two keeps every item
    // on the axis.
    out.span = std::max(end, out.sessionSeconds.value_or(0.0));
    if (!(out.span > 0)) {
        out.span = 1e-3; // nothing took measurable time: a millisecond keeps the axis defined
    }

    // Lanes of the kinds that occur.
    std::array<int, 3> laneOf{-1, -1, -1};
    for (const TimelineItem::Kind kind :
         {TimelineItem::Kind::message, TimelineItem::Kind::query, TimelineItem::Kind::logEntry}) {
        const bool occurs = std::any_of(out.items.begin(), out.items.end(),
                                        [kind](const TimelineItem& item) { return item.kind == kind; });
        if (occurs) {
            laneOf[size_t(kind)] = int(out.lanes.size());
            out.lanes.push_back({kind, laneLabel(kind), {}});
        }
    }
    // With nothing to show, lanes and ticks stay empty and no geometry is computed.
    if (out.lanes.empty()) {
        return out;
    }
    const qreal plotLeft = kLabelWidth;
    // At least one pixel of plot, however narrow the widget: the tick step divides by the scale,
    // which must not be zero.
    const qreal plotRight = std::max(plotLeft + 1, qreal(width) - kRightMargin);
    const qreal lanesHeight = qreal(out.lanes.size()) * kLaneHeight + qreal(out.lanes.size() - 1) * kLaneGap;
    out.plot = QRectF(QPointF(plotLeft, 0), QPointF(plotRight, lanesHeight));
    out.height = int(std::ceil(lanesHeight + kAxisHeight));
    out.pixelsPerSecond = out.plot.width() / out.span;
    for (size_t i = 0; i < out.lanes.size(); ++i) {
        out.lanes[i].rect =
            QRectF(plotLeft, qreal(i) * (kLaneHeight + kLaneGap), out.plot.width(), kLaneHeight);
    }

    for (TimelineItem& item : out.items) {
        const QRectF& lane = out.lanes[size_t(laneOf[size_t(item.kind)])].rect;
        if (item.kind == TimelineItem::Kind::logEntry) {
            const qreal x =
                std::clamp(out.xOf(item.start) - kMarkWidth / 2, plotLeft, plotRight - kMarkWidth);
            item.rect = QRectF(x, lane.top(), kMarkWidth, lane.height());
        } else {
            // Short items are widened to stay visible, so a bar's width is not a measure of its
            // duration. One that would run past the right edge is moved left instead of being cut.
            const qreal barWidth = std::max(kMinBarWidth, item.duration * out.pixelsPerSecond);
            const qreal x = std::min(out.xOf(item.start), plotRight - barWidth);
            item.rect = QRectF(x, lane.top(), barWidth, lane.height());
        }
    }

    // The argument is the time that the smallest allowed tick spacing covers at this scale.
    const double step = tickStep(kMinTickSpacing / out.pixelsPerSecond);
    for (int i = 0;; ++i) {
        // Multiplied afresh for each tick, so rounding errors do not add up. The tolerance keeps a
        // tick on the very end: 3 * 0.1 comes out slightly above 0.3.
        const double at = step * i;
        if (at > out.span * (1 + 1e-9)) {
            break;
        }
        out.ticks.push_back({out.xOf(at), tickText(at, step)});
    }
    return out;
}

int SessionTimeline::itemAt(const QPointF& point) const {
    const TimelineLane* lane = nullptr;
    for (const TimelineLane& candidate : lanes) {
        // Each lane reaches halfway into the gaps beside it, leaving no dead strip between lanes.
        // On a shared edge the lower lane wins, as the loop runs on.
        if (candidate.rect.adjusted(-kHitSlop, -kLaneGap / 2, kHitSlop, kLaneGap / 2).contains(point)) {
            lane = &candidate;
        }
    }
    if (!lane) {
        return -1;
    }
    int best = -1;
    // Starting at the slop makes it the limit: items farther away never become the best, and the
    // result stays -1.
    qreal bestDistance = kHitSlop;
    for (size_t i = 0; i < items.size(); ++i) {
        const TimelineItem& item = items[i];
        if (item.kind != lane->kind) {
            continue;
        }
        // Only the horizontal distance counts, 0 inside the item: for a bar from 100 to 120, a
        // point at 123 is 3 away.
        const qreal distance = std::max({item.rect.left() - point.x(), point.x() - item.rect.right(), 0.0});
        // The later of two equally near items: it is drawn on top.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

QString SessionTimeline::summaryText() const {
    const QString queries = QStringLiteral("%1 %2")
                                .arg(queryCount)
                                .arg(queryCount == 1 ? QLatin1String("query") : QLatin1String("queries"));
    const QString sql = QueryStatusLabel::durationText(sqlSeconds);
    if (!sessionSeconds) {
        return QStringLiteral("SQL %1 in %2").arg(sql, queries);
    }
    // 0.3 s of SQL in a session of 1.2 s gives 25 %. A session of zero length gets no share, which
    // would divide by zero.
    const QString share =
        *sessionSeconds > 0 ? QStringLiteral(" (%1 %)").arg(std::round(sqlSeconds / *sessionSeconds * 100.0))
                            : QString();
    return QStringLiteral("SQL %1 of %2%3 in %4")
        .arg(sql, QueryStatusLabel::durationText(*sessionSeconds), share, queries);
}

// Needs the session the item was laid out from, with its records unchanged: the source index is
// used without a check. For queries and messages the time given is the place worked out in the
// layout, not a recorded one.
QString timelineItemText(const SessionLogInfo& session, const TimelineItem& item) {
    constexpr qsizetype kTextLimit = 160;
    const QString at = QStringLiteral(" at ") + QueryStatusLabel::durationText(item.start);
    QString text;
    switch (item.kind) {
    case TimelineItem::Kind::logEntry: {
        const LogEntry& log = *session.logs[item.source];
        text = LogLevelIcon::badge(item.levelIndex).name +
               (item.timeKnown ? at : QStringLiteral(", time outside the session")) + QStringLiteral(": ") +
               firstLine(log.message, kTextLimit);
        break;
    }
    case TimelineItem::Kind::query: {
        const QueryLogEntry& query = *session.queries[item.source];
        text = QStringLiteral("Query, ") + QueryStatusLabel::durationText(item.duration) + at +
               QStringLiteral(": ") + firstLine(query.query, kTextLimit);
        break;
    }
    case TimelineItem::Kind::message: {
        const MessageLogEntry& message = *session.messages[item.source];
        text = QStringLiteral("Message ") +
               firstLine(message.endpoint + "." + message.messageName, kTextLimit) + QStringLiteral(", ") +
               QueryStatusLabel::durationText(item.duration) + at;
        break;
    }
    }
    // The tone holds one state and failure comes first, so an item both slow and failed is called
    // failed only.
    if (item.tone == TimelineItem::Tone::slow) {
        text += QStringLiteral(", slow");
    } else if (item.tone == TimelineItem::Tone::failed) {
        text += QStringLiteral(", failed");
    }
    return text;
}

} // namespace corvane
