#include "views/dialogs/log_settings_list_delegate.h"

#include "extensions/log_settings_rules.h"
#include "theme/desktop_colors.h"
#include "theme/theme.h"
#include "views/common/icons.h"
#include "views/common/plain_label.h"
#include "views/dialogs/log_settings_list_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace corvane {

namespace {

using Kind = LogSettingsListRow::Kind;

Kind kindOf(const QModelIndex& index) {
    return static_cast<Kind>(index.data(LogSettingsListModel::KindRole).toInt());
}

QFont headerFont(const QFont& base) {
    return Theme::titleSmall(base);
}

} // namespace

LogSettingsRowGeometry LogSettingsRowGeometry::of(const QRect& row, int kind) {
    LogSettingsRowGeometry g;
    if (static_cast<Kind>(kind) == Kind::header) {
        g.text = row.adjusted(16, kHeaderSpace, -16, -4);
        return g;
    }
    const int top = static_cast<Kind>(kind) == Kind::global ? kTopSpace : 0;
    const QRect line(row.left(), row.top() + top, row.width(), kRowHeight);
    g.box = line.adjusted(6, 1, -6, -1);
    g.text = line.adjusted(16, 0, -(16 + kCloseMarkSize), 0);
    if (static_cast<Kind>(kind) == Kind::override) {
        g.closeMark = QRect(line.right() - 8 - kCloseMarkSize + 1,
                            line.top() + (kRowHeight - kCloseMarkSize) / 2, kCloseMarkSize, kCloseMarkSize);
    }
    return g;
}

LogSettingsListDelegate::LogSettingsListDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {}

void LogSettingsListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const Kind kind = kindOf(index);
    const LogSettingsRowGeometry g = LogSettingsRowGeometry::of(option.rect, int(kind));
    const QString text = index.data(Qt::DisplayRole).toString();
    const QPalette& palette = option.palette;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (kind == Kind::header) {
        const QFont font = headerFont(option.font);
        p->setFont(font);
        p->setPen(Theme::mutedText(palette));
        p->drawText(g.text, Qt::AlignLeft | Qt::AlignBottom,
                    QFontMetrics(font).elidedText(text, Qt::ElideRight, g.text.width()));
        p->restore();
        return;
    }
    const DesktopColors& colors = DesktopColors::of(Theme::appearanceOf(palette));
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (option.state & QStyle::State_Selected) {
        QColor fill = colors.accent.base;
        fill.setAlphaF(0.18);
        p->setPen(Qt::NoPen);
        p->setBrush(fill);
        p->drawRoundedRect(QRectF(g.box), 4, 4);
    } else if (hovered) {
        QColor fill = palette.color(QPalette::Text);
        fill.setAlphaF(0.06);
        p->setPen(Qt::NoPen);
        p->setBrush(fill);
        p->drawRoundedRect(QRectF(g.box), 4, 4);
    }
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(colors.accent.base, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(g.box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    p->setFont(option.font);
    p->setPen(palette.color(QPalette::WindowText));
    p->drawText(g.text, Qt::AlignVCenter | Qt::AlignLeft,
                option.fontMetrics.elidedText(text, Qt::ElideRight, g.text.width()));
    if (hovered && !g.closeMark.isEmpty()) {
        const QIcon mark = Icons::icon(Icons::Kind::close, palette.color(QPalette::WindowText), 12);
        mark.paint(p, g.closeMark.adjusted(4, 4, -4, -4));
    }
    p->restore();
}

QSize LogSettingsListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    switch (kindOf(index)) {
    case Kind::header:
        return {option.rect.width(),
                LogSettingsRowGeometry::kHeaderSpace + QFontMetrics(headerFont(option.font)).height() + 4};
    case Kind::global:
        return {option.rect.width(), LogSettingsRowGeometry::kTopSpace + LogSettingsRowGeometry::kRowHeight};
    case Kind::override:
        break;
    }
    return {option.rect.width(), LogSettingsRowGeometry::kRowHeight};
}

bool LogSettingsListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect mark = LogSettingsRowGeometry::of(option.rect, int(kindOf(index))).closeMark;
        if (mouse->button() == Qt::LeftButton && mark.contains(mouse->position().toPoint())) {
            Q_EMIT removeRequested(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool LogSettingsListDelegate::isElided(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QRect text = LogSettingsRowGeometry::of(option.rect, int(kindOf(index))).text;
    return option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) > text.width();
}

bool LogSettingsListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid() || kindOf(index) != Kind::override) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QRect mark = LogSettingsRowGeometry::of(option.rect, int(kindOf(index))).closeMark;
    QString tip;
    if (mark.contains(event->pos())) {
        tip = QStringLiteral("Remove override");
    } else if (isElided(option, index)) {
        tip = index.data(Qt::ToolTipRole).toString();
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), plainToolTip(tip), view->viewport(), option.rect);
    }
    return true;
}

} // namespace corvane
