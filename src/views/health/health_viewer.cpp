#include "views/health/health_viewer.h"

#include "business/app_state.h"
#include "business/health_auto_refresh.h"
#include "business/health_range_history.h"
#include "extensions/health_summary.h"
#include "views/charts/chart_cursor.h"
#include "views/charts/time_chart.h"
#include "views/common/activity_indicator.h"
#include "views/common/page_sight.h"
#include "views/common/plain_label.h"
#include "views/common/retire_widget.h"
#include "views/health/health_tile.h"
#include "views/health/health_toolbar.h"
#include "views/pages/error_page.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

HealthViewer::HealthViewer(AppState& state, QWidget* parent, HealthState::Clock clock)
    : QWidget(parent)
    , state_(state)
    , health_(new HealthState(state, this, clock))
    , history_(new HealthRangeHistory(state.healthDateRangeProvider, clock, this))
    , autoRefresh_(new HealthAutoRefresh(state, *health_, this))
    , toolbar_(new HealthToolbar(state, *health_, *history_))
    , body_(new QWidget) {
    setAccessibleName(QStringLiteral("Health"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar_);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);
    connect(&health_->healthDataProvider, &CellBase::changed, this, &HealthViewer::showHealth);
    // Through the ranges seen by keyboard too; Esc leaves a zoomed range for the last preset.
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, history_, slot);
    };
    shortcut(QKeySequence(Qt::AltModifier | Qt::Key_Left), &HealthRangeHistory::back);
    shortcut(QKeySequence(Qt::AltModifier | Qt::Key_Right), &HealthRangeHistory::forward);
    shortcut(QKeySequence(Qt::Key_Escape), &HealthRangeHistory::returnToPreset);
    showHealth();
    sight_ = new PageSight(this);
    connect(sight_, &PageSight::changed, this, &HealthViewer::updateAutoRefreshPause);
    updateAutoRefreshPause();
}

HealthViewer::~HealthViewer() {
    // Before the widget part goes: closing it would tell the watcher, which would call into a
    // page that is no longer one.
    delete sight_;
}

QList<QWidget*> HealthViewer::panes() const {
    return {toolbar_, body_};
}

QList<HealthTile*> HealthViewer::tiles() const {
    QList<HealthTile*> tiles;
    if (tileColumn_ != nullptr) {
        // The column's children include its layout, which the cast drops.
        for (QObject* child : tileColumn_->children()) {
            if (auto* tile = qobject_cast<HealthTile*>(child)) {
                tiles << tile;
            }
        }
    }
    return tiles;
}

void HealthViewer::showHealth() {
    // An answer to Auto-refresh keeps the place the user scrolled to.
    int scrolledTo = 0;
    if (auto* old = qobject_cast<QScrollArea*>(content_.data())) {
        scrolledTo = old->verticalScrollBar()->value();
    }
    const bool rememberedBefore = keyboardPlace_.has_value();
    rememberKeyboardPlace();
    retireWidget(content_, body_->layout());
    if (!rememberedBefore && keyboardPlace_) {
        focusAfterRetire_ = QApplication::focusWidget();
    }
    // A new answer for the same page keeps as many tiles as were shown.
    const std::size_t keepShown = tileColumn_ != nullptr ? built_ : 0;
    tileColumn_ = nullptr;
    moreRow_ = nullptr;
    shownData_.reset();
    const AsyncValue<std::shared_ptr<const HealthData>>& health = health_->healthDataProvider.get();
    if (health.isLoading()) {
        content_ = new ActivityIndicator;
    } else if (health.hasError()) {
        content_ =
            new ErrorPage(state_, health.error(),
                          health.stackTrace().empty() ? std::nullopt : std::optional(health.stackTrace()));
    } else {
        const HealthData& data = *health.value();
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setAccessibleName(QStringLiteral("Servers"));
        // The keyboard goes to the charts, not to the area around them (which would show no focus);
        // the area follows the keyboard instead, and a scrolled page drops the read-outs, whose
        // popups stand in windows of their own, as the wheel over a chart does.
        scroll->setFocusPolicy(Qt::NoFocus);
        connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget* /*old*/, QWidget* now) {
            if (now != nullptr && scroll->widget() != nullptr && scroll->widget()->isAncestorOf(now)) {
                scroll->ensureWidgetVisible(now, 0, 16);
            }
        });
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            for (HealthTile* tile : tiles()) {
                tile->chartCursor()->setTime(std::nullopt);
            }
        });
        tileColumn_ = new QWidget;
        auto* tiles = new QVBoxLayout(tileColumn_);
        tiles->setContentsMargins(0, 0, 0, 0);
        tiles->setSpacing(0);
        shownData_ = health.value();
        order_ = healthTileOrder(data);
        built_ = 0;
        // The servers past the first batch wait for "Show more": a cluster of thousands would
        // otherwise build every chart of every tile in one turn.
        moreRow_ = new QWidget;
        auto* more = new QHBoxLayout(moreRow_);
        more->setContentsMargins(16, 8, 16, 16);
        moreText_ = new PlainLabel;
        moreButton_ = new QPushButton;
        moreButton_->setAutoDefault(false);
        connect(moreButton_, &QPushButton::clicked, this, [this] { addTiles(kTileBatch); });
        more->addWidget(moreText_);
        more->addStretch(1);
        more->addWidget(moreButton_);
        tiles->addWidget(moreRow_);
        tiles->addStretch(1);
        addTiles(std::max(kTileBatch, keepShown));
        scroll->setWidget(tileColumn_);
        content_ = scroll;
        if (scrolledTo > 0 || keyboardPlace_) {
            // The range is known once the column is laid out in the area; the cursor comes back
            // after the scroll, which drops the read-outs.
            QTimer::singleShot(0, scroll, [this, scroll, scrolledTo] {
                if (content_ != scroll) {
                    return; // replaced again meanwhile
                }
                if (scrolledTo > 0) {
                    scroll->verticalScrollBar()->setValue(scrolledTo);
                }
                restoreKeyboardPlace();
            });
        }
    }
    body_->layout()->addWidget(content_);
    // Hidden explicitly, a child would stay hidden when the page is shown later.
    if (body_->isVisible()) {
        content_->show();
    }
}

