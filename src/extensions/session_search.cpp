/*
 * Searches loaded sessions by typed text. parseSearchQuery turns the text into folded terms, field
 * conditions and problems; SessionSearchIndex flattens each session into one folded string plus a
 * set of facts; matches tests a query against both at one position. Positions are those of the
 * session list given to the index, so results refer back to that list. When narrows says a new
 * query can only shrink the last result, that result can serve as the candidates of the second
 * matchingSessions. Terms and texts must go through the same folding, since they are compared byte
 * for byte.
 */
#include "extensions/session_search.h"

#include "extensions/repeated_queries.h"
#include "extensions/session_log_info_extension.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace corvane {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Separates the parts of a session's text, so that no term matches across two of them: a search
// text cannot hold it (a command line cannot, and parseSearchQuery drops it).
constexpr char kSeparator = '\0';

// Rewrites capitals in one pass without changing the length, which findMatches relies on to use
// offsets in folded text as offsets in the original. Each two-byte capital handled here has a
// small letter of two bytes as well.
void foldInPlace(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') {
                text[i] = char(c + 0x20);
            }
            continue;
        }
        // A lead byte with nothing after it stays as it is. startsWithFolded can cause this, as it
        // cuts the text at a byte count that may fall inside a character.
        if (i + 1 >= size) {
            break;
        }
        const auto next = static_cast<unsigned char>(text[i + 1]);
        switch (c) {
        case 0xC3: // U+00C0..U+00DE, except U+00D7 (multiplication sign)
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                text[i + 1] = char(next + 0x20);
            }
            break;
        case 0xCE: // Greek capitals U+0391..U+03A9 (U+03A2 is unassigned)
            if (next >= 0x91 && next <= 0x9F) {
                text[i + 1] = char(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xA9 && next != 0xA2) {
                text[i] = char(0xCF);
                text[i + 1] = char(next - 0x20);
            }
            break;
        case 0xCF: // final sigma U+03C2 reads as sigma U+03C3
            if (next == 0x82) {
                text[i + 1] = char(0x83);
            }
            break;
        case 0xD0: // Cyrillic capitals U+0400..U+042F
            // Three ranges, because the small letters cross into lead byte D1: U+0401 (D0 81)
            // becomes D1 91, U+0410 (D0 90) becomes D0 B0 and U+0420 (D0 A0) becomes D1 80.
            if (next >= 0x80 && next <= 0x8F) {
                text[i] = char(0xD1);
                text[i + 1] = char(next + 0x10);
            } else if (next >= 0x90 && next <= 0x9F) {
                text[i + 1] = char(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) {
                text[i] = char(0xD1);
                text[i + 1] = char(next - 0x20);
            }
            break;
        default:
            continue; // a continuation byte or a lead byte of a character left alone
        }
        ++i; // the pair is done
    }
}

// The first occurrence of needle in haystack at or after `from`, or npos. Long needles go to the C
// library's memmem, which skips ahead by pairs of bytes; short ones search for their first byte.
std::size_t findBytes(std::string_view haystack, std::string_view needle, std::size_t from = 0) {
#if defined(__GLIBC__) || defined(__APPLE__)
    // The check on `from` keeps the subtraction below from wrapping round; a start past the end
    // goes to find, which answers npos.
    if (needle.size() >= 4 && from <= haystack.size()) {
        const void* hit =
            memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
        return hit ? std::size_t(static_cast<const char*>(hit) - haystack.data()) : std::string_view::npos;
    }
#endif
    return haystack.find(needle, from);
}

// Takes one word or phrase into the query. Emptiness is tested after the separators are dropped,
// so no empty term is stored: it would occur in every text, and findMatches would never move past
// it.
void addTerm(SearchQuery& query, std::string term, bool exclude) {
    std::erase(term, kSeparator);
    if (term.empty()) {
        return;
    }
    term = foldCase(term);
    (exclude ? query.excluded : query.required).push_back(std::move(term));
}

// One row of the table below. The prefix must be in small letters, as startsWithFolded folds only
// the text; no prefix begins another, so the order of the rows does not matter.
struct FieldPrefix {
    std::string_view prefix;
    SearchField field;
};

