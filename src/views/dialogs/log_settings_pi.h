#pragma once

#include "protocol/service/log_settings.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFont;

namespace corvane {

class LogLevelProp;

// The settings editor: one row per setting under a label column, editing the given LogSettings in
// place. Streaming is greyed for a method override (a method is given). Check boxes apply their
// state however it changes (click, Space, a screen reader's Toggle), not only on a click.
class LogSettingsPI : public QWidget {
    Q_OBJECT
public:
    LogSettingsPI(std::shared_ptr<LogSettings> settings, std::optional<std::string> method,
                  QWidget* parent = nullptr);

    // The label column: at least 160, and wide enough that no label wraps in this font.
    static int labelColumnWidth(const QFont& font);
    // The width the editor needs to show every row without cutting: margins, labels, controls.
    static int preferredWidth(const QFont& font);

    LogLevelProp* levelBox() const { return level_; }

private:
    // Shows the settings' current values and which boxes may be changed. The duration fields are left
    // alone: they hold what the user is typing.
    void refresh();

    std::shared_ptr<LogSettings> settings_;
    bool methodOverride_;
    LogLevelProp* level_ = nullptr;
    std::vector<std::pair<QCheckBox*, bool LogSettings::*>> boxes_;
    QCheckBox* failedSessions_ = nullptr;
    QCheckBox* slowSessions_ = nullptr;
    QCheckBox* streaming_ = nullptr;
    QCheckBox* failedQueries_ = nullptr;
    QCheckBox* slowQueries_ = nullptr;
};

} // namespace corvane
