#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace corvane {

// Draws the session table's text cells: the row's background and selection as the style draws
// them, then the text on one line, cut with "…" where it does not fit. The style's own text drawing
// lays every cell out as a paragraph (and again to cut it), which was most of the table's paint.
// Each text is laid out once per cell width and font, and drawn from that layout for every cell
// that shows it: most of a column repeats (one endpoint, one server), and a new fetch mostly shows
// the sessions of the last one again.
class SessionTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    struct Key {
        QString text;
        int width;
        Qt::TextElideMode mode;
        Qt::LayoutDirection direction;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept {
        return qHashMulti(seed, key.text, key.width, int(key.mode), int(key.direction));
    }
    // The line as shown in a cell of this width: cut where it does not fit, laid out in this font
    // and direction.
    const QStaticText& line(const QString& text, int width, const QFont& font, const QFontMetrics& metrics,
                            Qt::TextElideMode mode, Qt::LayoutDirection direction) const;

    mutable QHash<Key, QStaticText> lines_;
    mutable QFont linesFont_;
};

} // namespace corvane
