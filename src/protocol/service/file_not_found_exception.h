#pragma once

#include "client/serialization/serializable_exception.h"
#include "client/serialization/serializable_record.h"

#include <string>
#include <string_view>

namespace corvane {

// A server's answer that a requested file does not exist.
struct FileNotFoundException : SerializableRecord<FileNotFoundException>, SerializableException {
    static constexpr std::string_view className = "FileNotFoundException";

    std::string message;

    static const FieldTable<FileNotFoundException>& fields();
};

} // namespace corvane
