#pragma once

// Small helpers for the vector tests: what a call threw, byte spans from QByteArray, real-list comparison
// that tells NaN and -0.0 apart.

#include "client/serialization/deserialization_type_not_found_exception.h"
#include "util/errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace corvane::test {

struct Failure {
    QString kind;
    QString message;
};

// The kind and message of the exception f throws; kind "none" when it returns.
template <class F> Failure failureOf(F&& f) {
    try {
        f();
    } catch (const DeserializationTypeNotFoundException& e) {
        return {"DeserializationTypeNotFoundException", QString::fromStdString(e.what())};
    } catch (const ArgumentError& e) {
        return {"ArgumentError", QString::fromStdString(e.what())};
    } catch (const FormatError& e) {
        return {"FormatError", QString::fromStdString(e.what())};
    } catch (const TypeError& e) {
        return {"TypeError", QString::fromStdString(e.what())};
    }
    return {"none", {}};
}

inline std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

inline bool sameReal(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

inline bool sameReals(const std::vector<double>& actual, const QList<double>& expected) {
    if (actual.size() != static_cast<std::size_t>(expected.size())) {
        return false;
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (!sameReal(actual[i], expected[static_cast<qsizetype>(i)])) {
            return false;
        }
    }
    return true;
}

inline std::vector<double> stdList(const QList<double>& values) {
    return {values.begin(), values.end()};
}

} // namespace corvane::test
