/*
 * Pairs the members of an endpoint method with their keys, in a table built on first call.
 */
#include "protocol/service/method_info.h"

namespace corvane {

const FieldTable<MethodInfo>& MethodInfo::fields() {
    static const FieldTable<MethodInfo> table{
        field<&MethodInfo::id>("id"),
        field<&MethodInfo::endpoint>("endpoint"),
        field<&MethodInfo::method>("method"),
    };
    return table;
}

} // namespace corvane
