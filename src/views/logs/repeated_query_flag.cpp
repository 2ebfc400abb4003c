/*
 * Shows one repeated query as a focusable widget that acts like a button: a bold title with count
 * and total time, and the query's shape below it. A mouse release, a key press and a screen
 * reader's press all end in activate(), which only emits activated(); selecting the queries is
 * left to whoever is connected. The texts are set once in the constructor, while restyle() sets
 * fonts and colours there and again when the palette or font changes.
 */
#include "views/logs/repeated_query_flag.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "views/common/accessible_factory.h"
#include "views/common/plain_label.h"
#include "views/logs/query_status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {
namespace {

// A generated query can be very long; the flag only needs enough to recognise it.
constexpr qsizetype kShapeLimit = 240;

// For screen readers the flag is a button: Press shows its queries.
class RepeatedQueryFlagAccessible : public QAccessibleWidget {
public:
    explicit RepeatedQueryFlagAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button) {}

    // The press action is put ahead of the base class's own actions, which stay available and are
    // handed back to the base in doAction().
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // The cast relies on this interface being registered for RepeatedQueryFlag alone, as
            // the flag's constructor does.
            static_cast<RepeatedQueryFlag*>(widget())->activate();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
};

} // namespace

RepeatedQueryFlag::RepeatedQueryFlag(const RepeatedQuery& repeated, QWidget* parent)
    : QWidget(parent)
    , repeated_(repeated)
    , title_(new PlainLabel(titleText(repeated)))
    , shape_(new PlainLabel) {
    useAccessibleInterface<RepeatedQueryFlag, RepeatedQueryFlagAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QString select = QStringLiteral("Select its %1 queries in the list").arg(repeated.count);
    setToolTip(select);
    setAccessibleDescription(select);
    QString shape = QString::fromStdString(repeated.shape);
    // A shape of exactly 240 characters stays whole; one of 241 becomes its first 240 and an
    // ellipsis. The cut text also goes into the accessible name below, so a screen reader does not
    // read out an endless query.
    if (shape.size() > kShapeLimit) {
        shape.truncate(kShapeLimit);
        shape += QChar(0x2026);
    }
    shape_->setText(PlainLabel::shown(shape));
    shape_->setWordWrap(true);
    shape_->setTextFormat(Qt::PlainText);
    shape_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long token is clipped rather than widening the fixed-width inspector.
    shape_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_->setTextFormat(Qt::PlainText);
    setAccessibleName(title_->text() + QStringLiteral(": ") + shape);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(title_);
    column->addWidget(shape_);
    restyle();
}

// A count of 12 and a total of 0.084 seconds give "Repeated query ×12 · 84 ms total".
QString RepeatedQueryFlag::titleText(const RepeatedQuery& repeated) {
    return QStringLiteral("Repeated query ×%1 · %2 total")
        .arg(repeated.count)
        .arg(QueryStatusLabel::durationText(repeated.totalDuration));
}

void RepeatedQueryFlag::activate() {
    Q_EMIT activated();
}

void RepeatedQueryFlag::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still lie inside the flag, so dragging away before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RepeatedQueryFlag::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        activate();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RepeatedQueryFlag::paintEvent(QPaintEvent*) {
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(DesktopColors::of(Theme::appearanceOf(*this)).accent.text, 1.5));
    // Around the texts, in the side margins the inspector gives the flag, inside the widget.
    const QRectF frame = QRectF(contentsRect()).adjusted(-4, -0.25, 4, 0.25);
    // The frame may reach 4 pixels into the side margins but is cut to 0.75 inside the widget,
    // half the pen's width, so the stroke is not clipped at the edge. With a left margin of 6 the
    // line runs at x = 2; with no margin it runs at 0.75.
    painter.drawRect(frame.intersected(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75)));
}

void RepeatedQueryFlag::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

// The bold font starts from the flag's own font each time, so repeated calls do not build on each
// other. Fonts and palettes are set on the two labels and not on the flag itself, so changeEvent()
// is not triggered again from here.
void RepeatedQueryFlag::restyle() {
    const Appearance appearance = Theme::appearanceOf(*this);
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);
    QPalette warning = title_->palette();
    warning.setColor(QPalette::WindowText, DesktopColors::of(appearance).orange.text);
    title_->setPalette(warning);

    const TextStyle code = Fonts::of(appearance).codeSmall;
    shape_->setFont(code.font);
    QPalette muted = shape_->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
    shape_->setPalette(muted);
}

} // namespace corvane
