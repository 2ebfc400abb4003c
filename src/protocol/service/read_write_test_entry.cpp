/*
 * Pairs both members with their text names in one table, built on the first call and shared
 * afterwards.
 */
#include "protocol/service/read_write_test_entry.h"

namespace corvane {

const FieldTable<ReadWriteTestEntry>& ReadWriteTestEntry::fields() {
    static const FieldTable<ReadWriteTestEntry> table{
        field<&ReadWriteTestEntry::id>("id"),
        field<&ReadWriteTestEntry::number>("number"),
    };
    return table;
}

} // namespace corvane
