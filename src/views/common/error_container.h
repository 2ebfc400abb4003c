#pragma once

#include <QWidget>

class QLabel;

namespace corvane {

class CopyButton;
class ElidedText;

// A red-tinted box with an error symbol and a text of at most three lines.
class ErrorContainer : public QWidget {
    Q_OBJECT
public:
    explicit ErrorContainer(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    // A button at the end of the row that copies the whole text, also the part cut off ("Copy
    // Error"). Made on the first call.
    CopyButton* addCopyButton();
    // The lines as shown (at most three, the last ending with an ellipsis when the text is longer).
    QStringList shownLines() const;
    // The text shown, for marking a search's matches in it.
    ElidedText* textView() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* icon_;
    ElidedText* text_;
    CopyButton* copy_ = nullptr;
};

} // namespace corvane
