#pragma once

#include <QWidget>

class QLabel;

namespace corvane {

// A titled block of the inspector: the title with an optional button on its right and, under it,
// a framed box of fixed height holding the list or, when there is none, the empty text.
class ListProperty : public QWidget {
    Q_OBJECT
public:
    // list: the scrolling list, or null for the empty text. button: shown right of the title, or null.
    ListProperty(const QString& title, QWidget* list, const QString& emptyText, int listHeight,
                 QWidget* button = nullptr, QWidget* parent = nullptr);

    QWidget* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* title_;
    QWidget* list_;
    QLabel* empty_ = nullptr;
};

} // namespace corvane
