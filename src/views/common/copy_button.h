#pragma once

#include <QToolButton>

class QTimer;

namespace corvane {

// A flat button that puts a text on the clipboard exactly as given: no trimming, no reformatting,
// line breaks and tabs kept. Its name says what it copies ("Copy SQL"); after a click it shows a
// check mark for a moment.
class CopyButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 16;

    // what: the thing copied, as the button's name reads it ("Message", "Stack Trace").
    CopyButton(const QString& text, const QString& what, QWidget* parent = nullptr);

    // True from a click until the confirmation goes.
    bool showsCopied() const;

    // Puts the text on the clipboard (also what a click does).
    void copy();

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString text_;
    QTimer* confirmation_;
};

} // namespace corvane
