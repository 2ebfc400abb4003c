#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace corvane {

// A titled block of the inspector: the title with an optional button on its right and, under it,
// a framed box of fixed height holding the list or, when it has nothing to list, the empty text.
class ListProperty : public QWidget {
    Q_OBJECT
public:
    // list: the scrolling list, or null for the empty text alone. button: shown right of the title,
    // or null.
    ListProperty(const QString& title, QWidget* list, const QString& emptyText, int listHeight,
                 QWidget* button = nullptr, QWidget* parent = nullptr);

    // The list while it is shown, null while the empty text is.
    QWidget* list() const;
    QLabel* emptyLabel() const { return empty_; }
    // Shows the empty text instead of the list, or the list again (when there is one).
    void setEmpty(bool empty);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* title_;
    QWidget* list_;
    QLabel* empty_;
    QStackedWidget* inside_;
};

} // namespace corvane
