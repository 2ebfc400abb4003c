/*
 * Shows the health data as one content widget below a toolbar and rebuilds that widget whenever
 * the provider reports a change. The constructor subscribes to the provider and then builds the
 * first content itself; later changes and palette changes take the same path through showHealth.
 * The tile column pointer also serves as the sign that data is shown: it is null while loading or
 * after an error, and both tiles() and the palette handling test it.
 */
#include "views/health/health_viewer.h"

#include "extensions/health_summary.h"
#include "views/common/activity_indicator.h"
#include "views/health/health_tile.h"
#include "views/health/health_toolbar.h"
#include "views/pages/error_page.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane {

HealthViewer::HealthViewer(AppState& state, QWidget* parent, HealthState::Clock clock)
    : QWidget(parent)
    , state_(state)
    , health_(new HealthState(state, this, std::move(clock)))
    , toolbar_(new HealthToolbar(state, *health_))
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
    // Fills the body from the provider's present state; the connection above only brings later
    // changes.
    showHealth();
}

HealthViewer::~HealthViewer() = default;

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
    // Replaced later rather than at once: the change may come from a signal of the old content.
    if (content_) {
        // The old widget stays in the body's layout until the deferred delete runs; hidden, it
        // takes no room beside the new one.
        content_->hide();
        content_->deleteLater();
    }
    // Cleared before the state is read, so that on loading or error nobody reaches the old column,
    // which is about to be deleted.
    tileColumn_ = nullptr;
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
        tileColumn_ = new QWidget;
        auto* tiles = new QVBoxLayout(tileColumn_);
        tiles->setContentsMargins(0, 0, 0, 0);
        tiles->setSpacing(0);
        for (const std::string& serverId : healthTileOrder(data)) {
            tiles->addWidget(new HealthTile(data, serverId));
        }
        // Takes the spare height, so that a few tiles stay at the top instead of spreading out.
        tiles->addStretch(1);
        scroll->setWidget(tileColumn_);
        content_ = scroll;
    }
    body_->layout()->addWidget(content_);
    // Hidden explicitly, a child would stay hidden when the page is shown later.
    if (body_->isVisible()) {
        content_->show();
    }
}

void HealthViewer::changeEvent(QEvent* event) {
    // Chart colours are taken when the tiles are made: a new theme makes them anew.
    if (event->type() == QEvent::PaletteChange && tileColumn_ != nullptr) {
        showHealth();
    }
    QWidget::changeEvent(event);
}

} // namespace corvane
