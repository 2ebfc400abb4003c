/*
 * Fills a drop-down from kLevels, with a painted badge per entry, and turns a change of index into
 * levelChosen(). The row number doubles as the index into kLevels, so the two must keep the same
 * order.
 */
#include "views/dialogs/log_level_prop.h"

#include "util/text.h"
#include "views/logs/log_level_icon.h"

#include <QPainter>
#include <QPixmap>

namespace corvane {

namespace {

constexpr int kWidth = 160;

QString levelName(LogLevel level) {
    const auto name = EnumTraits<LogLevel>::names[static_cast<std::size_t>(level)];
    return QString::fromStdString(firstToUpperCase(name));
}

// The level badge as the icon of a drop-down entry.
QIcon levelBadge(LogLevel level, const QFont& base) {
    constexpr qreal ratio = 2.0;
    // Twice the pixels per side, declared through the device pixel ratio: painting still uses
    // plain kSize coordinates, and the badge stays sharp on dense screens.
    QPixmap pixmap(QSize(LogLevelIcon::kSize, LogLevelIcon::kSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    LogLevelIcon::paint(p, QPoint(0, 0), LogLevelIcon::badge(static_cast<int>(level)),
                        LogLevelIcon::letterFont(base));
    return QIcon(pixmap);
}

} // namespace

LogLevelProp::LogLevelProp(int levelIndex, QWidget* parent)
    : QComboBox(parent) {
    setFixedWidth(kWidth);
    setAccessibleName(QStringLiteral("Log level"));
    for (const LogLevel level : kLevels) {
        addItem(levelBadge(level, font()), levelName(level));
    }
    // Set before the connection below, so the starting level is not reported as a choice.
    setCurrentIndex(levelIndex);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(kLevels.size())) {
            Q_EMIT levelChosen(kLevels[std::size_t(index)]);
        }
    });
}

} // namespace corvane
