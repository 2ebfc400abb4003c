/*
 * Shows the failure groups in a table, with the error and trace of one group beside it.
 * setSessions and a change of the table's current row both lead to showRepresentative and
 * shownIdsChanged, after which a listener can read shownIds. The choice is held in chosen_ as a
 * signature rather than a row, because a regrouping may move rows; chosenRow looks the row up
 * again each time. chosen_ therefore has to be updated before either of those two calls.
 */
#include "views/logs/failures_panel.h"

#include "business/app_state.h"
#include "views/exceptions/exception_property.h"
#include "views/logs/failure_group_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kRepresentativeWidth = 360;

} // namespace

FailuresPanel::FailuresPanel(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , title_(new QLabel)
    , model_(new FailureGroupModel(this))
    , groups_(new QTableView)
    , representativeArea_(new QScrollArea) {
    setAccessibleName(QStringLiteral("Failures"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(6);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    column->addWidget(title_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // setModel gives the view its selection model, so it has to come before the connection to
    // selectionModel() below. The view does not own the model; its parent, this panel, does.
    groups_->setModel(model_);
    groups_->setAccessibleName(QStringLiteral("Failure groups"));
    groups_->setSelectionBehavior(QAbstractItemView::SelectRows);
    groups_->setSelectionMode(QAbstractItemView::SingleSelection);
    groups_->setTabKeyNavigation(false);
    groups_->setWordWrap(false);
    groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups_->verticalHeader()->hide();
    groups_->verticalHeader()->setDefaultSectionSize(24);
    groups_->horizontalHeader()->setStretchLastSection(true);
    groups_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths for the first five columns, count to firstSeen; the sixth, frame, is stretched over
    // what is left.
    const int widths[] = {64, 260, 160, 140, 140};
    for (int c = 0; c < int(std::size(widths)); ++c) {
        groups_->setColumnWidth(c, widths[c]);
    }
    row->addWidget(groups_, 1);
    representativeArea_->setWidgetResizable(true);
    representativeArea_->setFixedWidth(kRepresentativeWidth);
    representativeArea_->setFrameShape(QFrame::NoFrame);
    representativeArea_->setAccessibleName(QStringLiteral("Representative failure"));
    row->addWidget(representativeArea_);
    column->addLayout(row, 1);

    connect(groups_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                std::optional<FailureSignature> next;
                if (current.isValid()) {
                    next = model_->group(current.row()).signature;
                }
                // The same signature again needs no new widgets and no signal.
                if (next == chosen_) {
                    return;
                }
                chosen_ = std::move(next);
                showRepresentative();
                Q_EMIT shownIdsChanged();
            });
    setSessions({});
}

void FailuresPanel::setSessions(const SessionLogList& sessions) {
    const ProjectPtr& project = state_.projectProvider.get();
    const std::optional<FailureSignature> keep = chosen_;
    {
        // The reset drops the current row: what was chosen is chosen again below.
        const QSignalBlocker block(groups_->selectionModel());
        model_->setSessions(sessions, project ? project->name : std::string());
    }
    const int groups = model_->rowCount();
    std::size_t failed = 0;
    for (const FailureGroup& group : model_->groups()) {
        failed += group.sessions.size();
    }
    // Groups of 3 and 1 sessions read "4 failed sessions in 2 groups".
    title_->setText(groups == 0
                        ? QStringLiteral("No failed sessions among the loaded ones")
                        : QStringLiteral("%1 failed %2 in %3 %4")
                              .arg(failed)
                              .arg(failed == 1 ? QStringLiteral("session") : QStringLiteral("sessions"))
                              .arg(groups)
                              .arg(groups == 1 ? QStringLiteral("group") : QStringLiteral("groups")));
    title_->setAccessibleName(title_->text());
    // A choice whose signature has no group any more is dropped, and shownIds then covers every
    // group again.
    const int row = keep ? model_->rowOf(*keep) : -1;
    chosen_ = row >= 0 ? keep : std::nullopt;
    if (row >= 0) {
        // chosen_ is already set, and the refresh and signal below run once for the whole
        // regrouping, so this row change is kept from the handler.
        const QSignalBlocker block(groups_->selectionModel());
        groups_->selectionModel()->setCurrentIndex(model_->index(row, FailureGroupModel::failure),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    }
    showRepresentative();
    // Sent even if the choice is the same, since its group may now hold other sessions.
    Q_EMIT shownIdsChanged();
}

int FailuresPanel::chosenRow() const {
    return chosen_ ? model_->rowOf(*chosen_) : -1;
}

std::vector<std::int64_t> FailuresPanel::shownIds() const {
    return model_->sessionIds(chosenRow());
}

void FailuresPanel::showRepresentative() {
    // Without a choice the first group is shown but not chosen: chosen_ stays empty, so shownIds
    // still covers every group.
    const int row = chosenRow() >= 0 ? chosenRow() : (model_->rowCount() > 0 ? 0 : -1);
    if (representative_) {
        // Deletion waits for the event loop, so the old widget outlives this call; takeWidget
        // below detaches it from the area in the meantime.
        representative_->deleteLater();
        representative_ = nullptr;
    }
    if (row < 0) {
        representativeArea_->takeWidget();
        return;
    }
    const FailureGroup& group = model_->group(row);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // representative is a position in the model's session list, not an id; the id itself can be
    // missing, which the caption then says.
    const std::optional<std::int64_t>& id = model_->sessions()[group.representative]->sessionLogEntry->id;
    auto* caption =
        new QLabel(QStringLiteral("Latest of %1: session %2%3")
                       .arg(group.sessions.size())
                       .arg(id ? QString::number(*id) : QStringLiteral("without id"))
                       .arg(group.failure.source == FailureSource::session
                                ? QString()
                                : QStringLiteral(", in a ") +
                                      QString::fromUtf8(failureSourceName(group.failure.source))));
    caption->setAccessibleName(caption->text());
    layout->addWidget(caption);
    const QString trace = QString::fromStdString(group.failure.stackTrace);
    layout->addWidget(new ExceptionProperty(state_, QString::fromStdString(group.failure.error),
                                            trace.isEmpty() ? std::nullopt : std::optional(trace), 0));
    layout->addStretch(1);
    // setWidget deletes a widget that the area still holds, so the old one, already due for
    // deletion, is taken out first.
    representativeArea_->takeWidget();
    representativeArea_->setWidget(content);
    representative_ = content;
}

} // namespace corvane
