#include "views/dialogs/log_settings_dialog.h"

#include "business/app_state.h"
#include "business/config_not_set.h"
#include "extensions/runtime_settings_extension.h"
#include "protocol/service/endpoints/client.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "util/text.h"
#include "views/common/activity_indicator.h"
#include "views/common/divider.h"
#include "views/common/error_container.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/dialogs/confirm_dialog.h"
#include "views/dialogs/log_settings_override_dialog.h"
#include "views/logs/log_level_icon.h"
#include "views/pages/error_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {
namespace {

constexpr int kWidth = 600;
constexpr int kContentHeight = 350;
// The list of what to edit. 240 rather than a wider pane leaves the editor its 160-wide label column
// and 160-wide level drop-down inside the 600-wide dialog.
constexpr int kListWidth = 240;
constexpr int kLabelColumn = 160;
constexpr int kRowHeight = 28;
constexpr int kCloseMarkSize = 20;
// Nine digits keep every typed duration exact in a double and far from overflow.
constexpr qint64 kMaxMillis = 999'999'999;

constexpr std::array<LogLevel, 5> kLevels{LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error,
                                          LogLevel::fatal};

std::shared_ptr<LogSettings> createDefaultLogSettings() {
    auto settings = std::make_shared<LogSettings>();
    settings->logLevel = LogLevel::info;
    settings->logAllSessions = false;
    settings->logAllQueries = false;
    settings->logSlowSessions = true;
    settings->logStreamingSessionsContinuously = true;
    settings->logSlowQueries = true;
    settings->logFailedSessions = true;
    settings->logFailedQueries = true;
    settings->slowSessionDuration = 1.0;
    settings->slowQueryDuration = 1.0;
    return settings;
}

// Seconds as whole milliseconds, truncated toward zero; values a server should never send are kept
// inside the field's range instead of overflowing.
qint64 millisOf(double seconds) {
    const double millis = std::trunc(seconds * 1000.0);
    if (std::isnan(millis)) {
        return 0;
    }
    return static_cast<qint64>(std::clamp(millis, double(-kMaxMillis), double(kMaxMillis)));
}

QString levelName(LogLevel level) {
    const auto name = EnumTraits<LogLevel>::names[static_cast<std::size_t>(level)];
    return QString::fromStdString(firstToUpperCase(name));
}

// The level badge as the icon of a drop-down entry.
QIcon levelBadge(LogLevel level, const QFont& base) {
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(QSize(LogLevelIcon::kSize, LogLevelIcon::kSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    LogLevelIcon::paint(p, QPoint(0, 0), LogLevelIcon::badge(static_cast<int>(level)),
                        LogLevelIcon::letterFont(base));
    return QIcon(pixmap);
}

// The log level row's drop-down: one entry per level, each the badge and the level's name.
class LogLevelProp : public QComboBox {
public:
    LogLevelProp(int levelIndex, std::function<void(int)> onChanged) {
        setFixedWidth(kLabelColumn);
        setAccessibleName(QStringLiteral("Log level"));
        for (const LogLevel level : kLevels) {
            addItem(levelBadge(level, font()), levelName(level));
        }
        setCurrentIndex(levelIndex);
        connect(this, &QComboBox::activated, this, std::move(onChanged));
    }
};

// A whole number of milliseconds. Accepts digits only; every edit that leaves a number different from
// the last one written is written at once, an empty field writes nothing.
class DurationField : public QLineEdit {
public:
    DurationField(const QString& name, double seconds, std::function<void(double)> write)
        : last_(millisOf(seconds))
        , write_(std::move(write)) {
        setAccessibleName(name);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFixedWidth(kLabelColumn);
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
        setText(QString::number(last_));
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            bool ok = false;
            const qint64 millis = text.toLongLong(&ok);
            if (!ok || millis == last_) {
                return;
            }
            last_ = millis;
            write_(double(millis) / 1000.0);
        });
    }

private:
    qint64 last_;
    std::function<void(double)> write_;
};

// A row of the list on the left: its text, highlighted when selected; an override row also shows a
// close mark at its right end while the pointer is over it.
class ListRow : public QAbstractButton {
public:
    ListRow(const QString& text, std::function<void()> onRemove) {
        setText(text);
        setAccessibleName(text);
        // Checked is how the selected row reads to a screen reader.
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kRowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (onRemove) {
            close_ = new QToolButton(this);
            close_->setAutoRaise(true);
            close_->setFocusPolicy(Qt::NoFocus);
            close_->setAccessibleName(QStringLiteral("Remove override ") + text);
            close_->setToolTip(QStringLiteral("Remove override"));
            close_->setIconSize(QSize(12, 12));
            close_->setFixedSize(kCloseMarkSize, kCloseMarkSize);
            close_->hide();
            connect(close_, &QToolButton::clicked, this, std::move(onRemove));
            restyle();
        }
    }

