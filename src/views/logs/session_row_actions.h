#pragma once

#include "protocol/service/session_log_info.h"
#include "views/logs/session_export.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QPoint;

namespace corvane {

class SessionLogTable;

// What can be done with a session row besides selecting it: "Copy Summary" (Ctrl+C while the table
// has the focus) puts the session's one-line summary on the clipboard; "Export Session…" (its window
// shortcut while the table is shown) saves the session as a JSON file. Both act on the selected row
// and are offered in the row's context menu, which a right click or the menu key opens.
class SessionRowActions : public QObject {
    Q_OBJECT
public:
    explicit SessionRowActions(SessionLogTable* table);

    QAction* exportAction() const { return export_; }

    // Replaces the platform's save dialog (tests).
    void setSavePathPicker(SavePathPicker picker) { picker_ = std::move(picker); }

    // The session of the selected row, or null.
    std::shared_ptr<SessionLogInfo> currentSession() const;

    void copySummary(const std::shared_ptr<SessionLogInfo>& session);
    // Asks where to save, then writes the file; a failure is shown in a message box over the window.
    void exportSession(const std::shared_ptr<SessionLogInfo>& session);

    // The row menu at a point of the table's viewport for the row there (which becomes the selected
    // one), or at the selected row when the point is none (the menu key). Shown with popup(); null
    // when there is no row to act on.
    QMenu* openMenu(const std::optional<QPoint>& viewportPos);

Q_SIGNALS:
    void exported(const QString& path);
    void exportFailed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateEnabled();

    SessionLogTable* table_;
    QAction* copySummary_;
    QAction* export_;
    SavePathPicker picker_;
};

} // namespace corvane
