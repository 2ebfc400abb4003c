#pragma once

namespace corvane {

// Marks the records a server may send in an error body instead of a result. A record implements
// it next to its record base:
//   struct FileNotFoundException : SerializableRecord<FileNotFoundException>, SerializableException
// The call layer finds it with dynamic_cast on the decoded record.
class SerializableException {
public:
    virtual ~SerializableException() = default;
};

} // namespace corvane
