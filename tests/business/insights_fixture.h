#pragma once

#include "business/app_state.h"
#include "business/preferences.h"
#include "business/startup.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A stand-in insights server on 127.0.0.1 and a free port. Answers are queued per method name: each
// call takes the next queued answer, and the last one keeps serving once the queue is down to it.
class InsightsTestServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };

    InsightsTestServer() {
        server_.set_tcp_nodelay(true);
        server_.Post("/insights", [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                const std::string method = methodOf(request.body);
                bodies_.push_back(request.body);
                std::deque<Answer>& queue = answers_[method];
                if (queue.empty()) {
                    answer = Answer{500, "", 0};
                } else {
                    answer = queue.front();
                    if (queue.size() > 1) {
                        queue.pop_front();
                    }
                }
            }
            if (answer.delayMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            }
            response.status = answer.status;
            response.set_content(answer.body, "application/json; charset=utf-8");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~InsightsTestServer() {
        for (int i = 0; i < 500 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }

    void answer(const std::string& method, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[method].push_back(std::move(answer));
    }

    // The request bodies in arrival order.
    std::vector<std::string> bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

private:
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
    std::map<std::string, std::deque<Answer>> answers_;
    std::vector<std::string> bodies_;
};

// A server project folder whose development configuration points at the test server, preferences that
// select it, and the application state started from them. Without a server there is no project.
struct InsightsAppFixture {
    QTemporaryDir dir;
    corvane::Preferences prefs{dir.path() + "/prefs.ini"};
    std::unique_ptr<corvane::AppState> app;

    explicit InsightsAppFixture(const InsightsTestServer* server) {
        if (server != nullptr) {
            const QString path = dir.path() + "/shop_server";
            QDir().mkpath(path + "/config");
            write(path + "/pubspec.yaml", "name: shop_server\n");
            write(path + "/config/generator.yaml", "type: server\n");
            write(path + "/config/development.yaml",
                  "apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: 8080\n  publicScheme: "
                  "http\n"
                  "insightsServer:\n  port: 8081\n  publicHost: 127.0.0.1\n  publicPort: " +
                      QByteArray::number(server->port()) + "\n  publicScheme: http\n");
            write(path + "/config/passwords.yaml", "shared:\n  serviceSecret: test-secret\n");
            prefs.setProjects({path});
            prefs.setCurrentProjectPath(path);
        }
        std::ostringstream startupOutput;
        app = std::make_unique<corvane::AppState>(prefs, corvane::loadStartupState(prefs, {}, startupOutput),
                                                  nullptr);
    }

    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        file.write(content);
    }
};
