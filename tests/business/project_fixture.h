#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <initializer_list>

// Writes a server project directory on disk: pubspec.yaml with the given text and the given
// configuration files (empty content; only their existence matters to the project reader).
inline QString writeProjectDir(const QString& root, const QString& dirName, const QByteArray& pubspec,
                               std::initializer_list<const char*> configFiles) {
    const QString path = root + "/" + dirName;
    QDir().mkpath(path + "/config");
    if (!pubspec.isNull()) {
        QFile f(path + "/pubspec.yaml");
        f.open(QIODevice::WriteOnly);
        f.write(pubspec);
    }
    for (const char* name : configFiles) {
        QFile f(path + "/config/" + QString::fromLatin1(name));
        f.open(QIODevice::WriteOnly);
    }
    return path;
}

// A valid project with the given name and run modes development (+ the given extra config files).
inline QString writeValidProject(const QString& root, const QString& dirName, const QString& name) {
    return writeProjectDir(root, dirName, "name: " + name.toUtf8() + "\n",
                           {"generator.yaml", "development.yaml"});
}
