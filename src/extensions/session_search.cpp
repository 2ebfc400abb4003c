/*
 * Searches sessions by text. The typed query is split into folded terms, and the index holds one
 * folded string per session, so matching is a plain byte search with no case handling. Positions
 * in the index are those of the session list it was built from, and the search results are such
 * positions. When a new query narrows the previous one, the earlier matches can serve as
 * candidates instead of the whole index. The same terms also locate the ranges to highlight in a
 * displayed text.
 */
#include "extensions/session_search.h"

#include <algorithm>
#include <cstring>

namespace corvane {
namespace {

// Compares characters directly, so the locale plays no part and the negative char values of UTF-8
// bytes are no problem.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Separates the parts of a session's text, so that no term matches across two of them: a search
// text cannot hold it (a command line cannot, and parseSearchQuery drops it).
constexpr char kSeparator = '\0';

// Works on the lead byte and the byte after it, rewriting two-byte characters as two bytes: É (C3
// 89) becomes é (C3 A9). This fixed length is what lets offsets carry over to the original text.
void foldInPlace(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') {
                text[i] = char(c + 0x20);
            }
            continue;
        }
        // A lead byte at the very end has no partner to fold, and nothing follows it.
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
                // From Π on, the small letters lie under the next lead byte: Π (CE A0) becomes π
                // (CF 80).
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
            if (next >= 0x80 && next <= 0x8F) {
                // Ё (D0 81) becomes ё (D1 91).
                text[i] = char(0xD1);
                text[i + 1] = char(next + 0x10);
            } else if (next >= 0x90 && next <= 0x9F) {
                text[i + 1] = char(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) {
                // Р (D0 A0) becomes р (D1 80), again crossing to the next lead byte.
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
    // The check on `from` keeps the subtraction from wrapping; a start past the end falls through
    // to find, which returns npos.
    if (needle.size() >= 4 && from <= haystack.size()) {
        const void* hit =
            memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
        return hit ? std::size_t(static_cast<const char*>(hit) - haystack.data()) : std::string_view::npos;
    }
#endif
    return haystack.find(needle, from);
}

void addTerm(SearchQuery& query, std::string term, bool exclude) {
    // Separators go before the empty test, so a term made only of them is dropped too. An empty
    // term must not get into a query: it occurs in every text, so excluding it would reject all
    // sessions, and findMatches would never advance past it.
    std::erase(term, kSeparator);
    if (term.empty()) {
        return;
    }
    term = foldCase(term);
    (exclude ? query.excluded : query.required).push_back(std::move(term));
}

} // namespace

SearchQuery parseSearchQuery(std::string_view text) {
    SearchQuery query;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        bool exclude = false;
        // Only the first '-' is a sign: "--all" excludes the term "-all".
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
            // After an unclosed quote this is one past the size, which ends the loop. Text right
            // behind a closing quote starts a new term: "a b"c gives the terms a b and c.
            i = end + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) {
            ++i;
        }
        addTerm(query, std::string(text.substr(start, i - start)), exclude);
    }
    return query;
}

std::string foldCase(std::string_view text) {
    std::string out(text);
    foldInPlace(out.data(), out.size());
    return out;
}

bool containsBytes(std::string_view haystack, std::string_view needle) {
    return findBytes(haystack, needle) != std::string_view::npos;
}

