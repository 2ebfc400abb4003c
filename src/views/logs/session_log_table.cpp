#include "views/logs/session_log_table.h"

#include "theme/desktop_colors.h"

#include "views/logs/session_log_table_model.h"
#include "views/logs/session_row_actions.h"
#include "views/logs/session_state_delegate.h"
#include "views/logs/session_text_delegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <utility>

namespace corvane {
namespace {

// The column header, whose size is measured from its (fixed) titles once instead of at every new
// fetch: a model reset makes the stock header measure every title again for the same answer.
class SessionTableHeader : public QHeaderView {
public:
    explicit SessionTableHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true); // as the table's own header is
        connect(this, &QHeaderView::sortIndicatorChanged, this, [this] { sizeHint_.reset(); });
    }

    void setModel(QAbstractItemModel* model) override {
        QHeaderView::setModel(model);
        sizeHint_.reset();
        if (model) {
            connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { sizeHint_.reset(); });
        }
    }

    QSize sizeHint() const override {
        if (!sizeHint_ || sizeHintSections_ != count()) {
            sizeHint_ = QHeaderView::sizeHint();
            sizeHintSections_ = count();
        }
        return *sizeHint_;
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            sizeHint_.reset();
        }
        QHeaderView::changeEvent(event);
    }

private:
    mutable std::optional<QSize> sizeHint_;
    mutable int sizeHintSections_ = 0;
};

} // namespace

SessionLogTable::ColumnWidths SessionLogTable::columnWidths(int column) {
    // The indicator column holds two 18-pixel marks; it does not resize.
    static constexpr ColumnWidths widths[] = {
        {39, 39, 39}, {90, 50, 90}, {150, 50, 400}, {150, 50, 400},
        {80, 50, 80}, {80, 50, 80}, {180, 50, 180}, {80, 50, 200},
    };
    return widths[std::clamp(column, 0, int(std::size(widths)) - 1)];
}

QList<int> SessionLogTable::fittedColumnWidths(int available) {
    // The narrowest widths at which each column still shows its usual text (ids of six digits, a
    // local time to the second, a short server id).
    static constexpr int comfortable[] = {39, 70, 110, 110, 70, 65, 160, 60};
    constexpr int columns = int(std::size(comfortable));
    int initialTotal = 0;
    int comfortableTotal = 0;
    for (int column = 0; column < columns; ++column) {
        initialTotal += columnWidths(column).initial;
        comfortableTotal += comfortable[column];
    }
    QList<int> widths;
    const int room = std::clamp(available - comfortableTotal, 0, initialTotal - comfortableTotal);
    for (int column = 0; column < columns; ++column) {
        const int gap = columnWidths(column).initial - comfortable[column];
        widths.append(comfortable[column] + gap * room / (initialTotal - comfortableTotal));
    }
    // A wide table gives what is left to the endpoint and method names, the texts most often cut.
    if (const int extra = available - initialTotal; extra > 0) {
        widths[SessionLogTableModel::endpoint] =
            std::min(widths[SessionLogTableModel::endpoint] + extra / 2,
                     columnWidths(SessionLogTableModel::endpoint).maximum);
        widths[SessionLogTableModel::method] =
            std::min(widths[SessionLogTableModel::method] + extra - extra / 2,
                     columnWidths(SessionLogTableModel::method).maximum);
    }
    return widths;
}

SessionLogTable::SessionLogTable(SessionLogList sessions, QWidget* parent)
    : QTableView(parent)
    , model_(new SessionLogTableModel(std::move(sessions), this)) {
    setAccessibleName(QStringLiteral("Sessions"));
    // The row header is set up before the model arrives: it is hidden and of one fixed height, so
    // nothing has to measure a hundred row labels first.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    setHorizontalHeader(new SessionTableHeader(this));
    setModel(model_);
    setItemDelegate(new SessionTextDelegate(this));
    setItemDelegateForColumn(SessionLogTableModel::state, new SessionStateDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control (the inspector) instead of walking the cells and changing the
    // chosen session on the way; the arrows move between rows.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setFrameShape(QFrame::NoFrame);
    // Without a frame the table is all children that paint every pixel they cover (the rows' panel,
    // the header, the scroll bars) and a corner it paints itself: nothing of the window shows
    // through, so its background is not filled first (a whole table's worth of pixels).
    setAttribute(Qt::WA_OpaquePaintEvent);

    QHeaderView* header = horizontalHeader();
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    // A header click sorts the loaded sessions, a second one reverses; no indicator at first: the
    // server's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    setSortingEnabled(true);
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
                if (current.isValid() && !quietSelection_) {
                    Q_EMIT sessionChosen(model_->session(current.row()));
                }
            });
    rowActions_ = new SessionRowActions(this);
}