// "is:" and "has:" name their condition in the value; the others take a text or a number.
constexpr FieldPrefix kPrefixes[] = {
    {"endpoint:", SearchField::endpoint},
    {"method:", SearchField::method},
    {"server:", SearchField::server},
    {"user:", SearchField::user},
    {"id:", SearchField::id},
    {"duration>", SearchField::durationAbove},
    {"duration<", SearchField::durationBelow},
    {"queries>", SearchField::queriesAbove},
    {"queries<", SearchField::queriesBelow},
    {"is:", SearchField::failed},
    {"has:", SearchField::repeated},
};

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && foldCase(text.substr(0, prefix.size())) == prefix;
}

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole text must be the number, so "1.5s" is refused. from_chars also accepts "inf" and
// "nan", which isfinite turns away: a NaN would compare false with every duration and would not
// equal itself in narrows.
std::optional<double> readNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Reads a signed 64-bit number, all of it or nothing: "12a", "1.5", "+3" and values out of range
// give nullopt, while "-3" is read.
std::optional<std::int64_t> readWhole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads a field term's value into `term`; false (with a problem said) when it cannot.
bool readFieldValue(FieldTerm& term, std::string_view prefix, std::string_view value, std::string& problem) {
    const std::string written = std::string(prefix) + std::string(value);
    switch (term.field) {
    case SearchField::endpoint:
    case SearchField::method:
    case SearchField::server:
        term.text = foldCase(value);
        return true;
    case SearchField::user:
    case SearchField::id:
        if (const auto whole = readWhole(value)) {
            term.number = double(*whole);
            // The digits are kept as well, so id:7 and a bare 7 from parseSearchQuery give equal
            // terms, which narrows compares with ==.
            term.text = std::string(value);
            return true;
        }
        problem = written + ": expected a whole number";
        return false;
    case SearchField::durationAbove:
    case SearchField::durationBelow:
        if (const auto number = readNumber(value)) {
            term.number = *number;
            return true;
        }
        problem = written + ": expected a number of seconds";
        return false;
    case SearchField::queriesAbove:
    case SearchField::queriesBelow:
        if (const auto whole = readWhole(value)) {
            term.number = double(*whole);
            return true;
        }
        problem = written + ": expected a whole number";
        return false;
    case SearchField::failed:
    case SearchField::slow:
    case SearchField::open: {
        // The table enters each is: term as failed; the value decides here which of the three
        // conditions it is.
        const std::string name = foldCase(value);
        if (name == "failed") {
            term.field = SearchField::failed;
        } else if (name == "slow") {
            term.field = SearchField::slow;
        } else if (name == "open") {
            term.field = SearchField::open;
        } else {
            problem = written + ": expected is:failed, is:slow or is:open";
            return false;
        }
        return true;
    }
    case SearchField::repeated:
        if (foldCase(value) == "repeated") {
            return true;
        }
        problem = written + ": expected has:repeated";
        return false;
    }
    return false;
}

// The end of a value starting at `i`: a quoted one runs to its closing quote (or the end).
std::size_t valueEnd(std::string_view text, std::size_t i, bool& quoted) {
    // For a closed quoted value the result is the position of the closing quote itself, not the
    // one after it; the caller uses `quoted` to step over both quotes.
    quoted = i < text.size() && text[i] == '"';
    if (quoted) {
        const std::size_t end = text.find('"', i + 1);
        return end == std::string_view::npos ? text.size() : end;
    }
    while (i < text.size() && !isSpace(text[i])) {
        ++i;
    }
    return i;
}

} // namespace

// One pass from left to right, where each turn skips a space or takes one term, trying a quoted
// phrase, then a field prefix, then a plain word. Since `i` moves forward every turn, the loop
// ends for any input.
SearchQuery parseSearchQuery(std::string_view text) {
    SearchQuery query;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        bool exclude = false;
        if (text[i] == '-') {
            exclude = true;
            ++i;
            if (i == text.size() || isSpace(text[i])) {
                continue; // a lone '-'
            }
        }
        if (text[i] == '"') {
            const std::size_t start = i + 1;
            std::size_t end = text.find('"', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            addTerm(query, std::string(text.substr(start, end - start)), exclude);
            // Goes past the closing quote, or past the end of the text when there was none, which
            // ends the loop. Text straight after the quote starts a new term: "a b"c gives the
            // phrase and then c.
            i = end + 1;
            continue;
        }
        const auto prefix =
            std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                         [&](const FieldPrefix& p) { return startsWithFolded(text.substr(i), p.prefix); });
        if (prefix != std::end(kPrefixes)) {
            const std::size_t start = i + prefix->prefix.size();
            bool quoted = false;
            const std::size_t end = valueEnd(text, start, quoted);
            // With endpoint:"my shop", start is 9 and end is 17, so the value is the 7 bytes from
            // 10 and `i` goes on at 18. Unquoted, `quoted` counts as 0 and nothing is stepped
            // over.
            const std::string_view value = text.substr(start + quoted, end - start - quoted);
            i = end + quoted;
            if (value.empty()) {
                continue; // still being typed
            }
            FieldTerm term{prefix->field, {}, 0, exclude};
            std::string problem;
            if (readFieldValue(term, prefix->prefix, value, problem)) {
                query.fields.push_back(std::move(term));
            } else {
                query.problems.push_back(std::move(problem));
            }
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) {
            ++i;
        }
        const std::string_view word = text.substr(start, i - start);
        // isDigits keeps out a signed number, which readWhole would accept: "--5" excludes the
        // text "-5".
        if (isDigits(word)) {
            // Digits beyond the 64-bit range are no id; they fall through to addTerm and are
            // searched for as text.
            if (const auto id = readWhole(word)) {
                query.fields.push_back({SearchField::id, std::string(word), double(*id), exclude});
                continue;
            }
        }
        addTerm(query, std::string(word), exclude);
    }
    return query;
}

