#pragma once

#include "extensions/source_excerpt.h"
#include "extensions/source_link.h"
#include "extensions/stack_trace.h"

#include <QAbstractListModel>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The frames of one trace text, innermost first, simplified or in full. The text is parsed once; the
// simplified form is made when first shown. Texts are made when a row is asked for, so nothing is
// formatted for rows never shown.
class StackTraceModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        LocationRole = Qt::UserRole + 1, // QString: library, line and column
        IsLinkRole,                      // bool: the frame lies in the project's server package
        HighlightRole,                   // qreal 0..1: the flash after a click
        ExpandableRole,                  // bool: the frame's source can be shown beside it
        ExpandedRole,                    // bool: it is shown
    };

    explicit StackTraceModel(const QString& trace, QObject* parent = nullptr);

    bool simplify() const { return simplify_; }
    void setSimplify(bool simplify);

    // The project links and relative paths are for: its name (none: no frame is a link), the root
    // that file paths are shown relative to (empty: absolute) and its path mapping (the server's path
    // that stands for the root; empty: none).
    void setProject(std::optional<std::string> name, std::string root, std::string serverPathPrefix = {});
    const std::optional<SourceLink>& sourceLink() const { return link_; }

    const StackFrame& frame(int row) const { return shown()[static_cast<size_t>(row)]; }
    bool isLink(int row) const;

    // A link with a line can show the source around that line, read from the project root.
    bool isExpandable(int row) const;
    bool isExpanded(int row) const { return expanded_.count(row) != 0; }
    // Shows or hides the source of an expandable row (reading the file the first time); false when
    // nothing changed. Every change of the frames shown collapses all rows.
    bool setExpanded(int row, bool expanded);
    // The source shown under an expanded row; null for a collapsed one.
    const SourceExcerpt* excerpt(int row) const;

    // The flash of one row; any other row's flash ends.
    void setHighlight(int row, qreal level);

    // Called when the view builds a row for display: writes the row's diagnostic line the first time
    // after each change of the frames shown.
    void markBuilt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::vector<StackFrame>& shown() const;
    void reset(const std::function<void()>& change);

    StackTrace parsed_;
    mutable std::optional<StackTrace> simplified_;
    bool simplify_ = true;
    std::optional<SourceLink> link_;
    std::string root_;
    mutable std::vector<bool> built_;
    std::map<int, SourceExcerpt> expanded_;
    int highlightedRow_ = -1;
    qreal highlightLevel_ = 0.0;
};

} // namespace corvane