    void setSelected(bool selected) { setChecked(selected); }

protected:
    void enterEvent(QEnterEvent* event) override {
        if (close_) {
            close_->show();
        }
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        if (close_) {
            close_->hide();
        }
        QAbstractButton::leaveEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        if (close_) {
            close_->move(width() - 8 - kCloseMarkSize, (height() - kCloseMarkSize) / 2);
        }
        QAbstractButton::resizeEvent(event);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange && close_) {
            restyle();
        }
        QAbstractButton::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(6, 1, -6, -1);
        if (isChecked()) {
            QColor fill = DesktopColors::of(*this).accent.base;
            fill.setAlphaF(0.18);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 4, 4);
        } else if (underMouse()) {
            QColor fill = palette().color(QPalette::Text);
            fill.setAlphaF(0.06);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 4, 4);
        }
        if (hasFocus()) {
            p.setPen(QPen(DesktopColors::of(*this).accent.base, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        // The close mark's room is kept free on every row, so the text never runs under it.
        const QRect textRect = rect().adjusted(16, 0, -(16 + kCloseMarkSize), 0);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    }

private:
    void restyle() {
        close_->setIcon(Icons::icon(Icons::Kind::close, palette().color(QPalette::WindowText), 12));
    }

    QToolButton* close_ = nullptr;
};

QLabel* sectionHeader(const QString& text) {
    auto* label = new PlainLabel(text);
    label->setContentsMargins(16, 0, 16, 4);
    label->setFont(Theme::titleSmall(label->font()));
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(muted));
    label->setPalette(muted);
    return label;
}

} // namespace

// The list on the left: "Global", then the endpoint and the method overrides under their headers.
class LogSettingsDialog::OverrideList : public QScrollArea {
public:
    OverrideList(const RuntimeSettings& settings, const Cell<std::shared_ptr<LogSettingsOverride>>& selection,
                 std::function<void(std::shared_ptr<LogSettingsOverride>)> onSelect,
                 std::function<void(std::shared_ptr<LogSettingsOverride>)> onDelete) {
        setFixedWidth(kListWidth);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAccessibleName(QStringLiteral("Settings to edit"));
        viewport()->setAutoFillBackground(false);

        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(0);
        auto addRow = [&](const std::shared_ptr<LogSettingsOverride>& override, const QString& text) {
            std::function<void()> remove;
            if (override) {
                remove = [onDelete, override] { onDelete(override); };
            }
            auto* row = new ListRow(text, std::move(remove));
            // Restyled, not rebuilt, when the selection moves: the click that moves it is still being
            // handled by one of the rows.
            auto showSelection = [row, override, &selection] {
                row->setSelected(selection.get() == override);
            };
            connect(&selection, &CellBase::changed, row, showSelection);
            showSelection();
            // A click toggles the row; the selection decides whether it stays checked.
            connect(row, &QAbstractButton::clicked, row, [onSelect, override, showSelection] {
                onSelect(override);
                showSelection();
            });
            column->addWidget(row);
        };
        addRow(nullptr, QStringLiteral("Global"));
        const LogSettingsOverrides endpoints = logSettingsEndpointOverrides(settings);
        if (!endpoints.empty()) {
            column->addSpacing(8);
            column->addWidget(sectionHeader(QStringLiteral("Endpoint overrides")));
            for (const auto& override : endpoints) {
                addRow(override, QString::fromStdString(displayName(*override)));
            }
        }
        const LogSettingsOverrides methods = logSettingsMethodOverrides(settings);
        if (!methods.empty()) {
            column->addSpacing(8);
            column->addWidget(sectionHeader(QStringLiteral("Method overrides")));
            for (const auto& override : methods) {
                addRow(override, QString::fromStdString(displayName(*override)));
            }
        }
        column->addStretch(1);
        setWidget(rows);
        rows->setAutoFillBackground(false); // setWidget() turns it on; the pane paints the surface
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(viewport()).fillRect(viewport()->rect(), Theme::surface(palette()));
        QScrollArea::paintEvent(event);
    }
};

