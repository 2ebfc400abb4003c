#pragma once

#include "protocol/service/session_log_info.h"

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

// Queries of one session that share a shape (see queryShape).
struct RepeatedQuery {
    std::string shape;
    int count = 0;
    double totalDuration = 0; // seconds
    // Where its queries stand in the session's `queries`, in that order.
    std::vector<std::size_t> queries;
};

// A shape run this often within one session is worth a look: usually a query per row.
inline constexpr int kRepeatedQueryMinimum = 5;

// The shapes this session ran at least `minimum` times, most often first (then longest total,
// then by shape).
std::vector<RepeatedQuery> repeatedQueries(const SessionLogInfo& session,
                                           int minimum = kRepeatedQueryMinimum);

// Whether repeatedQueries(session) is not empty.
bool hasRepeatedQuery(const SessionLogInfo& session);

} // namespace corvane
