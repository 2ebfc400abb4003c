#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace corvane {

class CopyButton;

// Selectable code text (a log message, an SQL query) in the code style, in a rounded box 120 pixels
// high that scrolls when the text is longer. Plain text, no colouring. A button in the box's corner
// copies the text whole, as given ("Copy " + the accessible name).
class CodeTextBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 120;
    // Lines longer than this are held in pieces of about this size (see the source).
    static constexpr qsizetype kPieceLength = 2000;

    CodeTextBox(const QString& text, const QString& accessibleName, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    CopyButton* copyButton() const { return copy_; }
    // The text as given, whole.
    const QString& text() const { return text_; }
    // The selected text as it is copied: the pieces of a long line joined again.
    QString selectedText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString text_;
    QPlainTextEdit* editor_;
    CopyButton* copy_;
};

} // namespace corvane
