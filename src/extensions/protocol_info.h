#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The endpoint catalogue of a server project: its endpoints and each endpoint's methods, in the order
// of the project's generated protocol description. Every endpoint has a (possibly empty) method list.
struct ProtocolInfo {
    std::vector<std::string> endpoints;
    std::map<std::string, std::vector<std::string>> methods;

    // A catalogue with no endpoints.
    static const ProtocolInfo& empty();

    // Reads the protocol description: a mapping from endpoint names to lists (or nothing) of one-key
    // mappings whose keys are the method names; the parameters under them are ignored. Throws
    // FormatError (YamlSyntaxException for bad YAML) for anything else, including an empty text.
    static ProtocolInfo parse(std::string_view yamlText);

    // The methods of an endpoint, empty for an unknown one.
    const std::vector<std::string>& methodsOf(const std::string& endpoint) const;

    bool operator==(const ProtocolInfo&) const = default;
};

} // namespace corvane
