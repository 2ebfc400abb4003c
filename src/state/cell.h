#pragma once

#include "state/cell_base.h"

#include <utility>

namespace corvane {

// A settable cell. set() notifies only when the new value differs from the current one; records
// are held by std::shared_ptr, so they compare by identity and a new object always notifies.
template <class T> class Cell : public CellBase {
public:
    explicit Cell(T initial = T{}, QObject* parent = nullptr)
        : CellBase(parent)
        , value_(std::move(initial)) {}

    const T& get() const { return value_; }

    // Returns true when the value changed (and watchers were notified).
    bool set(T value) {
        if (value_ == value) {
            return false;
        }
        value_ = std::move(value);
        Q_EMIT changed();
        return true;
    }

private:
    T value_;
};

} // namespace corvane