SessionLogTable::~SessionLogTable() {
    // The view's own teardown may still move the current row: nothing is announced from a table
    // that is no longer one.
    disconnect(selectionModel(), nullptr, this, nullptr);
}

std::optional<std::int64_t> SessionLogTable::idAt(int row) const {
    if (row < 0 || row >= model_->rowCount()) {
        return std::nullopt;
    }
    const std::shared_ptr<SessionLogEntry>& entry = model_->session(row)->sessionLogEntry;
    return entry ? entry->id : std::nullopt;
}

void SessionLogTable::setSessions(SessionLogList sessions, bool keepView) {
    QScrollBar* vertical = verticalScrollBar();
    const int horizontalValue = horizontalScrollBar()->value();
    const int verticalValue = vertical->value();
    const int topRow = rowAt(0);
    const std::optional<std::int64_t> topId = keepView ? idAt(topRow) : std::nullopt;
    const std::optional<std::int64_t> chosenId = keepView ? idAt(currentIndex().row()) : std::nullopt;
    const int topOffset = topRow >= 0 ? rowViewportPosition(topRow) : 0;

    model_->setSessions(std::move(sessions));
    // Marked as set, so that taking the focus does not select the first session by itself.
    setCurrentIndex({});
    // The scroll ranges follow the new rows now, not at the next layout, so a kept position fits.
    executeDelayedItemsLayout();
    if (!keepView) {
        // A new list starts at its first row and its first column.
        vertical->setValue(0);
        horizontalScrollBar()->setValue(0);
        return;
    }
    if (chosenId) {
        if (const int row = model_->rowOfId(*chosenId); row >= 0) {
            const bool wasQuiet = std::exchange(quietSelection_, true);
            selectionModel()->setCurrentIndex(model_->index(row, SessionLogTableModel::id),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            quietSelection_ = wasQuiet;
        }
    }
    horizontalScrollBar()->setValue(horizontalValue);
    vertical->setValue(verticalValue);
    if (const int newTopRow = topId && verticalValue > 0 ? model_->rowOfId(*topId) : -1; newTopRow >= 0) {
        vertical->setValue(verticalValue + rowViewportPosition(newTopRow) - topOffset);
    }
}

QList<int> SessionLogTable::columnWidthList() const {
    QList<int> widths;
    for (int column = 0; column < model_->columnCount(); ++column) {
        widths.append(horizontalHeader()->sectionSize(column));
    }
    return widths;
}

void SessionLogTable::setColumnWidthList(const QList<int>& widths) {
    if (widths.isEmpty()) {
        return;
    }
    widthsChosen_ = true;
    const QSignalBlocker quiet(this);
    for (int column = 0; column < std::min(int(widths.size()), model_->columnCount()); ++column) {
        const ColumnWidths limits = columnWidths(column);
        horizontalHeader()->resizeSection(column, std::clamp(widths[column], limits.minimum, limits.maximum));
    }
}

void SessionLogTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // The keyboard's place, which the cells do not draw: a ring around the current row, or around
    // the whole list while no row is current (Down then takes the first).
    // On the selection's accent the ring takes the selection's text colour, a little inside the row.
    QRectF ring = QRectF(viewport()->rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QColor colour = DesktopColors::of(*this).accent.text;
    if (const QModelIndex current = currentIndex(); current.isValid()) {
        const int top = rowViewportPosition(current.row());
        const int right = std::min(viewport()->width(), columnViewportPosition(model_->columnCount() - 1) +
                                                            columnWidth(model_->columnCount() - 1));
        ring = QRectF(0, top, right, rowHeight(current.row())).adjusted(3, 3, -3, -3);
        if (selectionModel()->isRowSelected(current.row(), {})) {
            colour = palette().color(QPalette::HighlightedText);
        }
    }
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(ring, 2, 2);
}

void SessionLogTable::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void SessionLogTable::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void SessionLogTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

void SessionLogTable::fitColumns() {
    if (widthsChosen_ || viewport()->width() <= 0) {
        return;
    }
    const QList<int> widths = fittedColumnWidths(viewport()->width());
    const QSignalBlocker quiet(this);
    const bool wasFitting = std::exchange(fitting_, true);
    for (int column = 0; column < std::min(int(widths.size()), model_->columnCount()); ++column) {
        horizontalHeader()->resizeSection(column, widths[column]);
    }
    fitting_ = wasFitting;
}

void SessionLogTable::keepWithinLimits(int column, int /*oldSize*/, int newSize) {
    if (!fitting_) {
        widthsChosen_ = true;
    }
    const ColumnWidths limits = columnWidths(column);
    const int allowed = std::clamp(newSize, limits.minimum, limits.maximum);
    if (allowed != newSize) {
        horizontalHeader()->resizeSection(column, allowed);
        return; // reported by the resize just made
    }
    Q_EMIT columnWidthsChanged();
}

} // namespace corvane
