/*
 * Ties the stored key's members to their field names in a table built once, on first use.
 */
#include "protocol/auth/auth_key.h"

namespace corvane {

const FieldTable<AuthKey>& AuthKey::fields() {
    // Only id and key are std::optional.
    static const FieldTable<AuthKey> table{
        field<&AuthKey::id>("id"),
        field<&AuthKey::userId>("userId"),
        field<&AuthKey::hash>("hash"),
        field<&AuthKey::key>("key"),
        field<&AuthKey::scopeNames>("scopeNames"),
        field<&AuthKey::method>("method"),
    };
    return table;
}

} // namespace corvane
