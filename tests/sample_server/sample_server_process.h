#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <string>

// The real corvane-sample-server binary, started with --port 0; its first line is the port. The
// other lines are collected so a test can wait for one (a verification code, the demo account).
class SampleServerProcess {
public:
    explicit SampleServerProcess(QStringList arguments, const QProcessEnvironment& environment =
                                                            QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.setProgram(QStringLiteral(CORVANE_SAMPLE_SERVER));
        process_.setArguments(QStringList{"--port", "0"} + arguments);
        process_.start();
        const QString first = nextLine(10000);
        bool ok = false;
        port_ = first.toInt(&ok);
        if (!ok || port_ <= 0) {
            port_ = 0;
            qWarning("The first line of the server was not a port: %s (%s)", qPrintable(first),
                     process_.readAllStandardError().constData());
        }
    }
    ~SampleServerProcess() {
        process_.kill();
        process_.waitForFinished(5000);
    }

    int port() const { return port_; }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
    QProcess& process() { return process_; }

    // The next line on the server's standard output, or an empty text after timeoutMs.
    QString nextLine(int timeoutMs = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine()) {
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || !process_.waitForReadyRead(left)) {
                if (!process_.canReadLine()) {
                    return {};
                }
            }
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // The first line (from now on) that starts with prefix, without the prefix.
    QString waitForLine(const QString& prefix, int timeoutMs = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            const QString line = nextLine(timeoutMs - int(timer.elapsed()));
            if (line.startsWith(prefix)) {
                return line.mid(prefix.size());
            }
        }
        return {};
    }

private:
    QProcess process_;
    int port_ = 0;
};
