#include "views/logs/session_row_actions.h"

#include "extensions/session_summary.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/navigation/main_shortcuts.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

namespace corvane {
namespace {

void showExportFailed(QWidget* window, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Export Failed"), message,
                                QMessageBox::Ok, window);
    // The message names a file the user chose; it is never markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    box->open();
}

} // namespace

SessionRowActions::SessionRowActions(SessionLogTable* table)
    : QObject(table)
    , table_(table)
    , copySummary_(new QAction(QStringLiteral("Copy Summary"), this))
    , export_(new QAction(QStringLiteral("Export Session…"), this))
    , picker_(pickSavePath) {
    // Only while the table has the focus: in the filter bar Ctrl+C copies the field's text.
    copySummary_->setShortcuts(QKeySequence::keyBindings(QKeySequence::Copy));
    copySummary_->setShortcutContext(Qt::WidgetShortcut);
    export_->setShortcuts(mainShortcutKeys(MainShortcut::exportSession));
    export_->setShortcutContext(Qt::WindowShortcut);
    table_->addAction(copySummary_);
    table_->addAction(export_);
    connect(copySummary_, &QAction::triggered, this, [this] { copySummary(currentSession()); });
    connect(export_, &QAction::triggered, this, [this] { exportSession(currentSession()); });

    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SessionRowActions::updateEnabled);
    connect(table_->model(), &QAbstractItemModel::modelReset, this, &SessionRowActions::updateEnabled);
    updateEnabled();
}

std::shared_ptr<SessionLogInfo> SessionRowActions::currentSession() const {
    // The highlighted row: taking the focus can make a row current without selecting it.
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid() || !table_->selectionModel()->isRowSelected(current.row(), {})) {
        return nullptr;
    }
    return table_->sessionModel()->session(current.row());
}

void SessionRowActions::updateEnabled() {
    // The copy stays enabled: disabled, its key would reach the table, which copies a single cell.
    export_->setEnabled(currentSession() != nullptr);
}

void SessionRowActions::copySummary(const std::shared_ptr<SessionLogInfo>& session) {
    if (session) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(sessionSummaryLine(*session)));
    }
}

void SessionRowActions::exportSession(const std::shared_ptr<SessionLogInfo>& session) {
    if (!session) {
        return;
    }
    QWidget* window = table_->window();
    // The table may be replaced while the save dialog is open (a refresh): the save goes on without
    // it, and only the failure message needs the window.
    picker_(window, sessionExportFileName(*session),
            [self = QPointer<SessionRowActions>(this), window = QPointer<QWidget>(window),
             session](std::optional<QString> path) {
                if (!path) {
                    return;
                }
                const std::optional<QString> failure = saveSessionExport(*session, *path);
                if (failure && window) {
                    showExportFailed(window, *failure);
                }
                if (self) {
                    if (failure) {
                        Q_EMIT self->exportFailed(*failure);
                    } else {
                        Q_EMIT self->exported(*path);
                    }
                }
            });
}

QMenu* SessionRowActions::openMenu(const std::optional<QPoint>& viewportPos) {
    QModelIndex row = table_->currentIndex();
    if (viewportPos) {
        row = table_->indexAt(*viewportPos);
        if (!row.isValid()) {
            return nullptr; // below the last row: nothing to act on
        }
        if (row.row() != table_->currentIndex().row()) {
            table_->setCurrentIndex(row);
        }
    }
    if (!row.isValid()) {
        return nullptr;
    }
    const QRect rowRect = table_->visualRect(row);
    const QPoint at = viewportPos ? *viewportPos : QPoint(rowRect.left() + 8, rowRect.bottom());
    auto* menu = new QMenu(table_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Session"));
    menu->addAction(copySummary_);
    menu->addAction(export_);
    menu->popup(table_->viewport()->mapToGlobal(at));
    return menu;
}

bool SessionRowActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        // A mouse click arrives at the viewport, the menu key at the table itself.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        const bool mouse = request->reason() == QContextMenuEvent::Mouse;
        if (mouse && watched == table_->viewport()) {
            openMenu(request->pos());
            return true;
        }
        if (!mouse && watched == table_) {
            openMenu(std::nullopt);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
