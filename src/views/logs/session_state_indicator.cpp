/*
 * Reduces a session to at most two marks and one tone, and works out where the parts of a mark lie
 * in a cell. The flags are set first, then marks and tone are derived from them, so all three
 * agree. The geometry depends on nothing but the rectangle passed in. accessibleText() starts from
 * the same flags, but can name states that the marks leave out.
 */
#include "views/logs/session_state_indicator.h"

#include "extensions/session_log_info_extension.h"
#include "theme/desktop_colors.h"

#include <QStringList>

#include <algorithm>

namespace corvane {

SessionStateIndicator SessionStateIndicator::of(const SessionLogInfo& session) {
    SessionStateIndicator out;
    // A session may have no entry: its own error, slow and open then all stay false.
    const SessionLogEntry* entry = session.sessionLogEntry.get();
    out.failed = hasError(session);
    out.ownError = entry && entry->error.has_value();
    out.slow = entry && entry->slow.value_or(false);
    out.open = entry && entry->isOpen.value_or(false);
    // Marks are filled from the front. Failed and slow take one place each and the third write
    // happens only when both are absent, so two places are enough.
    int next = 0;
    if (out.failed) {
        out.marks[next++] = out.ownError ? Mark::errorIcon : Mark::entryErrorIcon;
    }
    if (out.slow) {
        out.marks[next++] = Mark::slowIcon;
    }
    // Open is drawn only when nothing more urgent is: a slow open session shows just the slow
    // icon, though its open flag stays set.
    if (next == 0) {
        out.marks[next++] = out.open ? Mark::openIconWithDot : Mark::dot;
    }
    // Red wins over orange: a failed slow session has both marks, both red.
    out.tone = out.failed ? Tone::red : out.slow ? Tone::orange : Tone::green;
    return out;
}

int SessionStateIndicator::markCount() const {
    int count = 0;
    for (Mark mark : marks) {
        count += mark != Mark::none ? 1 : 0;
    }
    return count;
}

QColor SessionStateIndicator::color(Appearance appearance) const {
    const DesktopColors& colors = DesktopColors::of(appearance);
    switch (tone) {
    case Tone::red:
        return colors.red.text;
    case Tone::orange:
        return colors.orange.text;
    case Tone::green:
        break;
    }
    return colors.green.text;
}

QRectF SessionStateIndicator::markRect(int i, const QRectF& cell) {
    // In a cell 24 high the mark starts 3 below the top; mark 1 starts 19.5 from the left, the
    // inset of 1.5 plus one mark of 18.
    const qreal top = cell.top() + (cell.height() - kMarkSize) / 2.0;
    return {cell.left() + kInset + i * kMarkSize, top, qreal(kMarkSize), qreal(kMarkSize)};
}

QRectF SessionStateIndicator::dotRect(const QRectF& mark) {
    const QPointF c = mark.center();
    return {c.x() - kDotSize / 2.0, c.y() - kDotSize / 2.0, qreal(kDotSize), qreal(kDotSize)};
}

QRectF SessionStateIndicator::entryIconRect(const QRectF& mark) {
    const QPointF c = mark.center();
    return {c.x() - kEntryIconSize / 2.0, c.y() - kEntryIconSize / 2.0, qreal(kEntryIconSize),
            qreal(kEntryIconSize)};
}

QRectF SessionStateIndicator::entryRingRect(const QRectF& mark) {
    // Half the pen lies outside the ring's edge, so 1.75 of inset leaves 1 clear inside the mark:
    // an edge 14.5 wide, 16 with the pen.
    const qreal inset = 1.0 + kRingWidth / 2.0;
    return mark.adjusted(inset, inset, -inset, -inset);
}

QString SessionStateIndicator::accessibleText(const SessionLogInfo& session) {
    const SessionStateIndicator indicator = of(session);
    QStringList states;
    if (indicator.failed && indicator.ownError) {
        states << QStringLiteral("failed");
    } else if (indicator.failed) {
        // The indicator knows only that something failed, so the messages are counted here, past
        // null ones.
        const auto failedMessages =
            std::count_if(session.messages.begin(), session.messages.end(),
                          [](const auto& message) { return message && message->error; });
        states << (failedMessages == 1 ? QStringLiteral("1 stream message failed")
                                       : QStringLiteral("%1 stream messages failed").arg(failedMessages));
    }
    if (indicator.slow) {
        states << QStringLiteral("slow");
    }
    if (indicator.open) {
        states << QStringLiteral("open");
    }
    if (states.isEmpty()) {
        states << QStringLiteral("completed");
    }
    return QStringLiteral("Session state: ") + states.join(QStringLiteral(", "));
}

} // namespace corvane
