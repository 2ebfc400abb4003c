// The service records of caches, the cluster, cloud storage, future calls, bulk data, filters and
// database definitions and migrations, with their enumerations: golden JSON texts written by hand
// from the field tables, read through the service registry and written back byte for byte.

#include "client/serialization/serialization_manager.h"
#include "protocol/service/bulk_data_exception.h"
#include "protocol/service/bulk_query_result.h"
#include "protocol/service/cloud_storage_entry.h"
#include "protocol/service/database_migration_action.h"
#include "protocol/service/filter.h"
#include "protocol/service/future_call_entry.h"
#include "protocol/service/protocol.h"
#include "util/errors.h"

#include <QTest>

using namespace corvane;

namespace {

// Binds the protocol instance to the base type, so the tests below use the decode and
// decodeWithType calls of SerializationManager itself.
const SerializationManager& registry() {
    return service::Protocol::instance();
}

// Goes through a JSON value instead of a record's toString(), so it serves lists and enumeration
// values as well. The compact form adds no spaces, which the comparisons with the wire texts
// depend on.
std::string textOf(const DecodedValue& value) {
    return toJsonValue(value).toCompactString();
}

// A table with every optional part left out, nested in several records below.
const std::string minimalTable =
    R"({"name":"t","schema":"public","columns":[],"foreignKeys":[],"indexes":[]})";
// Leaves out onUpdate, onDelete and matchType, so the rows that use it show that an absent action
// stays absent and is not written as null or as index 0.
const std::string minimalForeignKey = R"({"constraintName":"user_fk_0","columns":["companyId"],)"
                                      R"("referenceTable":"company","referenceTableSchema":"public",)"
                                      R"("referenceColumns":["id"]})";
// The key destrucive is spelled this way on the wire and in the record's field. Changing it here
// alone makes reading fail, as the badRecords row with the other spelling shows.
const std::string warning = R"({"type":"columnDropped","message":"Column age will be dropped.",)"
                            R"("table":"user","columns":["age"],"destrucive":true})";

} // namespace

