#pragma once

#include "extensions/stack_frame.h"
#include "views/exceptions/stack_trace_panel.h"

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace corvane {

// One frame: the member, and under it the location. A frame in the current project's server package
// is a link: a click flashes it and opens the file at the frame's line and column in the editor.
class StackTracePanel::StackTraceEntry : public QWidget {
public:
    StackTraceEntry(AppState& state, StackFrame frame, QWidget* parent);

    bool isLink() const { return link_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    void open();

    AppState& state_;
    StackFrame frame_;
    bool link_ = false;
    QString filePath_;
    QLabel* member_;
    QLabel* location_;
    QVariantAnimation* highlight_;
    qreal highlightLevel_ = 0.0;
};

} // namespace corvane
