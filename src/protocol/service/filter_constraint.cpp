/*
 * Pairs the members of one condition with their keys. Only value2 may be empty; type always holds
 * an enumerator, equals by default.
 */
#include "protocol/service/filter_constraint.h"

namespace corvane {

const FieldTable<FilterConstraint>& FilterConstraint::fields() {
    static const FieldTable<FilterConstraint> table{
        field<&FilterConstraint::type>("type"),
        field<&FilterConstraint::column>("column"),
        field<&FilterConstraint::value>("value"),
        field<&FilterConstraint::value2>("value2"),
    };
    return table;
}

} // namespace corvane
