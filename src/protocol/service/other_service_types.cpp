/*
 * Registers the service types that lie outside session logs, log settings and server health. The
 * constructor of Protocol passes in its own registry once, after adding its other types, and from
 * then on the types are found there by requested type or by class name. Records and enumerations
 * go in through separate calls: a record brings its className and field table, an enumeration its
 * EnumTraits.
 */
#include "protocol/service/other_service_types.h"

#include "protocol/service/bulk_data.h"
#include "protocol/service/bulk_data_exception.h"
#include "protocol/service/bulk_query_column_description.h"
#include "protocol/service/bulk_query_result.h"
#include "protocol/service/cache_info.h"
#include "protocol/service/caches_info.h"
#include "protocol/service/cloud_storage_direct_upload_entry.h"
#include "protocol/service/cloud_storage_entry.h"
#include "protocol/service/cluster_info.h"
#include "protocol/service/cluster_server_info.h"
#include "protocol/service/column_definition.h"
#include "protocol/service/column_migration.h"
#include "protocol/service/column_type.h"
#include "protocol/service/database_definition.h"
#include "protocol/service/database_definitions.h"
#include "protocol/service/database_migration.h"
#include "protocol/service/database_migration_action.h"
#include "protocol/service/database_migration_action_type.h"
#include "protocol/service/database_migration_version.h"
#include "protocol/service/database_migration_warning.h"
#include "protocol/service/database_migration_warning_type.h"
#include "protocol/service/distributed_cache_entry.h"
#include "protocol/service/enum_serialization.h"
#include "protocol/service/filter.h"
#include "protocol/service/filter_constraint.h"
#include "protocol/service/filter_constraint_type.h"
#include "protocol/service/foreign_key_action.h"
#include "protocol/service/foreign_key_definition.h"
#include "protocol/service/foreign_key_match_type.h"
#include "protocol/service/future_call_entry.h"
#include "protocol/service/index_definition.h"
#include "protocol/service/index_element_definition.h"
#include "protocol/service/index_element_definition_type.h"
#include "protocol/service/method_info.h"
#include "protocol/service/read_write_test_entry.h"
#include "protocol/service/table_definition.h"
#include "protocol/service/table_migration.h"
#include "protocol/service/vector_distance_function.h"

namespace corvane::service {

// Each call hands back the registry, which lets the whole list be one chained expression and lets
// the caller go on with the same object; nothing is copied. A type that occurs only inside another
// one is listed too: Filter holds FilterConstraint, which holds FilterConstraintType, and all
// three have an entry. Registration alone does not put a type among the protocol's own list types:
// for that its name must also stand in listElementTypes in protocol.cpp, as "FilterConstraint"
// does and "Filter" does not.
TypeReaders& addOtherServiceTypes(TypeReaders& readers) {
    return readers.addRecord<BulkData>()
        .addRecord<BulkDataException>()
        .addRecord<BulkQueryColumnDescription>()
        .addRecord<BulkQueryResult>()
        .addRecord<CacheInfo>()
        .addRecord<CachesInfo>()
        .addRecord<CloudStorageDirectUploadEntry>()
        .addRecord<CloudStorageEntry>()
        .addRecord<ClusterInfo>()
        .addRecord<ClusterServerInfo>()
        .addRecord<ColumnDefinition>()
        .addRecord<ColumnMigration>()
        .addRecord<DatabaseDefinition>()
        .addRecord<DatabaseDefinitions>()
        .addRecord<DatabaseMigration>()
        .addRecord<DatabaseMigrationAction>()
        .addRecord<DatabaseMigrationVersion>()
        .addRecord<DatabaseMigrationWarning>()
        .addRecord<DistributedCacheEntry>()
        .addRecord<Filter>()
        .addRecord<FilterConstraint>()
        .addRecord<ForeignKeyDefinition>()
        .addRecord<FutureCallEntry>()
        .addRecord<IndexDefinition>()
        .addRecord<IndexElementDefinition>()
        .addRecord<MethodInfo>()
        .addRecord<ReadWriteTestEntry>()
        .addRecord<TableDefinition>()
        .addRecord<TableMigration>()
        .addEnum<ColumnType>()
        .addEnum<DatabaseMigrationActionType>()
        .addEnum<DatabaseMigrationWarningType>()
        .addEnum<EnumSerialization>()
        .addEnum<FilterConstraintType>()
        .addEnum<ForeignKeyAction>()
        .addEnum<ForeignKeyMatchType>()
        .addEnum<IndexElementDefinitionType>()
        .addEnum<VectorDistanceFunction>();
}

} // namespace corvane::service
