/*
 * Sends the "join" call with no arguments; completion carries no value.
 */
#include "protocol/account/endpoints/endpoint_mailing_list.h"

namespace corvane::account {

QCoro::Task<> EndpointMailingList::join() {
    return callWithoutResult("join", {});
}

} // namespace corvane::account
