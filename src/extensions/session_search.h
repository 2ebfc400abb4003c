#pragma once

#include "protocol/service/session_log_info.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A condition on a session's own record rather than on its texts.
enum class SearchField {
    endpoint,      // endpoint:TEXT, the endpoint contains TEXT (any case)
    method,        // method:TEXT
    server,        // server:TEXT, the server id contains TEXT
    user,          // user:N, the authenticated user id is N
    id,            // id:N or a bare number N, the session id is N
    durationAbove, // duration>N, longer than N seconds
    durationBelow, // duration<N
    queriesAbove,  // queries>N, more than N queries
    queriesBelow,  // queries<N
    failed,        // is:failed, the session or one of its stream messages failed (the red mark)
    slow,          // is:slow
    open,          // is:open
    repeated,      // has:repeated, one query shape ran 5 or more times
};

struct FieldTerm {
    SearchField field = SearchField::id;
    std::string text;  // folded, for the text fields
    double number = 0; // for the numeric fields
    bool excluded = false;
    bool operator==(const FieldTerm&) const = default;
};

// A search over the loaded sessions, as typed: words and quoted phrases a session must all contain,
// and `-word` / `-"phrase"` ones it must not; field terms it must pass (or, with '-', fail). Words
// are held case-folded (foldCase).
struct SearchQuery {
    std::vector<std::string> required;
    std::vector<std::string> excluded;
    std::vector<FieldTerm> fields;
    // Field terms that could not be read ("duration>soon: expected a number of seconds"); they
    // are left out of the search, which goes on with the rest.
    std::vector<std::string> problems;

    bool empty() const { return required.empty() && excluded.empty() && fields.empty(); }
    bool operator==(const SearchQuery&) const = default;
};

// Splits at whitespace; "..." keeps a phrase together (an unclosed quote runs to the end), a leading
// '-' excludes the word, phrase or field term after it. A lone '-' and an empty phrase are ignored;
// a '"' inside a word is an ordinary character. A word made of digits only is a session id.
// Field terms: endpoint:, method:, server: (a text, which may be quoted), user:, id: (a number),
// duration>N, duration<N (seconds), queries>N, queries<N, is:failed, is:slow, is:open,
// has:repeated. A field term with nothing after it yet is ignored; other words with a colon
// ("package:shop") are plain words. Never fails: a field term it cannot read goes to `problems`.
SearchQuery parseSearchQuery(std::string_view text);

// One line naming the grammar, for a tooltip and the command line's usage.
std::string searchGrammarSummary();

// Lower-cases the capitals of ASCII, Latin-1, Greek and Cyrillic (and folds final sigma into sigma)
// in UTF-8 text. Every change keeps the byte length, so an offset into the folded text is the same
// offset into the original. Other characters (ß, Latin Extended, ...) are left as they are.
std::string foldCase(std::string_view text);

// Whether `needle` occurs in `haystack`, byte for byte.
bool containsBytes(std::string_view haystack, std::string_view needle);

// What a search looks at in each session, case-folded once per fetch: the session's endpoint,
// method, error and stack trace, its log messages, its queries, its stream messages'
// "endpoint.messageName" (as the inspector shows them) and the error texts of its log entries,
// queries and messages; and the fields that field terms test. Stack traces of entries are left out:
// their line numbers would answer searches for numbers.
class SessionSearchIndex {
public:
    SessionSearchIndex() = default;
    explicit SessionSearchIndex(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions);

    std::size_t size() const { return texts_.size(); }
    // The folded text of one session (its parts separated by NUL characters).
    std::string_view text(std::size_t session) const { return texts_[session]; }
    // Whether the session at this position passes one field term (its `excluded` not applied).
    bool passes(std::size_t session, const FieldTerm& term) const;

private:
    struct Facts {
        std::shared_ptr<SessionLogInfo> info;
        std::optional<std::int64_t> id;
        std::optional<std::int64_t> user;
        std::optional<double> duration;
        std::optional<std::int64_t> queries;
        std::string endpoint, method, server; // folded
        bool failed = false, slow = false, open = false;
        // has:repeated, worked out when first asked: -1 unknown, else 0 or 1.
        mutable signed char repeated = -1;
    };
    std::vector<std::string> texts_;
    std::vector<Facts> facts_;
};

// Whether the session at this position of the index passes the query: every required term occurs in
// its text, no excluded one does, and it passes every field term. An empty query passes every
// session.
bool matches(const SessionSearchIndex& index, std::size_t session, const SearchQuery& query);

// The positions of the sessions that pass, ascending.
std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query);

// Of the sessions in `candidates` (ascending positions), those that pass.
std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query,
                                          const std::vector<std::size_t>& candidates);

// Whether every session that passes `narrower` also passes `wider`, seen from the terms alone: each
// required term of `wider` is part of one of `narrower`, `narrower` excludes all `wider`
// excludes and has all its field terms. Typing on at the end of a term narrows; the matches of the wider
// query then bound the sessions worth looking at.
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
