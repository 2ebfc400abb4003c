#include "business/failure_kind.h"

#include "client/call/corvane_client_exception.h"

namespace corvane {

FailureKind classifyFailure(const std::exception_ptr& error) {
    if (!error) {
        return FailureKind::other;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CorvaneClientException&) {
        return FailureKind::couldNotConnect;
    } catch (const ConnectionFailure&) {
        return FailureKind::couldNotConnect;
    } catch (...) {
        // TimeoutFailure included: the request went out, so the server was reached.
        return FailureKind::other;
    }
}

} // namespace corvane
