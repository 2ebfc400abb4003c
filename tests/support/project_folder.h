#pragma once

// Server project folders on disk for tests: the one writer every test uses.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace test_support {

// Writes content to path, making the folders above it. Stops the test program when the file cannot
// be written: every later check would fail for a reason it does not name.
inline void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// A run mode's configuration whose insights server has this public address.
inline QByteArray insightsConfig(int publicPort, const QByteArray& host = "127.0.0.1",
                                 const QByteArray& scheme = "http") {
    return "apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: 8080\n  publicScheme: http\n"
           "insightsServer:\n  port: 8081\n  publicHost: " +
           host + "\n  publicPort: " + QByteArray::number(publicPort) + "\n  publicScheme: " + scheme + "\n";
}

// What a project folder holds: pubspec.yaml (none: no file) and the files under config/ by name.
struct ProjectFolder {
    std::optional<QByteArray> pubspec;
    QMap<QString, QByteArray> config;

    // A loadable project named `name`: its pubspec, config/generator.yaml and, per run mode, a
    // configuration whose insights server is insightsPort on the loopback host. The default port 1
    // is closed: the project connects, and stays in the list, without a server running.
    static ProjectFolder named(const QString& name, const QStringList& runModes = {"development"},
                               int insightsPort = 1) {
        ProjectFolder folder;
        folder.pubspec = "name: " + name.toUtf8() + "\n";
        folder.config.insert("generator.yaml", "type: server\n");
        for (const QString& mode : runModes) {
            folder.config.insert(mode + ".yaml", insightsConfig(insightsPort));
        }
        return folder;
    }

    // The same folder with one file under config/ added or replaced.
    ProjectFolder with(const QString& configFile, const QByteArray& content) const {
        ProjectFolder copy = *this;
        copy.config.insert(configFile, content);
        return copy;
    }
};

// Writes the folder at <root>/<dirName> and returns its path.
inline QString writeProjectFolder(const QString& root, const QString& dirName, const ProjectFolder& folder) {
    const QString path = root + "/" + dirName;
    QDir().mkpath(path + "/config");
    if (folder.pubspec) {
        writeFile(path + "/pubspec.yaml", *folder.pubspec);
    }
    for (auto it = folder.config.begin(); it != folder.config.end(); ++it) {
        writeFile(path + "/config/" + it.key(), it.value());
    }
    return path;
}

} // namespace test_support
