#pragma once

#include "business/session_log_fetch.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace corvane {

// How the pages of one filter make up the loaded sessions: the latest page on top, the older pages
// the user asked for below it. Sessions are told apart by id; a session without one is kept as sent.

// The smallest id among the sessions (the bound of the next older page), or none when none has one.
std::optional<std::int64_t> oldestSessionId(const SessionLogList& sessions);

struct OlderPageMerge {
    SessionLogList sessions;
    std::size_t added = 0; // sessions of the page that were not loaded yet
};

// An older page joins below the loaded sessions, without those already loaded: a server whose bound
// includes the asked-for id sends that session again, and a session that moved between pages
// while the user paged arrives twice. The loaded record is the one kept, so nothing the user looks
// at is replaced under them.
OlderPageMerge appendOlderPage(const SessionLogList& loaded, const SessionLogList& page);

struct LatestPageMerge {
    SessionLogList sessions;
    // The older sessions were let go: the list is the latest page alone.
    bool droppedOlder = false;
};

// A new latest page (following live) in place of the old one. Without older pages it is the list.
// With them, it is followed by the loaded sessions older than its oldest session: those sessions
// stay while new ones arrive on top. A loaded session in the page's range that the page no longer
// has (it no longer passes the filter) goes, and so does one without an id. A page of `pageSize`
// sessions that ends above every loaded session leaves an unknown gap, and a page without any id
// cannot be placed: then the older ones are dropped rather than shown with a hole.
LatestPageMerge withLatestPage(const SessionLogList& loaded, const SessionLogList& latest, bool hasOlderPages,
                               std::size_t pageSize);

} // namespace corvane
