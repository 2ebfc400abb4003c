/*
 * Maps the members of a pending upload to their keys. Unlike in CloudStorageEntry, expiration is a
 * plain DateTime here, so the record has no state that means "no expiration".
 */
#include "protocol/service/cloud_storage_direct_upload_entry.h"

namespace corvane {

const FieldTable<CloudStorageDirectUploadEntry>& CloudStorageDirectUploadEntry::fields() {
    static const FieldTable<CloudStorageDirectUploadEntry> table{
        field<&CloudStorageDirectUploadEntry::id>("id"),
        field<&CloudStorageDirectUploadEntry::storageId>("storageId"),
        field<&CloudStorageDirectUploadEntry::path>("path"),
        field<&CloudStorageDirectUploadEntry::expiration>("expiration"),
        field<&CloudStorageDirectUploadEntry::authKey>("authKey"),
    };
    return table;
}

} // namespace corvane
