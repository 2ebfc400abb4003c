/*
 * Presents the project list to a view from its own copies, shown_ and shownHighlight_, rather than
 * reading the two cells on each request. A change of the list cell replaces shown_ inside a model
 * reset, and a change of the highlight cell repaints just the affected rows. Rows and projects are
 * matched by comparing pointers, in rowOf and in data.
 */
#include "views/dialogs/project_list_model.h"

#include "business/project_list_state.h"

#include <algorithm>

namespace corvane {

ProjectListModel::ProjectListModel(const ProjectListState& projects, const Cell<ProjectPtr>& highlight,
                                   QObject* parent)
    : QAbstractListModel(parent)
    , projects_(projects)
    , highlight_(highlight)
    , shown_(projects.get())
    , shownHighlight_(highlight.get()) {
    // The list is replaced as a whole: a reset, so no view moves its current row to a neighbour of a
    // removed project (which would highlight that neighbour).
    connect(&projects_, &CellBase::changed, this, [this] {
        // The copy must change between the two calls: until then a view may still ask about the
        // old rows.
        beginResetModel();
        shown_ = projects_.get();
        endResetModel();
    });
    connect(&highlight_, &CellBase::changed, this, &ProjectListModel::highlightChanged);
}

// An out-of-range row, such as the -1 from rowOf, gives null.
ProjectPtr ProjectListModel::project(int row) const {
    return row >= 0 && row < int(shown_.size()) ? shown_[size_t(row)] : nullptr;
}

int ProjectListModel::rowOf(const ProjectPtr& project) const {
    const auto at = std::find(shown_.begin(), shown_.end(), project);
    return project && at != shown_.end() ? int(at - shown_.begin()) : -1;
}

int ProjectListModel::rowCount(const QModelIndex& parent) const {
    // A list is flat, so a valid parent, meaning one of the rows, has no children.
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant ProjectListModel::data(const QModelIndex& index, int role) const {
    // Also rejects a row past the end, so the indexing below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Project& project = *shown_[size_t(index.row())];
    const bool highlighted = shown_[size_t(index.row())] == shownHighlight_;
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(project.name);
    case PathRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(project.path);
    case HighlightedRole:
        return highlighted;
    case Qt::AccessibleTextRole:
        // What a screen reader says for the row: which project, where, and whether it is the one
        // "Select" would choose.
        return QString(QString::fromStdString(project.name) + QStringLiteral(", ") +
                       QString::fromStdString(project.path) +
                       (highlighted ? QStringLiteral(", selected") : QStringLiteral(", not selected")));
    default:
        return {};
    }
}

Qt::ItemFlags ProjectListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ProjectListModel::highlightChanged() {
    // The old row has to be looked up before shownHighlight_ is overwritten, or its tint would
    // stay on screen. Moving the highlight from row 2 to row 0 signals 2, then 0; a null or
    // unlisted project gives -1 and is skipped.
    const int before = rowOf(shownHighlight_);
    shownHighlight_ = highlight_.get();
    const int after = rowOf(shownHighlight_);
    for (int row : {before, after}) {
        if (row >= 0) {
            const QModelIndex at = index(row, 0);
            Q_EMIT dataChanged(at, at, {HighlightedRole, Qt::AccessibleTextRole});
        }
    }
}

} // namespace corvane
