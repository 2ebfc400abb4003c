/*
 * Shows one chosen session in a side panel, or a placeholder when there is none. setSession() is
 * the hub: it stores the session, builds the scrolled page on first need, then refills its labels,
 * timeline, lists, error block and repeat flags from that one session. The long-lived widgets are
 * reused, while the error block and the flags are retired and made again for each session shown.
 * Clicks on the timeline, a query or a failure line open the entry's dialog, and a flag selects
 * its rows in the query list. The current search is kept in the panel, so it outlives a change of
 * session and is applied again at the end of each refill.
 */
#include "views/logs/session_log_properties.h"

#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/divider.h"
#include "views/common/elided_label.h"
#include "views/common/elided_text.h"
#include "views/common/error_container.h"
#include "views/common/flat_button.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/common/retire_widget.h"
#include "views/exceptions/exception_property.h"
#include "views/logs/entry_dialog.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/list_property.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/repeated_query_flag.h"
#include "views/logs/session_timeline_view.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {
namespace {

// Inset at the sides of each block. The session page itself has no side margins, so the dividers
// between the blocks run from edge to edge.
constexpr int kPadding = 12;
// One fixed width for the property names, so that the values beside them start at the same x.
constexpr int kLabelColumn = 80;

// A missing value becomes an empty string, so writing it to a label also wipes what the previous
// session left there.
QString optionalText(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QString();
}

// Appends a "name, value" row and returns the value label for setSession() to fill. The row number
// is read before either widget is added, so both land in the same new row. An empty QGridLayout
// already reports one row, so the three properties take rows 1, 2 and 3, and row 0 stays empty
// without taking height.
ElidedLabel* addProperty(QGridLayout* grid, const QString& label) {
    const int row = grid->rowCount();
    auto* name = new PlainLabel(label);
    name->setFixedWidth(kLabelColumn);
    QPalette muted = name->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(muted));
    name->setPalette(muted);
    auto* text = new ElidedLabel;
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long endpoint or method name ends in "…" rather than widening the fixed-width panel.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Ties the name to its value, so assistive tools can announce them together.
    name->setBuddy(text);
    grid->addWidget(name, row, 0, Qt::AlignTop);
    grid->addWidget(text, row, 1);
    return text;
}

} // namespace

