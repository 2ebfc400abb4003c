#pragma once

#include <QWidget>

class QCheckBox;
class QListView;
class QToolButton;
class QModelIndex;
class QVariantAnimation;

namespace corvane {

class AppState;
class CopyButton;
class StackTraceDelegate;
class StackTraceModel;

// A server stack trace as a list of frames, innermost first, simplified by default so that the
// runtime's and the framework's frames do not hide the project's own code. Frames in the current
// project's server package are links that open the source in the code editor. One list view over a
// model: a trace of thousands of frames costs only the rows on screen.
class StackTracePanel : public QWidget {
    Q_OBJECT
public:
    StackTracePanel(AppState& state, const QString& stackTrace, QWidget* parent = nullptr);

    bool simplify() const;
    void setSimplify(bool simplify);

    // The frames shown, and the list that shows them.
    StackTraceModel* model() const { return model_; }
    QListView* list() const { return list_; }
    // Copies the trace as received, every frame, whatever the list shows.
    CopyButton* copyButton() const { return copy_; }
    // Opens the Editor settings.
    QToolButton* editorButton() const { return editorButton_; }

    // Shows or hides the source beside an expandable frame; false when nothing changed.
    bool setExpanded(int row, bool expanded);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followProject();
    void fitHeight();
    void open(const QModelIndex& index);

    AppState& state_;
    StackTraceModel* model_;
    QListView* list_;
    StackTraceDelegate* delegate_;
    QCheckBox* simplifyBox_;
    CopyButton* copy_;
    QToolButton* editorButton_;
    QVariantAnimation* highlight_;
    int flashRow_ = -1;
};

} // namespace corvane
