/*
 * Answers the tool's calls over HTTP by handing each request body to one of two handlers and
 * copying the returned answer into the response. Routes are registered once, during construction;
 * after that the caller runs bind(), then listen(), which blocks until stop(). Handler state is
 * touched only under mutex_, while the configured sleeps happen outside it, so a slow answer does
 * not hold up other calls.
 */
#include "http/sample_http_server.h"

#include "sample_server/core/basic_authorization.h"
#include "util/errors.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace corvane::sample {

namespace {

// Larger bodies are refused before they are read: the tool's calls are a few kilobytes.
constexpr std::size_t maxBodyBytes = 4 * 1024 * 1024;

void send(httplib::Response& response, const HttpAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

} // namespace

// accounts_ takes the member printLine_, not the parameter, which has already been moved from;
// this relies on printLine_ being declared before accounts_ in the class.
SampleHttpServer::SampleHttpServer(const ServerOptions& options, std::string serviceSecret,
                                   PrintLine printLine)
    : options_(options)
    , serviceSecret_(std::move(serviceSecret))
    , printLine_(std::move(printLine))
    , insights_(options.seed, DateTime::now().toUtc(), options.addSessionEveryUs)
    , accounts_(printLine_)
    , server_(std::make_unique<httplib::Server>()) {
    server_->set_tcp_nodelay(true);
    server_->set_payload_max_length(maxBodyBytes);
    route();
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
SampleHttpServer::~SampleHttpServer() = default;

void SampleHttpServer::route() {
    const auto delay = [this] {
        if (options_.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
        }
    };

    server_->Post("/insights", [this, delay](const httplib::Request& request, httplib::Response& response) {
        delay();
        // Injected faults come before the key check, so they hit every call whatever its key;
        // failStatus wins when garbage is set too.
        if (options_.failStatus) {
            response.status = *options_.failStatus;
            response.set_content("", HttpAnswer::text);
            return;
        }
        if (options_.garbage) {
            // A success status with JSON cut off in the middle of a literal, so the client fails
            // in parsing rather than on the status.
            send(response, HttpAnswer::ok("{\"sessionLog\": [{\"sessionLogEntry\": tru"));
            return;
        }
        // Missing, malformed and wrong keys all get the same plain 401.
        if (!request.has_header("authorization") ||
            !BasicAuthorization::isServiceKey(request.get_header_value("authorization"), serviceSecret_)) {
            send(response, HttpAnswer::refusal(401, "Unauthorized"));
            return;
        }
        HttpAnswer answer;
        bool firstSettingsSave = false;
        {
            const std::lock_guard lock(mutex_);
            // Both counts are read under the same lock as handle(), so only the call that moves
            // the counter from 0 to 1 is held; a later save going from 1 to 2 is answered at once.
            const std::uint64_t savesBefore = insights_.settingsSaves();
            answer = insights_.handle(request.body, DateTime::now().toUtc());
            firstSettingsSave = savesBefore == 0 && insights_.settingsSaves() == 1;
        }
        // Outside the lock: other calls (reading the settings just kept) are answered meanwhile.
        if (firstSettingsSave && options_.holdFirstSettingsAnswerMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.holdFirstSettingsAnswerMs));
        }
        send(response, answer);
    });

    // The handler captures its own copy of the name, since it outlives the loop iteration.
    for (const std::string endpoint : {"corvane_auth.status", "corvane_auth.email", "mailingList"}) {
        server_->Post("/" + endpoint, [this, delay, endpoint](const httplib::Request& request,
                                                              httplib::Response& response) {
            delay();
            // Stays empty when the header is absent, which keeps that case distinct from a header
            // with an empty value.
            std::optional<std::string> authorization;
            if (request.has_header("authorization")) {
                authorization = request.get_header_value("authorization");
            }
            const std::lock_guard lock(mutex_);
            send(response, accounts_.handle(endpoint, request.body, authorization, DateTime::now().toUtc()));
        });
    }

    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            send(response, HttpAnswer::refusal(500, "Internal server error"));
        });
    // Runs on worker threads without mutex_, so printLine_ must cope with concurrent calls.
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        printLine_(request.method + " " + request.path + " " + std::to_string(response.status));
    });
}

int SampleHttpServer::bind() {
    if (options_.port == 0) {
        const int port = server_->bind_to_any_port(options_.host);
        if (port < 0) {
            throw StateError("Cannot listen on " + options_.host);
        }
        return port;
    }
    if (!server_->bind_to_port(options_.host, options_.port)) {
        throw StateError("Cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    }
    return options_.port;
}

bool SampleHttpServer::listen() {
    return server_->listen_after_bind();
}

void SampleHttpServer::stop() {
    server_->stop();
}

} // namespace corvane::sample
