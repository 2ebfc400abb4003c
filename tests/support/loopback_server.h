#pragma once

// A real HTTP server on 127.0.0.1 and a free port, for calls that need answers the sample server
// does not give (a status, a broken body, a delay). Every POST is recorded as it arrived.

#include <httplib.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackServer {
public:
    struct Request {
        std::string path;
        std::string body;
        bool hasAuthorization = false;
        std::string authorization;
        std::string contentType;
        std::string contentLength;
    };
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;
        // When set, the body is sent one byte at a time with this pause (ms) before each.
        int trickleMs = 0;
    };

    // Answers 200 with an empty body until told otherwise.
    LoopbackServer()
        : LoopbackServer(Answer{200, std::string(), 0, 0}) {}

    // fallback answers every request that no queued answer (answer()) is for.
    explicit LoopbackServer(Answer fallback)
        : fallback_(std::move(fallback)) {
        server_.set_tcp_nodelay(true); // else about 40 ms per request
        server_.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            const Answer answer = take(request);
            if (answer.delayMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            }
            response.status = answer.status;
            if (answer.trickleMs == 0) {
                response.set_content(answer.body, "application/json; charset=utf-8");
                return;
            }
            response.set_chunked_content_provider(
                "application/json; charset=utf-8", [answer](std::size_t offset, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer.trickleMs));
                    if (offset >= answer.body.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(answer.body.data() + offset, 1);
                });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LoopbackServer() {
        // stop() does nothing until the listening loop runs.
        for (int i = 0; i < 500 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        server_.stop();
        thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // The answer to every request without a queued one.
    void setAnswer(int status, std::string body, std::chrono::milliseconds delay = {},
                   std::chrono::milliseconds trickle = {}) {
        std::lock_guard lock(mutex_);
        fallback_ = Answer{status, std::move(body), static_cast<int>(delay.count()),
                           static_cast<int>(trickle.count())};
    }

    // Queues an answer for the endpoint method named in the body's "method": each call takes the next
    // one, and the last keeps serving once the queue is down to it.
    void answer(const std::string& method, Answer answer) {
        std::lock_guard lock(mutex_);
        queued_[method].push_back(std::move(answer));
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // The request bodies in arrival order.
    std::vector<std::string> bodies() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const Request& request : requests_) {
            out.push_back(request.body);
        }
        return out;
    }

private:
    Answer take(const httplib::Request& request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(Request{request.path, request.body, request.has_header("authorization"),
                                    request.get_header_value("authorization"),
                                    request.get_header_value("content-type"),
                                    request.get_header_value("content-length")});
        const auto queue = queued_.find(methodOf(request.body));
        if (queue == queued_.end() || queue->second.empty()) {
            return fallback_;
        }
        Answer answer = queue->second.front();
        if (queue->second.size() > 1) {
            queue->second.pop_front();
        }
        return answer;
    }

    static std::string methodOf(const std::string& body) {
        const std::string key = "\"method\":\"";
        const std::size_t at = body.find(key);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t start = at + key.size();
        return body.substr(start, body.find('"', start) - start);
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Answer fallback_;
    std::map<std::string, std::deque<Answer>> queued_;
    std::vector<Request> requests_;
};

} // namespace test_support