// The order matters: the stacked layout and the empty page must exist before setSession(), which
// switches between pages. restyle() runs here for the empty page's header, while the session
// page's widgets are still null.
SessionLogProperties::SessionLogProperties(AppState& state, std::shared_ptr<SessionLogInfo> session,
                                           QWidget* parent)
    : QWidget(parent)
    , state_(state) {
    setMinimumWidth(kMinimumWidth);
    setAccessibleName(QStringLiteral("Session inspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0); // the divider
    pages_ = new QStackedLayout;
    layout->addLayout(pages_);
    emptyPage_ = buildEmpty();
    pages_->addWidget(emptyPage_);
    pages_->setCurrentWidget(emptyPage_);
    restyle();
    setSession(std::move(session));
}

QWidget* SessionLogProperties::buildEmpty() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    auto* header = new PlainLabel(QStringLiteral("Session Log Entry"));
    // Registered here so that restyle() gives it the title font, now and after later font changes.
    headers_.push_back(header);
    column->addWidget(header);
    auto* nothing = new PlainLabel(QStringLiteral("Nothing selected"));
    QFont small = nothing->font();
    small.setPointSizeF(small.pointSizeF() - 1.0);
    nothing->setFont(small);
    nothing->setAlignment(Qt::AlignCenter);
    QPalette muted = nothing->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
    nothing->setPalette(muted);
    column->addWidget(nothing, 1);
    return page;
}

// Builds the session page without data; setSession() fills it afterwards. The member pointers set
// here stay null until then, which is why code that can run earlier tests sessionPage_ or the
// pointer itself.
QScrollArea* SessionLogProperties::buildSession() {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, kPadding, 0, kPadding);
    column->setSpacing(8);
    // Given to the blocks one by one instead of to the column, which would also inset the
    // dividers.
    const QMargins sides(kPadding, 0, kPadding, 0);

    auto* header = new PlainLabel(QStringLiteral("Session Log Entry"));
    header->setContentsMargins(sides);
    headers_.push_back(header);
    column->addWidget(header);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(sides);
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    idText_ = addProperty(grid, QStringLiteral("Session ID"));
    endpointText_ = addProperty(grid, QStringLiteral("Endpoint"));
    methodText_ = addProperty(grid, QStringLiteral("Method"));
    column->addLayout(grid);
    column->addWidget(new Divider(Qt::Horizontal));

    // The error of a failed session: made for each such session, since its trace view is its own.
    errorSlot_ = new QVBoxLayout;
    errorSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(errorSlot_);

    // An entry's failure makes the table's mark red without a session error: say which one.
    failureBlock_ = new QWidget;
    auto* failures = new QVBoxLayout(failureBlock_);
    failures->setContentsMargins(0, 0, 0, 0);
    failures->setSpacing(8);
    // Makes one clickable failure line and returns it; its text and visibility come later from
    // showFailedEntries(). The stretch after the button keeps it as wide as its text. Capturing by
    // reference is fine because this helper runs only while buildSession() does.
    const auto addSummary = [&](auto open) {
        auto* line = new FlatButton;
        line->setToolTip(QStringLiteral("Open the first of them"));
        line->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 4px;"));
        connect(line, &QPushButton::clicked, this, open);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(sides);
        row->addWidget(line);
        row->addStretch(1);
        failures->addLayout(row);
        return line;
    };
    // Opens the first record, in list order, that carries an error; null records are skipped. The
    // test must match the count in showFailedEntries(), so that a visible line has something to
    // open. The click handlers outlive this function and therefore hold their own copy of this
    // lambda.
    const auto openFirstFailed = [this](const auto& records) {
        const auto found = std::find_if(records.begin(), records.end(),
                                        [](const auto& record) { return record && record->error; });
        if (found != records.end()) {
            openEntryDialog(state_, *found, window());
        }
    };
    failedMessagesLine_ = addSummary([this, openFirstFailed] {
        if (session_) {
            openFirstFailed(session_->messages);
        }
    });
    failedQueriesLine_ = addSummary([this, openFirstFailed] {
        if (session_) {
            openFirstFailed(session_->queries);
        }
    });
    // Inside the failure block, so the divider disappears together with the lines when nothing
    // failed.
    failures->addWidget(new Divider(Qt::Horizontal));
    column->addWidget(failureBlock_);

    // The timeline under its title and the share of SQL in the session's time.
    auto* timelineBlock = new QWidget;
    auto* timelineColumn = new QVBoxLayout(timelineBlock);
    timelineColumn->setContentsMargins(sides);
    timelineColumn->setSpacing(4);
    auto* timelineTitle = new PlainLabel(QStringLiteral("Timeline"));
    titles_.push_back(timelineTitle);
    timelineColumn->addWidget(timelineTitle);
    timelineSummary_ = new PlainLabel;
    timelineColumn->addWidget(timelineSummary_);
    timeline_ = new SessionTimelineView;
    connect(timeline_, &SessionTimelineView::itemChosen, this,
            [this](int item) { openEntryDialog(state_, timeline_->entry(item), window()); });
    timelineColumn->addWidget(timeline_);
    column->addWidget(timelineBlock);
    column->addWidget(new Divider(Qt::Horizontal));

    logEntries_ = new LogEntryListProp(state_, nullptr, kListHeight, true, kLinesPerEntry);
    logEntries_->setContentsMargins(sides);
    column->addWidget(logEntries_);
    column->addWidget(new Divider(Qt::Horizontal));

    // Holds the repeat flags directly above the query list they refer to; showRepeatedFlags()
    // fills and empties it.
    flagSlot_ = new QVBoxLayout;
    flagSlot_->setContentsMargins(0, 0, 0, 0);
    flagSlot_->setSpacing(4);
    column->addLayout(flagSlot_);

    queries_ = new EntryListView(new EntryListModel({}, kLinesPerEntry));
    queries_->setAccessibleName(QStringLiteral("Queries"));
    connect(queries_, &EntryListView::entryChosen, this, &SessionLogProperties::openQuery);
    queriesBlock_ =
        new ListProperty(QStringLiteral("Queries"), queries_,
                         QStringLiteral("No queries were captured for this session."), kListHeight);
    queriesBlock_->setContentsMargins(sides);
    column->addWidget(queriesBlock_);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    // Tab goes straight to the first control inside (the area scrolls it into sight) instead of
    // stopping on the area, which shows no focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the panel's width. With the horizontal bar off, a child that insisted on
    // more width would be cut off at the right.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(inner);
    // Has to come after setWidget(), which turns the background fill of the widget on. With both
    // fills off, the panel's own background shows through.
    inner->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// Takes shared ownership of the session, so its records stay alive while they are shown. A session
// without a log entry counts as none; past this check, a non-null session_ implies a non-null
// sessionLogEntry, and the other methods dereference it on that basis.
void SessionLogProperties::setSession(std::shared_ptr<SessionLogInfo> session) {
    if (!session || !session->sessionLogEntry) {
        session = nullptr;
    }
    // Compares pointers, not contents: a session changed in place and passed again is not redrawn.
    // Null is let through, so clearing an already empty panel just runs the clearing branch once
    // more.
    if (session == session_ && session_) {
        return;
    }
    session_ = std::move(session);
    if (!session_) {
        // Let go of the last session's records; the page shows none.
        if (sessionPage_) {
            timeline_->setSession(nullptr);
            logEntries_->setSession(nullptr);
            queries_->entries()->setItems({});
        }
        showError();
        showRepeatedFlags();
        pages_->setCurrentWidget(emptyPage_);
        return;
    }
    if (!sessionPage_) {
        // Built for the first session shown: the page opens with nothing chosen, and the sessions
        // are on screen sooner without it.
        sessionPage_ = buildSession();
        pages_->addWidget(sessionPage_);
        // The labels and failure lines were created after the constructor's restyle() and still
        // lack their fonts and colours.
        restyle();
    }
    const SessionLogEntry& entry = *session_->sessionLogEntry;
    idText_->setFullText(entry.id ? QString::number(*entry.id) : QString());
    endpointText_->setFullText(optionalText(entry.endpoint));
    methodText_->setFullText(optionalText(entry.method));
    showError();
    showFailedEntries();

    // The item count and the summary below are read from the timeline, so it needs the new session
    // first. Without items the timeline hides, but its summary line stays.
    timeline_->setSession(session_);
    timeline_->setVisible(timeline_->itemCount() > 0);
    timelineSummary_->setText(timeline_->timeline().summaryText());
    timelineSummary_->setAccessibleName(timelineSummary_->text());
    // Read with the timeline's name when the keyboard reaches it.
    timeline_->setAccessibleDescription(timelineSummary_->text());

    logEntries_->setSession(session_);
    showRepeatedFlags();
    // One number per query, 0 for a query that no flag covers. With 8 queries and a flag for rows
    // 1, 3, 4, 6 and 7 with count 5, this gives 0 5 0 5 5 0 5 5. It reads repeatedFlags_, so
    // showRepeatedFlags() must have run for this session before.
    std::vector<int> repeats(session_->queries.size(), 0);
    for (const RepeatedQueryFlag* flag : repeatedFlags_) {
        for (const std::size_t row : flag->repeated().queries) {
            repeats[row] = flag->repeated().count;
        }
    }
    queries_->entries()->setItems(EntryListModel::queryItems(*session_), std::move(repeats));
    // The list is reused, so selection and scroll position would otherwise carry over from the
    // previous session.
    queries_->clearSelection();
    queries_->scrollToTop();
    queriesBlock_->setEmpty(session_->queries.empty());
    // Comes after the lists are filled and showError() has made the new error text, so that the
    // kept search reaches the widgets of this session.
    setSearch(search_);
    sessionPage_->verticalScrollBar()->setValue(0);
    pages_->setCurrentWidget(sessionPage_);
}

// Removes the previous error block and, if the session failed, builds a new one. Called with no
// session it just removes.
void SessionLogProperties::showError() {
    // Retired, not deleted here: the change of session may come from inside it (its trace's link).
    retireWidget(errorBlock_, errorSlot_);
    errorBlock_ = nullptr;
    // Points into the block that was just retired, so it has to be dropped along with it.
    errorText_ = nullptr;
    if (!session_ || !session_->sessionLogEntry->error) {
        return;
    }
    const SessionLogEntry& entry = *session_->sessionLogEntry;
    std::optional<QString> trace;
    if (entry.stackTrace) {
        trace = QString::fromStdString(*entry.stackTrace);
    }
    errorBlock_ = new QWidget;
    auto* column = new QVBoxLayout(errorBlock_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* exception = new ExceptionProperty(state_, QString::fromStdString(*entry.error), trace, kPadding);
    errorText_ = exception->errorBox()->textView();
    column->addWidget(exception);
    column->addWidget(new Divider(Qt::Horizontal));
    errorSlot_->addWidget(errorBlock_);
}

// Refreshes both failure lines and collects the visible ones in failureSummary_. With 2 failed
// messages and no failed query, the first line reads "2 stream messages failed", the second hides,
// and the list holds one button.
void SessionLogProperties::showFailedEntries() {
    const auto failed = [](const auto& records) {
        return int(std::count_if(records.begin(), records.end(),
                                 [](const auto& record) { return record && record->error; }));
    };
    failureSummary_.clear();
    const auto show = [this](QPushButton* line, const QString& text) {
        line->setText(text);
        line->setAccessibleName(text);
        line->setVisible(!text.isEmpty());
        if (!text.isEmpty()) {
            failureSummary_.push_back(line);
        }
    };
    show(failedMessagesLine_,
         failedEntriesText(failed(session_->messages), "stream message", "stream messages"));
    show(failedQueriesLine_, failedEntriesText(failed(session_->queries), "query", "queries"));
    failureBlock_->setVisible(!failureSummary_.empty());
}

// Replaces the flags with those of the current session. The old pointers are dropped right after
// they are retired, since setSession() and callers of repeatedFlags() read this list.
void SessionLogProperties::showRepeatedFlags() {
    for (RepeatedQueryFlag* flag : repeatedFlags_) {
        retireWidget(flag, flagSlot_);
    }
    repeatedFlags_.clear();
    if (!session_) {
        return;
    }
    for (const RepeatedQuery& repeated : repeatedQueries(*session_)) {
        auto* flag = new RepeatedQueryFlag(repeated);
        flag->setContentsMargins(kPadding, 2, kPadding, 2);
        connect(flag, &RepeatedQueryFlag::activated, this, [this, flag] { showRepeated(flag); });
        repeatedFlags_.push_back(flag);
        flagSlot_->addWidget(flag);
    }
}

// The flag holds positions in the session's queries, used here directly as model rows, so the list
// must keep the queries in session order. For rows 3, 7 and 9, the three are selected together and
// row 3 becomes current. The early return also protects front(), which needs at least one row.
void SessionLogProperties::showRepeated(const RepeatedQueryFlag* flag) {
    if (!flag || flag->repeated().queries.empty()) {
        return;
    }
    QItemSelection rows;
    for (const std::size_t row : flag->repeated().queries) {
        const QModelIndex index = queries_->model()->index(int(row), 0);
        rows.select(index, index);
    }
    const QModelIndex first = queries_->model()->index(int(flag->repeated().queries.front()), 0);
    queries_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    // The first of them is the current row: Enter opens it, the arrows go on from there.
    queries_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    queries_->scrollTo(first, QAbstractItemView::PositionAtTop);
    // Two scrolls are needed: the one above moves the rows inside the list, this one moves the
    // page until the list itself is in sight.
    sessionPage_->ensureWidgetVisible(queriesBlock_, 0, 0);
    queries_->setFocus(Qt::OtherFocusReason);
}

// The empty string for a count of zero or less is what showFailedEntries() takes as the sign to
// hide the line.
QString SessionLogProperties::failedEntriesText(int count, const char* singular, const char* plural) {
    if (count <= 0) {
        return {};
    }
    return QStringLiteral("%1 %2 failed").arg(count).arg(QString::fromLatin1(count == 1 ? singular : plural));
}

// The widget outlives the session it showed, so the accessors test session_ and give null while
// the empty page is up.
LogEntryListProp* SessionLogProperties::logEntries() const {
    return session_ ? logEntries_ : nullptr;
}

EntryListView* SessionLogProperties::queries() const {
    return session_ && !session_->queries.empty() ? queries_ : nullptr;
}

SessionTimelineView* SessionLogProperties::timeline() const {
    return session_ ? timeline_ : nullptr;
}

// Remembers the query even before the page exists. setSession() passes search_ itself, in which
// case the assignment is to the same object.
void SessionLogProperties::setSearch(const SearchQuery& query) {
    search_ = query;
    if (!sessionPage_) {
        return; // taken up with the first session
    }
    // The entry list can be absent, so it is asked for afresh on each call instead of being kept.
    if (EntryListView* list = logEntries_->list()) {
        list->setSearch(query);
    }
    queries_->setSearch(query);
    if (errorText_) {
        errorText_->setSearch(query);
    }
}

void SessionLogProperties::openQuery(int row) {
    openEntryDialog(state_, queries_->entries()->item(row), window());
}

// Draws the one-pixel divider in the column that the constructor's left margin of 1 keeps free;
// the two widths have to change together.
void SessionLogProperties::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, 1, height()), Theme::divider(palette()));
}

// Fonts and colours derived from the panel's own are set explicitly on the children, so they must
// be worked out again here. restyle() changes child widgets alone and so does not raise these
// events on the panel again.
void SessionLogProperties::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

// Can run before the session page exists, hence the null checks; the label lists then hold just
// the empty page's header.
void SessionLogProperties::restyle() {
    for (QLabel* header : headers_) {
        header->setFont(Theme::titleSmall(font()));
    }
    for (QLabel* title : titles_) {
        title->setFont(Theme::titleSmall(font()));
    }
    if (timelineSummary_) {
        QPalette muted = timelineSummary_->palette();
        muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
        timelineSummary_->setPalette(muted);
    }
    // In the red of the table's mark, which they explain.
    const QColor red = DesktopColors::of(Theme::appearanceOf(palette())).red.text;
    for (QPushButton* line : {failedMessagesLine_, failedQueriesLine_}) {
        if (!line) {
            continue;
        }
        QPalette colours = line->palette();
        colours.setColor(QPalette::ButtonText, red);
        line->setPalette(colours);
        // The icon is made in a given colour, so it does not follow the palette and is made anew
        // each time.
        line->setIcon(Icons::icon(Icons::Kind::error, red, 16));
    }
}

} // namespace corvane
