#pragma once

#include "extensions/protocol_info.h"

#include <QCoroTask>

#include <memory>

namespace corvane {

class ConfigHandler;

// The path of the generated protocol description inside a server project.
inline constexpr const char* protocolDescriptionPath = "lib/src/generated/protocol.yaml";

// Fetches the protocol description through the connection's insights endpoint and parses it into the
// endpoint catalogue. Fails with the call's failure or the parser's FormatError.
QCoro::Task<ProtocolInfo> loadProtocolInfo(std::shared_ptr<ConfigHandler> config);

} // namespace corvane
