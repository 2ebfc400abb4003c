#pragma once

#include <QLineEdit>

#include <cstdint>

namespace corvane {

// A whole number of milliseconds for a duration kept in seconds. Accepts digits only; every change
// that leaves a number different from the last one reported is reported at once (secondsChanged),
// an empty field reports nothing and keeps the last value.
class LogSettingsDurationField : public QLineEdit {
    Q_OBJECT
public:
    LogSettingsDurationField(const QString& name, double seconds, QWidget* parent = nullptr);

Q_SIGNALS:
    void secondsChanged(double seconds);

private:
    std::int64_t last_;
};

} // namespace corvane
