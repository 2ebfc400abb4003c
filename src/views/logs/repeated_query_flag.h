#pragma once

#include "extensions/repeated_queries.h"

#include <QWidget>

class QLabel;

namespace corvane {

// One query shape the session ran again and again, above the inspector's queries: "Repeated query
// ×N" with the total time, and the shape in code type under it. Activated (a click, Enter or Space,
// a screen reader's press) it asks for its queries to be shown.
class RepeatedQueryFlag : public QWidget {
    Q_OBJECT
public:
    explicit RepeatedQueryFlag(const RepeatedQuery& repeated, QWidget* parent = nullptr);

    const RepeatedQuery& repeated() const { return repeated_; }
    void activate();

    // "Repeated query ×12 · 84 ms total"
    static QString titleText(const RepeatedQuery& repeated);

    QLabel* title() const { return title_; }
    QLabel* shape() const { return shape_; }

Q_SIGNALS:
    void activated();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void restyle();

    RepeatedQuery repeated_;
    QLabel* title_;
    QLabel* shape_;
};

} // namespace corvane
