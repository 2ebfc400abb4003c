#include "views/dialogs/dialog_frame.h"

#include <QDialog>
#include <QVBoxLayout>

namespace corvane {

QVBoxLayout* frameDialog(QDialog& dialog, const QString& title, int width, QVBoxLayout* content,
                         const QMargins& contentMargins) {
    dialog.setWindowTitle(title);
    dialog.setFixedWidth(width);
    dialog.setModal(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setContentsMargins(contentMargins);
    content->setSpacing(8);
    layout->addLayout(content);
    return layout;
}

} // namespace corvane
