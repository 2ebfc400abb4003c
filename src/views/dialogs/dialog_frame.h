#pragma once

#include <QMargins>
#include <QString>

class QDialog;
class QVBoxLayout;

namespace corvane {

// The frame the tool's small dialogs share: the title, a fixed width, modal, and one column whose
// first part is `content` (laid out with the given margins); returns the column, for the buttons.
QVBoxLayout* frameDialog(QDialog& dialog, const QString& title, int width, QVBoxLayout* content,
                         const QMargins& contentMargins);

} // namespace corvane
