/*
 * Ties the exception's message to its serialized key in a table built on first call.
 */
#include "protocol/service/file_not_found_exception.h"

namespace corvane {

const FieldTable<FileNotFoundException>& FileNotFoundException::fields() {
    static const FieldTable<FileNotFoundException> table{
        field<&FileNotFoundException::message>("message"),
    };
    return table;
}

} // namespace corvane
