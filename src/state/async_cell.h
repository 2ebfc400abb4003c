#pragma once

#include "state/async_value.h"
#include "state/cell_base.h"

#include <QCoroTask>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace corvane {

// An asynchronous computed cell. Every computation starts in the loading state (the previous value
// is dropped), and the result of a computation that a newer one has superseded is thrown away by a
// generation counter. Recomputes when an input cell changes or on refresh().
template <class T> class AsyncCell : public CellBase {
public:
    using Compute = std::function<QCoro::Task<T>()>;

    AsyncCell(Compute compute, std::initializer_list<const CellBase*> inputs, QObject* parent = nullptr)
        : CellBase(parent)
        , compute_(std::move(compute)) {
        for (const CellBase* input : inputs) {
            QObject::connect(input, &CellBase::changed, this, &AsyncCell::refresh);
        }
        refresh();
    }

    const AsyncValue<T>& get() const { return value_; }
    std::uint64_t generation() const { return generation_; }

    // Starts a new computation; the running one, if any, is superseded.
    void refresh() {
        const std::uint64_t generation = ++generation_;
        value_ = AsyncValue<T>::loading();
        Q_EMIT changed();
        run(QPointer<AsyncCell>(this), generation, compute_);
    }

    // Starts a new computation but keeps the current value until the result replaces it, so what
    // is shown does not blank out for a follow-up; the running one, if any, is superseded.
    void refreshKeepingValue() {
        const std::uint64_t generation = ++generation_;
        run(QPointer<AsyncCell>(this), generation, compute_);
    }

    // The latest computation has not delivered its result yet.
    bool busy() const { return delivered_ != generation_; }

private:
    // Detached: the task frame frees itself when done. After the await the cell may be gone or
    // superseded, hence the QPointer and generation checks before touching it.
    static QCoro::Task<> run(QPointer<AsyncCell> self, std::uint64_t generation, Compute compute) {
        std::exception_ptr failure;
        try {
            T result = co_await compute();
            if (self && self->generation_ == generation) {
                self->delivered_ = generation;
                self->value_ = AsyncValue<T>::data(std::move(result));
                Q_EMIT self->changed();
            }
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (self && self->generation_ == generation) {
            self->delivered_ = generation;
            self->value_ = AsyncValue<T>::error(failure);
            Q_EMIT self->changed();
        }
    }

    Compute compute_;
    AsyncValue<T> value_ = AsyncValue<T>::loading();
    std::uint64_t generation_ = 0;
    std::uint64_t delivered_ = 0;
};

} // namespace corvane
