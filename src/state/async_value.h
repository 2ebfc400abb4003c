#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace corvane {

// The value of an asynchronous cell: loading, data or error. The previous data is not kept while
// loading, so a view never shows stale results under a new filter.
template <class T> class AsyncValue {
public:
    enum class State { Loading, Data, Error };

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.state_ = State::Data;
        v.data_ = std::move(value);
        return v;
    }
    static AsyncValue error(std::exception_ptr error, std::string stackTrace = {}) {
        AsyncValue v;
        v.state_ = State::Error;
        v.error_ = std::move(error);
        v.stackTrace_ = std::move(stackTrace);
        return v;
    }

    State state() const { return state_; }
    bool isLoading() const { return state_ == State::Loading; }
    bool hasData() const { return state_ == State::Data; }
    bool hasError() const { return state_ == State::Error; }

    // Only valid in the data state.
    const T& value() const { return *data_; }
    std::exception_ptr error() const { return error_; }
    // The error's stack trace when one is known; empty when absent.
    const std::string& stackTrace() const { return stackTrace_; }

private:
    AsyncValue() = default;
    State state_ = State::Loading;
    std::optional<T> data_;
    std::exception_ptr error_;
    std::string stackTrace_;
};

// The text of an exception held in an exception_ptr ("" when there is none).
std::string errorText(const std::exception_ptr& error);

} // namespace corvane
