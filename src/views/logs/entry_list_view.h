#pragma once

#include "extensions/session_search.h"
#include "views/logs/entry_list_model.h"

#include "views/common/search_highlight.h"

#include <QListView>

class QVariantAnimation;

namespace corvane {

// A list of entry rows drawn from their row descriptions; a click (or Enter) on a row that has an
// action reports it. Rows take their height from their lines at the list's width.
class EntryListView : public QListView {
    Q_OBJECT
public:
    EntryListView(EntryListModel* model, QWidget* parent = nullptr);

    EntryListModel* entries() const { return model_; }
    // The height of a row at the list's current width.
    int rowHeight(int row) const;
    // Marks the search's matches in the rows' texts (none for an empty search).
    void setSearch(const SearchQuery& query);
    // What a row marks, in the lines it shows at the list's current width.
    SearchHighlight highlightOf(int row) const;
    // The row last chosen while its press feedback fades (200 ms), or -1; and how strong it is.
    int pressedRow() const { return pressedRow_; }
    qreal pressedStrength() const { return pressedStrength_; }
    static constexpr int kPressFeedbackMs = 200;

Q_SIGNALS:
    void entryChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(const QModelIndex& index);

    EntryListModel* model_;
    QAbstractItemDelegate* delegate_;
    int laidOutWidth_ = -1;
    int pressedRow_ = -1;
    qreal pressedStrength_ = 0;
    QVariantAnimation* pressFeedback_;
};

} // namespace corvane
