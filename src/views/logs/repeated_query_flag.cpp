#include "views/logs/repeated_query_flag.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "views/common/plain_label.h"
#include "views/logs/query_status_label.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {
namespace {

// A generated query can be very long; the flag only needs enough to recognise it.
constexpr qsizetype kShapeLimit = 240;

} // namespace

RepeatedQueryFlag::RepeatedQueryFlag(const RepeatedQuery& repeated, QWidget* parent)
    : QWidget(parent)
    , title_(new PlainLabel(titleText(repeated)))
    , shape_(new PlainLabel) {
    QString shape = QString::fromStdString(repeated.shape);
    if (shape.size() > kShapeLimit) {
        shape.truncate(kShapeLimit);
        shape += QChar(0x2026);
    }
    shape_->setText(PlainLabel::shown(shape));
    shape_->setWordWrap(true);
    shape_->setTextFormat(Qt::PlainText);
    shape_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long token is clipped rather than widening the fixed-width inspector.
    shape_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_->setTextFormat(Qt::PlainText);
    setAccessibleName(title_->text() + QStringLiteral(": ") + shape);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(title_);
    column->addWidget(shape_);
    restyle();
}

QString RepeatedQueryFlag::titleText(const RepeatedQuery& repeated) {
    return QStringLiteral("Repeated query ×%1 · %2 total")
        .arg(repeated.count)
        .arg(QueryStatusLabel::durationText(repeated.totalDuration));
}

void RepeatedQueryFlag::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void RepeatedQueryFlag::restyle() {
    const Appearance appearance = Theme::appearanceOf(*this);
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);
    QPalette warning = title_->palette();
    warning.setColor(QPalette::WindowText, DesktopColors::of(appearance).orange.text);
    title_->setPalette(warning);

    const TextStyle code = Fonts::of(appearance).codeSmall;
    shape_->setFont(code.font);
    QPalette muted = shape_->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
    shape_->setPalette(muted);
}

} // namespace corvane
