/*
 * Draws a query's outcome as a filled box with a mark and its duration. status() works out text,
 * colour and rectangles first, and paint() only places what it is given, so both can serve a
 * caller that has no label. The widget caches the status and the marks in restyle(), which runs at
 * construction and again when the palette or font changes.
 */
#include "views/logs/query_status_label.h"

#include "theme/desktop_colors.h"
#include "views/common/icons.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace corvane {
namespace {
constexpr int kPadX = 4;
constexpr int kPadY = 2;
// The space reserved for either mark. Both mark sizes below have to fit in it, as paint() centres
// them by half the difference.
constexpr int kSymbol = 12;
constexpr int kGap = 2;
constexpr int kCheckSize = 12;
constexpr int kFailureSize = 10;
} // namespace

QueryStatusLabel::QueryStatusLabel(bool success, double durationSeconds, QWidget* parent)
    : QWidget(parent)
    , success_(success)
    , duration_(durationSeconds) {
    restyle();
}

QString QueryStatusLabel::durationText(double seconds) {
    // std::round rounds halves away from zero. A duration the server got wrong (not a number,
    // absurdly large) still gets a text rather than an undefined conversion.
    const double ms = std::round(seconds * 1000.0) + 0.0; // + 0.0: no "-0 ms"

    // Also catches a finite duration whose product with 1000 overflows to infinity.
    if (!std::isfinite(ms)) {
        return QStringLiteral("? ms");
    }
    // Formatted as a double without decimals; there is no cast to an integer that a huge value
    // could overflow.
    return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
}

QFont QueryStatusLabel::textFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() - 1.0);
    font.setWeight(QFont::Normal);
    return font;
}

QueryStatus QueryStatusLabel::status(bool success, double durationSeconds, Appearance appearance,
                                     const QFont& font) {
    QueryStatus s;
    s.success = success;
    s.text = durationText(durationSeconds);
    const DesktopColors& colors = DesktopColors::of(appearance);
    s.fill = success ? colors.green.base : colors.red.base;
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    // The taller of mark and text sets the inner height, and the other is centred in it. With a
    // text 15 high and 30 wide, inner is 15, the symbol sits at (4, 3), the label at (18, 2), and
    // the box becomes 52 x 19.
    const int inner = std::max(kSymbol, textHeight);
    s.symbol = QRect(kPadX, kPadY + (inner - kSymbol) / 2, kSymbol, kSymbol);
    s.label = QRect(kPadX + kSymbol + kGap, kPadY + (inner - textHeight) / 2,
                    metrics.horizontalAdvance(s.text), textHeight);
    // QRect::right() is the last column inside the rectangle, hence the + 1 before the padding.
    s.size = QSize(s.label.right() + 1 + kPadX, inner + 2 * kPadY);
    return s;
}

QueryStatusLabel::Marks QueryStatusLabel::Marks::make(qreal devicePixelRatio) {
    return {Icons::pixmap(Icons::Kind::check, Qt::white, kCheckSize, devicePixelRatio),
            Icons::pixmap(Icons::Kind::failure, Qt::white, kFailureSize, devicePixelRatio)};
}

void QueryStatusLabel::paint(QPainter& painter, const QPoint& topLeft, const QueryStatus& status,
                             const Marks& marks, const QFont& font) {
    painter.save();
    // The rectangles in status are relative to the box's own corner, so moving the origin lets
    // them be used as they are.
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(status.fill);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(status.size)), 2, 2);
    const QPixmap& mark = status.success ? marks.check : marks.failure;
    const int markSize = status.success ? kCheckSize : kFailureSize;
    // The 10-pixel failure mark moves in by 1 on both axes; the 12-pixel check fills its space and
    // moves by 0.
    const QPoint markAt =
        status.symbol.topLeft() + QPoint((kSymbol - markSize) / 2, (kSymbol - markSize) / 2);
    painter.drawPixmap(markAt, mark);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(status.label, Qt::AlignLeft | Qt::AlignVCenter, status.text);
    painter.restore();
}

void QueryStatusLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QPoint(0, 0), status_, marks_, textFont(font()));
}

void QueryStatusLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void QueryStatusLabel::restyle() {
    // Measured with the same textFont(font()) that paintEvent draws with; if the two differed, the
    // text would no longer fit its rectangle.
    status_ = status(success_, duration_, Theme::appearanceOf(*this), textFont(font()));
    marks_ = Marks::make(devicePixelRatioF());
    setFixedSize(status_.size);
    setAccessibleName((success_ ? QStringLiteral("Succeeded, ") : QStringLiteral("Failed, ")) + status_.text);
    update();
}

} // namespace corvane
