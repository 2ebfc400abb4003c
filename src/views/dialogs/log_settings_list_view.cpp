#include "views/dialogs/log_settings_list_view.h"

#include "theme/theme.h"
#include "views/dialogs/log_settings_list_delegate.h"
#include "views/dialogs/log_settings_list_model.h"

#include <QKeyEvent>
#include <QPainter>

namespace corvane {

LogSettingsListView::LogSettingsListView(LogSettingsListModel* model, QWidget* parent)
    : QListView(parent)
    , model_(model) {
    setModel(model_);
    auto* delegate = new LogSettingsListDelegate(this);
    setItemDelegate(delegate);
    setAccessibleName(QStringLiteral("Settings to edit"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);

    connect(delegate, &LogSettingsListDelegate::removeRequested, this, [this](const QModelIndex& index) {
        if (const LogSettingsListRow* row = model_->rowAt(index.row()); row && row->override) {
            Q_EMIT removeRequested(row->override);
        }
    });
    // A screen reader picks a row by selecting it (the row's Toggle action), which leaves the current
    // row where it was: the current row follows, so the editor shows the pick and Delete removes it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& picked) {
                if (const QModelIndexList rows = picked.indexes();
                    !rows.isEmpty() && rows.first() != currentIndex()) {
                    selectionModel()->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
                }
            });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { reportCurrent(current); });
    // A reset (overrides added or removed) makes a new selection model state: nothing is current.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { showSelection(nullptr); });
}

void LogSettingsListView::showSelection(const std::shared_ptr<LogSettingsOverride>& override) {
    model_->setSelected(override);
    const int row = model_->rowOf(override);
    if (row < 0) {
        return;
    }
    const QModelIndex index = model_->index(row);
    const bool was = showing_;
    showing_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    showing_ = was;
    scrollTo(index);
}

void LogSettingsListView::reportCurrent(const QModelIndex& current) {
    const LogSettingsListRow* row = current.isValid() ? model_->rowAt(current.row()) : nullptr;
    if (showing_ || !row || row->kind == LogSettingsListRow::Kind::header) {
        return;
    }
    Q_EMIT chosen(row->override);
}

void LogSettingsListView::keyPressEvent(QKeyEvent* event) {
    const LogSettingsListRow* row = model_->rowAt(currentIndex().row());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here: left alone it would reach the dialog and press its default button, Save.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            Q_EMIT editRequested();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (row && row->override) {
            Q_EMIT removeRequested(row->override);
        }
        event->accept();
        return;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void LogSettingsListView::paintEvent(QPaintEvent* event) {
    QPainter(viewport()).fillRect(viewport()->rect(), Theme::surface(palette()));
    QListView::paintEvent(event);
}

} // namespace corvane
