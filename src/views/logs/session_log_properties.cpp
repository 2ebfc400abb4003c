#include "views/logs/session_log_properties.h"

#include "theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

SessionLogProperties::SessionLogProperties(AppState& state, std::shared_ptr<SessionLogInfo> session,
                                           QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , session_(std::move(session)) {
    setFixedWidth(kWidth);
    setAccessibleName(QStringLiteral("Session inspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(13, 12, 12, 12);
    auto* header = new QLabel(QStringLiteral("Session Log Entry"));
    header->setFont(Theme::titleSmall(font()));
    column->addWidget(header);
    auto* nothing = new QLabel(QStringLiteral("Nothing selected"));
    QFont small = nothing->font();
    small.setPointSizeF(small.pointSizeF() - 1.0);
    nothing->setFont(small);
    nothing->setAlignment(Qt::AlignCenter);
    QPalette muted = nothing->palette();
    muted.setColor(QPalette::WindowText, Theme::mutedText(palette()));
    nothing->setPalette(muted);
    column->addWidget(nothing, 1);
}

void SessionLogProperties::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, 1, height()), Theme::divider(palette()));
}

} // namespace corvane
