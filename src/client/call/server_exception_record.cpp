/*
 * Builds the error's message from the record it carries.
 */
#include "client/call/server_exception_record.h"

#include <string>

namespace corvane {

namespace {

std::string describe(const SerializableModel& record) {
    return std::string(record.modelClassName()) + ": " + record.toString();
}

} // namespace

// The base is initialized first, so describe() reads the record before it is moved.
ServerExceptionRecord::ServerExceptionRecord(std::shared_ptr<const SerializableModel> record)
    : Error(describe(*record))
    , record_(std::move(record)) {}

} // namespace corvane
