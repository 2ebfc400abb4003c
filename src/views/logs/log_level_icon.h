#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

namespace corvane {

// What a level badge shows: the level's initial on a square in the level's colour.
struct LevelBadge {
    QChar letter;
    QColor color;
    QString name; // the level's name with a capital, for screen readers
};

// The level of a log entry as a 16-pixel square with its initial in white.
class LogLevelIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 16;

    explicit LogLevelIcon(int levelIndex, QWidget* parent = nullptr);

    // The badge of a level index (debug 0 ... fatal 4); an index the wire should never carry shows
    // as "?" in grey rather than failing.
    static LevelBadge badge(int levelIndex);
    // Draws the badge into a kSize square at topLeft; the letter in the given (small body) font.
    static void paint(QPainter& painter, const QPoint& topLeft, const LevelBadge& badge, const QFont& font);
    // The small body text of the theme, derived from a widget's font.
    static QFont letterFont(const QFont& base);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LevelBadge badge_;
};

} // namespace corvane
