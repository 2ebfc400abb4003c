#include "views/logs/session_log_table.h"

#include "views/logs/session_log_table_model.h"
#include "views/logs/session_state_delegate.h"

#include <QHeaderView>

#include <algorithm>

namespace corvane {

SessionLogTable::ColumnWidths SessionLogTable::columnWidths(int column) {
    // The indicator column holds two 18-pixel marks; it does not resize.
    static constexpr ColumnWidths widths[] = {
        {39, 39, 39}, {90, 50, 90}, {150, 50, 400}, {150, 50, 400},
        {80, 50, 80}, {80, 50, 80}, {180, 50, 180}, {80, 50, 200},
    };
    return widths[std::clamp(column, 0, int(std::size(widths)) - 1)];
}

SessionLogTable::SessionLogTable(SessionLogList sessions, OnSelect onSelect, QWidget* parent)
    : QTableView(parent)
    , model_(new SessionLogTableModel(std::move(sessions), this))
    , onSelect_(std::move(onSelect)) {
    setAccessibleName(QStringLiteral("Sessions"));
    setModel(model_);
    setItemDelegateForColumn(SessionLogTableModel::state, new SessionStateDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    setFrameShape(QFrame::NoFrame);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(columnWidths(0).minimum);
    for (int column = 0; column < model_->columnCount(); ++column) {
        header->resizeSection(column, columnWidths(column).initial);
    }
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(SessionLogTableModel::state, QHeaderView::Fixed);
    connect(header, &QHeaderView::sectionResized, this, &SessionLogTable::keepWithinLimits);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && onSelect_) {
                    onSelect_(model_->session(current.row()));
                }
            });
}

QList<int> SessionLogTable::columnWidthList() const {
    QList<int> widths;
    for (int column = 0; column < model_->columnCount(); ++column) {
        widths.append(horizontalHeader()->sectionSize(column));
    }
    return widths;
}

void SessionLogTable::setColumnWidthList(const QList<int>& widths) {
    const QSignalBlocker quiet(this);
    for (int column = 0; column < std::min(int(widths.size()), model_->columnCount()); ++column) {
        const ColumnWidths limits = columnWidths(column);
        horizontalHeader()->resizeSection(column, std::clamp(widths[column], limits.minimum, limits.maximum));
    }
}

void SessionLogTable::keepWithinLimits(int column, int /*oldSize*/, int newSize) {
    const ColumnWidths limits = columnWidths(column);
    const int allowed = std::clamp(newSize, limits.minimum, limits.maximum);
    if (allowed != newSize) {
        horizontalHeader()->resizeSection(column, allowed);
        return; // reported by the resize just made
    }
    Q_EMIT columnWidthsChanged();
}

} // namespace corvane
