#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace corvane {

// Selectable code text (a log message, an SQL query) in the code style, in a rounded box 120 pixels
// high that scrolls when the text is longer. Plain text, no colouring.
class CodeTextBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 120;

    CodeTextBox(const QString& text, const QString& accessibleName, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QPlainTextEdit* editor_;
};

} // namespace corvane
