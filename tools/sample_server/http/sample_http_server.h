#pragma once

#include "sample_server/core/account_service.h"
#include "sample_server/core/insights_handler.h"
#include "sample_server/core/server_options.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace corvane::sample {

// The HTTP face of the sample server: POST /insights with the service key, the account service
// endpoints, and the fault injection of the options. Requests run on the HTTP library's worker
// threads; one mutex serialises them around the handlers' state.
class SampleHttpServer {
public:
    using PrintLine = std::function<void(const std::string&)>;

    SampleHttpServer(const ServerOptions& options, std::string serviceSecret, PrintLine printLine);
    ~SampleHttpServer();
    SampleHttpServer(const SampleHttpServer&) = delete;
    SampleHttpServer& operator=(const SampleHttpServer&) = delete;

    AccountService& accounts() { return accounts_; }

    // Binds to the options' host and port (a free one for port 0) and returns the port. Throws
    // StateError when the address cannot be bound.
    int bind();
    // Serves until stop(); returns false when serving failed.
    bool listen();
    void stop();

private:
    void route();

    ServerOptions options_;
    std::string serviceSecret_;
    PrintLine printLine_;
    std::mutex mutex_;
    InsightsHandler insights_;
    AccountService accounts_;
    std::unique_ptr<httplib::Server> server_;
};

} // namespace corvane::sample
