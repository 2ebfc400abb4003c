/*
 * Turns a level index into a coloured square with one letter. badge() looks up letter, colour and
 * name, letterFont() derives the type size and paint() draws; they are static, so a badge can be
 * drawn without a widget, and the widget passes its stored badge through the same path.
 */
#include "views/logs/log_level_icon.h"

#include "protocol/service/log_level.h"

#include <QPainter>

#include <array>

namespace corvane {

LogLevelIcon::LogLevelIcon(int levelIndex, QWidget* parent)
    : QWidget(parent)
    , badge_(badge(levelIndex)) {
    setFixedSize(kSize, kSize);
    setAccessibleName(badge_.name);
}

LevelBadge LogLevelIcon::badge(int levelIndex) {
    struct Level {
        char letter;
        QRgb color;
    };
    // Indexed by level, so the order must match EnumTraits<LogLevel>::names. The range check goes
    // by this table's size alone, so names needs an entry for each row here.
    static constexpr std::array<Level, 5> levels{{
        {'D', 0xFF757575},
        {'I', 0xFF2196F3},
        {'W', 0xFFFB8C00},
        {'E', 0xFFF44336},
        {'F', 0xFFB71C1C},
    }};
    const auto& names = EnumTraits<LogLevel>::names;
    if (levelIndex < 0 || levelIndex >= int(levels.size())) {
        return {QLatin1Char('?'), QColor(0xFF757575), QStringLiteral("Unknown level")};
    }
    const auto& level = levels[size_t(levelIndex)];
    QString name =
        QString::fromLatin1(names[size_t(levelIndex)].data(), qsizetype(names[size_t(levelIndex)].size()));
    name[0] = name[0].toUpper();
    return {QLatin1Char(level.letter), QColor::fromRgba(level.color), name};
}

QFont LogLevelIcon::letterFont(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() - 1.0);
    font.setWeight(QFont::Normal);
    return font;
}

void LogLevelIcon::paint(QPainter& painter, const QPoint& topLeft, const LevelBadge& badge,
                         const QFont& font) {
    // Inset by one pixel on each side: the 16-pixel icon gets a 14-pixel square starting at (1,
    // 1).
    const QRectF square(QPointF(topLeft) + QPointF(1, 1), QSizeF(kSize - 2, kSize - 2));
    // Keeps the caller's pen, brush, font and render hints unchanged, since the painter may be
    // shared.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badge.color);
    painter.drawRoundedRect(square, 2, 2);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(square, Qt::AlignCenter, QString(badge.letter));
    painter.restore();
}

void LogLevelIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QPoint(0, 0), badge_, letterFont(font()));
}

} // namespace corvane
