#include "views/logs/session_log_properties.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/divider.h"
#include "views/common/elided_label.h"
#include "views/common/elided_text.h"
#include "views/common/error_container.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/exceptions/exception_property.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/list_property.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/repeated_query_flag.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kPadding = 12;
constexpr int kLabelColumn = 80;

QString optionalText(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

void addProperty(QGridLayout* grid, const QString& label, const QString& value) {
    const int row = grid->rowCount();
    auto* name = new PlainLabel(label);
    name->setFixedWidth(kLabelColumn);
    QPalette muted = name->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(muted));
    name->setPalette(muted);
    auto* text = new ElidedLabel(value);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long endpoint or method name ends in "…" rather than widening the fixed-width panel.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setBuddy(text);
    grid->addWidget(name, row, 0, Qt::AlignTop);
    grid->addWidget(text, row, 1);
}

} // namespace

SessionLogProperties::SessionLogProperties(AppState& state, std::shared_ptr<SessionLogInfo> session,
                                           QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , session_(std::move(session)) {
    setMinimumWidth(kMinimumWidth);
    setAccessibleName(QStringLiteral("Session inspector"));
    header_ = new PlainLabel(QStringLiteral("Session Log Entry"));
    if (session_ && session_->sessionLogEntry) {
        buildSession();
    } else {
        buildEmpty();
    }
    restyle();
}

void SessionLogProperties::buildEmpty() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1 + kPadding, kPadding, kPadding, kPadding);
    column->addWidget(header_);
    auto* nothing = new PlainLabel(QStringLiteral("Nothing selected"));
    QFont small = nothing->font();
    small.setPointSizeF(small.pointSizeF() - 1.0);
    nothing->setFont(small);
    nothing->setAlignment(Qt::AlignCenter);
    QPalette muted = nothing->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
    nothing->setPalette(muted);
    column->addWidget(nothing, 1);
}

void SessionLogProperties::buildSession() {
    const SessionLogEntry& entry = *session_->sessionLogEntry;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, kPadding, 0, kPadding);
    column->setSpacing(8);
    const QMargins sides(kPadding, 0, kPadding, 0);

    header_->setContentsMargins(sides);
    column->addWidget(header_);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(sides);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    addProperty(grid, QStringLiteral("Session ID"), entry.id ? QString::number(*entry.id) : QString());
    addProperty(grid, QStringLiteral("Endpoint"), optionalText(entry.endpoint));
    addProperty(grid, QStringLiteral("Method"), optionalText(entry.method));
    column->addLayout(grid);
    column->addWidget(new Divider(Qt::Horizontal));

    if (entry.error) {
        std::optional<QString> trace;
        if (entry.stackTrace) {
            trace = QString::fromStdString(*entry.stackTrace);
        }
        auto* exception =
            new ExceptionProperty(state_, QString::fromStdString(*entry.error), trace, kPadding);
        errorText_ = exception->errorBox()->textView();
        column->addWidget(exception);
        column->addWidget(new Divider(Qt::Horizontal));
    }

    // An entry's failure makes the table's mark red without a session error: say which one.
    std::shared_ptr<MessageLogEntry> firstMessage;
    int failedMessages = 0;
    for (const auto& message : session_->messages) {
        if (message && message->error) {
            firstMessage = firstMessage ? firstMessage : message;
            ++failedMessages;
        }
    }
    std::shared_ptr<QueryLogEntry> firstQuery;
    int failedQueries = 0;
    for (const auto& query : session_->queries) {
        if (query && query->error) {
            firstQuery = firstQuery ? firstQuery : query;
            ++failedQueries;
        }
    }
    const auto addSummary = [&](const QString& text, auto open) {
        auto* line = new QPushButton(text);
        line->setFlat(true);
        line->setAutoDefault(false);
        line->setAccessibleName(text);
        line->setToolTip(QStringLiteral("Open the first of them"));
        line->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 4px;"));
        connect(line, &QPushButton::clicked, this, open);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(sides);
        row->addWidget(line);
        row->addStretch(1);
        column->addLayout(row);
        failureSummary_.push_back(line);
    };
    if (failedMessages > 0) {
        addSummary(failedEntriesText(failedMessages, "stream message", "stream messages"),
                   [this, firstMessage] {
                       (new MessageLogEntryDetailsDialog(state_, firstMessage, window()))->present();
                   });
    }
    if (failedQueries > 0) {
        addSummary(failedEntriesText(failedQueries, "query", "queries"), [this, firstQuery] {
            (new QueryLogEntryDetailsDialog(state_, firstQuery, window()))->present();
        });
    }
    if (!failureSummary_.empty()) {
        column->addWidget(new Divider(Qt::Horizontal));
    }

    logEntries_ = new LogEntryListProp(state_, session_, kListHeight, true, kLinesPerEntry);
    logEntries_->setContentsMargins(sides);
    column->addWidget(logEntries_);
    column->addWidget(new Divider(Qt::Horizontal));

    for (const RepeatedQuery& repeated : repeatedQueries(*session_)) {
        auto* flag = new RepeatedQueryFlag(repeated);
        flag->setContentsMargins(sides);
        repeatedFlags_.push_back(flag);
        column->addWidget(flag);
    }

    std::vector<EntryListModel::Item> items = EntryListModel::queryItems(*session_);
    if (!items.empty()) {
        queries_ = new EntryListView(new EntryListModel(std::move(items), kLinesPerEntry));
        queries_->setAccessibleName(QStringLiteral("Queries"));
        connect(queries_, &EntryListView::entryChosen, this, &SessionLogProperties::openQuery);
    }
    auto* queries =
        new ListProperty(QStringLiteral("Queries"), queries_,
                         QStringLiteral("No queries were captured for this session."), kListHeight);
    queries->setContentsMargins(sides);
    column->addWidget(queries);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    inner->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0); // the divider
    layout->addWidget(scroll);
}

QString SessionLogProperties::failedEntriesText(int count, const char* singular, const char* plural) {
    if (count <= 0) {
        return {};
    }
    return QStringLiteral("%1 %2 failed").arg(count).arg(QString::fromLatin1(count == 1 ? singular : plural));
}

void SessionLogProperties::setSearch(const SearchQuery& query) {
    if (logEntries_ && logEntries_->list()) {
        logEntries_->list()->setSearch(query);
    }
    if (queries_) {
        queries_->setSearch(query);
    }
    if (errorText_) {
        errorText_->setSearch(query);
    }
}

void SessionLogProperties::openQuery(int row) {
    const auto& item = queries_->entries()->item(row);
    if (const auto* query = std::get_if<std::shared_ptr<QueryLogEntry>>(&item)) {
        (new QueryLogEntryDetailsDialog(state_, *query, window()))->present();
    }
}

void SessionLogProperties::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, 1, height()), Theme::divider(palette()));
}

void SessionLogProperties::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void SessionLogProperties::restyle() {
    header_->setFont(Theme::titleSmall(font()));
    // In the red of the table's mark, which they explain.
    const QColor red = DesktopColors::of(Theme::appearanceOf(palette())).red.text;
    for (QPushButton* line : failureSummary_) {
        QPalette colours = line->palette();
        colours.setColor(QPalette::ButtonText, red);
        line->setPalette(colours);
        line->setIcon(Icons::icon(Icons::Kind::error, red, 16));
    }
}

} // namespace corvane
