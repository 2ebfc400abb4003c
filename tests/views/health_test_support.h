/*
 * Serves made-up health records over HTTP on the loopback address, so that pages can be tested
 * against a server whose history is known. StandInServer gathers the bytes of a request until the
 * body is complete and passes that body to a handler, and Cluster::answer fits that role: it reads
 * the span out of the body, builds the records and encodes them as JSON. The project folder needs
 * the port in its configuration, so the server is made before the folder is written. Values follow
 * from the record time and the given now, so asking twice for one span yields equal records.
 */
#pragma once

#include "client/serialization/serialization_manager.h"
#include "extensions/date_util.h"
#include "extensions/health_data.h"
#include "protocol/service/server_health_result.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace health_test {

using namespace corvane;

// A stand-in insights server on the test's own event loop: every POST is answered by a function of
// its body. Keeps the request bodies.
class StandInServer {
public:
    using Handler = std::function<QByteArray(const QByteArray& body)>;

    explicit StandInServer(Handler handler)
        : handler_(std::move(handler)) {
        // Port 0 lets the system choose a free port, which port() reports afterwards.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied until it returns null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    int port() const { return server_.serverPort(); }
    const QList<QByteArray>& bodies() const { return bodies_; }

    // While holding, requests are kept unanswered (a slow server) until release().
    void hold() { holding_ = true; }
    void release() {
        holding_ = false;
        // The list is emptied before the answers go out, so heldCount() is already 0 when the
        // handler runs.
        const auto held = std::exchange(held_, {});
        for (const auto& [socket, body] : held) {
            // The QPointer is null when the client hung up while its request was held.
            if (socket) {
                answer(socket, body);
            }
        }
    }
    qsizetype heldCount() const { return held_.size(); }

private:
    // Runs again for each readyRead, since TCP may deliver one request in pieces; until the
    // request is whole it just returns and waits for more.
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return;
        }
        static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
        const auto match = length.match(QString::fromLatin1(buffer.left(headerEnd)));
        const qsizetype bodyLength = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 120 and a body of 50 bytes, the
        // request is complete at 174 bytes.
        if (buffer.size() < headerEnd + 4 + bodyLength) {
            return;
        }
        const QByteArray body = buffer.mid(headerEnd + 4, bodyLength);
        // The body is copied out first, because buffer refers to the entry removed here and is
        // invalid afterwards.
        pending_.remove(socket);
        // Noted before the hold check, so bodies() also shows requests that are still unanswered.
        bodies_ << body;
        if (holding_) {
            held_.append({QPointer<QTcpSocket>(socket), body});
            return;
        }
        answer(socket, body);
    }

    void answer(QTcpSocket* socket, const QByteArray& body) {
        const QByteArray answer = handler_(body);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
        // Closes only after the pending bytes are written, so the answer is not cut off.
        socket->disconnectFromHost();
    }

    Handler handler_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> bodies_;
    bool holding_ = false;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held_;
};

// A server project folder whose insights server is 127.0.0.1:port with the given service secret.
inline QString writeProjectFor(const QString& root, int port, const QByteArray& secret) {
    const QString path = root + "/shop_server";
    QDir().mkpath(path + "/config");
    // WriteOnly truncates, so writing the project again with another port replaces the old
    // settings.
    const auto write = [](const QString& file, const QByteArray& content) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    };
    write(path + "/pubspec.yaml", "name: shop_server\n");
    write(path + "/config/generator.yaml", "type: server\n");
    write(path + "/config/development.yaml",
          "apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: 8080\n  publicScheme: http\n"
          "insightsServer:\n  port: 8081\n  publicHost: 127.0.0.1\n  publicPort: " +
              QByteArray::number(port) + "\n  publicScheme: http\n");
    write(path + "/config/passwords.yaml", "shared:\n  serviceSecret: '" + secret + "'\n");
    return path;
}

// The cluster of the page's pictures: "api-1" reports every check, "api-2" no CPU or memory, and
// "worker-3" stopped half an hour before now. Minute records for the last hour, records at the
// span's own step before that, like a server that aggregates its history.
class Cluster {
public:
    explicit Cluster(DateTime now)
        : now_(now) {}

