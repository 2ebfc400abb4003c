/*
 * Pairs an index element's kind and its text with their keys; type tells how definition is to be
 * read.
 */
#include "protocol/service/index_element_definition.h"

namespace corvane {

const FieldTable<IndexElementDefinition>& IndexElementDefinition::fields() {
    static const FieldTable<IndexElementDefinition> table{
        field<&IndexElementDefinition::type>("type"),
        field<&IndexElementDefinition::definition>("definition"),
    };
    return table;
}

} // namespace corvane
