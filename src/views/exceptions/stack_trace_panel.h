#pragma once

#include <QWidget>

class QCheckBox;
class QScrollArea;

namespace corvane {

class AppState;

// A server stack trace as a list of frames, innermost first, simplified by default so that the
// runtime's and the framework's frames do not hide the project's own code. Frames in the current
// project's server package are links that open the source in the code editor.
class StackTracePanel : public QWidget {
    Q_OBJECT
public:
    StackTracePanel(AppState& state, const QString& stackTrace, QWidget* parent = nullptr);

    bool simplify() const { return simplify_; }
    void setSimplify(bool simplify);

private:
    class StackTraceEntry;

    void rebuild();

    AppState& state_;
    QString stackTrace_;
    bool simplify_ = true;
    QScrollArea* scroll_;
    QCheckBox* simplifyBox_;
};

} // namespace corvane