// The settings editor: a label column of 160 with 16 of space on either side, one row per setting.
class LogSettingsDialog::LogSettingsPI : public QWidget {
public:
    LogSettingsPI(std::shared_ptr<LogSettings> settings, std::optional<std::string> method)
        : settings_(std::move(settings))
        , methodOverride_(method.has_value()) {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(16, 12, 16, 12);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        grid->setColumnMinimumWidth(0, kLabelColumn);
        grid->setColumnStretch(1, 1);
        LogSettings& s = *settings_;
        int row = 0;
        auto label = [&](const QString& text, QWidget* buddy) {
            auto* l = new PlainLabel(text);
            l->setWordWrap(true);
            l->setFixedWidth(kLabelColumn);
            l->setBuddy(buddy);
            grid->addWidget(l, row, 0);
            grid->addWidget(buddy, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
            ++row;
        };
        auto divider = [&] { grid->addWidget(new Divider(Qt::Horizontal), row++, 0, 1, 2); };
        auto check = [&](const QString& text, bool LogSettings::*field, std::function<void(bool)> also = {}) {
            auto* box = new QCheckBox(text);
            connect(box, &QCheckBox::clicked, this, [this, field, also](bool value) {
                settings_.get()->*field = value;
                if (also) {
                    also(value);
                }
                refresh();
            });
            grid->addWidget(box, row++, 0, 1, 2, Qt::AlignLeft);
            boxes_.push_back({box, field});
            return box;
        };
        auto* level = new LogLevelProp(static_cast<int>(s.logLevel), [this](int index) {
            if (index >= 0 && index < int(kLevels.size())) {
                settings_->logLevel = kLevels[std::size_t(index)];
            }
            refresh();
        });
        label(QStringLiteral("Log level:"), level);
        check(QStringLiteral("Log all sessions"), &LogSettings::logAllSessions, [this](bool value) {
            if (value) {
                settings_->logFailedSessions = true;
                settings_->logSlowSessions = true;
            }
        });
        failedSessions_ = check(QStringLiteral("Log failed sessions"), &LogSettings::logFailedSessions);
        slowSessions_ = check(QStringLiteral("Log slow sessions"), &LogSettings::logSlowSessions);
        const QString sessionDuration = QStringLiteral("Slow session duration (ms)");
        label(sessionDuration,
              new DurationField(sessionDuration, s.slowSessionDuration,
                                [this](double seconds) { settings_->slowSessionDuration = seconds; }));
        divider();
        streaming_ = check(QStringLiteral("Continuous stream logging"),
                           &LogSettings::logStreamingSessionsContinuously);
        divider();
        check(QStringLiteral("Log all queries"), &LogSettings::logAllQueries);
        failedQueries_ = check(QStringLiteral("Log failed queries"), &LogSettings::logFailedQueries);
        slowQueries_ = check(QStringLiteral("Log slow queries"), &LogSettings::logSlowQueries);
        const QString queryDuration = QStringLiteral("Slow query duration (ms)");
        label(queryDuration, new DurationField(queryDuration, s.slowQueryDuration, [this](double seconds) {
                  settings_->slowQueryDuration = seconds;
              }));
        grid->setRowStretch(row, 1);
        refresh();
    }

private:
    // Shows the settings' current values and which boxes may be changed. The duration fields are left
    // alone: they hold what the user is typing.
    void refresh() {
        const LogSettings& s = *settings_;
        for (const auto& [box, field] : boxes_) {
            box->setChecked(s.*field);
        }
        failedSessions_->setEnabled(!s.logAllSessions);
        slowSessions_->setEnabled(!s.logAllSessions);
        streaming_->setEnabled(!methodOverride_);
        failedQueries_->setEnabled(!s.logAllQueries);
        slowQueries_->setEnabled(!s.logAllQueries);
    }

    std::shared_ptr<LogSettings> settings_;
    bool methodOverride_;
    std::vector<std::pair<QCheckBox*, bool LogSettings::*>> boxes_;
    QCheckBox* failedSessions_ = nullptr;
    QCheckBox* slowSessions_ = nullptr;
    QCheckBox* streaming_ = nullptr;
    QCheckBox* failedQueries_ = nullptr;
    QCheckBox* slowQueries_ = nullptr;
};

LogSettingsDialog::LogSettingsDialog(AppState& state, std::function<void()> onLogsCleared, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , onLogsCleared_(std::move(onLogsCleared))
    , settings_(state)
    , content_(new QWidget)
    , contentLayout_(new QVBoxLayout(content_))
    , callErrorLayout_(new QVBoxLayout)
    , addOverrideButton_(new QPushButton(QStringLiteral("Add Override")))
    , clearLogsButton_(new QPushButton(QStringLiteral("Clear Logs")))
    , cancelButton_(new QPushButton(QStringLiteral("Cancel")))
    , saveButton_(new QPushButton(QStringLiteral("Save"))) {
    setWindowTitle(QStringLiteral("Log Settings"));
    setFixedWidth(kWidth);

    content_->setFixedSize(kWidth, kContentHeight);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(0);

    callErrorLayout_->setContentsMargins(16, 0, 16, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 16);
    buttons->setSpacing(8);
    buttons->addWidget(addOverrideButton_);
    buttons->addWidget(clearLogsButton_);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);
    for (QPushButton* button : {addOverrideButton_, clearLogsButton_, cancelButton_}) {
        button->setAutoDefault(false);
    }
    saveButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    layout->addWidget(new Divider(Qt::Horizontal));
    layout->addLayout(callErrorLayout_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(addOverrideButton_, &QPushButton::clicked, this, &LogSettingsDialog::openOverrideEditor);
    connect(clearLogsButton_, &QPushButton::clicked, this, &LogSettingsDialog::clearLogs);
    connect(cancelButton_, &QPushButton::clicked, this, &LogSettingsDialog::reject);
    connect(saveButton_, &QPushButton::clicked, this, &LogSettingsDialog::save);
    connect(&settings_.runtimeSettingsProvider, &CellBase::changed, this,
            &LogSettingsDialog::showSettingsState);
    connect(&overrideSelectionProvider_, &CellBase::changed, this, &LogSettingsDialog::showEditor);
    connect(&busyProvider_, &CellBase::changed, this, &LogSettingsDialog::updateButtons);
    showSettingsState();
}

LogSettingsDialog::~LogSettingsDialog() = default;

std::shared_ptr<RuntimeSettings> LogSettingsDialog::loadedSettings() const {
    const auto& value = settings_.runtimeSettingsProvider.get();
    return value.hasData() ? value.value() : nullptr;
}

void LogSettingsDialog::reject() {
    if (busyProvider_.get()) {
        return;
    }
    QDialog::reject();
}

void LogSettingsDialog::showSettingsState() {
    if (shown_) {
        shown_->hide();
        shown_->deleteLater();
    }
    list_ = nullptr;
    editorHolder_ = nullptr;
    editor_ = nullptr;
    // Fresh settings never hold the override of earlier ones.
    overrideSelectionProvider_.set(nullptr);

    const AsyncValue<std::shared_ptr<RuntimeSettings>>& value = settings_.runtimeSettingsProvider.get();
    if (value.isLoading()) {
        shown_ = new ActivityIndicator;
    } else if (value.hasError()) {
        std::optional<std::string> trace;
        if (!value.stackTrace().empty()) {
            trace = value.stackTrace();
        }
        shown_ = new ErrorPage(state_, value.error(), trace);
    } else {
        shown_ = new QWidget;
        auto* panes = new QHBoxLayout(shown_);
        panes->setContentsMargins(0, 0, 0, 0);
        panes->setSpacing(0);
        list_ = new OverrideList(
            *value.value(), overrideSelectionProvider_,
            [this](std::shared_ptr<LogSettingsOverride> override) {
                overrideSelectionProvider_.set(std::move(override));
            },
            [this](std::shared_ptr<LogSettingsOverride> override) { deleteOverride(override); });
        panes->addWidget(list_);
        panes->addWidget(new Divider(Qt::Vertical));
        editorHolder_ = new QWidget;
        auto* holderLayout = new QVBoxLayout(editorHolder_);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        panes->addWidget(editorHolder_, 1);
        showEditor();
    }
    contentLayout_->addWidget(shown_);
    shown_->show(); // at once rather than on the next turn of the event loop
    updateButtons();
}

void LogSettingsDialog::showEditor() {
    const std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!editorHolder_ || !settings) {
        return;
    }
    if (editor_) {
        editor_->hide();
        editor_->deleteLater();
    }
    const std::shared_ptr<LogSettingsOverride>& selected = overrideSelectionProvider_.get();
    const std::shared_ptr<LogSettings> edited = selected ? selected->logSettings : settings->logSettings;
    if (!edited) {
        return; // decoded records always carry settings
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new LogSettingsPI(edited, selected ? selected->method : std::nullopt));
    editor_ = scroll;
    editorHolder_->layout()->addWidget(editor_);
    editor_->show();
}

void LogSettingsDialog::updateButtons() {
    const bool loaded = loadedSettings() != nullptr;
    const bool busy = busyProvider_.get();
    addOverrideButton_->setEnabled(loaded && !busy);
    clearLogsButton_->setEnabled(loaded && !busy);
    saveButton_->setEnabled(loaded && !busy);
    cancelButton_->setEnabled(!busy);
    content_->setEnabled(!busy);
}

void LogSettingsDialog::showCallError(const QString& text) {
    if (callError_) {
        callError_->hide();
        callError_->deleteLater();
        callError_ = nullptr;
    }
    if (!text.isEmpty()) {
        callError_ = new ErrorContainer(text);
        callErrorLayout_->addWidget(callError_);
        callError_->show();
    }
}

void LogSettingsDialog::openOverrideEditor() {
    if (!loadedSettings()) {
        return;
    }
    auto* editor = new LogSettingsOverrideDialog(
        state_,
        [self = QPointer<LogSettingsDialog>(this)](const std::string& endpoint,
                                                   const std::optional<std::string>& method) {
            if (self) {
                self->addOverride(endpoint, method);
            }
        },
        this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->open();
}

void LogSettingsDialog::addOverride(const std::string& endpoint, const std::optional<std::string>& method) {
    const std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings) {
        return;
    }
    std::shared_ptr<LogSettingsOverride> override = getOverride(*settings, endpoint, method);
    if (!override) {
        override = std::make_shared<LogSettingsOverride>();
        override->endpoint = endpoint;
        override->method = method;
        override->logSettings = createDefaultLogSettings();
        auto& overrides = settings->logSettingsOverrides;
        overrides.push_back(override);
        std::stable_sort(overrides.begin(), overrides.end(), [](const auto& a, const auto& b) {
            return lessByUtf16CodeUnits(a ? displayName(*a) : std::string(),
                                        b ? displayName(*b) : std::string());
        });
        showSettingsState();
    }
    overrideSelectionProvider_.set(override);
}

void LogSettingsDialog::deleteOverride(const std::shared_ptr<LogSettingsOverride>& override) {
    const std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings) {
        return;
    }
    std::erase(settings->logSettingsOverrides, override);
    showSettingsState(); // rebuilds the list and shows the global settings
}

