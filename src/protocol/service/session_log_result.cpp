#include "protocol/service/session_log_result.h"

#include "client/serialization/field_list.h"

namespace corvane {

namespace {

using SessionLogResultFields =
    FieldList<SessionLogResult, Field<&SessionLogResult::sessionLog, "sessionLog">>;

} // namespace

const FieldTable<SessionLogResult>& SessionLogResult::fields() {
    static const FieldTable<SessionLogResult> table = SessionLogResultFields::table();
    return table;
}

bool SessionLogResult::readDirectInto(SessionLogResult& record, StructuralCursor& in) {
    return SessionLogResultFields::readDirect(record, in);
}

} // namespace corvane
