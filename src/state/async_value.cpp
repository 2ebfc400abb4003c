/*
 * Turns a stored exception into text by rethrowing it, because an exception_ptr cannot be
 * inspected in place.
 */
#include "state/async_value.h"

#include <stdexcept>

namespace corvane {

std::string errorText(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace corvane
