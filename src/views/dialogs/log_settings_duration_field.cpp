#include "views/dialogs/log_settings_duration_field.h"

#include "extensions/log_settings_rules.h"

#include <QRegularExpressionValidator>

namespace corvane {

LogSettingsDurationField::LogSettingsDurationField(const QString& name, double seconds, QWidget* parent)
    : QLineEdit(parent)
    , last_(millisOf(seconds)) {
    setAccessibleName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    setText(QString::number(last_));
    // textChanged, not textEdited: a screen reader's or a script's edit counts as much as a typed one.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const qint64 millis = text.toLongLong(&ok);
        if (!ok || millis < 0 || millis > kMaxDurationMillis || millis == last_) {
            return;
        }
        last_ = millis;
        Q_EMIT secondsChanged(secondsOf(millis));
    });
}

} // namespace corvane