// Written by hand, so a new row in kPrefixes or a new name in readFieldValue has to be added here
// too.
std::string searchGrammarSummary() {
    return "Words and \"phrases\" every session must contain (session, entry and message texts and "
           "errors); -word excludes.\n"
           "A bare number is a session id. Fields: endpoint:, method:, server: (text), user:, id: "
           "(numbers),\n"
           "duration>N, duration<N (seconds), queries>N, queries<N, is:failed, is:slow, is:open, "
           "has:repeated; -field excludes.";
}

std::string foldCase(std::string_view text) {
    std::string out(text);
    foldInPlace(out.data(), out.size());
    return out;
}

bool containsBytes(std::string_view haystack, std::string_view needle) {
    return findBytes(haystack, needle) != std::string_view::npos;
}

// Goes over each session twice, first to add up the size of its text and then to append the parts,
// so the string's room is reserved once. Texts and facts stand at the same positions as the
// sessions.
SessionSearchIndex::SessionSearchIndex(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    texts_.reserve(sessions.size());
    facts_.reserve(sessions.size());
    for (const auto& info : sessions) {
        std::string& text = texts_.emplace_back();
        Facts& facts = facts_.emplace_back();
        // A null session still takes its place, with an empty text and default facts, so later
        // positions keep matching the list. It passes no required term, but it does pass an empty
        // query or one that only excludes.
        if (!info) {
            continue;
        }
        facts.info = info;
        std::size_t size = 0;
        const auto measure = [&size](const std::optional<std::string>& part) {
            size += part ? part->size() + 1 : 0;
        };
        const SessionLogEntry* entry = info->sessionLogEntry.get();
        if (entry) {
            for (const auto* part : {&entry->endpoint, &entry->method, &entry->error, &entry->stackTrace}) {
                measure(*part);
            }
            facts.id = entry->id;
            facts.user = entry->authenticatedUserId;
            facts.duration = entry->duration;
            facts.queries = entry->numQueries;
            facts.endpoint = foldCase(entry->endpoint.value_or(std::string()));
            facts.method = foldCase(entry->method.value_or(std::string()));
            facts.server = foldCase(entry->serverId);
            facts.slow = entry->slow.value_or(false);
            facts.open = entry->isOpen.value_or(false);
        }
        // Set outside the entry block because a failed stream message marks the session even when
        // it has no entry of its own.
        facts.failed = hasError(*info);
        for (const auto& log : info->logs) {
            size += log->message.size() + 1;
            measure(log->error);
        }
        for (const auto& query : info->queries) {
            size += query->query.size() + 1;
            measure(query->error);
        }
        for (const auto& message : info->messages) {
            size += message->endpoint.size() + 1 + message->messageName.size() + 1;
            measure(message->error);
        }
        text.reserve(size);

        const auto add = [&text](std::string_view part) {
            text.append(part);
            text.push_back(kSeparator);
        };
        const auto addIf = [&add](const std::optional<std::string>& part) {
            if (part) {
                add(*part);
            }
        };
        if (entry) {
            for (const auto* part : {&entry->endpoint, &entry->method, &entry->error, &entry->stackTrace}) {
                addIf(*part);
            }
        }
        for (const auto& log : info->logs) {
            add(log->message);
            addIf(log->error);
        }
        for (const auto& query : info->queries) {
            add(query->query);
            addIf(query->error);
        }
        for (const auto& message : info->messages) {
            // Joined with '.' and no separator, so that a term such as greeting.hello can match
            // across the two.
            text.append(message->endpoint);
            text.push_back('.');
            add(message->messageName);
            addIf(message->error);
        }
        foldInPlace(text.data(), text.size());
    }
}

