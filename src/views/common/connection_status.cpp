#include "views/common/connection_status.h"

#include "business/app_state.h"

namespace corvane {

ConnectionStatus connectionStatus(const AppState& state) {
    return {&state.projectProvider, state.projectProvider.get() != nullptr, std::nullopt};
}

} // namespace corvane
