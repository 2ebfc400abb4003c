#pragma once

#include <QPushButton>

namespace corvane {

// A push button drawn without its bevel (a line of text to press: "Expand", "1 query failed", the
// health span). The style draws no focus for such a button, so it draws its own: an accent ring
// while it has the keyboard, in both themes. Enter presses it as Space does, as it opens a row of a
// list.
class FlatButton : public QPushButton {
    Q_OBJECT
public:
    explicit FlatButton(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvane
