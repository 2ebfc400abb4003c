#include "protocol/service/protocol.h"

#include "client/serialization/list_pieces.h"
#include "protocol/service/access_denied_exception.h"
#include "protocol/service/corvane_sql_exception.h"
#include "protocol/service/file_not_found_exception.h"
#include "protocol/service/log_entry.h"
#include "protocol/service/log_level.h"
#include "protocol/service/log_result.h"
#include "protocol/service/log_settings.h"
#include "protocol/service/log_settings_override.h"
#include "protocol/service/message_log_entry.h"
#include "protocol/service/other_service_types.h"
#include "protocol/service/query_log_entry.h"
#include "protocol/service/runtime_settings.h"
#include "protocol/service/server_health_connection_info.h"
#include "protocol/service/server_health_metric.h"
#include "protocol/service/server_health_result.h"
#include "protocol/service/session_log_entry.h"
#include "protocol/service/session_log_filter.h"
#include "protocol/service/session_log_info.h"
#include "protocol/service/session_log_result.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace corvane::service {

namespace {

// The element types of the list types this protocol answers for. Only List<String> also has a
// nullable form; lists of other registered types fall through to the base rules.
constexpr std::string_view listElementTypes[] = {
    "ClusterServerInfo",
    "BulkQueryColumnDescription",
    "TableDefinition",
    "DatabaseMigrationVersion",
    "DatabaseMigrationAction",
    "DatabaseMigrationWarning",
    "String",
    "FilterConstraint",
    "IndexElementDefinition",
    "ColumnDefinition",
    "ForeignKeyDefinition",
    "IndexDefinition",
    "ColumnMigration",
    "SessionLogInfo",
    "LogEntry",
    "LogSettingsOverride",
    "ServerHealthMetric",
    "ServerHealthConnectionInfo",
    "QueryLogEntry",
    "MessageLogEntry",
};

// Accepts List<LogEntry>, but not List<LogEntry?> or List<List<String>>: the element must be
// non-nullable and have no arguments, since only its bare name is compared below.
bool isProtocolListType(const RequestedType& type) {
    if (!type.isList()) {
        return false;
    }
    const RequestedType& element = type.elementType();
    if (element.isNullable() || !element.arguments().empty()) {
        return false;
    }
    // List<String>? passes here and List<LogEntry>? does not.
    if (type.isNullable()) {
        return element.name() == "String";
    }
    // A linear search over names, so the order of listElementTypes does not matter, but the
    // spelling must equal the class name exactly.
    return std::find(std::begin(listElementTypes), std::end(listElementTypes), element.name()) !=
           std::end(listElementTypes);
}

// Compares the whole type, not just its name, so a map with other key or value types is left to
// the base rules.
bool isNullableTextMapType(const RequestedType& type) {
    static const RequestedType textMap =
        RequestedType::mapOf(RequestedType("String"), RequestedType("String"), true);
    return type == textMap;
}

} // namespace

const Protocol& Protocol::instance() {
    // Initialization of a local static is thread-safe, so concurrent first calls still get one
    // fully built registry.
    static const Protocol protocol;
    return protocol;
}

Protocol::Protocol() {
    readers_.addRecord<SessionLogResult>()
        .addRecord<SessionLogInfo>()
        .addRecord<SessionLogEntry>()
        .addRecord<SessionLogFilter>()
        .addRecord<LogEntry>()
        .addRecord<QueryLogEntry>()
        .addRecord<MessageLogEntry>()
        .addEnum<LogLevel>()
        .addRecord<LogResult>()
        .addRecord<RuntimeSettings>()
        .addRecord<LogSettings>()
        .addRecord<LogSettingsOverride>()
        .addRecord<ServerHealthResult>()
        .addRecord<ServerHealthMetric>()
        .addRecord<ServerHealthConnectionInfo>()
        .addRecord<CorvaneSqlException>()
        .addRecord<FileNotFoundException>()
        .addRecord<AccessDeniedException>();
    // Fills the same registry, before the instance can be used by anyone.
    addOtherServiceTypes(readers_);
}

DecodedValue Protocol::deserialize(simdjson::dom::element value, const RequestedType& type) const {
    if (auto result = readers_.read(value, type)) {
        // The optional is local, so its value is moved out instead of copied.
        return std::move(*result);
    }
    if (isProtocolListType(type)) {
        return deserializeList(value, type);
    }
    if (isNullableTextMapType(type)) {
        return deserializeTextMap(value, type);
    }
    return SerializationManager::deserialize(value, type);
}

DecodedValue Protocol::deserializeByClassName(const ClassNameEnvelope& envelope) const {
    // The name is tested before it is dereferenced: an envelope without a class name goes to the
    // base rules, like one with an unknown name.
    if (const auto name = envelope.className(); name && readers_.contains(*name)) {
        // Asks for the plain, non-nullable type; being registered, it is answered by the first
        // step of deserialize.
        return deserialize(envelope.data(), RequestedType(std::string(*name)));
    }
    return SerializationManager::deserializeByClassName(envelope);
}

namespace {

std::optional<DecodedValue> readSessionLogInPieces(ListPieces& pieces) {
    auto record = readRecordInPieces<SessionLogResult, &SessionLogResult::sessionLog>(pieces, "sessionLog");
    if (!record) {
        return std::nullopt; // read whole
    }
    return DecodedValue(std::move(record));
}

} // namespace

std::optional<SerializationManager::LongAnswer> Protocol::longAnswerOf(const RequestedType& type) const {
    if (type.name() != SessionLogResult::className || !type.arguments().empty()) {
        return std::nullopt;
    }
    return LongAnswer{"sessionLog", &readSessionLogInPieces};
}

} // namespace corvane::service