// Gives the plain answer, which matches turns round for excluded terms. A value the session lacks
// fails its test either way: without a duration neither duration>5 nor duration<5 passes, so
// -duration>5 keeps such a session where duration<5 drops it.
bool SessionSearchIndex::passes(std::size_t session, const FieldTerm& term) const {
    const Facts& facts = facts_[session];
    switch (term.field) {
    case SearchField::endpoint:
        return containsBytes(facts.endpoint, term.text);
    case SearchField::method:
        return containsBytes(facts.method, term.text);
    case SearchField::server:
        return containsBytes(facts.server, term.text);
    case SearchField::user:
        return facts.user && double(*facts.user) == term.number;
    case SearchField::id:
        return facts.id && double(*facts.id) == term.number;
    case SearchField::durationAbove:
        return facts.duration && *facts.duration > term.number;
    case SearchField::durationBelow:
        return facts.duration && *facts.duration < term.number;
    case SearchField::queriesAbove:
        return facts.queries && double(*facts.queries) > term.number;
    case SearchField::queriesBelow:
        return facts.queries && double(*facts.queries) < term.number;
    case SearchField::failed:
        return facts.failed;
    case SearchField::slow:
        return facts.slow;
    case SearchField::open:
        return facts.open;
    case SearchField::repeated:
        // Counting shapes is put off until a has:repeated term first asks, and the answer is kept,
        // so later searches on this index do not count again.
        if (facts.repeated < 0) {
            facts.repeated = facts.info && hasRepeatedQuery(*facts.info) ? 1 : 0;
        }
        return facts.repeated == 1;
    }
    return false;
}

bool matches(const SessionSearchIndex& index, std::size_t session, const SearchQuery& query) {
    const std::string_view text = index.text(session);
    for (const std::string& term : query.required) {
        if (!containsBytes(text, term)) {
            return false;
        }
    }
    for (const std::string& term : query.excluded) {
        if (containsBytes(text, term)) {
            return false;
        }
    }
    for (const FieldTerm& term : query.fields) {
        // Equal means failure in both cases: a plain term that did not pass (false, false) or an
        // excluded one that did (true, true).
        if (index.passes(session, term) == term.excluded) {
            return false;
        }
    }
    return true;
}

std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query) {
    std::vector<std::size_t> out;
    out.reserve(index.size());
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (matches(index, i, query)) {
            out.push_back(i);
        }
    }
    return out;
}

// Keeps the order of the candidates, so ascending positions stay ascending. A position past the
// end of the index is dropped: {1, 4, 9} on five sessions tests 1 and 4 only.
std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query,
                                          const std::vector<std::size_t>& candidates) {
    std::vector<std::size_t> out;
    out.reserve(candidates.size());
    for (std::size_t i : candidates) {
        if (i < index.size() && matches(index, i, query)) {
            out.push_back(i);
        }
    }
    return out;
}

// True is a promise that the wider result can be searched instead of all sessions, so doubt must
// give false. An empty wider query gives true for any narrower one.
bool narrows(const SearchQuery& narrower, const SearchQuery& wider) {
    for (const std::string& term : wider.required) {
        const bool covered = std::any_of(narrower.required.begin(), narrower.required.end(),
                                         [&term](const std::string& t) { return containsBytes(t, term); });
        if (!covered) {
            return false;
        }
    }
    // Fields need an equal term, since typing on can widen them: duration<1 becoming duration<10
    // lets more sessions through.
    const bool fieldsKept =
        std::all_of(wider.fields.begin(), wider.fields.end(), [&narrower](const FieldTerm& term) {
            return std::find(narrower.fields.begin(), narrower.fields.end(), term) != narrower.fields.end();
        });
    // Excluded terms must also be present unchanged, because a longer one excludes less: -shop
    // turns away "shopkeeper" while -shopping does not.
    return fieldsKept &&
           std::all_of(wider.excluded.begin(), wider.excluded.end(), [&narrower](const std::string& term) {
               return std::find(narrower.excluded.begin(), narrower.excluded.end(), term) !=
                      narrower.excluded.end();
           });
}

// Searches a folded copy and reports offsets valid in the original. The terms must already be
// folded and not empty, as parseSearchQuery leaves them.
std::vector<TextRange> findMatches(std::string_view text, const SearchQuery& query) {
    std::vector<TextRange> hits;
    if (query.required.empty() || text.empty()) {
        return hits;
    }
    const std::string folded = foldCase(text);
    for (const std::string& term : query.required) {
        for (std::size_t at = findBytes(folded, term); at != std::string_view::npos;
             at = findBytes(folded, term, at + term.size())) {
            hits.push_back({at, term.size()});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    std::vector<TextRange> merged;
    for (const TextRange& hit : hits) {
        // As hits are sorted by start, each can only join the last range. In "banana" the terms
        // ana and nan give {1, 3} and {2, 3}; 2 <= 4, so they become {1, 4}.
        if (!merged.empty() && hit.start <= merged.back().start + merged.back().length) {
            TextRange& last = merged.back();
            // The maximum matters when a hit lies inside the range before it: {0, 7} followed by
            // {1, 2} stays 7 long.
            last.length = std::max(last.start + last.length, hit.start + hit.length) - last.start;
        } else {
            merged.push_back(hit);
        }
    }
    return merged;
}

} // namespace corvane