void LogSettingsDialog::clearLogs() {
    auto* confirm = new ConfirmDialog(QStringLiteral("Clear Logs"), 300, QStringLiteral("Cancel"),
                                      QStringLiteral("Clear"), QMargins(16, 16, 16, 16), this);
    auto* text = new PlainLabel(QStringLiteral("Are you sure you want to clear all logs?"));
    text->setWordWrap(true);
    confirm->content()->addWidget(text);
    connect(confirm, &QDialog::accepted, this, [this] {
        showCallError({});
        busyProvider_.set(true);
        clearAllLogs(QPointer<LogSettingsDialog>(this), state_.projectConfigProvider.get());
    });
    confirm->present();
}

void LogSettingsDialog::save() {
    std::shared_ptr<RuntimeSettings> settings = loadedSettings();
    if (!settings || busyProvider_.get()) {
        return;
    }
    showCallError({});
    busyProvider_.set(true);
    saveSettings(QPointer<LogSettingsDialog>(this), state_.projectConfigProvider.get(), std::move(settings));
}

QCoro::Task<> LogSettingsDialog::saveSettings(QPointer<LogSettingsDialog> self,
                                              std::shared_ptr<ConfigHandler> config,
                                              std::shared_ptr<RuntimeSettings> settings) {
    std::exception_ptr failure;
    try {
        if (!config) {
            throw ConfigNotSet();
        }
        co_await config->client().insights.setRuntimeSettings(settings);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    self->busyProvider_.set(false);
    if (failure) {
        // The edits stay as they are, so the user can save again.
        self->showCallError(QStringLiteral("Saving failed: ") + QString::fromStdString(errorText(failure)));
        co_return;
    }
    self->accept();
}

QCoro::Task<> LogSettingsDialog::clearAllLogs(QPointer<LogSettingsDialog> self,
                                              std::shared_ptr<ConfigHandler> config) {
    std::exception_ptr failure;
    try {
        if (!config) {
            throw ConfigNotSet();
        }
        co_await config->client().insights.clearAllLogs();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    self->busyProvider_.set(false);
    if (failure) {
        self->showCallError(QStringLiteral("Clearing the logs failed: ") +
                            QString::fromStdString(errorText(failure)));
        co_return;
    }
    if (self->onLogsCleared_) {
        self->onLogsCleared_();
    }
}

void showLogSettingsDialog(AppState& state, QWidget* parent, std::function<void()> onLogsCleared) {
    auto* dialog = new LogSettingsDialog(state, std::move(onLogsCleared), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace corvane
