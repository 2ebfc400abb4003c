#pragma once

#include "client/serialization/serializable_model.h"
#include "util/errors.h"

#include <memory>
#include <string_view>

namespace corvane {

// An exception record that the server sent in an error body instead of a result (a record that also
// implements SerializableException). Callers catch this type and inspect the record:
//   catch (const ServerExceptionRecord& e) { if (auto sql = e.as<CorvaneSqlException>()) ... }
// what() is the record's class name, ": " and its compact JSON.
class ServerExceptionRecord : public Error {
public:
    // record must not be null.
    explicit ServerExceptionRecord(std::shared_ptr<const SerializableModel> record);

    const std::shared_ptr<const SerializableModel>& record() const { return record_; }
    std::string_view className() const { return record_->modelClassName(); }

    // The record as T, or null when it is of another type.
    template <class T> std::shared_ptr<const T> as() const {
        return std::dynamic_pointer_cast<const T>(record_);
    }

private:
    std::shared_ptr<const SerializableModel> record_;
};

} // namespace corvane
