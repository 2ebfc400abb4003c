/*
 * Pairs the members of an index with their keys. The elements are records with a field table of
 * their own, so this table covers only the index itself.
 */
#include "protocol/service/index_definition.h"

namespace corvane {

const FieldTable<IndexDefinition>& IndexDefinition::fields() {
    // isUnique and isPrimary are both bool, so exchanging their keys would compile and silently
    // swap the two flags.
    static const FieldTable<IndexDefinition> table{
        field<&IndexDefinition::indexName>("indexName"),
        field<&IndexDefinition::tableSpace>("tableSpace"),
        field<&IndexDefinition::elements>("elements"),
        field<&IndexDefinition::type>("type"),
        field<&IndexDefinition::isUnique>("isUnique"),
        field<&IndexDefinition::isPrimary>("isPrimary"),
        field<&IndexDefinition::predicate>("predicate"),
        field<&IndexDefinition::vectorDistanceFunction>("vectorDistanceFunction"),
        field<&IndexDefinition::vectorColumnType>("vectorColumnType"),
        field<&IndexDefinition::parameters>("parameters"),
    };
    return table;
}

} // namespace corvane
