#include "views/dialogs/log_settings_pi.h"

#include "views/common/divider.h"
#include "views/common/plain_label.h"
#include "views/dialogs/log_level_prop.h"
#include "views/dialogs/log_settings_duration_field.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <functional>

namespace corvane {

namespace {

constexpr int kMinLabelColumn = 160;
constexpr int kSideSpace = 16;
constexpr int kColumnGap = 8;
constexpr int kControlWidth = 160;

const QString& sessionDurationLabel() {
    static const QString text = QStringLiteral("Slow session duration (ms)");
    return text;
}
const QString& queryDurationLabel() {
    static const QString text = QStringLiteral("Slow query duration (ms)");
    return text;
}
const QString& levelLabel() {
    static const QString text = QStringLiteral("Log level:");
    return text;
}

} // namespace

int LogSettingsPI::labelColumnWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = kMinLabelColumn;
    for (const QString* text : {&levelLabel(), &sessionDurationLabel(), &queryDurationLabel()}) {
        // One pixel over the advance: a label given exactly its advance may still break the line.
        widest = std::max(widest, metrics.horizontalAdvance(*text) + 1);
    }
    return widest;
}

int LogSettingsPI::preferredWidth(const QFont& font) {
    return kSideSpace + labelColumnWidth(font) + kColumnGap + kControlWidth + kSideSpace;
}

LogSettingsPI::LogSettingsPI(std::shared_ptr<LogSettings> settings, std::optional<std::string> method,
                             QWidget* parent)
    : QWidget(parent)
    , settings_(std::move(settings))
    , methodOverride_(method.has_value()) {
    const int labelColumn = labelColumnWidth(font());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kSideSpace, 12, kSideSpace, 12);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, labelColumn);
    grid->setColumnStretch(1, 1);
    const LogSettings& s = *settings_;
    int row = 0;
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new PlainLabel(text);
        l->setFixedWidth(labelColumn);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
        grid->addWidget(buddy, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };
    auto divider = [&] { grid->addWidget(new Divider(Qt::Horizontal), row++, 0, 1, 2); };
    auto check = [&](const QString& text, bool LogSettings::*field, std::function<void(bool)> also = {}) {
        auto* box = new QCheckBox(text);
        box->setChecked(s.*field);
        connect(box, &QCheckBox::toggled, this, [this, field, also](bool value) {
            // refresh() sets every box again: a box already showing its value changes nothing.
            if (settings_.get()->*field == value) {
                return;
            }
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
    level_ = new LogLevelProp(static_cast<int>(s.logLevel));
    connect(level_, &LogLevelProp::levelChosen, this, [this](LogLevel level) {
        settings_->logLevel = level;
        refresh();
    });
    label(levelLabel(), level_);
    check(QStringLiteral("Log all sessions"), &LogSettings::logAllSessions, [this](bool value) {
        if (value) {
            settings_->logFailedSessions = true;
            settings_->logSlowSessions = true;
        }
    });
    failedSessions_ = check(QStringLiteral("Log failed sessions"), &LogSettings::logFailedSessions);
    slowSessions_ = check(QStringLiteral("Log slow sessions"), &LogSettings::logSlowSessions);
    auto* sessionDuration = new LogSettingsDurationField(sessionDurationLabel(), s.slowSessionDuration);
    connect(sessionDuration, &LogSettingsDurationField::secondsChanged, this,
            [this](double seconds) { settings_->slowSessionDuration = seconds; });
    sessionDuration->setFixedWidth(kControlWidth);
    label(sessionDurationLabel(), sessionDuration);
    divider();
    streaming_ =
        check(QStringLiteral("Continuous stream logging"), &LogSettings::logStreamingSessionsContinuously);
    divider();
    check(QStringLiteral("Log all queries"), &LogSettings::logAllQueries);
    failedQueries_ = check(QStringLiteral("Log failed queries"), &LogSettings::logFailedQueries);
    slowQueries_ = check(QStringLiteral("Log slow queries"), &LogSettings::logSlowQueries);
    auto* queryDuration = new LogSettingsDurationField(queryDurationLabel(), s.slowQueryDuration);
    connect(queryDuration, &LogSettingsDurationField::secondsChanged, this,
            [this](double seconds) { settings_->slowQueryDuration = seconds; });
    queryDuration->setFixedWidth(kControlWidth);
    label(queryDurationLabel(), queryDuration);
    grid->setRowStretch(row, 1);
    setFocusProxy(level_);
    refresh();
}

void LogSettingsPI::refresh() {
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

} // namespace corvane
