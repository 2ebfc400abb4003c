#pragma once

#include "state/cell_base.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace corvane {

// A cell computed from other cells: recomputed at once whenever one of them changes, and notifying
// its own watchers only when the result differs from the previous one.
template <class T> class ComputedCell : public CellBase {
public:
    ComputedCell(std::function<T()> compute, std::initializer_list<const CellBase*> inputs,
                 QObject* parent = nullptr)
        : CellBase(parent)
        , compute_(std::move(compute)) {
        for (const CellBase* input : inputs) {
            QObject::connect(input, &CellBase::changed, this, &ComputedCell::recompute);
        }
        value_ = compute_();
    }

    const T& get() const { return value_; }

    void recompute() {
        T next = compute_();
        if (next == value_) {
            return;
        }
        value_ = std::move(next);
        Q_EMIT changed();
    }

private:
    std::function<T()> compute_;
    T value_{};
};

} // namespace corvane
