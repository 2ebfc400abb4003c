/*
 * Lets client tests exchange real HTTP over loopback: a test sets an answer, runs the client
 * against host(), then inspects what arrived. Listening runs on a thread of its own and handlers
 * on the library's threads, so the answer and the request log are shared under one mutex. The
 * constructor binds before starting that thread, and the destructor stops the loop before joining
 * it.
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP server on 127.0.0.1 and a free port. Every POST gets the configured answer; each request
// is recorded as it arrived.
class HttpTestServer {
public:
    struct Request {
        std::string path;
        std::string body;
        // Tells an absent header from an empty one, as the text is empty in both cases.
        bool hasAuthorization = false;
        std::string authorization;
        std::string contentType;
        std::string contentLength;
    };
    struct Answer {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
        // When set, the body is sent one byte at a time with this pause before each.
        std::chrono::milliseconds trickle{0};
    };

    HttpTestServer() {
        // Sends small writes at once, so that trickled bytes are not gathered into larger packets.
        server_.set_tcp_nodelay(true);
        server_.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(Request{request.path, request.body, request.has_header("authorization"),
                                            request.get_header_value("authorization"),
                                            request.get_header_value("content-type"),
                                            request.get_header_value("content-length")});
                // Copying under the lock lets the waiting below happen without it. The request is
                // already recorded by then, so it is visible even if the client gives up during
                // the delay.
                answer = answer_;
            }
            std::this_thread::sleep_for(answer.delay);
            response.status = answer.status;
            if (answer.trickle.count() == 0) {
                response.set_content(answer.body, "application/json; charset=utf-8");
                return;
            }
            // The library calls this repeatedly after the handler has returned, hence the capture
            // by value. A two-byte body with a 50 ms trickle pauses at offsets 0, 1 and 2, ending
            // after about 150 ms.
            response.set_chunked_content_provider("application/json; charset=utf-8",
                                                  [answer](std::size_t offset, httplib::DataSink& sink) {
                                                      std::this_thread::sleep_for(answer.trickle);
                                                      if (offset >= answer.body.size()) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return sink.write(answer.body.data() + offset, 1);
                                                  });
        });
        // Binding first means port() is valid once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~HttpTestServer() {
        // stop() does nothing until the listening loop runs.
        for (int i = 0; i < 500 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // Replaces the answer as a whole, so an omitted delay or trickle goes back to zero. Requests
    // already being answered keep their copy.
    void setAnswer(int status, std::string body, std::chrono::milliseconds delay = {},
                   std::chrono::milliseconds trickle = {}) {
        std::lock_guard lock(mutex_);
        answer_ = Answer{status, std::move(body), delay, trickle};
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Answer answer_;
    std::vector<Request> requests_;
};
