/*
 * Maps a stored file's members to their keys. The bytes have an entry in the same table as the
 * metadata, so both belong to one serialized record.
 */
#include "protocol/service/cloud_storage_entry.h"

namespace corvane {

const FieldTable<CloudStorageEntry>& CloudStorageEntry::fields() {
    static const FieldTable<CloudStorageEntry> table{
        field<&CloudStorageEntry::id>("id"),
        field<&CloudStorageEntry::storageId>("storageId"),
        field<&CloudStorageEntry::path>("path"),
        field<&CloudStorageEntry::addedTime>("addedTime"),
        field<&CloudStorageEntry::expiration>("expiration"),
        field<&CloudStorageEntry::byteData>("byteData"),
        field<&CloudStorageEntry::verified>("verified"),
    };
    return table;
}

} // namespace corvane
