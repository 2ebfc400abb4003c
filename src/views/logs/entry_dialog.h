#pragma once

#include "views/logs/entry_list_model.h"

class QWidget;

namespace corvane {

class AppState;

// Opens the dialog of one entry over `window`, as its row does wherever it is shown (the lists, the
// timeline, the failure lines): a log entry's details, a query's details, a failed stream message's
// error. A message that did not fail has nothing to show: false, and nothing opens.
bool openEntryDialog(AppState& state, const EntryListModel::Item& item, QWidget* window);

} // namespace corvane
