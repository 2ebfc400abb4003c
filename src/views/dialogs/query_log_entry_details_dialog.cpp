/*
 * Fills the dialog from one logged query, adding parts to content() from top to bottom: the query
 * text, a row with status, row count and server, then the failure details if present. The base
 * class sets up the frame and content() first, and the constructor body only appends to it. The
 * values are read once, so later changes to the entry do not show.
 */
#include "views/dialogs/query_log_entry_details_dialog.h"

#include "views/common/error_container.h"
#include "views/common/plain_label.h"
#include "views/dialogs/code_text_box.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/logs/query_status_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane {

// The entry must not be null. The parameter is moved into query_, so the body reads query_ and not
// the emptied parameter.
QueryLogEntryDetailsDialog::QueryLogEntryDetailsDialog(AppState& state, std::shared_ptr<QueryLogEntry> query,
                                                       QWidget* parent)
    : DoneDialog(QStringLiteral("Query Details"), kWidth, QMargins(16, 16, 16, 16), parent)
    , query_(std::move(query)) {
    content()->addWidget(new CodeTextBox(QString::fromStdString(query_->query), QStringLiteral("SQL")));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // Success is not stored as such; it means that no error is recorded.
    row->addWidget(new QueryStatusLabel(!query_->error.has_value(), query_->duration), 0, Qt::AlignVCenter);
    auto* returned = new PlainLabel(returnedText(query_->numRows));
    returned->setAlignment(Qt::AlignCenter);
    row->addWidget(returned);
    auto* server = new PlainLabel(serverText(query_->serverId));
    server->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes what is left of the row and clips a long id rather than widening the dialog.
    server->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Gives a screen reader the whole id even when the label is clipped.
    server->setAccessibleName(server->text());
    row->addWidget(server, 1);
    content()->addLayout(row);

    if (query_->error) {
        auto* error = new ErrorContainer(QString::fromStdString(*query_->error));
        error->addCopyButton();
        content()->addWidget(error);
    }
    // Tested apart from the error, so a stack trace without an error is shown as well.
    if (query_->stackTrace) {
        content()->addWidget(new StackTracePanel(state, QString::fromStdString(*query_->stackTrace)));
    }
}

QString QueryLogEntryDetailsDialog::returnedText(std::optional<std::int64_t> numRows) {
    // Merges an absent count with zero before the wording is chosen, so both take the plural.
    const std::int64_t n = numRows.value_or(0);
    return QStringLiteral("Returned %1 %2")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
}

// The backticks mark where the id begins and ends; an empty id shows as two backticks together.
QString QueryLogEntryDetailsDialog::serverText(const std::string& serverId) {
    return QStringLiteral("Server: `") + QString::fromStdString(serverId) + QLatin1Char('`');
}

} // namespace corvane
