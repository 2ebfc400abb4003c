#pragma once

#include <optional>
#include <string>

namespace corvane {

class AppState;
class CellBase;

// What the views know of the connection to the current project's server.
struct ConnectionStatus {
    const CellBase* cell;            // watch this to learn of a new (or no) connection
    bool connected;                  // false: no project, or its configuration failed to load
    std::optional<std::string> host; // the service client's host, when known
};

// The one place that decides what counts as connected: the current project's connection (its
// configuration loaded for the run mode) exists.
ConnectionStatus connectionStatus(const AppState& state);

} // namespace corvane
