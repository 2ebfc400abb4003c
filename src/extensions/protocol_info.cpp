/*
 * Reads the YAML description of a server's endpoints into an ordered list of names and a map from
 * name to methods. parse() checks each level before it reads it and throws at the first wrong
 * shape, so a caller never gets a half-filled catalogue. methodsOf() then looks names up in the
 * map.
 */
#include "extensions/protocol_info.h"

#include "shared/yaml_value.h"
#include "util/errors.h"

namespace corvane {

namespace {

constexpr const char* fileName = "protocol.yaml";

bool isScalar(const YamlValue& value) {
    return !value.isMap() && !value.isList() && !value.isNull();
}

} // namespace

const ProtocolInfo& ProtocolInfo::empty() {
    static const ProtocolInfo info;
    return info;
}

ProtocolInfo ProtocolInfo::parse(std::string_view yamlText) {
    const YamlValue document = YamlValue::parse(yamlText, fileName);
    if (!document.isMap()) {
        throw FormatError("The protocol description is not a mapping of endpoints.");
    }
    ProtocolInfo info;
    for (const auto& [key, value] : document.entries()) {
        if (!key.isText()) {
            throw FormatError("Endpoint name " + key.toText() +
                              " in the protocol description is not a text.");
        }
        const std::string& endpoint = key.asText();
        // Null is what an endpoint with nothing after its colon yields; it ends up with an empty
        // method list.
        if (!value.isList() && !value.isNull()) {
            throw FormatError("The methods of endpoint \"" + endpoint + "\" are not a list.");
        }
        std::vector<std::string> methods;
        if (value.isList()) {
            for (const YamlValue& element : value.items()) {
                // The method's name is the element's first key; its parameters are not needed here.
                if (!element.isMap() || element.entries().empty() ||
                    !isScalar(element.entries().front().first)) {
                    throw FormatError("A method of endpoint \"" + endpoint +
                                      "\" is not a mapping with a name: " + element.toText());
                }
                const YamlValue& name = element.entries().front().first;
                // A key that YAML reads as another scalar, such as a number, is accepted through
                // its text form, whereas endpoint names must be text.
                methods.push_back(name.isText() ? name.asText() : name.toText());
            }
        }
        info.endpoints.push_back(endpoint);
        info.methods[endpoint] = std::move(methods);
    }
    return info;
}

const std::vector<std::string>& ProtocolInfo::methodsOf(const std::string& endpoint) const {
    // A static vector keeps the returned reference valid after the call, and find() leaves the map
    // unchanged for an unknown name.
    static const std::vector<std::string> none;
    const auto it = methods.find(endpoint);
    return it == methods.end() ? none : it->second;
}

} // namespace corvane
