/*
 * Lists the members of RuntimeSettings with their text names.
 */
#include "protocol/service/runtime_settings.h"

namespace corvane {

const FieldTable<RuntimeSettings>& RuntimeSettings::fields() {
    // A function-local static is built once, on the first call, even when several threads arrive
    // together.
    static const FieldTable<RuntimeSettings> table{
        field<&RuntimeSettings::id>("id"),
        field<&RuntimeSettings::logSettings>("logSettings"),
        field<&RuntimeSettings::logSettingsOverrides>("logSettingsOverrides"),
        field<&RuntimeSettings::logServiceCalls>("logServiceCalls"),
        field<&RuntimeSettings::logMalformedCalls>("logMalformedCalls"),
    };
    return table;
}

} // namespace corvane
