#include "views/dialogs/code_text_box.h"

#include "theme/fonts.h"
#include "views/common/rounded_container.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane {

CodeTextBox::CodeTextBox(const QString& text, const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , editor_(new QPlainTextEdit) {
    // A plain text editor lays out only the blocks it shows, so a megabyte of text opens at once.
    editor_->setReadOnly(true);
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor_->document()->setDocumentMargin(0);
    editor_->setAccessibleName(accessibleName);
    editor_->setPlainText(text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new RoundedContainer(editor_, QMargins(8, 8, 8, 8));
    layout->addWidget(box);
    setFixedHeight(kHeight);
    restyle();
}

void CodeTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void CodeTextBox::restyle() {
    const Fonts fonts = Fonts::of(*this);
    editor_->setFont(fonts.code.font);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, fonts.code.color);
    palette.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(palette);
}

} // namespace corvane
