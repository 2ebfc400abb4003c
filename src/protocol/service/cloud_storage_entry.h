/*
 * Defines a record that holds a stored file's location, times, content and verified flag together.
 */
#pragma once

#include "client/serialization/byte_data.h"
#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A file kept in a cloud storage, with its bytes.
struct CloudStorageEntry : SerializableRecord<CloudStorageEntry> {
    static constexpr std::string_view className = "CloudStorageEntry";

    std::optional<std::int64_t> id;
    std::string storageId;
    std::string path;
    DateTime addedTime;
    // An empty optional means no expiration is given, so test it before reading the value.
    std::optional<DateTime> expiration;
    ByteData byteData;
    bool verified = false;

    static const FieldTable<CloudStorageEntry>& fields();
};

} // namespace corvane
