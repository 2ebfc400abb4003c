/*
 * Gives the exception's field table its single entry, the text under the key "message".
 */
#include "protocol/service/access_denied_exception.h"

namespace corvane {

const FieldTable<AccessDeniedException>& AccessDeniedException::fields() {
    static const FieldTable<AccessDeniedException> table{
        field<&AccessDeniedException::message>("message"),
    };
    return table;
}

} // namespace corvane
