#pragma once

// A real HTTP server on 127.0.0.1 and a free port, for calls that need answers the sample server
// does not give (a status, a broken body, a delay). Every POST is recorded as it arrived.

#include <httplib.h>

#include <chrono>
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

    // fallback answers every request that no answer() or answerWhen() is for.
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

    // The answer to every request that no answer() or answerWhen() is for.
    void setAnswer(int status, std::string body, std::chrono::milliseconds delay = {},
                   std::chrono::milliseconds trickle = {}) {
        std::lock_guard lock(mutex_);
        fallback_ = Answer{status, std::move(body), static_cast<int>(delay.count()),
                           static_cast<int>(trickle.count())};
    }

    // The answer to every call of the endpoint method named in the body's "method", in place of any
    // earlier one for it. Answers go by what was asked, never by the order calls arrive in: two calls
    // that can race must differ in their arguments (answerWhen), or the test waits for the first
    // before it changes the answer for the next.
    void answer(const std::string& method, Answer answer) {
        std::lock_guard lock(mutex_);
        byMethod_[method] = std::move(answer);
    }

    // The answer to the calls of method whose body contains argumentText (for example
    // R"("filter":null)"), in place of any earlier one for the same text. Tried before the method's
    // plain answer, in the order given.
    void answerWhen(const std::string& method, const std::string& argumentText, Answer answer) {
        std::lock_guard lock(mutex_);
        for (Matched& matched : byArgument_) {
            if (matched.method == method && matched.argumentText == argumentText) {
                matched.answer = std::move(answer);
                return;
            }
        }
        byArgument_.push_back(Matched{method, argumentText, std::move(answer)});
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
        const std::string method = methodOf(request.body);
        for (const Matched& matched : byArgument_) {
            if (matched.method == method && request.body.find(matched.argumentText) != std::string::npos) {
                return matched.answer;
            }
        }
        const auto plain = byMethod_.find(method);
        return plain == byMethod_.end() ? fallback_ : plain->second;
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
    struct Matched {
        std::string method;
        std::string argumentText;
        Answer answer;
    };
    std::map<std::string, Answer> byMethod_;
    std::vector<Matched> byArgument_;
    std::vector<Request> requests_;
};

} // namespace test_support
