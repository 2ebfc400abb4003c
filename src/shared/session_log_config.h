#pragma once

namespace corvane {

// Where the server keeps its session logs: in the database, on the console, both or neither.
struct SessionLogConfig {
    bool persistentEnabled = false;
    bool consoleEnabled = false;
};

} // namespace corvane
