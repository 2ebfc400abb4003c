#include "views/common/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace corvane {
namespace {

// No line of a label shows more characters than this: the rest of a huge text is never measured.
constexpr qsizetype kMeasuredLength = 2000;

} // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : PlainLabel(parent) {
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    full_ = text;
    setAccessibleName(full_);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    // An ellipsis' width at least, so that the layout may narrow it.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("…")), PlainLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    PlainLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        elide();
    }
}

void ElidedLabel::elide() {
    const QString line = full_.section(QLatin1Char('\n'), 0, 0).left(kMeasuredLength);
    const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, std::max(1, contentsRect().width()));
    if (text() != shown) {
        setText(shown);
    }
    setToolTip(shown == full_ ? QString() : plainToolTip(full_.left(kMeasuredLength)));
}

} // namespace corvane
