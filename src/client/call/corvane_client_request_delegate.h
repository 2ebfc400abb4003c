#pragma once

#include <QCoroTask>
#include <QUrl>

#include <optional>
#include <string>

namespace corvane {

// The HTTP transport of a client.
class CorvaneClientRequestDelegate {
public:
    CorvaneClientRequestDelegate() = default;
    CorvaneClientRequestDelegate(const CorvaneClientRequestDelegate&) = delete;
    CorvaneClientRequestDelegate& operator=(const CorvaneClientRequestDelegate&) = delete;
    virtual ~CorvaneClientRequestDelegate() = default;

    // Posts body to url, with the "authorization" header when given, and yields the answer's body of a
    // status 200. Any other status raises the server's exception record or a CorvaneClientException.
    virtual QCoro::Task<std::string> serverRequest(QUrl url, std::optional<std::string> authorization,
                                                   std::string body) = 0;
};

} // namespace corvane
