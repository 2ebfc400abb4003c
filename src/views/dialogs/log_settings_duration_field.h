#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace corvane {

// A whole number of milliseconds for a duration kept in seconds. Accepts digits only; every change
// that leaves a number different from the last one written is written at once, an empty field
// writes nothing and keeps the last value.
class LogSettingsDurationField : public QLineEdit {
    Q_OBJECT
public:
    LogSettingsDurationField(const QString& name, double seconds, std::function<void(double)> write,
                             QWidget* parent = nullptr);

private:
    std::int64_t last_;
    std::function<void(double)> write_;
};

} // namespace corvane
