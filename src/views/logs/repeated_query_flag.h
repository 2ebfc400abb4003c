#pragma once

#include "extensions/repeated_queries.h"

#include <QWidget>

class QLabel;

namespace corvane {

// One query shape the session ran again and again, above the inspector's queries: "Repeated query
// ×N" with the total time, and the shape in code type under it.
class RepeatedQueryFlag : public QWidget {
    Q_OBJECT
public:
    explicit RepeatedQueryFlag(const RepeatedQuery& repeated, QWidget* parent = nullptr);

    // "Repeated query ×12 · 84 ms total"
    static QString titleText(const RepeatedQuery& repeated);

    QLabel* title() const { return title_; }
    QLabel* shape() const { return shape_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* title_;
    QLabel* shape_;
};

} // namespace corvane
