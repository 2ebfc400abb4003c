/*
 * Lays out the bar that filters, searches, refreshes and follows the session list, and keeps its
 * widgets in step with shared state in AppState. A user's choice is written to sessionLogFilter or
 * sessionFollowProvider; change signals from these lead back to the widgets, which are updated
 * with their signals blocked so that the circle ends there. Refreshing, searching and opening the
 * log settings are only passed on as signals for the owner to handle. The names in the drop-downs
 * come late: the first paint queues askForCatalogue(), and until it runs showCatalogue() offers
 * "Any" alone.
 */
#include "views/logs/session_log_filter_panel.h"

#include "business/app_state.h"
#include "extensions/session_search.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/divider.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/dialogs/log_settings_button_mark.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace corvane {
namespace {

constexpr int kIconSize = 18;
constexpr int kSearchWidth = 220;

// Replaces a drop-down's items ("Any" first, value "") only when they differ, and selects `value`.
void setItems(QComboBox* box, const std::vector<std::string>& names, const std::string& value) {
    // The leading empty entry stands for the "Any" row, because the comparison below uses each
    // item's data and not its visible text. For the names "a" and "b" the wanted list has three
    // entries; a new box has no rows, so it differs and is filled.
    QStringList wanted{QString()};
    for (const std::string& name : names) {
        wanted << QString::fromStdString(name);
    }
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) {
        shown << box->itemData(i).toString();
    }
    // Clearing, filling and selecting all move the current index; blocked, none of it is reported
    // as a change. Leaving an unchanged list alone also spares the box a rebuild on every refresh
    // of the choices.
    const QSignalBlocker block(box);
    if (shown != wanted) {
        box->clear();
        box->addItem(QStringLiteral("Any"), QString());
        for (const QString& name : wanted.mid(1)) {
            box->addItem(name, name);
        }
    }
    // A choice the catalogue does not list (yet) selects nothing rather than a wrong item.
    box->setCurrentIndex(box->findData(QString::fromStdString(value)));
}

// The buddy ties the visible caption to its drop-down, so assistive tools can relate the two. The
// label has no parent yet; the layout it is added to gives it one.
QLabel* label(const QString& text, QWidget* buddy) {
    auto* l = new PlainLabel(text);
    l->setBuddy(buddy);
    return l;
}

} // namespace

