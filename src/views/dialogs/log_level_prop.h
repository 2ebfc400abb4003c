#pragma once

#include "protocol/service/log_level.h"

#include <QComboBox>

#include <array>

namespace corvane {

// The log level row's drop-down: one entry per level in index order, each the level badge and the
// level's name. Any way of choosing an entry (mouse, keys, a screen reader) reports it with
// levelChosen().
class LogLevelProp : public QComboBox {
    Q_OBJECT
public:
    static constexpr std::array<LogLevel, 5> kLevels{LogLevel::debug, LogLevel::info, LogLevel::warning,
                                                     LogLevel::error, LogLevel::fatal};

    explicit LogLevelProp(int levelIndex, QWidget* parent = nullptr);

Q_SIGNALS:
    void levelChosen(corvane::LogLevel level);
};

} // namespace corvane