QPushButton* HealthViewer::showMoreButton() const {
    return moreRow_ != nullptr && !moreRow_->isHidden() ? moreButton_ : nullptr;
}

QString HealthViewer::showMoreText() const {
    return showMoreButton() != nullptr ? moreText_->text() : QString();
}

void HealthViewer::addTiles(std::size_t count) {
    if (tileColumn_ == nullptr || !shownData_) {
        return;
    }
    auto* tiles = static_cast<QVBoxLayout*>(tileColumn_->layout());
    const std::size_t until = std::min(order_.size(), built_ + count);
    for (; built_ < until; ++built_) {
        auto* tile = new HealthTile(*shownData_, order_[built_]);
        connect(tile, &HealthTile::rangeSelected, this, [this](DateTime start, DateTime end) {
            state_.healthDateRangeProvider.set(HealthDateRange::custom(start, end));
        });
        connect(tile, &HealthTile::zoomOutRequested, history_, &HealthRangeHistory::zoomOut);
        connect(tile, &HealthTile::fullRangeRequested, history_, &HealthRangeHistory::returnToPreset);
        // Before the "Show more" row and the stretch.
        tiles->insertWidget(static_cast<int>(built_), tile);
    }
    const std::size_t rest = order_.size() - built_;
    moreRow_->setVisible(rest > 0);
    if (rest > 0) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        moreText_->setText(QStringLiteral("Showing ") + english.toString(qulonglong(built_)) +
                           QStringLiteral(" of ") + english.toString(qulonglong(order_.size())) +
                           QStringLiteral(" servers"));
        moreButton_->setText(QStringLiteral("Show ") +
                             english.toString(qulonglong(std::min(rest, kTileBatch))) +
                             QStringLiteral(" more"));
        moreButton_->setAccessibleName(moreButton_->text());
    }
}

void HealthViewer::rememberKeyboardPlace() {
    auto* chart = qobject_cast<TimeChart*>(QApplication::focusWidget());
    if (chart == nullptr || !content_ || !content_->isAncestorOf(chart)) {
        return; // a place remembered while an answer loads is kept
    }
    for (HealthTile* tile : tiles()) {
        if (tile->isAncestorOf(chart)) {
            keyboardPlace_ =
                KeyboardPlace{tile->serverId(), tile->charts().indexOf(chart), tile->chartCursor()->time()};
            return;
        }
    }
}

void HealthViewer::restoreKeyboardPlace() {
    if (!keyboardPlace_) {
        return;
    }
    const KeyboardPlace place = *std::exchange(keyboardPlace_, std::nullopt);
    if (QApplication::focusWidget() != focusAfterRetire_.data()) {
        return; // the keyboard was taken elsewhere meanwhile
    }
    for (HealthTile* tile : tiles()) {
        const QList<TimeChart*> charts = tile->charts();
        if (tile->serverId() != place.serverId || charts.isEmpty()) {
            continue;
        }
        TimeChart* chart = charts[std::clamp<qsizetype>(place.chart, 0, charts.size() - 1)];
        chart->setFocus(Qt::OtherFocusReason);
        if (place.cursor) {
            tile->chartCursor()->setTime(place.cursor);
            if (!chart->cursorStep()) {
                tile->chartCursor()->setTime(std::nullopt); // outside the new range
            }
        }
        return;
    }
}

void HealthViewer::changeEvent(QEvent* event) {
    // Chart colours are taken when the tiles are made: a new theme makes them anew.
    if (event->type() == QEvent::PaletteChange && tileColumn_ != nullptr) {
        showHealth();
    }
    QWidget::changeEvent(event);
}

void HealthViewer::updateAutoRefreshPause() {
    // Nothing is fetched for charts nobody can see.
    const QWidget* top = window();
    autoRefresh_->setPaused(!isVisible() || top->isMinimized());
}

} // namespace corvane
