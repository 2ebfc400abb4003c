#pragma once

#include "theme/theme.h"
#include "views/logs/entry_list_model.h"
#include "views/logs/session_timeline.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace corvane {

// The chosen session's log entries, queries and stream messages on one time axis (see
// SessionTimeline), drawn in one paint. The mouse shows an item's text on hover and a click opens
// it; from the keyboard the arrows move between items in `order` and Enter opens the current one.
// Screen readers read it as a list of its items.
class SessionTimelineView : public QWidget {
    Q_OBJECT
public:
    explicit SessionTimelineView(QWidget* parent = nullptr);
    ~SessionTimelineView() override;

    void setSession(std::shared_ptr<SessionLogInfo> session);
    const std::shared_ptr<SessionLogInfo>& session() const { return session_; }

    // Laid out at the current width.
    const SessionTimeline& timeline() const;
    int itemCount() const { return int(timeline().items.size()); }
    QString itemText(int item) const;
    // Whether choosing the item opens something: a stream message only when it failed.
    bool itemOpens(int item) const;
    EntryListModel::Item entry(int item) const;

    int currentItem() const { return current_; }
    void setCurrentItem(int item);
    int hoveredItem() const { return hovered_; }
    // Reports the item when it opens something (mouse, Enter, a screen reader's press).
    void choose(int item);

    // Counts the sessions shown: what a screen reader was told of the last one no longer holds.
    int sessionGeneration() const { return generation_; }

    // The item's rectangle in widget coordinates.
    QRect itemRect(int item) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void itemChosen(int item);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Paints;
    const Paints& paints() const;
    void setHovered(int item);

    std::shared_ptr<SessionLogInfo> session_;
    mutable std::optional<SessionTimeline> timeline_;
    mutable int laidOutWidth_ = -1;
    mutable std::unique_ptr<Paints> paints_;
    int current_ = -1;
    int hovered_ = -1;
    int pressed_ = -1;
    int generation_ = 0;
};

} // namespace corvane
