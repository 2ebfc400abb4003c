/*
 * Builds a title row above a fixed-height box whose stack shows either the list or the empty text.
 * setEmpty switches the stack, list() answers from its current page, and restyle derives the
 * labels' look from the widget's own font and palette, at construction and whenever either
 * changes.
 */
#include "views/logs/list_property.h"

#include "theme/theme.h"
#include "views/common/plain_label.h"
#include "views/common/rounded_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane {

ListProperty::ListProperty(const QString& title, QWidget* list, const QString& emptyText, int listHeight,
                           QWidget* button, QWidget* parent)
    : QWidget(parent)
    , title_(new PlainLabel(title))
    , list_(list) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(title_, 1);
    if (button) {
        titleRow->addWidget(button);
    }
    column->addLayout(titleRow);

    empty_ = new PlainLabel(emptyText);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    inside_ = new QStackedWidget;
    inside_->addWidget(empty_);
    // Without a list the empty text is the stack's one page and so stays current.
    if (list_) {
        inside_->addWidget(list_);
        inside_->setCurrentWidget(list_);
    }
    auto* box = new RoundedContainer(inside_, QMargins());
    box->setFixedHeight(listHeight);
    column->addWidget(box);
    restyle();
}

QWidget* ListProperty::list() const {
    return list_ && inside_->currentWidget() == list_ ? list_ : nullptr;
}

void ListProperty::setEmpty(bool empty) {
    // With no list, setEmpty(false) still leaves the empty text showing.
    inside_->setCurrentWidget(empty || !list_ ? static_cast<QWidget*>(empty_) : list_);
}

void ListProperty::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void ListProperty::restyle() {
    title_->setFont(Theme::titleSmall(font()));
    {
        // Starting from the widget's font, not the label's, keeps repeated calls from shrinking
        // the text: at 10 points the label gets 9 each time.
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() - 1.0);
        empty_->setFont(small);
        QPalette muted = empty_->palette();
        muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
        empty_->setPalette(muted);
    }
}

} // namespace corvane
