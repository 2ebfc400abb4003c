#pragma once

#include "business/session_log_state.h"

#include <QTableView>

#include <functional>

namespace corvane {

class SessionLogTableModel;

// The sessions of the current fetch, one 24-pixel row each, with the state indicator, identity,
// timing and server. Columns resize between their own limits; selecting a row reports its session.
class SessionLogTable : public QTableView {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const std::shared_ptr<SessionLogInfo>&)>;

    struct ColumnWidths {
        int initial;
        int minimum;
        int maximum;
    };
    static constexpr int kRowHeight = 24;
    static ColumnWidths columnWidths(int column);

    SessionLogTable(SessionLogList sessions, OnSelect onSelect, QWidget* parent = nullptr);

    SessionLogTableModel* sessionModel() const { return model_; }

    // Every column's width, first column first.
    QList<int> columnWidthList() const;
    // Widths as columnWidthList() gave them, each brought within its column's limits; missing
    // columns keep theirs.
    void setColumnWidthList(const QList<int>& widths);

Q_SIGNALS:
    // The user resized a column (after it was brought within its limits).
    void columnWidthsChanged();

private:
    void keepWithinLimits(int column, int oldSize, int newSize);

    SessionLogTableModel* model_;
    OnSelect onSelect_;
};

} // namespace corvane
