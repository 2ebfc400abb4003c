// Arbitrary text as an answer or an error body of a project's server: decoding it through the
// service registry either succeeds or fails with one of the core's errors, and whatever it decodes
// writes back to text that decodes to the same text again.

#include "client/serialization/requested_type.h"
#include "protocol/service/protocol.h"
#include "util/errors.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace corvane;

namespace {

// Every type the service registry reads by name, each decoded from every input.
constexpr const char* registeredTypes[] = {
    "AccessDeniedException",
    "BulkData",
    "BulkDataException",
    "BulkQueryColumnDescription",
    "BulkQueryResult",
    "CacheInfo",
    "CachesInfo",
    "CloudStorageDirectUploadEntry",
    "CloudStorageEntry",
    "ClusterInfo",
    "ClusterServerInfo",
    "ColumnDefinition",
    "ColumnMigration",
    "ColumnType",
    "CorvaneSqlException",
    "DatabaseDefinition",
    "DatabaseDefinitions",
    "DatabaseMigration",
    "DatabaseMigrationAction",
    "DatabaseMigrationActionType",
    "DatabaseMigrationVersion",
    "DatabaseMigrationWarning",
    "DatabaseMigrationWarningType",
    "DistributedCacheEntry",
    "EnumSerialization",
    "FileNotFoundException",
    "Filter",
    "FilterConstraint",
    "FilterConstraintType",
    "ForeignKeyAction",
    "ForeignKeyDefinition",
    "ForeignKeyMatchType",
    "FutureCallEntry",
    "IndexDefinition",
    "IndexElementDefinition",
    "IndexElementDefinitionType",
    "LogEntry",
    "LogLevel",
    "LogResult",
    "LogSettings",
    "LogSettingsOverride",
    "MessageLogEntry",
    "MethodInfo",
    "QueryLogEntry",
    "ReadWriteTestEntry",
    "RuntimeSettings",
    "ServerHealthConnectionInfo",
    "ServerHealthMetric",
    "ServerHealthResult",
    "SessionLogEntry",
    "SessionLogFilter",
    "SessionLogInfo",
    "SessionLogResult",
    "TableDefinition",
    "TableMigration",
    "VectorDistanceFunction",
};

// The list, map and nullable forms the registry answers for.
const RequestedType requestedTypes[] = {
    RequestedType("RuntimeSettings", true),
    RequestedType::listOf(RequestedType("LogEntry")),
    RequestedType::listOf(RequestedType("SessionLogInfo")),
    RequestedType::listOf(RequestedType("String"), true),
    RequestedType::mapOf(RequestedType("String"), RequestedType("String"), true),
    RequestedType("String"),
};

// The text of a decoded value, or empty when decoding failed as it may.
template <class F> std::string decodedText(F&& decode) {
    DecodedValue value;
    try {
        value = decode();
    } catch (const Error&) {
        return {};
    }
    // Anything decoded must be writable; a failure here escapes and is reported.
    return toJsonValue(value).toCompactString();
}

void checkStable(const std::string& written, const RequestedType* type) {
    if (written.empty()) {
        return;
    }
    const service::Protocol& protocol = service::Protocol::instance();
    // Written text always decodes again, to the same text.
    const DecodedValue again = type ? protocol.decode(written, *type) : protocol.decodeWithType(written);
    if (toJsonValue(again).toCompactString() != written) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const service::Protocol& protocol = service::Protocol::instance();
    for (const char* name : registeredTypes) {
        const RequestedType type(name);
        checkStable(decodedText([&] { return protocol.decode(text, type); }), &type);
    }
    for (const RequestedType& type : requestedTypes) {
        checkStable(decodedText([&] { return protocol.decode(text, type); }), &type);
    }
    decodedText([&] { return protocol.decodeWithType(text); });
    return 0;
}
