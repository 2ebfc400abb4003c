/*
 * Shows an error as one row: a symbol, up to three lines of text and, on request, a copy button.
 * The text is set once, at construction, and stays whole in text_, from which text() and the copy
 * button read it. restyle() sets the children's colours and font at construction and again on
 * palette or font changes, while the tint is looked up at each paint.
 */
#include "views/common/error_container.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/copy_button.h"
#include "views/common/elided_text.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace corvane {
namespace {
constexpr int kOuterMargin = 8;
constexpr int kIconSize = 16;
} // namespace

ErrorContainer::ErrorContainer(const QString& text, QWidget* parent)
    : QWidget(parent)
    , icon_(new PlainLabel(this))
    , text_(new ElidedText(text, this)) {
    auto* row = new QHBoxLayout(this);
    // Above and below, 8 + 6 = 14: paintEvent leaves the outer 8 untinted, so the content sits 6
    // inside the box.
    row->setContentsMargins(8, kOuterMargin + 6, 8, kOuterMargin + 6);
    row->setSpacing(6);
    icon_->setFixedSize(kIconSize, kIconSize);
    row->addWidget(icon_, 0, Qt::AlignTop);
    text_->setMaxLines(3);
    row->addWidget(text_, 1);
    // A screen reader gets the whole text, also the part cut off: the box as one ("Error" and the
    // text as its description), and its parts (the symbol and the text).
    setAccessibleName(QStringLiteral("Error"));
    setAccessibleDescription(text);
    icon_->setAccessibleName(QStringLiteral("Error"));
    text_->setAccessibleName(text);
    restyle();
}

QString ErrorContainer::text() const {
    return text_->text();
}

CopyButton* ErrorContainer::addCopyButton() {
    if (!copy_) {
        copy_ = new CopyButton(text_->text(), QStringLiteral("Error"));
        // The button is created without a parent; adding it to the row makes this widget its
        // owner. The cast relies on the constructor having installed a QHBoxLayout.
        static_cast<QHBoxLayout*>(layout())->addWidget(copy_, 0, Qt::AlignTop);
    }
    return copy_;
}

QStringList ErrorContainer::shownLines() const {
    return text_->lines();
}

void ErrorContainer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = DesktopColors::of(*this).red.text;
    tint.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()).adjusted(0, kOuterMargin, 0, -kOuterMargin), 4, 4);
}

void ErrorContainer::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void ErrorContainer::restyle() {
    const QColor red = DesktopColors::of(*this).red.text;
    icon_->setPixmap(Icons::pixmap(Icons::Kind::error, red, kIconSize));
    // Derived from this widget's own font, so repeated calls do not build on an earlier result.
    text_->setFont(Theme::titleSmall(font()));
    text_->setColor(red);
}

} // namespace corvane