// Goes over each session twice, first to estimate the size and then to append, so that long texts
// are not repeatedly reallocated. The two passes should cover the same parts.
SessionSearchIndex::SessionSearchIndex(const std::vector<std::shared_ptr<SessionLogInfo>>& sessions) {
    texts_.reserve(sessions.size());
    for (const auto& info : sessions) {
        // Added before the null check so that positions stay aligned with the session list. A null
        // session keeps an empty text, which only a query without required terms can pass.
        std::string& text = texts_.emplace_back();
        if (!info) {
            continue;
        }
        std::size_t size = 0;
        const auto measure = [&size](const std::string& part) { size += part.size() + 1; };
        const SessionLogEntry* entry = info->sessionLogEntry.get();
        if (entry) {
            size += 24;
            for (const auto* part : {&entry->endpoint, &entry->method, &entry->error, &entry->stackTrace}) {
                if (*part) {
                    measure(**part);
                }
            }
        }
        for (const auto& log : info->logs) {
            measure(log->message);
        }
        for (const auto& query : info->queries) {
            measure(query->query);
        }
        for (const auto& message : info->messages) {
            size += message->endpoint.size() + 1 + message->messageName.size() + 1;
        }
        text.reserve(size);

        const auto add = [&text](std::string_view part) {
            text.append(part);
            text.push_back(kSeparator);
        };
        if (entry) {
            if (entry->id) {
                add(std::to_string(*entry->id));
            }
            for (const auto* part : {&entry->endpoint, &entry->method, &entry->error, &entry->stackTrace}) {
                if (*part) {
                    add(**part);
                }
            }
        }
        for (const auto& log : info->logs) {
            add(log->message);
        }
        for (const auto& query : info->queries) {
            add(query->query);
        }
        for (const auto& message : info->messages) {
            // Joined by a dot instead of a separator, so that a term such as "greeting.hello" can
            // match across both.
            text.append(message->endpoint);
            text.push_back('.');
            add(message->messageName);
        }
        // Folding the finished text once is enough; the NUL separators are not changed by it.
        foldInPlace(text.data(), text.size());
    }
}

// The position must be below index.size(). Terms must already be folded, as those from
// parseSearchQuery are.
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

std::vector<std::size_t> matchingSessions(const SessionSearchIndex& index, const SearchQuery& query,
                                          const std::vector<std::size_t>& candidates) {
    std::vector<std::size_t> out;
    out.reserve(candidates.size());
    for (std::size_t i : candidates) {
        // Positions beyond the index, for example from a longer earlier list, are dropped. The
        // result keeps the order of the candidates.
        if (i < index.size() && matches(index, i, query)) {
            out.push_back(i);
        }
    }
    return out;
}

bool narrows(const SearchQuery& narrower, const SearchQuery& wider) {
    for (const std::string& term : wider.required) {
        // A text containing "error" also contains "err", so the longer term covers the shorter
        // one.
        const bool covered = std::any_of(narrower.required.begin(), narrower.required.end(),
                                         [&term](const std::string& t) { return containsBytes(t, term); });
        if (!covered) {
            return false;
        }
    }
    // Excluded terms must be equal, since lengthening one lets more sessions through: "-error"
    // passes a session with "err" that "-err" rejects. A false answer only means the earlier
    // matches cannot be reused.
    return std::all_of(wider.excluded.begin(), wider.excluded.end(), [&narrower](const std::string& term) {
        return std::find(narrower.excluded.begin(), narrower.excluded.end(), term) != narrower.excluded.end();
    });
}

std::vector<TextRange> findMatches(std::string_view text, const SearchQuery& query) {
    std::vector<TextRange> hits;
    if (query.required.empty() || text.empty()) {
        return hits;
    }
    const std::string folded = foldCase(text);
    for (const std::string& term : query.required) {
        // Resumes behind each hit, so "aa" in "aaaa" is found at 0 and 2, not at 1.
        for (std::size_t at = findBytes(folded, term); at != std::string_view::npos;
             at = findBytes(folded, term, at + term.size())) {
            hits.push_back({at, term.size()});
        }
    }
    // Hits come grouped by term; merging needs them by start. Equal starts may come in either
    // order because the merge keeps the larger end.
    std::sort(hits.begin(), hits.end(),
              [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    std::vector<TextRange> merged;
    for (const TextRange& hit : hits) {
        // With <=, touching hits join: {0, 2} and {2, 2} become {0, 4}.
        if (!merged.empty() && hit.start <= merged.back().start + merged.back().length) {
            TextRange& last = merged.back();
            // The maximum matters when a hit lies inside the last range: {1, 2} within {0, 5}
            // leaves the length at 5.
            last.length = std::max(last.start + last.length, hit.start + hit.length) - last.start;
        } else {
            merged.push_back(hit);
        }
    }
    return merged;
}

} // namespace corvane
