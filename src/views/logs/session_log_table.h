#pragma once

#include "business/session_log_state.h"

#include <QTableView>

#include <cstdint>
#include <optional>

namespace corvane {

class SessionLogTableModel;
class SessionRowActions;

// The sessions of the current fetch, one 24-pixel row each, with the state indicator, identity,
// timing and server. Columns resize between their own limits; choosing a row announces its session
// (sessionChosen).
class SessionLogTable : public QTableView {
    Q_OBJECT
public:
    struct ColumnWidths {
        int initial;
        int minimum;
        int maximum;
    };
    static constexpr int kRowHeight = 24;
    static ColumnWidths columnWidths(int column);
    // Every column's width for a table `available` pixels wide whose widths the user never set:
    // the initial widths where they fit, else each column between a width that still shows its
    // usual text and its initial one, alike in proportion, so that the whole row fits; room beyond
    // the initial widths widens the endpoint and method columns, up to their limits.
    static QList<int> fittedColumnWidths(int available);

    explicit SessionLogTable(SessionLogList sessions, QWidget* parent = nullptr);
    ~SessionLogTable() override;

    SessionLogTableModel* sessionModel() const { return model_; }
    // Copy and export of the selected row, with its context menu.
    SessionRowActions* rowActions() const { return rowActions_; }

    // The rows of a new fetch. Unless the view is kept, nothing is selected and the first row is at
    // the top. A kept view keeps the chosen session (by id) chosen without reporting it again, and
    // keeps the rows the user looks at in their place, however many sessions arrived above them;
    // only a view resting at the very top shows the new ones.
    void setSessions(SessionLogList sessions, bool keepView);

    // Every column's width, first column first.
    QList<int> columnWidthList() const;
    // Widths as columnWidthList() gave them, each brought within its column's limits; missing
    // columns keep theirs.
    void setColumnWidthList(const QList<int>& widths);

Q_SIGNALS:
    // The user resized a column (after it was brought within its limits).
    void columnWidthsChanged();
    // The user chose a row (mouse, keys, a screen reader); not when setSessions() keeps the chosen
    // session chosen.
    void sessionChosen(const std::shared_ptr<corvane::SessionLogInfo>& session);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void keepWithinLimits(int column, int oldSize, int newSize);
    void fitColumns();
    std::optional<std::int64_t> idAt(int row) const;

    // Set while the view itself re-chooses a session that was already chosen.
    bool quietSelection_ = false;
    // Widths of the user's (a drag, or stored ones), which the table no longer fits to its width.
    bool widthsChosen_ = false;
    bool fitting_ = false;

    SessionLogTableModel* model_;
    SessionRowActions* rowActions_ = nullptr;
};

} // namespace corvane
