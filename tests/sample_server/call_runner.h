#pragma once

#include "client/call/corvane_client_shared.h"
#include "client/serialization/decoded_value.h"

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

// Runs one call of our call layer to its end while the event loop turns, keeping its value or its
// failure.
struct CallOutcome {
    corvane::DecodedValue value;
    std::exception_ptr failure;
};

inline QCoro::Task<> runCallInto(QCoro::Task<corvane::DecodedValue> task, CallOutcome* out, bool* done,
                                 QEventLoop* loop) {
    try {
        out->value = co_await task;
    } catch (...) {
        out->failure = std::current_exception();
    }
    *done = true;
    loop->quit();
}

inline CallOutcome runCall(corvane::CorvaneClientShared& client, std::string endpoint, std::string method,
                           corvane::EndpointArguments arguments, std::optional<corvane::RequestedType> type) {
    CallOutcome out;
    bool done = false;
    QEventLoop loop;
    runCallInto(client.callServerEndpoint(std::move(endpoint), std::move(method), std::move(arguments),
                                          std::move(type)),
                &out, &done, &loop);
    if (!done) {
        loop.exec();
    }
    return out;
}

// The value of a call that must succeed; a failure is rethrown so that the test fails with it.
inline corvane::DecodedValue callValue(corvane::CorvaneClientShared& client, std::string endpoint,
                                       std::string method, corvane::EndpointArguments arguments,
                                       std::optional<corvane::RequestedType> type) {
    CallOutcome out =
        runCall(client, std::move(endpoint), std::move(method), std::move(arguments), std::move(type));
    if (out.failure) {
        std::rethrow_exception(out.failure);
    }
    return out.value;
}
