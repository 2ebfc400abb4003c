#pragma once

#include "views/common/icons.h"
#include "views/logs/session_state_indicator.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace corvane {

// Draws the state column of the session table from the row's SessionStateIndicator. The icon
// pixmaps are made once per colour and screen density and reused for every row.
class SessionStateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const QPixmap& icon(Icons::Kind kind, const QColor& color, qreal dpr,
                        int size = SessionStateIndicator::kMarkSize) const;

    // Which pixmap: compared as numbers, without writing them out as text for every mark drawn.
    struct IconKey {
        Icons::Kind kind;
        QRgb color;
        qreal dpr;
        int size;
        bool operator==(const IconKey&) const = default;
    };
    friend size_t qHash(const IconKey& key, size_t seed) noexcept {
        return qHashMulti(seed, int(key.kind), key.color, key.dpr, key.size);
    }

    mutable QHash<IconKey, QPixmap> icons_;
};

} // namespace corvane
