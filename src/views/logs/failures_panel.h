#pragma once

#include "business/session_log_state.h"
#include "extensions/failure_groups.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QTableView;

namespace corvane {

class AppState;
class FailureGroupModel;

// The Failures mode of the sessions page, above the session table: the loaded failed sessions in
// groups (count, failure, where in the project's code, first and last seen, endpoints), and beside
// them the chosen group's representative error and trace. Choosing a group asks the table to show
// its sessions; with none chosen it shows every failed session.
class FailuresPanel : public QWidget {
    Q_OBJECT
public:
    explicit FailuresPanel(AppState& state, QWidget* parent = nullptr);

    // Regroups a new list; the chosen group stays chosen while a group of its signature remains.
    void setSessions(const SessionLogList& sessions);

    FailureGroupModel* model() const { return model_; }
    QTableView* groupView() const { return groups_; }
    QLabel* title() const { return title_; }
    // The representative of the chosen group, or of the first one; null without groups.
    QWidget* representative() const { return representative_; }
    // The row of the chosen group, or -1.
    int chosenRow() const;
    // The sessions the table should show: the chosen group's, or every failed one.
    std::vector<std::int64_t> shownIds() const;

Q_SIGNALS:
    // The sessions to show changed (another group chosen, or a regrouping).
    void shownIdsChanged();

private:
    void showRepresentative();

    AppState& state_;
    QLabel* title_;
    FailureGroupModel* model_;
    QTableView* groups_;
    QScrollArea* representativeArea_;
    QWidget* representative_ = nullptr;
    std::optional<FailureSignature> chosen_;
};

} // namespace corvane