// Qt Test runs a slot once per row of the function with its name plus _data; decodedFieldValues
// has no such function and runs once. The golden rows prove that reading and writing agree,
// decodedFieldValues that values land in the right fields, enumerations that indexes and names map
// as listed, and badRecords that faulty input fails with a fixed kind and message.
class TestProtocolServiceOtherRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The result is compared as text, so a row has to give its keys in the order the record writes
    // them, without spaces, and leave an absent optional key out instead of setting it to null.
    void goldenTexts_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("listed"); // the registry also answers for List<className>
        auto row = [](const char* tag, const char* className, const std::string& json, bool listed) {
            QTest::newRow(tag) << className << QString::fromStdString(json) << listed;
        };
        row("CacheInfo", "CacheInfo", R"({"numEntries":3,"maxEntries":100,"keys":["a","b"]})", false);
        // local has no keys list and localPrio an empty one. The two must stay distinct: absent is
        // left out again and empty is written as [].
        row("CachesInfo", "CachesInfo",
            R"({"local":{"numEntries":1,"maxEntries":10},)"
            R"("localPrio":{"numEntries":0,"maxEntries":5,"keys":[]},)"
            R"("global":{"numEntries":2,"maxEntries":20,"keys":["k"]}})",
            false);
        // The data field is text that happens to hold JSON. Its inner quotes and line break must
        // come back escaped as before, and the content must not turn into an object.
        row("DistributedCacheEntry", "DistributedCacheEntry", "{\"data\":\"{\\\"x\\\":[1,2]}\\n\"}", false);
        row("ClusterServerInfo", "ClusterServerInfo", R"({"serverId":"s1"})", true);
        row("ClusterInfo", "ClusterInfo", R"({"servers":[{"serverId":"s1"},{"serverId":"s2"}]})", false);
        // Binary data travels as the text decode('...', 'base64'); here AAEC/w== stands for the
        // four bytes 00 01 02 ff. Times keep three fraction digits even when these are zero, as in
        // expiration.
        row("CloudStorageEntry", "CloudStorageEntry",
            R"({"id":4,"storageId":"public","path":"img/a.png","addedTime":"2024-03-05T14:07:09.250Z",)"
            R"("expiration":"2024-04-05T00:00:00.000Z",)"
            "\"byteData\":\"decode('AAEC/w==', 'base64')\",\"verified\":true}",
            false);
        row("CloudStorageEntry without id", "CloudStorageEntry",
            R"({"storageId":"public","path":"e","addedTime":"2024-03-05T14:07:09.250Z",)"
            "\"byteData\":\"decode('', 'base64')\",\"verified\":false}",
            false);
        row("CloudStorageDirectUploadEntry", "CloudStorageDirectUploadEntry",
            R"({"id":1,"storageId":"private","path":"up/b.bin","expiration":"2024-03-05T14:17:09.000Z",)"
            R"("authKey":"k-123"})",
            false);
        // A time with microseconds takes six fraction digits, .250125, where whole milliseconds
        // take three. serializedObject stays the text "[1]" and does not become a list.
        row("FutureCallEntry", "FutureCallEntry",
            R"({"id":9,"name":"reminder","time":"2024-03-05T14:07:09.250125Z","serializedObject":"[1]",)"
            R"("serverId":"default","identifier":"user-7"})",
            false);
        row("MethodInfo", "MethodInfo", R"({"id":2,"endpoint":"insights","method":"getSessionLog"})", false);
        row("ReadWriteTestEntry", "ReadWriteTestEntry", R"({"id":5,"number":-42})", false);
        row("BulkData", "BulkData", R"({"tableDefinition":)" + minimalTable + R"(,"data":"[[1,2]]"})", false);
        row("BulkDataException", "BulkDataException",
            R"({"message":"syntax error","query":"SELECT * FORM t"})", false);
        row("BulkQueryColumnDescription", "BulkQueryColumnDescription", R"({"name":"id"})", true);
        row("BulkQueryResult", "BulkQueryResult",
            R"({"headers":[{"name":"id"},{"name":"name"}],"data":"[[1,2]]","numAffectedRows":0,)"
            R"("duration":1500})",
            false);
        // Constraint types are indexes into FilterConstraintType: 10 is between, given here with
        // value and value2, and 12 is isNull, whose value is an empty string. That string counts
        // as present and has to be written.
        row("Filter", "Filter",
            R"({"name":"recent","table":"log","constraints":[)"
            R"({"type":10,"column":"time","value":"1","value2":"5"},)"
            R"({"type":12,"column":"error","value":""}]})",
            false);
        row("FilterConstraint", "FilterConstraint", R"({"type":3,"column":"name","value":"%x%"})", true);
        row("DatabaseDefinition", "DatabaseDefinition",
            R"({"name":"app","moduleName":"app","tables":[)" + minimalTable +
                R"(],"installedModules":[{"module":"corvane","version":"20240101000000"}],)"
                R"("migrationApiVersion":1})",
            false);
        row("DatabaseDefinitions", "DatabaseDefinitions",
            R"({"target":[)" + minimalTable +
                R"(],"live":[],"installedMigrations":[{"id":1,"module":"app","version":"1",)"
                R"("timestamp":"2024-01-01T00:00:00.000Z"}],"latestAvailableMigrations":[]})",
            false);
        // Sets optional keys such as tableSpace and managed. The numbers are enumeration indexes:
        // columnType 6 is bigint and 10 is vector, onUpdate 3 is noAction, onDelete 4 is cascade,
        // matchType 2 is simple, and element type 0 is column. The index's own type, btree, is
        // plain text.
        row("TableDefinition", "TableDefinition",
            R"({"name":"user","dartName":"User","module":"app","schema":"public","tableSpace":"fast",)"
            R"("columns":[)"
            "{\"name\":\"id\",\"columnType\":6,\"isNullable\":false,\"columnDefault\":\"nextval('user_id_seq'"
            "::regclass)\","
            "\"dartType\":\"int?\"},{\"name\":\"embedding\",\"columnType\":10,\"isNullable\":true,"
            "\"dartType\":\"Vector(3)\","
            R"("vectorDimension":3}],"foreignKeys":[{"constraintName":"user_fk_0","columns":["companyId"],)"
            R"("referenceTable":"company","referenceTableSchema":"public","referenceColumns":["id"],)"
            R"("onUpdate":3,"onDelete":4,"matchType":2}],"indexes":[{"indexName":"user_pkey",)"
            R"("elements":[{"type":0,"definition":"id"}],"type":"btree","isUnique":true,"isPrimary":true}],)"
            R"("managed":true})",
            true);
        row("TableDefinition minimal", "TableDefinition", minimalTable, true);
        row("ColumnDefinition", "ColumnDefinition",
            R"({"name":"embedding","columnType":11,"isNullable":true,"columnDefault":"NULL",)"
            "\"dartType\":\"HalfVector(3)\",\"vectorDimension\":3}",
            true);
        // onUpdate and matchType are 0 here, which is a real value (setNull and full). A writer
        // that treated zero as unset would drop both keys.
        row("ForeignKeyDefinition", "ForeignKeyDefinition",
            R"({"constraintName":"fk","columns":["a","b"],"referenceTable":"t","referenceTableSchema":"s",)"
            R"("referenceColumns":["x","y"],"onUpdate":0,"onDelete":1,"matchType":0})",
            true);
        row("ForeignKeyDefinition without actions", "ForeignKeyDefinition", minimalForeignKey, true);
        // One record mixes both enumeration forms: vectorColumnType 11 is the index of halfvec,
        // while innerProduct is written by name. The parameters map has to keep m before
        // ef_construction, an order that sorting by key would reverse.
        row("IndexDefinition", "IndexDefinition",
            R"({"indexName":"doc_embedding_idx","tableSpace":"fast",)"
            R"("elements":[{"type":0,"definition":"embedding"},)"
            "{\"type\":1,\"definition\":\"lower(name)\"}],\"type\":\"hnsw\",\"isUnique\":false,\"isPrimary\":"
            "false,"
            R"("predicate":"embedding IS NOT NULL","vectorDistanceFunction":"innerProduct",)"
            R"("vectorColumnType":11,)"
            R"("parameters":{"m":"16","ef_construction":"64"}})",
            true);
        row("IndexElementDefinition", "IndexElementDefinition",
            "{\"type\":1,\"definition\":\"lower(email)\"}", true);
        row("DatabaseMigration", "DatabaseMigration",
            R"({"actions":[{"type":"deleteTable","deleteTable":"old"}],"warnings":[)" + warning +
                R"(],"migrationApiVersion":1})",
            false);
        row("DatabaseMigrationAction alter", "DatabaseMigrationAction",
            R"({"type":"alterTable","alterTable":{"name":"user","dartName":"User","module":"app",)"
            R"("schema":"public",)"
            R"("addColumns":[{"name":"age","columnType":2,"isNullable":true}],"deleteColumns":["nick"],)"
            R"("modifyColumns":[{"columnName":"email","addNullable":false,"removeNullable":true,)"
            R"("changeDefault":true,"newDefault":"''::text"}],"addIndexes":[{"indexName":"user_age_idx",)"
            R"("elements":[{"type":0,"definition":"age"}],)"
            R"("type":"btree","isUnique":false,"isPrimary":false}],)"
            R"("deleteIndexes":["user_nick_idx"],"addForeignKeys":[)" +
                minimalForeignKey + R"(],"deleteForeignKeys":["user_fk_old"],"warnings":[]}})",
            true);
        row("DatabaseMigrationAction create", "DatabaseMigrationAction",
            R"({"type":"createTableIfNotExists","createTable":)" + minimalTable + "}", true);
        row("DatabaseMigrationVersion", "DatabaseMigrationVersion",
            R"({"id":3,"module":"app","version":"20240305140709","timestamp":"2024-03-05T14:07:09.000Z"})",
            true);
        row("DatabaseMigrationWarning", "DatabaseMigrationWarning", warning, true);
        row("TableMigration", "TableMigration",
            R"({"name":"user","schema":"public","addColumns":[],"deleteColumns":[],"modifyColumns":[],)"
            R"("addIndexes":[],"deleteIndexes":[],"addForeignKeys":[],"deleteForeignKeys":[],"warnings":[)" +
                warning + "]}",
            false);
        row("ColumnMigration", "ColumnMigration",
            R"({"columnName":"email","addNullable":true,"removeNullable":false,"changeDefault":false})",
            true);
    }

    // Read by requested type and by class name, the record writes back the same text; the nullable
    // form reads null as absent, and the listed list types read arrays of the record.
    void goldenTexts() {
        QFETCH(QString, className);
        QFETCH(QString, json);
        QFETCH(bool, listed);
        const std::string name = className.toStdString();
        const std::string text = json.toStdString();

        DecodedValue byType;
        try {
            byType = registry().decode(text, RequestedType(name));
        } catch (const Error& e) {
            // Turns a decoding error into a failure of this row, with the reason in the test
            // output.
            QFAIL(e.what());
        }
        QVERIFY(byType.record());
        // The decoded value holds a general record pointer, so the class name proves that the
        // right type was built and not one with similar keys.
        QCOMPARE(byType.record()->modelClassName(), std::string_view(name));
        QCOMPARE(byType.record()->toString(), text);

        const DecodedValue byName =
            registry().decodeWithType(R"({"className":")" + name + R"(","data":)" + text + "}");
        QVERIFY(byName.record());
        QCOMPARE(byName.record()->toString(), text);

        // The second argument makes the type nullable. Text other than null must read as it does
        // for the plain type, which the next line checks through the JSON value writer instead of
        // toString().
        QVERIFY(registry().decode("null", RequestedType(name, true)).isAbsent());
        QCOMPARE(textOf(registry().decode(text, RequestedType(name, true))), text);

        // List types are tried only for rows that say so. The same text twice shows that the list
        // keeps its length and does not merge equal records.
        if (listed) {
            const std::string array = "[" + text + "," + text + "]";
            QCOMPARE(textOf(registry().decode(array, RequestedType::listOf(RequestedType(name)))), array);
        }
    }

    // Checks single fields against expected values, which the golden texts cannot do: a reader and
    // a writer with matching mistakes would still give the same text back.
    void decodedFieldValues() {
        auto entry = registry().decode<std::shared_ptr<CloudStorageEntry>>(
            R"({"storageId":"s","path":"p","addedTime":"2024-03-05T14:07:09.250Z",)"
            "\"byteData\":\"decode('AAEC/w==', 'base64')\",\"verified\":true}");
        QVERIFY(!entry->id && !entry->expiration);
        QCOMPARE(entry->addedTime, DateTime::utc(2024, 3, 5, 14, 7, 9, 250));
        QCOMPARE(entry->byteData.bytes(), (std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0xff}));

        auto call = registry().decode<std::shared_ptr<FutureCallEntry>>(
            R"({"name":"n","time":"2024-03-05T14:07:09.250125Z","serverId":"default"})");
        // The fraction .250125 splits into 250 milliseconds and 125 microseconds, the last two
        // arguments.
        QCOMPARE(call->time, DateTime::utc(2024, 3, 5, 14, 7, 9, 250, 125));

        auto result = registry().decode<std::shared_ptr<BulkQueryResult>>(
            R"({"headers":[{"name":"id"}],"data":"","numAffectedRows":7,"duration":1500})");
        // 1500 milliseconds on the wire become 1,500,000 microseconds in the Duration.
        QCOMPARE(result->duration, Duration(1'500'000));
        QCOMPARE(result->headers.at(0)->name, std::string("id"));
        // A duration below a millisecond is truncated on the way out.
        result->duration = Duration(2'999);
        // 2999 microseconds divided by 1000 gives 2, where rounding would give 3. The closing
        // brace in the expected ending also shows duration to be the last key.
        QVERIFY(result->toString().ends_with(R"("duration":2})"));

        auto filter = registry().decode<std::shared_ptr<Filter>>(
            R"({"name":"f","table":"t","constraints":[{"type":10,"column":"c","value":"1","value2":"5"}]})");
        QCOMPARE(filter->constraints.at(0)->type, FilterConstraintType::between);
        QCOMPARE(filter->constraints.at(0)->value2, std::optional<std::string>("5"));

        // The foreign key has onDelete and matchType but no onUpdate, and the index has its vector
        // keys set, so absent and present optionals are checked in one nested record.
        auto action = registry().decode<std::shared_ptr<DatabaseMigrationAction>>(
            R"({"type":"alterTable","alterTable":{"name":"user","schema":"public",)"
            R"("addColumns":[{"name":"v","columnType":13,"isNullable":false}],"deleteColumns":[],)"
            R"("modifyColumns":[],"addIndexes":[{"indexName":"i","elements":[],"type":"hnsw",)"
            R"("isUnique":false,"isPrimary":false,"vectorDistanceFunction":"hamming","vectorColumnType":13,)"
            R"("parameters":{"m":"16","ef_construction":"64"}}],"deleteIndexes":[],)"
            R"("addForeignKeys":[{"constraintName":"fk","columns":[],"referenceTable":"t",)"
            R"("referenceTableSchema":"public","referenceColumns":[],"onDelete":4,"matchType":1}],)"
            R"("deleteForeignKeys":[],"warnings":[)" +
            warning + "]}}");
        QCOMPARE(action->type, DatabaseMigrationActionType::alterTable);
        QVERIFY(!action->createTable && !action->deleteTable);
        // The references below point into the object held by action, which therefore has to stay
        // alive until the checks are done.
        const TableMigration& table = *action->alterTable;
        QCOMPARE(table.addColumns.at(0)->columnType, ColumnType::bit);
        const IndexDefinition& index = *table.addIndexes.at(0);
        QCOMPARE(index.vectorDistanceFunction, std::optional(VectorDistanceFunction::hamming));
        QCOMPARE(index.vectorColumnType, std::optional(ColumnType::bit));
        // The first entry is m because the map keeps the order of the text; a container sorted by
        // key would begin with ef_construction.
        QCOMPARE(index.parameters->begin()->first, std::string("m"));
        const ForeignKeyDefinition& key = *table.addForeignKeys.at(0);
        // No onUpdate key means no value, which is different from index 0, setNull.
        QVERIFY(!key.onUpdate);
        QCOMPARE(key.onDelete, std::optional(ForeignKeyAction::cascade));
        QCOMPARE(key.matchType, std::optional(ForeignKeyMatchType::partial));
        const DatabaseMigrationWarning& w = *table.warnings.at(0);
        QCOMPARE(w.type, DatabaseMigrationWarningType::columnDropped);
        QVERIFY(w.destrucive);

        // The call layer recognises exception records by this interface.
        auto exception =
            registry().decodeWithType(R"({"className":"BulkDataException","data":{"message":"m"}})");
        // The record's type was chosen by the class name in the envelope; the cast gives null if
        // that type does not implement the interface.
        QVERIFY(dynamic_cast<const SerializableException*>(exception.record().get()));
        QVERIFY(!exception.as<std::shared_ptr<BulkDataException>>()->query);
    }

    // The place of a name in its list is the index expected on the wire, so a list must follow the
    // enumeration's order, and a name put in the middle would move the indexes after it. byName
    // tells whether the wire carries the name or that index.
    void enumerations_data() {
        QTest::addColumn<QString>("enumName");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("names"); // in index order
        // Splits at single spaces. Where a list runs over several literals, a literal that is
        // continued must end in a space, or two names would join into one and shift the count.
        auto row = [](const char* name, bool byName, const char* names) {
            QTest::newRow(name) << name << byName << QString(names).split(' ');
        };
        // Fourteen names: text is 0, vector is 10 and bit is 13, the numbers that stand as
        // columnType in the texts of the other tests.
        row("ColumnType", false,
            "text boolean integer doublePrecision timestampWithoutTimeZone bytea bigint uuid json unknown "
            "vector "
            "halfvec sparsevec bit");
        row("EnumSerialization", false, "byName byIndex");
        row("FilterConstraintType", false,
            "equals notEquals like iLike notLike notILike lessThan lessThanOrEquals greaterThan "
            "greaterThanOrEquals between inThePast isNull isNotNull");
        row("ForeignKeyAction", false, "setNull setDefault restrict noAction cascade");
        row("ForeignKeyMatchType", false, "full partial simple");
        row("IndexElementDefinitionType", false, "column expression");
        row("DatabaseMigrationActionType", true, "createTable createTableIfNotExists deleteTable alterTable");
        row("DatabaseMigrationWarningType", true,
            "tableDropped columnDropped notNullAdded uniqueIndexCreated");
        row("VectorDistanceFunction", true, "l2 innerProduct cosine l1 hamming jaccard");
    }

    // Every value reads from its index or name and writes it back; anything outside the table is
    // an argument error naming the enumeration, a value of the other form a type error.
    void enumerations() {
        QFETCH(QString, enumName);
        QFETCH(bool, byName);
        QFETCH(QStringList, names);
        const RequestedType type(enumName.toStdString());
        // Gives the JSON literal for a position: ColumnType at 13 gives 13, VectorDistanceFunction
        // at 2 gives "cosine" with its quotes.
        auto wire = [&](qsizetype i) {
            return byName ? "\"" + names[i].toStdString() + "\"" : std::to_string(i);
        };
        for (qsizetype i = 0; i < names.size(); ++i) {
            const DecodedValue value = registry().decode(wire(i), type);
            // decoded refers into value, so value has to outlive it. std::get throws if the result
            // holds something other than an enumeration value.
            const auto& decoded = std::get<EnumValue>(value.storage());
            QCOMPARE(decoded.typeName, std::string_view(type.name()));
            QCOMPARE(decoded.index, std::int64_t(i));
            QCOMPARE(QString::fromUtf8(decoded.name.data(), qsizetype(decoded.name.size())), names[i]);
            QCOMPARE(textOf(value), wire(i));
            const DecodedValue byClass =
                registry().decodeWithType(R"({"className":")" + type.name() + R"(","data":)" + wire(i) + "}");
            QCOMPARE(std::get<EnumValue>(byClass.storage()).index, std::int64_t(i));
        }

        // For indexes this is the count itself, such as 14 for ColumnType, the first number past
        // the end. For names it is the first name in capitals, such as L2 for l2, because names
        // match by case.
        const std::string past = byName ? names[0].toUpper().toStdString() : std::to_string(names.size());
        // For names, the trailing space must not be trimmed away on reading.
        const std::string before = byName ? names[0].toStdString() + " " : "-1";
        for (const std::string& bad : {past, before}) {
            try {
                registry().decode(byName ? "\"" + bad + "\"" : bad, type);
                QFAIL("no error");
            } catch (const ArgumentError& e) {
                QCOMPARE(std::string(e.what()),
                         "Value \"" + bad + "\" cannot be converted to \"" + type.name() + "\"");
            }
        }
        // Sends the form that belongs to the other kind. "text" is itself the name at index 0 of
        // ColumnType and must still be refused there.
        QVERIFY_THROWS_EXCEPTION(TypeError, registry().decode(byName ? "0" : R"("text")", type));
        // The type was requested without the nullable flag, so null is a type error and not an
        // absent value.
        QVERIFY_THROWS_EXCEPTION(TypeError, registry().decode("null", type));
    }

    void badRecords_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error"); // the exception kind
        QTest::addColumn<QString>("message");
        QTest::newRow("required key missing")
            << "CacheInfo"
            << R"({"numEntries":1})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'int' for key 'maxEntries'";
        QTest::newRow("required record null")
            << "CachesInfo"
            << R"({"local":{"numEntries":1,"maxEntries":1},"localPrio":{"numEntries":1,"maxEntries":1},)"
               R"("global":null})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'Map' for key 'global'";
        // The unknown key destructive is passed over, so the failure comes from the missing
        // destrucive.
        QTest::newRow("correctly spelled destructive")
            << "DatabaseMigrationWarning"
            << R"({"type":"tableDropped","message":"m","table":"t","columns":[],"destructive":true})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'bool' for key 'destrucive'";
        QTest::newRow("duration not whole")
            << "BulkQueryResult"
            << R"({"headers":[],"data":"","numAffectedRows":0,"duration":1.5})"
            << "TypeError"
            << "type 'double' is not a subtype of type 'int' for key 'duration'";
        QTest::newRow("index enumeration as name")
            << "ColumnDefinition"
            << R"({"name":"c","columnType":"vector","isNullable":true})"
            << "TypeError"
            << "type 'String' is not a subtype of type 'int' for key 'columnType'";
        QTest::newRow("name enumeration as index")
            << "DatabaseMigrationAction"
            << R"({"type":0})"
            << "TypeError"
            << "type 'int' is not a subtype of type 'String' for key 'type'";
        // The message names isNullable, the key inside the column, and not the columns key around
        // it.
        QTest::newRow("nested required key missing")
            << "TableDefinition"
            << R"({"name":"t","schema":"s","columns":[{"name":"c","columnType":0}],)"
               R"("foreignKeys":[],"indexes":[]})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'bool' for key 'isNullable'";
        // Here the message names parameters, since m belongs to the map's content and is not a
        // field of the record.
        QTest::newRow("parameter not text")
            << "IndexDefinition"
            << R"({"indexName":"i","elements":[],"type":"hnsw","isUnique":false,"isPrimary":false,)"
               R"("parameters":{"m":16}})"
            << "TypeError"
            << "type 'int' is not a subtype of type 'String' for key 'parameters'";
        // The list ends with isNotNull at 13, so 14 is the first index outside it. Value errors
        // name the enumeration and not the key.
        QTest::newRow("filter constraint type past end")
            << "FilterConstraint"
            << R"({"type":14,"column":"c","value":"v"})"
            << "ArgumentError"
            << R"(Value "14" cannot be converted to "FilterConstraintType")";
        QTest::newRow("distance function case")
            << "IndexDefinition"
            << R"({"indexName":"i","elements":[],"type":"hnsw","isUnique":false,"isPrimary":false,)"
               R"("vectorDistanceFunction":"L2"})"
            << "ArgumentError"
            << R"(Value "L2" cannot be converted to "VectorDistanceFunction")";
        QTest::newRow("list for record") << "ClusterInfo"
                                         << "[]"
                                         << "TypeError"
                                         << "type 'List' is not a subtype of type 'Map'";
    }

    // The kind is compared inside the handler that caught the error, so a row expecting the other
    // kind fails there before the messages are compared. An error that neither handler matches
    // leaves the slot uncaught.
    void badRecords() {
        QFETCH(QString, className);
        QFETCH(QString, json);
        QFETCH(QString, error);
        QFETCH(QString, message);
        try {
            registry().decode(json.toStdString(), RequestedType(className.toStdString()));
            QFAIL("no error");
        } catch (const TypeError& e) {
            QCOMPARE(QString("TypeError"), error);
            QCOMPARE(QString::fromStdString(e.what()), message);
        } catch (const ArgumentError& e) {
            QCOMPARE(QString("ArgumentError"), error);
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestProtocolServiceOtherRecords)
#include "tst_protocol_service_other_records.moc"
