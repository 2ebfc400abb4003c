#pragma once

// A server on 127.0.0.1 and a free port that answers with whatever bytes a test scripts, HTTP or not:
// a head without a body, a body that trickles or never ends, a connection reset half-way, an accepted
// connection that never answers. Each connection is served on its own thread; the script gets the
// request's body and a Connection to write to. Nothing waits longer than the server lives: every
// pause and write gives up once the server is being destroyed or the client has gone.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test_support {

class HostileHttpServer {
public:
    class Connection {
    public:
        // False once the client has gone or the server is stopping.
        bool write(std::string_view bytes) {
            while (!bytes.empty()) {
                if (!waitFor(POLLOUT, 50)) {
                    if (stopping() || peerGone_) {
                        return false;
                    }
                    continue;
                }
                const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (sent <= 0) {
                    peerGone_ = true;
                    return false;
                }
                bytes.remove_prefix(static_cast<std::size_t>(sent));
            }
            return true;
        }

        // size bytes of the filler, generated as they go out: never held whole.
        bool writeGenerated(long long size, char filler = ' ') {
            const std::string block(64 * 1024, filler);
            while (size > 0) {
                const auto n = static_cast<std::size_t>(std::min<long long>(size, block.size()));
                if (!write(std::string_view(block).substr(0, n))) {
                    return false;
                }
                size -= static_cast<long long>(n);
            }
            return true;
        }

        // Waits without busying the connection; false when the client went or the server stops.
        bool pause(std::chrono::milliseconds duration) {
            const auto until = std::chrono::steady_clock::now() + duration;
            while (std::chrono::steady_clock::now() < until) {
                if (stopping() || clientClosed()) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return true;
        }

        // Holds the connection open, saying nothing, until the client gives up or the server stops.
        void hang() {
            while (pause(std::chrono::milliseconds(50))) {
            }
        }

        // Ends the connection with a reset (RST) instead of an orderly close.
        void reset() {
            linger abort{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            ::close(fd_);
            fd_ = -1;
        }

        const std::string& requestBody() const { return body_; }

        // Waits for the next request on this kept-alive connection; false when none comes.
        bool readNextRequest() { return readRequest(); }

    private:
        friend class HostileHttpServer;
        Connection(int fd, const std::atomic<bool>& stop)
            : fd_(fd)
            , stop_(stop) {}

        bool stopping() const { return stop_.load(); }

        bool waitFor(short events, int timeoutMs) {
            pollfd p{fd_, events, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                peerGone_ = true;
                return false;
            }
            return ready > 0 && (p.revents & events) != 0;
        }

        // The client closed its side (or reset it): a read would see the end.
        bool clientClosed() {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) {
                return false;
            }
            char byte;
            const ssize_t got = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            return got <= 0;
        }

        // Reads the request head and its body (by Content-Length); false when the client sent none.
        bool readRequest() {
            std::string data;
            char buffer[4096];
            std::size_t headEnd = std::string::npos;
            std::size_t length = 0;
            for (;;) {
                if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
                    body_ = data.substr(headEnd + 4, length);
                    return true;
                }
                if (!waitFor(POLLIN, 50)) {
                    if (stopping() || peerGone_) {
                        return false;
                    }
                    continue;
                }
                const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    return false;
                }
                data.append(buffer, static_cast<std::size_t>(got));
                if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                    std::string head = data.substr(0, headEnd);
                    std::transform(head.begin(), head.end(), head.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    const std::size_t at = head.find("content-length:");
                    length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
                }
            }
        }

        int fd_;
        const std::atomic<bool>& stop_;
        bool peerGone_ = false;
        std::string body_;
    };

    using Script = std::function<void(Connection&)>;

    explicit HostileHttpServer(Script script)
        : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0) {
            std::perror("HostileHttpServer");
            std::abort();
        }
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~HostileHttpServer() {
        stop_ = true;
        acceptor_.join();
        ::close(listener_);
        std::lock_guard lock(mutex_);
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_.load(); }

    // A complete HTTP/1.1 answer with a Content-Length and a close of the connection after it.
    static std::string answer(int status, std::string_view body,
                              std::string_view contentType = "application/json; charset=utf-8",
                              std::string_view extraHeaders = {}) {
        return head(status, contentType,
                    "Content-Length: " + std::to_string(body.size()) + "\r\n" + std::string(extraHeaders)) +
               std::string(body);
    }

    // The head alone; extraHeaders are whole lines, each ending in \r\n.
    static std::string head(int status, std::string_view contentType = "application/json; charset=utf-8",
                            std::string_view extraHeaders = {}) {
        return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + std::string(contentType) +
               "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n";
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            const int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            ++connections_;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] {
                Connection connection(fd, stop_);
                if (connection.readRequest()) {
                    script_(connection);
                }
                if (connection.fd_ >= 0) {
                    ::shutdown(connection.fd_, SHUT_WR);
                    ::close(connection.fd_);
                }
            });
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::list<std::thread> workers_;
};

} // namespace test_support
