/*
 * Finds queries a session ran repeatedly, differing only in their values. Each query text is
 * reduced to its shape, equal shapes are gathered with count, positions and total time, and groups
 * below the minimum are dropped.
 */
#include "extensions/repeated_queries.h"

#include "extensions/query_shape.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace corvane {

std::vector<RepeatedQuery> repeatedQueries(const SessionLogInfo& session, int minimum) {
    std::unordered_map<std::string, RepeatedQuery> groups;
    for (std::size_t i = 0; i < session.queries.size(); ++i) {
        const auto& query = session.queries[i];
        if (!query) {
            // Null entries are skipped but still use up an index, so the stored positions fit
            // session.queries directly.
            continue;
        }
        std::string shape = queryShape(query->query);
        RepeatedQuery& group = groups[shape];
        if (group.count == 0) {
            // The map has already copied the shape as its key, so moving it here is harmless.
            group.shape = std::move(shape);
        }
        ++group.count;
        group.queries.push_back(i);
        // A duration the server got wrong (negative, not a number) adds nothing.
        if (std::isfinite(query->duration) && query->duration > 0) {
            group.totalDuration += query->duration;
        }
    }
    std::vector<RepeatedQuery> out;
    for (auto& [shape, group] : groups) {
        if (group.count >= minimum) {
            out.push_back(std::move(group));
        }
    }
    std::sort(out.begin(), out.end(), [](const RepeatedQuery& a, const RepeatedQuery& b) {
        if (a.count != b.count) {
            return a.count > b.count;
        }
        if (a.totalDuration != b.totalDuration) {
            return a.totalDuration > b.totalDuration;
        }
        // Makes the order repeatable, since the hash map yields groups in no particular order.
        return a.shape < b.shape;
    });
    return out;
}

bool hasRepeatedQuery(const SessionLogInfo& session) {
    // Too few queries can never form a group, so no text needs shaping.
    if (session.queries.size() < static_cast<std::size_t>(kRepeatedQueryMinimum)) {
        return false;
    }
    return !repeatedQueries(session).empty();
}

} // namespace corvane
