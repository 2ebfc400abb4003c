/*
 * Lists a session's log entries in a titled block and opens dialogs from it. setSession turns the
 * session into items, and a chosen row leads back through the same list model to the item whose
 * dialog opens; the session is also kept for the expanded viewer.
 */
#include "views/logs/log_entry_list_prop.h"

#include "views/common/flat_button.h"
#include "views/dialogs/log_entry_expanded_dialog.h"
#include "views/logs/entry_dialog.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/list_property.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

LogEntryListProp::LogEntryListProp(AppState& state, std::shared_ptr<SessionLogInfo> session, int listHeight,
                                   bool showExpand, int linesPerEntry, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , list_(new EntryListView(new EntryListModel({}, linesPerEntry))) {
    list_->setAccessibleName(QStringLiteral("Log Entries"));
    connect(list_, &EntryListView::entryChosen, this, &LogEntryListProp::openEntry);
    if (showExpand) {
        expand_ = new FlatButton(QStringLiteral("Expand"));
        connect(expand_, &QPushButton::clicked, this, &LogEntryListProp::openExpanded);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // expand_ is null here when no button was asked for, and the title then stands alone.
    block_ = new ListProperty(QStringLiteral("Log Entries"), list_,
                              QStringLiteral("No log entries were captured for this session."), listHeight,
                              expand_);
    layout->addWidget(block_);
    // Comes last because it uses block_ and list_.
    setSession(std::move(session));
}

void LogEntryListProp::setSession(std::shared_ptr<SessionLogInfo> session) {
    session_ = std::move(session);
    std::vector<EntryListModel::Item> items;
    if (session_) {
        items = EntryListModel::logEntryItems(*session_);
    }
    // items is moved from on the next line, so its emptiness has to be read first. A null session
    // counts as empty.
    block_->setEmpty(items.empty());
    list_->entries()->setItems(std::move(items));
    list_->scrollToTop();
}

EntryListView* LogEntryListProp::list() const {
    return block_->list() ? list_ : nullptr;
}

void LogEntryListProp::openEntry(int row) {
    openEntryDialog(state_, list_->entries()->item(row), window());
}

void LogEntryListProp::openExpanded() {
    // Without a session the click does nothing.
    if (session_) {
        (new LogEntryExpandedDialog(state_, session_, window()))->present();
    }
}

} // namespace corvane
