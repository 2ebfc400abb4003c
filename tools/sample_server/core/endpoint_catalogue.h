#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace corvane::sample {

// The endpoints of the demo project "shop_server": what the server answers for, what its generated
// catalogue lists and what the demo project's source files contain. Source lines are computed from
// the same layout the project writer uses, so a stack frame's line opens the method it names.
class EndpointCatalogue {
public:
    struct Method {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters; // name, type
        bool streaming = false;
    };
    struct Endpoint {
        std::string name;      // "order"
        std::string className; // "OrderEndpoint"
        std::string fileName;  // "order.dart"
        std::vector<Method> methods;
        std::string directory = "endpoints"; // under lib/src/
        std::string baseClass = "Endpoint";
    };
    // A place in a source file, as a stack frame names it.
    struct SourceLocation {
        std::string uri; // package:shop_server/src/endpoints/order.dart
        int line = 0;
        int column = 0;
    };
    // Where in a method's body a frame points.
    enum class Site { query, throwStatement, log };

    static const EndpointCatalogue& shop();

    static constexpr const char* packageName = "shop_server";
    static constexpr const char* catalogueFilePath = "lib/src/generated/protocol.yaml";

    const std::vector<Endpoint>& endpoints() const { return endpoints_; }
    // Future calls are laid out like endpoints with the one method "invoke"; they are no endpoints
    // of the catalogue file.
    const std::vector<Endpoint>& futureCalls() const { return futureCalls_; }

    // The catalogue file: each endpoint maps to a list of one-key mappings, method name to its
    // parameter list (name: type), or to nothing when the method has no parameters.
    std::string protocolYaml() const;

    // The file's path in the project: lib/src/endpoints/order.dart
    static std::string sourcePath(const Endpoint& endpoint);
    // The Dart source of one endpoint file, laid out so that sourceLocation() points into it.
    std::string endpointSource(const Endpoint& endpoint) const;
    SourceLocation sourceLocation(const Endpoint& endpoint, std::size_t methodIndex, Site site) const;

private:
    EndpointCatalogue();

    std::vector<Endpoint> endpoints_;
    std::vector<Endpoint> futureCalls_;
};

} // namespace corvane::sample
