/*
 * Serves the frames of a parsed stack trace to a list view, either all of them or a simplified
 * set. shown() picks the set, and row numbers, links, expansions and the flash all refer to it.
 * Any change of that set or of the project therefore goes through reset(), which drops the state
 * kept per row. Expanding and flashing leave the rows in place and only announce changed roles.
 */
#include "views/exceptions/stack_trace_model.h"

#include "views/common/plain_label.h"

#include <iostream>

namespace corvane {

StackTraceModel::StackTraceModel(const QString& trace, QObject* parent)
    : QAbstractListModel(parent)
    , parsed_(StackTrace::parse(trace.toStdString())) {}

void StackTraceModel::setSimplify(bool simplify) {
    // StackTracePanel::setSimplify() can arrive here twice, the second time through its checkbox.
    // The repeat must not reset the model, which would collapse the rows.
    if (simplify != simplify_) {
        reset([&] { simplify_ = simplify; });
    }
}

void StackTraceModel::setProject(std::optional<std::string> name, std::string root,
                                 std::string serverPathPrefix) {
    // Resets even when the values are the same as before, so each call collapses the expanded
    // rows.
    reset([&] {
        link_.reset();
        if (name) {
            link_.emplace(*name, serverPathPrefix);
        }
        if (root != root_) {
            // Folded runtime frames are shortened to their library, which depends on the root.
            root_ = std::move(root);
            simplified_.reset();
        }
    });
}

void StackTraceModel::reset(const std::function<void()>& change) {
    beginResetModel();
    // Runs between the two reset signals because it may change the row count, which views must not
    // see change unannounced.
    change();
    highlightedRow_ = -1;
    highlightLevel_ = 0.0;
    expanded_.clear();
    // Sized when a row is first built: the panel sets the project right after construction, and
    // simplifying a long trace for the old root first would only be thrown away.
    built_.clear();
    endResetModel();
}

const std::vector<StackFrame>& StackTraceModel::shown() const {
    if (!simplify_) {
        return parsed_.frames();
    }
    // Made on first use and kept until the root changes. Switching to the full trace and back
    // reuses it.
    if (!simplified_) {
        simplified_ = parsed_.simplified(root_);
    }
    return simplified_->frames();
}

bool StackTraceModel::isLink(int row) const {
    return link_ && link_->isLink(frame(row), root_);
}

bool StackTraceModel::isExpandable(int row) const {
    // The range test comes first because frame() indexes unchecked, and the panel passes row -1
    // when the list has no current frame.
    return row >= 0 && row < rowCount() && isLink(row) && frame(row).line().has_value();
}

bool StackTraceModel::setExpanded(int row, bool expanded) {
    if (!isExpandable(row) || expanded == isExpanded(row)) {
        return false;
    }
    if (expanded) {
        const StackFrame& shownFrame = frame(row);
        // isExpandable() has just confirmed both the link and the line, so neither dereference can
        // fail.
        expanded_.emplace(row, readSourceExcerpt(root_, link_->filePath(shownFrame), *shownFrame.line(),
                                                 shownFrame.column()));
    } else {
        // The excerpt is dropped, so expanding the row again calls readSourceExcerpt() anew.
        expanded_.erase(row);
    }
    const QModelIndex at = index(row);
    // The size hint is among the roles because the row's height changes with its source lines.
    Q_EMIT dataChanged(at, at, {ExpandedRole, Qt::SizeHintRole, Qt::AccessibleDescriptionRole});
    return true;
}

const SourceExcerpt* StackTraceModel::excerpt(int row) const {
    const auto found = expanded_.find(row);
    return found == expanded_.end() ? nullptr : &found->second;
}

void StackTraceModel::setHighlight(int row, qreal level) {
    const int previous = highlightedRow_;
    highlightedRow_ = row;
    highlightLevel_ = level;
    // When the flash moves from row 2 to row 5, both must repaint: row 2 now reports 0. A previous
    // row of -1 means there was no flash and is skipped.
    for (const int changed : {previous, row}) {
        if (changed >= 0 && changed < rowCount()) {
            const QModelIndex at = index(changed);
            Q_EMIT dataChanged(at, at, {HighlightRole});
        }
    }
}

void StackTraceModel::markBuilt(int row) const {
    // Empty after a reset, so the first painted row sizes it to the frames now shown. A trace
    // without frames leaves it empty, and the range test below then returns.
    if (built_.empty()) {
        built_.assign(shown().size(), false);
    }
    if (row < 0 || static_cast<size_t>(row) >= built_.size() || built_[static_cast<size_t>(row)]) {
        return;
    }
    built_[static_cast<size_t>(row)] = true;
    if (link_) {
        std::cout << "serverPackagePrefix: " << link_->serverPackagePrefix() << std::endl;
    }
}

int StackTraceModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(shown().size());
}

QVariant StackTraceModel::data(const QModelIndex& index, int role) const {
    // Turns away indexes that are invalid, out of range or from another model, so frame() below
    // gets a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const StackFrame& shownFrame = frame(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(shownFrame.member());
    case LocationRole:
        return QString::fromStdString(shownFrame.location(root_));
    case Qt::AccessibleTextRole:
        return QString::fromStdString(shownFrame.member() + ", " + shownFrame.location(root_));
    case Qt::ToolTipRole:
        return plainToolTip(QString::fromStdString(shownFrame.member() + "\n" + shownFrame.location(root_)));
    case IsLinkRole:
        return isLink(index.row());
    case HighlightRole:
        return index.row() == highlightedRow_ ? highlightLevel_ : 0.0;
    case ExpandableRole:
        return isExpandable(index.row());
    case ExpandedRole:
        return isExpanded(index.row());
    case Qt::AccessibleDescriptionRole: {
        // What a screen reader says after the frame: the source shown, or how to show it.
        if (const SourceExcerpt* shown = excerpt(index.row())) {
            // A message takes precedence over source lines, as it does when the excerpt is
            // painted.
            if (!shown->message.empty()) {
                return QString::fromStdString(shown->message);
            }
            QStringList lines;
            for (const SourceExcerpt::Line& line : shown->lines) {
                lines << QString::number(line.number) +
                             (line.number == shown->markedLine ? QStringLiteral(" (frame): ")
                                                               : QStringLiteral(": ")) +
                             QString::fromStdString(line.text);
            }
            return lines.join(u'\n');
        }
        if (isExpandable(index.row())) {
            return QStringLiteral("Enter opens it in the editor, Right shows its source");
        }
        // A frame that is no link has no action to announce, so its description stays an invalid
        // QVariant.
        return isLink(index.row()) ? QStringLiteral("Enter opens it in the editor") : QVariant();
    }
    default:
        return {};
    }
}

} // namespace corvane
