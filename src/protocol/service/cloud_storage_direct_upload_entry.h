#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A direct upload to a cloud storage that has been granted and not yet completed.
struct CloudStorageDirectUploadEntry : SerializableRecord<CloudStorageDirectUploadEntry> {
    static constexpr std::string_view className = "CloudStorageDirectUploadEntry";

    std::optional<std::int64_t> id;
    std::string storageId;
    std::string path;
    DateTime expiration;
    std::string authKey;

    static const FieldTable<CloudStorageDirectUploadEntry>& fields();
};

} // namespace corvane
