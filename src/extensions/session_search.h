#pragma once

#include "protocol/service/session_log_info.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A search over the loaded sessions, as typed: words and quoted phrases a session must all contain,
// and `-word` / `-"phrase"` ones it must not. Terms are held case-folded (foldCase).
struct SearchQuery {
    std::vector<std::string> required;
    std::vector<std::string> excluded;

    bool empty() const { return required.empty() && excluded.empty(); }
    bool operator==(const SearchQuery&) const = default;
};

// Splits at whitespace; "..." keeps a phrase together (an unclosed quote runs to the end), a leading
// '-' excludes the word or phrase after it. A lone '-' and an empty phrase are ignored; a '"' inside
// a word is an ordinary character. Never fails.
SearchQuery parseSearchQuery(std::string_view text);

// Lower-cases the capitals of ASCII, Latin-1, Greek and Cyrillic (and folds final sigma into sigma)
// in UTF-8 text. Every change keeps the byte length, so an offset into the folded text is the same
// offset into the original. Other characters (ß, Latin Extended, ...) are left as they are.
std::string foldCase(std::string_view text);

// Whether `needle` occurs in `haystack`, byte for byte.
bool containsBytes(std::string_view haystack, std::string_view needle);

// What a search looks at in each session, case-folded once per fetch: the session's id, endpoint,
// method, error and stack trace, its log messages, its queries and its stream messages'
// "endpoint.messageName" (as the inspector shows them).
class SessionSearchIndex {
public:
    SessionSearchIndex() = default;
    explicit SessionSearchIndex(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

    std::size_t size() const { return texts_.size(); }
    // The folded text of one session (its parts separated by NUL characters).
    std::string_view text(std::size_t session) const { return texts_[session]; }

private:
    std::vector<std::string> texts_;
};

// Whether the session at this position of the index passes the query: every required term occurs in
// its text and no excluded one does. An empty query passes every session.
bool matches(const SessionSearchIndex& index, std::size_t session, const SearchQuery& query);

// The positions of the sessions that pass, ascending.
std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query);

// Of the sessions in `candidates` (ascending positions), those that pass.
std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query,
                                          const std::vector<std::size_t>& candidates);

// Whether every session that passes `narrower` also passes `wider`, seen from the terms alone: each
// required term of `wider` is part of one of `narrower`, and `narrower` excludes all `wider`
// excludes. Typing on at the end of a term narrows; the matches of the wider query then bound the
// sessions worth looking at.
bool narrows(const SearchQuery& narrower, const SearchQuery& wider);

// A part of a text, in bytes.
struct TextRange {
    std::size_t start = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// Where the required terms of the query occur in `text` (UTF-8, not folded), ascending, with
// overlapping and touching occurrences merged into one range. Excluded terms are not marked.
std::vector<TextRange> findMatches(std::string_view text, const SearchQuery& query);

} // namespace corvane