    std::shared_ptr<ServerHealthResult> records(const DateTime& start, const DateTime& end) const {
        const std::int64_t hours =
            (end.microsecondsSinceEpoch() - start.microsecondsSinceEpoch()) / 3'600'000'000;
        // Whole hours decide the step: 1 hour gives minute records, 24 hours gives hourly ones and
        // 168 hours gives daily ones.
        const int granularity = hours <= 1 ? 1 : hours <= 120 ? 60 : 1440;
        const DateTime recent = addMinutes(now_, -60);
        // Coarse records end at cut and minute records begin there, so the two loops never
        // overlap. With now at 14:25 and an hourly step, cut is 13:00.
        const DateTime cut = granularity == 1    ? start
                             : granularity == 60 ? floorHour(recent)
                                                 : floorDay(recent);
        auto result = std::make_shared<ServerHealthResult>();
        for (DateTime t = start; t < cut && t < end; t = addMinutes(t, granularity)) {
            add(*result, t, granularity);
        }
        // Stops before the current minute, which is not over yet and so has no record.
        for (DateTime t = std::max(start, cut); t < end && t < floorMinute(now_); t = addMinutes(t, 1)) {
            add(*result, t, 1);
        }
        return result;
    }

    QByteArray answer(const QByteArray& body) const {
        static const QRegularExpression field(QStringLiteral("\"(start|end)\":\"([^\"]+)\""));
        DateTime start;
        DateTime end;
        auto it = field.globalMatch(QString::fromUtf8(body));
        while (it.hasNext()) {
            const auto m = it.next();
            (m.captured(1) == QLatin1String("start") ? start : end) =
                DateTime::parse(m.captured(2).toStdString());
        }
        return QByteArray::fromStdString(SerializationManager::encode(records(start, end)));
    }

private:
    void add(ServerHealthResult& result, const DateTime& t, int granularity) const {
        const double minute = static_cast<double>(t.microsecondsSinceEpoch() / 60'000'000);
        // Swings between 0.1 and 0.9. The divisor grows with the step, so coarse records still
        // draw a curve: about 57 minutes a turn for minute records, about 19 hours for hourly
        // ones.
        const double wave = 0.5 + 0.4 * std::sin(minute / (granularity == 1 ? 9.0 : granularity * 3.0));
        // Only minute records show the stop; coarse records keep all three servers.
        const bool stopped = granularity == 1 && t >= addMinutes(now_, -30);
        for (const char* server : {"api-1", "api-2", "worker-3"}) {
            const std::string id = server;
            if (id == "worker-3" && stopped) {
                continue;
            }
            const double w = id == "api-1" ? 1.0 : id == "api-2" ? 0.7 : 0.4;
            auto connections = std::make_shared<ServerHealthConnectionInfo>();
            connections->serverId = id;
            connections->timestamp = t;
            // At wave 0.5, api-1 gets 15 + 1 = 16 and worker-3 gets 6 + 1 = 7; the added 1 keeps
            // the count above zero.
            connections->active = static_cast<std::int64_t>(30 * wave * w) + 1;
            connections->idle = static_cast<std::int64_t>(minute) % 7;
            connections->closing = static_cast<std::int64_t>(minute) % 3 == 0 ? 1 : 0;
            connections->granularity = granularity;
            result.connectionInfos.push_back(connections);
            const auto metric = [&](const char* name, double value, bool healthy) {
                auto m = std::make_shared<ServerHealthMetric>();
                m->name = name;
                m->serverId = id;
                m->timestamp = t;
                m->isHealthy = healthy;
                m->value = value;
                m->granularity = granularity;
                result.metrics.push_back(m);
            };
            metric("corvane_database", 0.004 + 0.03 * wave * w, true);
            metric("shop_payment_gateway", 0.1 + wave / 10, id != "api-2");
            if (id != "api-2") {
                metric("corvane_cpu", 0.1 + 0.6 * wave * w, true);
                metric("corvane_memory", 0.45 + 0.1 * wave, true);
            }
        }
    }

    DateTime now_;
};

} // namespace health_test
