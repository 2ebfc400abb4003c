#pragma once

#include "protocol/service/runtime_settings.h"

#include <memory>

namespace corvane::sample {

// The server's runtime settings, held in memory: defaults at start, then whatever
// setRuntimeSettings last stored.
class RuntimeSettingsStore {
public:
    RuntimeSettingsStore();

    // The settings as stored; the caller writes them out and does not keep them.
    const RuntimeSettings& get() const { return *settings_; }
    // Takes the settings as sent. Settings without an id get the id of the one settings row, as a
    // server that keeps them in a table would. Throws ArgumentError for null settings.
    void set(std::shared_ptr<RuntimeSettings> settings);

private:
    std::shared_ptr<RuntimeSettings> settings_;
};

} // namespace corvane::sample
