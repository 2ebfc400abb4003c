#pragma once

#include "business/project.h"
#include "state/cell.h"

#include <QAbstractListModel>

namespace corvane {

class ProjectListState;

// The project manager's rows: the known projects in list order, each knowing whether it is the
// highlighted one (the very object in the highlight cell). Follows both cells.
class ProjectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, HighlightedRole };

    ProjectListModel(const ProjectListState& projects, const Cell<ProjectPtr>& highlight,
                     QObject* parent = nullptr);

    ProjectPtr project(int row) const;
    // The row of the project, or -1.
    int rowOf(const ProjectPtr& project) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void highlightChanged();

    const ProjectListState& projects_;
    const Cell<ProjectPtr>& highlight_;
    ProjectList shown_;
    ProjectPtr shownHighlight_;
};

} // namespace corvane