SessionLogFilterPanel::SessionLogFilterPanel(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , refresh_(new QToolButton)
    , follow_(new QToolButton)
    , logSettings_(new QPushButton(QStringLiteral("Log Settings")))
    , endpoint_(new QComboBox)
    , method_(new QComboBox)
    , open_(new QCheckBox(QStringLiteral("Open")))
    , slow_(new QCheckBox(QStringLiteral("Slow")))
    , error_(new QCheckBox(QStringLiteral("Error")))
    , search_(new QLineEdit)
    , searchIcon_(new QAction(search_))
    , clearSearch_(new QAction(QStringLiteral("Clear Search"), search_))
    , count_(new PlainLabel) {
    setAccessibleName(QStringLiteral("Session filter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 12, 7);
    row->setSpacing(8);

    refresh_->setAutoRaise(true);
    refresh_->setIconSize(QSize(kIconSize, kIconSize));
    refresh_->setAccessibleName(QStringLiteral("Refresh"));
    refresh_->setToolTip(QStringLiteral("Refresh"));
    row->addWidget(refresh_);
    follow_->setText(QStringLiteral("Follow"));
    follow_->setAccessibleName(QStringLiteral("Follow"));
    follow_->setToolTip(QStringLiteral("Follow: fetch the sessions again every 2 seconds"));
    follow_->setCheckable(true);
    follow_->setAutoRaise(true);
    follow_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    follow_->setIconSize(QSize(16, 16));
    row->addWidget(follow_);
    row->addWidget(new Divider(Qt::Vertical));
    row->addSpacing(4);

    // 150 pixels where the bar has room, narrower (down to a short name) where it has not; their
    // names are elided either way.
    for (QComboBox* box : {endpoint_, method_}) {
        // The size hint follows the fixed minimum length and not the longest item, so the bar does
        // not shift when the catalogue fills the boxes. Forty characters ask for ample room, and
        // the maximum width caps it.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(40);
        box->setMinimumWidth(kDropDownMinimumWidth);
        box->setMaximumWidth(kDropDownWidth);
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    endpoint_->setAccessibleName(QStringLiteral("Endpoint"));
    method_->setAccessibleName(QStringLiteral("Method"));
    row->addWidget(label(QStringLiteral("Endpoint"), endpoint_));
    row->addWidget(endpoint_);
    row->addSpacing(8);
    row->addWidget(label(QStringLiteral("Method"), method_));
    row->addWidget(method_);
    row->addSpacing(8);
    row->addWidget(open_);
    row->addWidget(slow_);
    row->addWidget(error_);
    // This stretch and the search field share the spare width until the field reaches its maximum;
    // after that the stretch takes the rest.
    row->addStretch(1);
    search_->setPlaceholderText(QStringLiteral("Search sessions"));
    search_->setAccessibleName(QStringLiteral("Search sessions"));
    search_->setToolTip(QString::fromStdString(searchGrammarSummary()));
    // Our own clear button rather than the line edit's: the style's loads its picture through every
    // image format plug-in, on the way to the window's first frame.
    clearSearch_->setToolTip(QStringLiteral("Clear search"));
    clearSearch_->setVisible(false);
    // Clearing goes through textChanged like typing does, so the same signal hides this mark and
    // tells the owner that the search is empty.
    connect(clearSearch_, &QAction::triggered, search_, &QLineEdit::clear);
    connect(search_, &QLineEdit::textChanged, clearSearch_,
            [this](const QString& text) { clearSearch_->setVisible(!text.isEmpty()); });
    // Wide enough for its placeholder beside the magnifier and the clear mark; the drop-downs give
    // way first when the window narrows.
    search_->setMinimumWidth(search_->fontMetrics().horizontalAdvance(search_->placeholderText()) + 56);
    search_->setMaximumWidth(kSearchWidth);
    search_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The line edit receives its key presses itself, so the panel has to watch them through
    // eventFilter() to catch Esc.
    search_->installEventFilter(this);
    search_->addAction(searchIcon_, QLineEdit::LeadingPosition);
    search_->addAction(clearSearch_, QLineEdit::TrailingPosition);
    row->addWidget(search_, 1);
    count_->setAccessibleDescription(QStringLiteral("Sessions matching the search"));
    count_->hide();
    row->addWidget(count_);
    logSettings_->setAutoDefault(false);
    logSettings_->setIconSize(QSize(16, 16));
    row->addWidget(logSettings_);
    markLogSettingsButton(logSettings_, state_);
    restyleIcons();

    // The handlers below capture the object this reference names, not the local variable, so they
    // stay valid after the constructor returns. They need the AppState to outlive the panel.
    SessionLogFilterState& filter = state_.sessionLogFilter;
    connect(refresh_, &QToolButton::clicked, this, &SessionLogFilterPanel::refreshRequested);
    // The button takes the stored state before its toggled signal is connected, so opening the
    // page does not write the value straight back.
    follow_->setChecked(state_.sessionFollowProvider.get());
    connect(follow_, &QToolButton::toggled, this, [this](bool on) { state_.sessionFollowProvider.set(on); });
    connect(&state_.sessionFollowProvider, &CellBase::changed, this, [this] {
        // Follow can also be switched from elsewhere through the provider. Without the blocker,
        // showing that would emit toggled and set the provider again from inside its own change
        // signal.
        const QSignalBlocker block(follow_);
        follow_->setChecked(state_.sessionFollowProvider.get());
    });
    connect(search_, &QLineEdit::textChanged, this, &SessionLogFilterPanel::searchChanged);
    connect(search_, &QLineEdit::returnPressed, this, &SessionLogFilterPanel::searchAccepted);
    connect(logSettings_, &QPushButton::clicked, this, &SessionLogFilterPanel::logSettingsRequested);
    // The activated signal comes only from the user's choice, so refilling the box does not reach
    // the filter. The item's data is passed on, since the text "Any" is a caption and not an
    // endpoint name.
    connect(endpoint_, &QComboBox::activated, this, [this, &filter](int index) {
        filter.chooseEndpoint(endpoint_->itemData(index).toString().toStdString());
    });
    connect(method_, &QComboBox::activated, this, [this, &filter](int index) {
        filter.chooseMethod(method_->itemData(index).toString().toStdString());
    });
    // Unlike activated, toggled also fires when code changes the tick, which is why showChoices()
    // blocks the boxes while it sets them.
    connect(open_, &QCheckBox::toggled, this, [&filter](bool on) { filter.setOpen(on); });
    connect(slow_, &QCheckBox::toggled, this, [&filter](bool on) { filter.setSlow(on); });
    connect(error_, &QCheckBox::toggled, this, [&filter](bool on) { filter.setError(on); });
    connect(&filter, &SessionLogFilterState::choicesChanged, this, &SessionLogFilterPanel::showChoices);
    // Shows the filter's current choices at once, since choicesChanged reports only later ones.
    // The catalogue has not been asked for at this point, so this call does not read it.
    showChoices();
}

// Must run once, since each call would add another connection; the flag in paintEvent() sees to
// that. catalogueAsked_ is set before showCatalogue(), which would otherwise still skip the
// provider.
void SessionLogFilterPanel::askForCatalogue() {
    catalogueAsked_ = true;
    connect(&state_.protocolInfoProvider(), &CellBase::changed, this, &SessionLogFilterPanel::showCatalogue);
    showCatalogue();
}

void SessionLogFilterPanel::showCatalogue() {
    const AsyncValue<ProtocolInfo>* loaded = catalogueAsked_ ? &state_.protocolInfoProvider().get() : nullptr;
    // Until the catalogue is asked for, while it loads and when it failed, both drop-downs offer
    // only "Any".
    const ProtocolInfo& catalogue = loaded && loaded->hasData() ? loaded->value() : ProtocolInfo::empty();
    const SessionLogFilterState& filter = state_.sessionLogFilter;
    setItems(endpoint_, catalogue.endpoints, filter.endpoint());
    static const std::vector<std::string> none;
    // Methods belong to an endpoint, so with none chosen this box offers only "Any". The choices
    // are held by the filter and not by the boxes: an endpoint chosen earlier shows no selection
    // while the catalogue loads and is selected again once its name is listed.
    setItems(method_, filter.endpoint().empty() ? none : catalogue.methodsOf(filter.endpoint()),
             filter.method());
}

void SessionLogFilterPanel::showChoices() {
    const SessionLogFilterState& filter = state_.sessionLogFilter;
    for (auto [box, ticked] : {std::pair{open_, filter.open()}, std::pair{slow_, filter.slow()},
                               std::pair{error_, filter.error()}}) {
        // Setting a tick without the blocker would call the filter's setter while its state is
        // still being copied to the other boxes.
        const QSignalBlocker block(box);
        box->setChecked(ticked);
    }
    // A disabled box keeps its tick: it is only ignored while "Open" is ticked.
    const bool enabled = filter.slowAndErrorEnabled();
    slow_->setEnabled(enabled);
    error_->setEnabled(enabled);
    // A change of endpoint also changes which methods can be offered, so both drop-downs are
    // brought up to date with the ticks.
    showCatalogue();
}

// The icons are drawn in colours taken from the palette, so they have to be made again whenever it
// changes.
void SessionLogFilterPanel::restyleIcons() {
    const QColor color = palette().color(QPalette::ButtonText);
    refresh_->setIcon(Icons::icon(Icons::Kind::refresh, color, kIconSize));
    // Green while following, so the state reads at a glance.
    follow_->setIcon(Icons::icon(Icons::Kind::follow, color, 16, DesktopColors::of(*this).green.text));
    logSettings_->setIcon(Icons::icon(Icons::Kind::settings, color, 16));
    QColor muted = palette().color(QPalette::PlaceholderText);
    searchIcon_->setIcon(Icons::icon(Icons::Kind::search, muted, 16));
    clearSearch_->setIcon(Icons::icon(Icons::Kind::close, muted, 16));
}

void SessionLogFilterPanel::focusSearch() {
    search_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    search_->selectAll();
}

// With 3 of 100 sessions shown and no problem the text is "3 of 100"; a problem is added after a
// middle dot. The same text serves as the accessible name, so a screen reader gets the problem
// too.
void SessionLogFilterPanel::showSearchCount(int shown, int total, const QString& problem) {
    QString text = QStringLiteral("%1 of %2").arg(shown).arg(total);
    if (!problem.isEmpty()) {
        text += QStringLiteral(" \u00b7 ") + problem;
    }
    count_->setText(text);
    count_->setAccessibleName(text);
    count_->show();
}

void SessionLogFilterPanel::hideSearchCount() {
    count_->hide();
    count_->clear();
}

bool SessionLogFilterPanel::eventFilter(QObject* watched, QEvent* event) {
    // Esc empties the search; with nothing to empty it is left to the window.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !search_->text().isEmpty()) {
        search_->clear();
        // The key is consumed here, so the press that empties the field does not also act on the
        // window.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SessionLogFilterPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyleIcons();
    }
    QWidget::changeEvent(event);
}

void SessionLogFilterPanel::paintEvent(QPaintEvent*) {
    // The catalogue fills drop-downs that are closed in the bar's first frame: asked for after that
    // frame, its request, the server's answer and the reading of it (~1 ms) stay out of it.
    if (!catalogueSoon_) {
        // Set before the timer starts, so later paints queue nothing more. The zero timer fires
        // when control is back in the event loop, after this paint, and is dropped if the panel is
        // destroyed first.
        catalogueSoon_ = true;
        QTimer::singleShot(0, this, &SessionLogFilterPanel::askForCatalogue);
    }
    QPainter p(this);
    p.setPen(Theme::divider(palette()));
    // The divider lies on the lowest pixel row: in a bar 40 pixels high that is y = 39.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace corvane
