#include "business/session_history.h"

#include <algorithm>
#include <unordered_set>

namespace corvane {
namespace {

std::optional<std::int64_t> idOf(const SessionLogInfo& session) {
    return session.sessionLogEntry ? session.sessionLogEntry->id : std::nullopt;
}

std::optional<std::int64_t> newestSessionId(const SessionLogList& sessions) {
    std::optional<std::int64_t> newest;
    for (const std::shared_ptr<SessionLogInfo>& session : sessions) {
        if (const std::optional<std::int64_t> id = idOf(*session); id && (!newest || *id > *newest)) {
            newest = id;
        }
    }
    return newest;
}

} // namespace

std::optional<std::int64_t> oldestSessionId(const SessionLogList& sessions) {
    std::optional<std::int64_t> oldest;
    for (const std::shared_ptr<SessionLogInfo>& session : sessions) {
        if (const std::optional<std::int64_t> id = idOf(*session); id && (!oldest || *id < *oldest)) {
            oldest = id;
        }
    }
    return oldest;
}

OlderPageMerge appendOlderPage(const SessionLogList& loaded, const SessionLogList& page) {
    std::unordered_set<std::int64_t> ids;
    ids.reserve(loaded.size() + page.size());
    for (const std::shared_ptr<SessionLogInfo>& session : loaded) {
        if (const std::optional<std::int64_t> id = idOf(*session)) {
            ids.insert(*id);
        }
    }
    OlderPageMerge merge{loaded, 0};
    merge.sessions.reserve(loaded.size() + page.size());
    for (const std::shared_ptr<SessionLogInfo>& session : page) {
        const std::optional<std::int64_t> id = idOf(*session);
        // A page may hold the same session twice as well.
        if (!id || ids.insert(*id).second) {
            merge.sessions.push_back(session);
            ++merge.added;
        }
    }
    return merge;
}

LatestPageMerge withLatestPage(const SessionLogList& loaded, const SessionLogList& latest, bool hasOlderPages,
                               std::size_t pageSize) {
    if (!hasOlderPages) {
        return {latest, false};
    }
    const std::optional<std::int64_t> bound = oldestSessionId(latest);
    if (!bound) {
        // No session passes the filter any more, or none can be placed.
        return {latest, true};
    }
    const std::optional<std::int64_t> newestLoaded = newestSessionId(loaded);
    if (latest.size() >= pageSize && newestLoaded && *bound > *newestLoaded) {
        return {latest, true};
    }
    LatestPageMerge merge{latest, false};
    for (const std::shared_ptr<SessionLogInfo>& session : loaded) {
        if (const std::optional<std::int64_t> id = idOf(*session); id && *id < *bound) {
            merge.sessions.push_back(session);
        }
    }
    return merge;
}

} // namespace corvane
