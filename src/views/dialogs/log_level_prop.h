#pragma once

#include "protocol/service/log_level.h"

#include <QComboBox>

#include <array>
#include <functional>

namespace corvane {

// The log level row's drop-down: one entry per level in index order, each the level badge and the
// level's name. Any way of choosing an entry (mouse, keys, a screen reader) reports it.
class LogLevelProp : public QComboBox {
    Q_OBJECT
public:
    static constexpr std::array<LogLevel, 5> kLevels{LogLevel::debug, LogLevel::info, LogLevel::warning,
                                                     LogLevel::error, LogLevel::fatal};

    LogLevelProp(int levelIndex, std::function<void(LogLevel)> onChanged, QWidget* parent = nullptr);
};

} // namespace corvane
