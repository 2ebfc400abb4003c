/*
 * Turns a session into a JSON file and asks the user where to put it. sessionExportJson() builds
 * the text, sessionExportFileName() proposes a name, and saveSessionExport() writes the text to a
 * path, reporting failure as a message instead of throwing standard exceptions on. pickSavePath()
 * only delivers a path through its callback; it writes nothing, so the caller joins the two steps.
 */
#include "views/logs/session_export.h"

#include "client/serialization/json_value.h"
#include "client/serialization/out_of_range_numbers.h"
#include "views/dialogs/save_file_dialog.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace corvane {

namespace {

// The decoder reads a real beyond the double range as infinity, from the largest finite double that
// stands in for it; an infinity is written back as that stand-in, so it reads back the same.
void writeInfinitiesAsRead(JsonValue& value) {
    // Walks arrays and objects recursively and changes the tree in place; other kinds stay as they
    // are. Not-a-number is no infinity, so it passes through here untouched and is refused when
    // the text is made.
    switch (value.kind()) {
    case JsonValue::Kind::real:
        if (std::isinf(value.asDouble())) {
            value = JsonValue(std::copysign(overflowStandIn, value.asDouble()));
        }
        break;
    case JsonValue::Kind::array:
        for (JsonValue& element : value.asArray()) {
            writeInfinitiesAsRead(element);
        }
        break;
    case JsonValue::Kind::object:
        for (JsonMember& member : value.asObject()) {
            writeInfinitiesAsRead(member.value);
        }
        break;
    default:
        break;
    }
}

} // namespace

std::string sessionExportJson(const SessionLogInfo& session) {
    JsonValue json(session.toJson());
    writeInfinitiesAsRead(json);
    return json.toCompactString() + "\n";
}

// The id wins when there is one. Without an entry there is no start time either, so the plain name
// is used.
QString sessionExportFileName(const SessionLogInfo& session) {
    const SessionLogEntry* entry = session.sessionLogEntry.get();
    if (entry && entry->id) {
        return QStringLiteral("session-%1.json").arg(*entry->id);
    }
    if (!entry) {
        return QStringLiteral("session.json");
    }
    // Converted to UTC first, because the stamp ends in "Z" and must not depend on the local time
    // zone.
    const DateTime::Fields t = entry->time.toUtc().fields();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04lld%02d%02dT%02d%02d%02dZ", static_cast<long long>(t.year),
                  t.month, t.day, t.hour, t.minute, t.second);
    return QStringLiteral("session-") + QString::fromLatin1(stamp) + QStringLiteral(".json");
}

std::optional<QString> saveSessionExport(const SessionLogInfo& session, const QString& path) {
    const QString failed =
        QStringLiteral("The session could not be saved to \"%1\": ").arg(QDir::toNativeSeparators(path));
    std::string json;
    // The text is complete before the file is opened, so a session that cannot be written as JSON
    // never touches the target.
    try {
        json = sessionExportJson(session);
    } catch (const std::exception& error) {
        return failed + QString::fromStdString(error.what());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed + file.errorString();
    }
    if (file.write(json.data(), static_cast<qint64>(json.size())) != static_cast<qint64>(json.size())) {
        // The reason is read before cancelWriting(), so that call cannot affect the message.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed + reason;
    }
    // Only commit() puts the new content in the target's place, so its failure counts as a failed
    // save even though every byte was written.
    if (!file.commit()) {
        return failed + file.errorString();
    }
    return std::nullopt;
}

void pickSavePath(QWidget* parent, const QString& suggestedName,
                  std::function<void(std::optional<QString>)> done) {
    // Not the working directory: that is the project's folder, no place for evidence files.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    auto* picker = new SaveFileDialog(QStringLiteral("Export Session"), folder, suggestedName,
                                      QStringLiteral("json"), parent);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Answered once: accepted or rejected, then finished.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    // Both handlers share one callback and empty it before calling it, so a second signal, even
    // one raised during the call, finds nothing to run. With parent as context, the connections
    // end when it is destroyed.
    QObject::connect(picker, &QDialog::accepted, parent, [answer, picker] {
        if (*answer) {
            std::exchange(*answer, nullptr)(picker->filePath());
        }
    });
    QObject::connect(picker, &QDialog::rejected, parent, [answer] {
        if (*answer) {
            std::exchange(*answer, nullptr)(std::nullopt);
        }
    });
    // Returns without waiting for the user; the answer comes through the handlers above, so they
    // are connected first.
    picker->open();
}

} // namespace corvane
