/*
 * Pairs the three members of a filter with their keys in one table, built on first use.
 */
#include "protocol/service/filter.h"

namespace corvane {

const FieldTable<Filter>& Filter::fields() {
    static const FieldTable<Filter> table{
        field<&Filter::name>("name"),
        field<&Filter::table>("table"),
        field<&Filter::constraints>("constraints"),
    };
    return table;
}

} // namespace corvane
