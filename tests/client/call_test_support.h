#pragma once

#include "client/call/corvane_client_exception.h"
#include "client/call/server_exception_record.h"
#include "client/serialization/deserialization_type_not_found_exception.h"
#include "util/errors.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The outcome of a task: its value (for a task with one) or its failure.
template <class T> struct Settled {
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
    std::exception_ptr failure;
};

template <class T>
QCoro::Task<> settleInto(QCoro::Task<T> task, Settled<T>* out, bool* done, QEventLoop* loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            out->value = co_await task;
        }
    } catch (...) {
        out->failure = std::current_exception();
    }
    *done = true;
    loop->quit();
}

// Runs the task to its end while the event loop keeps turning. (QCoro::waitFor never returns when the
// task fails.)
template <class T> Settled<T> settle(QCoro::Task<T> task) {
    Settled<T> out;
    bool done = false;
    QEventLoop loop;
    settleInto(std::move(task), &out, &done, &loop);
    if (!done) {
        loop.exec();
    }
    return out;
}

template <class T> std::exception_ptr failureOf(QCoro::Task<T> task) {
    return settle(std::move(task)).failure;
}

// The task's value; its failure is rethrown (the test then fails with it).
template <class T> T resultOf(QCoro::Task<T> task) {
    Settled<T> out = settle(std::move(task));
    if (out.failure) {
        std::rethrow_exception(out.failure);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*out.value);
    }
}

// The most derived failure kind the call layer distinguishes, and what() of the failure.
inline std::pair<QString, QString> describeFailure(const std::exception_ptr& failure) {
    if (!failure) {
        return {"none", ""};
    }
    auto text = [](const std::exception& e) { return QString::fromStdString(e.what()); };
    try {
        std::rethrow_exception(failure);
    } catch (const corvane::CorvaneClientBadRequest& e) {
        return {"CorvaneClientBadRequest", text(e)};
    } catch (const corvane::CorvaneClientUnauthorized& e) {
        return {"CorvaneClientUnauthorized", text(e)};
    } catch (const corvane::CorvaneClientForbidden& e) {
        return {"CorvaneClientForbidden", text(e)};
    } catch (const corvane::CorvaneClientNotFound& e) {
        return {"CorvaneClientNotFound", text(e)};
    } catch (const corvane::CorvaneClientInternalServerError& e) {
        return {"CorvaneClientInternalServerError", text(e)};
    } catch (const corvane::CorvaneClientException& e) {
        return {"CorvaneClientException", text(e)};
    } catch (const corvane::ServerExceptionRecord& e) {
        return {"ServerExceptionRecord", text(e)};
    } catch (const corvane::ConnectionFailure& e) {
        return {"ConnectionFailure", text(e)};
    } catch (const corvane::TimeoutFailure& e) {
        return {"TimeoutFailure", text(e)};
    } catch (const corvane::FormatError& e) {
        return {"FormatError", text(e)};
    } catch (const corvane::TypeError& e) {
        return {"TypeError", text(e)};
    } catch (const std::exception& e) {
        return {"other", text(e)};
    }
}
