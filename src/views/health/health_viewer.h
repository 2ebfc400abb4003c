#pragma once

#include "business/health_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace corvane {

class AppState;
class PageSight;
class HealthAutoRefresh;
class HealthRangeHistory;
class HealthTile;
class HealthToolbar;

// The health page: the toolbar over one tile per server, active servers first and then by id. Owns
// the page's health state, so showing the page fetches and leaving it drops the data.
class HealthViewer : public QWidget {
    Q_OBJECT
public:
    // clock gives the current time of each fetch (the system clock unless a test sets one).
    explicit HealthViewer(AppState& state, QWidget* parent = nullptr,
                          HealthState::Clock clock = DateTime::now);
    ~HealthViewer() override;

    HealthState& health() { return *health_; }
    HealthToolbar* toolbar() const { return toolbar_; }
    HealthRangeHistory& history() { return *history_; }
    HealthAutoRefresh& autoRefresh() { return *autoRefresh_; }
    // What is shown below the toolbar: an activity indicator, an error page or the tiles.
    QWidget* content() const { return content_; }
    // The panes F6 moves between: the toolbar and what is shown below it.
    QList<QWidget*> panes() const;
    // The tiles in their order (empty unless data is shown).
    QList<HealthTile*> tiles() const;
    // Tiles are built this many at a time; the rest wait for the "Show more" button.
    static constexpr std::size_t kTileBatch = 50;
    // The "Show N more" button while servers remain unshown, else null.
    QPushButton* showMoreButton() const;
    QString showMoreText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showHealth();
    void updateAutoRefreshPause();
    void addTiles(std::size_t count);
    void rememberKeyboardPlace();
    void restoreKeyboardPlace();

    AppState& state_;
    HealthState* health_;
    HealthRangeHistory* history_;
    HealthAutoRefresh* autoRefresh_;
    HealthToolbar* toolbar_;
    QWidget* body_;
    QPointer<QWidget> content_;
    QWidget* tileColumn_ = nullptr;
    std::shared_ptr<const HealthData> shownData_;
    std::vector<std::string> order_;
    std::size_t built_ = 0;
    QWidget* moreRow_ = nullptr;
    QLabel* moreText_ = nullptr;
    QPushButton* moreButton_ = nullptr;
    PageSight* sight_ = nullptr;
    // The chart that had the keyboard when its tiles were replaced (by a zoom, a refresh, a new
    // theme), and where the keyboard went meanwhile: the chart of the new tiles takes it back unless
    // the person moved it on.
    struct KeyboardPlace {
        QString serverId;
        qsizetype chart = 0; // in the tile's reading order
        std::optional<DateTime> cursor;
    };
    std::optional<KeyboardPlace> keyboardPlace_;
    QPointer<QWidget> focusAfterRetire_;
};

} // namespace corvane
