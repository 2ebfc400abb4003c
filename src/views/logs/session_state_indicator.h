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
        errorIcon,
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
    bool failed = false;
    bool slow = false;
    bool open = false;

    static SessionStateIndicator of(const SessionLogInfo& session);

    int markCount() const;
    // The red, orange or green of the desktop colours, in the shade for symbols.
    QColor color(Appearance appearance) const;
    // The square of mark i inside a cell: left-aligned, vertically centred.
    static QRectF markRect(int i, const QRectF& cell);
    // The dot inside a mark's square.
    static QRectF dotRect(const QRectF& mark);
    // What a screen reader says for the cell: "Session state: failed, slow".
    QString accessibleText() const;

    bool operator==(const SessionStateIndicator&) const = default;
};

} // namespace corvane

Q_DECLARE_METATYPE(corvane::SessionStateIndicator)
