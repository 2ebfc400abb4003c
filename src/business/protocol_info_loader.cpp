/*
 * Fetches the protocol description as text from the server and parses it; the by-value config
 * keeps the client alive meanwhile.
 */
#include "business/protocol_info_loader.h"

#include "business/config_handler.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

QCoro::Task<ProtocolInfo> loadProtocolInfo(std::shared_ptr<ConfigHandler> config) {
    std::string path = protocolDescriptionPath;
    const std::string text = co_await config->client().insights.fetchFile(std::move(path));
    co_return ProtocolInfo::parse(text);
}

} // namespace corvane
