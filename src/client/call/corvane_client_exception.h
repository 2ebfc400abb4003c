#pragma once

#include "util/errors.h"

#include <string>

namespace corvane {

// A call that the server answered with a status other than 200 and no exception record.
// Text form: "CorvaneClientException: <trimmed message>, statusCode = <code>".
class CorvaneClientException : public Error {
public:
    CorvaneClientException(std::string message, int statusCode)
        : Error(textForm(message, statusCode))
        , message_(std::move(message))
        , statusCode_(statusCode) {}

    const std::string& message() const { return message_; }
    int statusCode() const { return statusCode_; }

private:
    static std::string textForm(const std::string& message, int statusCode) {
        const auto first = message.find_first_not_of(" \t\r\n\f\v");
        const auto last = message.find_last_not_of(" \t\r\n\f\v");
        const std::string trimmed = first == std::string::npos ? "" : message.substr(first, last - first + 1);
        return "CorvaneClientException: " + trimmed + ", statusCode = " + std::to_string(statusCode);
    }

    std::string message_;
    int statusCode_;
};

class CorvaneClientBadRequest : public CorvaneClientException {
public:
    explicit CorvaneClientBadRequest(const std::string& body)
        : CorvaneClientException(body.empty() ? "Bad request" : "Bad request: " + body, 400) {}
};

class CorvaneClientUnauthorized : public CorvaneClientException {
public:
    CorvaneClientUnauthorized()
        : CorvaneClientException("Unauthorized", 401) {}
};

class CorvaneClientForbidden : public CorvaneClientException {
public:
    CorvaneClientForbidden()
        : CorvaneClientException("Forbidden", 403) {}
};

class CorvaneClientNotFound : public CorvaneClientException {
public:
    CorvaneClientNotFound()
        : CorvaneClientException("Not found", 404) {}
};

class CorvaneClientInternalServerError : public CorvaneClientException {
public:
    CorvaneClientInternalServerError()
        : CorvaneClientException("Internal server error", 500) {}
};

// The connection to the server failed: refused, name lookup failed, no connection within the
// connection time-out, or the connection broke. The message names the address.
class ConnectionFailure : public Error {
public:
    using Error::Error;
};

// The request was sent but no response head arrived within the time-out.
class TimeoutFailure : public Error {
public:
    using Error::Error;
};

} // namespace corvane
