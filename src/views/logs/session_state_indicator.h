#pragma once

#include "protocol/service/session_log_info.h"
#include "theme/theme.h"

#include <QColor>
#include <QMetaType>
#include <QRectF>
#include <QString>

#include <array>

namespace corvane {

// What the first column of the session table shows for one session: up to two marks, left to
// right, all in one colour. Computed without pixels so every combination is testable.
struct SessionStateIndicator {
    enum class Mark : unsigned char {
        none,
        errorIcon,      // the session itself failed
        entryErrorIcon, // only a stream message of it failed: a smaller error icon inside a ring
        slowIcon,
        openIconWithDot, // the open-session icon at half opacity, a dot centred on it
        dot,
    };
    enum class Tone : unsigned char { red, orange, green };

    static constexpr int kMarkSize = 18;
    static constexpr int kDotSize = 8;
    static constexpr qreal kInset = 1.5;

    std::array<Mark, 2> marks{Mark::none, Mark::none};
    Tone tone = Tone::green;
    bool failed = false;   // the red mark: the session or one of its stream messages failed
    bool ownError = false; // the session's own error is set (what the server's error filter means)
    bool slow = false;
    bool open = false;

    // Looks at the session's stream messages up to the first that failed: a table paints the
    // marks of every row it shows, and each message looked at is a record that is rarely in the
    // cache.
    static SessionStateIndicator of(const SessionLogInfo& session);

    int markCount() const;
    // The red, orange or green of the desktop colours, in the shade for symbols.
    QColor color(Appearance appearance) const;
    // The square of mark i inside a cell: left-aligned, vertically centred.
    static QRectF markRect(int i, const QRectF& cell);
    // The dot inside a mark's square.
    static QRectF dotRect(const QRectF& mark);
    // The smaller error icon of an entry's failure, centred in its mark's square, and the ring
    // around it (its pen centred on the ring's edge).
    static QRectF entryIconRect(const QRectF& mark);
    static QRectF entryRingRect(const QRectF& mark);
    static constexpr int kEntryIconSize = 10;
    static constexpr qreal kRingWidth = 1.5;
    // What a screen reader says for the cell of `session`: "Session state: failed, slow", or for a
    // session that failed only through its messages "Session state: 1 stream message failed".
    static QString accessibleText(const SessionLogInfo& session);

    bool operator==(const SessionStateIndicator&) const = default;
};

} // namespace corvane

Q_DECLARE_METATYPE(corvane::SessionStateIndicator)
