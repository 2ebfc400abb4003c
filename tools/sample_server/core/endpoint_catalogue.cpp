/*
 * Holds a fixed table of demo endpoints and renders it in three ways: as a YAML catalogue, as Dart
 * source, and as the line and column of a statement in that source. The source text and the
 * locations both come from methodBlock, which gives each method the same number of lines, so a
 * location is found by arithmetic without rendering the whole file. The table is filled once in
 * the constructor and only read afterwards.
 */
#include "sample_server/core/endpoint_catalogue.h"

#include "util/errors.h"

#include <array>

namespace corvane::sample {

namespace {

// The lines endpointSource writes before the first method: the import, a blank line, the doc
// comment and the class line. Adding a line there without raising this number shifts each computed
// location.
constexpr int headerLines = 4;
// Every method body has the same shape (see methodBlock), so its lines follow from its index.
constexpr int blockLines = 9;
// These offsets are zero-based indexes into methodBlock's array, where 0 is the signature. They
// have to move along with the statements when that array is edited.
constexpr int logLineOffset = 1;
constexpr int queryLineOffset = 2;
constexpr int throwLineOffset = 4;

// Builds one method as lines without line ends. The session parameter comes first and the declared
// ones follow, so "create" of "order" gets "(Session session, int cartId, String? note)". The last
// line is empty and separates the methods, which is why it counts towards blockLines.
std::array<std::string, blockLines> methodBlock(const EndpointCatalogue::Method& method) {
    std::string parameters = "Session session";
    for (const auto& [name, type] : method.parameters) {
        parameters += ", " + type + " " + name;
    }
    const std::string head = method.streaming ? "  Stream<Object?> " : "  Future<Object?> ";
    const std::string tail = method.streaming ? " async* {" : " async {";
    return {
        head + method.name + "(" + parameters + ")" + tail,
        "    session.log('" + method.name + " called');",
        "    final rows = await session.db.unsafeQuery(_" + method.name + "Sql);",
        "    if (rows.isEmpty) {",
        "      throw StateError('" + method.name + ": nothing found');",
        "    }",
        method.streaming ? "    yield rows.first;" : "    return rows.first;",
        "  }",
        "",
    };
}

// The 1-based column where token starts in line; 1 when absent.
int columnOf(const std::string& line, const std::string& token) {
    const auto at = line.find(token);
    return at == std::string::npos ? 1 : static_cast<int>(at) + 1;
}

using P = std::vector<std::pair<std::string, std::string>>;

} // namespace

// Built on the first call. C++ runs the initialisation of a local static once even when threads
// race for it, and references into the catalogue stay valid until the program ends.
const EndpointCatalogue& EndpointCatalogue::shop() {
    static const EndpointCatalogue catalogue;
    return catalogue;
}

EndpointCatalogue::EndpointCatalogue() {
    endpoints_ = {
        {"order",
         "OrderEndpoint",
         "order.dart",
         {{"create", P{{"cartId", "int"}, {"note", "String?"}}},
          {"get", P{{"orderId", "int"}}},
          {"list", P{{"page", "int"}, {"pageSize", "int"}}},
          {"cancel", P{{"orderId", "int"}, {"reason", "String"}}}}},
        {"product",
         "ProductEndpoint",
         "product.dart",
         {{"list", P{{"category", "String?"}}},
          {"search", P{{"query", "String"}, {"limit", "int"}}},
          {"get", P{{"productId", "int"}}}}},
        {"cart",
         "CartEndpoint",
         "cart.dart",
         {{"get", P{}},
          {"addItem", P{{"productId", "int"}, {"quantity", "int"}}},
          {"removeItem", P{{"itemId", "int"}}}}},
        {"customer",
         "CustomerEndpoint",
         "customer.dart",
         {{"getProfile", P{}}, {"updateProfile", P{{"displayName", "String"}, {"newsletter", "bool"}}}}},
        {"inventory",
         "InventoryEndpoint",
         "inventory.dart",
         {{"getStock", P{{"productId", "int"}}}, {"restock", P{{"productId", "int"}, {"quantity", "int"}}}}},
        {"orderUpdates",
         "OrderUpdatesEndpoint",
         "order_updates.dart",
         {{"watchOrder", P{{"orderId", "int"}}, true}}},
    };
    // The last two values replace the defaults for directory and base class, so sourcePath gives
    // "lib/src/future_calls/send_order_receipt.dart" for the first entry.
    futureCalls_ = {
        {"sendOrderReceipt",
         "SendOrderReceiptFutureCall",
         "send_order_receipt.dart",
         {{"invoke", P{{"orderId", "int"}}}},
         "future_calls",
         "FutureCall"},
        {"restockReminder",
         "RestockReminderFutureCall",
         "restock_reminder.dart",
         {{"invoke", P{{"productId", "int"}}}},
         "future_calls",
         "FutureCall"},
    };
}

// The indentation carries the nesting: "order:", then "  - create:", then "      - cartId: int". A
// method without parameters ends at its colon, which YAML reads as null. Future calls are left out
// because only endpoints_ is walked.
std::string EndpointCatalogue::protocolYaml() const {
    std::string out = "# Generated endpoint catalogue of " + std::string(packageName) + ".\n";
    for (const Endpoint& endpoint : endpoints_) {
        out += endpoint.name + ":\n";
        for (const Method& method : endpoint.methods) {
            out += "  - " + method.name + ":\n";
            for (const auto& [name, type] : method.parameters) {
                out += "      - " + name + ": " + type + "\n";
            }
        }
    }
    return out;
}

std::string EndpointCatalogue::sourcePath(const Endpoint& endpoint) {
    return "lib/src/" + endpoint.directory + "/" + endpoint.fileName;
}

std::string EndpointCatalogue::endpointSource(const Endpoint& endpoint) const {
    std::string out = "import 'package:corvane/corvane.dart';\n\n";
    out += "/// \"" + endpoint.name + "\" of the demo shop.\n";
    out += "class " + endpoint.className + " extends " + endpoint.baseClass + " {\n";
    for (const Method& method : endpoint.methods) {
        for (const std::string& line : methodBlock(method)) {
            out += line + "\n";
        }
    }
    // The SQL constants follow after all the methods. Placed before or between them, they would
    // push the method blocks away from the lines that sourceLocation computes.
    for (const Method& method : endpoint.methods) {
        out += "  static const _" + method.name + "Sql = 'SELECT 1';\n";
    }
    out += "}\n";
    return out;
}

EndpointCatalogue::SourceLocation
EndpointCatalogue::sourceLocation(const Endpoint& endpoint, std::size_t methodIndex, Site site) const {
    // Checked before the index is used, since operator[] on the vector does not check it.
    if (methodIndex >= endpoint.methods.size()) {
        throw ArgumentError("No method " + std::to_string(methodIndex) + " in endpoint " + endpoint.name);
    }
    const auto block = methodBlock(endpoint.methods[methodIndex]);
    const int first = headerLines + 1 + static_cast<int>(methodIndex) * blockLines;
    SourceLocation location;
    // A Dart package URI is relative to the package's lib directory, so "lib/" is absent here
    // while sourcePath includes it. Both have to follow a change of the directory layout.
    location.uri =
        "package:" + std::string(packageName) + "/src/" + endpoint.directory + "/" + endpoint.fileName;
    switch (site) {
    case Site::log:
        location.line = first + logLineOffset;
        location.column = columnOf(block[logLineOffset], "session.log");
        break;
    case Site::query:
        location.line = first + queryLineOffset;
        location.column = columnOf(block[queryLineOffset], "session.db");
        break;
    case Site::throwStatement:
        location.line = first + throwLineOffset;
        location.column = columnOf(block[throwLineOffset], "throw");
        break;
    }
    return location;
}

} // namespace corvane::sample
