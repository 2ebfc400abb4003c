/*
 * Reads the current project's connection from its cell; the cell's address is returned with or
 * without a connection, and is valid only while the state lives.
 */
#include "views/common/connection_status.h"

#include "business/app_state.h"
#include "business/config_handler.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

ConnectionStatus connectionStatus(const AppState& state) {
    const std::shared_ptr<ConfigHandler>& connection = state.projectConfigProvider.get();
    if (!connection) {
        return {&state.projectConfigProvider, false, std::nullopt};
    }
    return {&state.projectConfigProvider, true, connection->client().host()};
}

} // namespace corvane
