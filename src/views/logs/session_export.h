#pragma once

#include "protocol/service/session_log_info.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace corvane {

// A session saved as a file: the record's wire JSON, which the tool's own decoder reads back as the
// same session. Writing goes through a temporary file that replaces the target only once it is
// whole, so a failed save leaves no half file and keeps what was there before.

// The file's content: the compact JSON of the record, as servers send it, and a line break. An
// infinite real (what an overflowing number on the wire reads as) is written as the largest finite
// double, which reads back as that infinity. Throws ArgumentError for not-a-number, which no answer
// can carry.
std::string sessionExportJson(const SessionLogInfo& session);

// The name offered for the file: "session-1234.json", or with the start time (UTC) when the session
// has no id: "session-20240305T140709Z.json".
QString sessionExportFileName(const SessionLogInfo& session);

// Writes the session to path. None on success, otherwise the message to show the user, which names
// the path and the reason.
std::optional<QString> saveSessionExport(const SessionLogInfo& session, const QString& path);

// Asks the user where to save: calls done with the chosen path, or none when cancelled, now or
// later; done is dropped when parent is gone first.
using SavePathPicker = std::function<void(QWidget* parent, const QString& suggestedName,
                                          std::function<void(std::optional<QString>)> done)>;

// The save dialog (SaveFileDialog: it writes no settings of its own), opened without an event loop of
// its own, in the documents folder.
void pickSavePath(QWidget* parent, const QString& suggestedName,
                  std::function<void(std::optional<QString>)> done);

} // namespace corvane
