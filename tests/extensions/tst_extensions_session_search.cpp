/*
 * Checks the search over session logs from the typed text to the marked result. `parseSearchQuery`
 * splits the text into required and excluded words, field terms and problems; `matchingSessions`
 * runs that query against a `SessionSearchIndex`; `narrows` tells whether a new search may look
 * only among the matches of the previous one; `findMatches` gives the byte ranges to highlight.
 * Expected matches are positions in the list from `fixture`, so its order and its values must stay
 * in step with the rows. The tests also hold `foldCase` to an unchanged byte length.
 */
#include "extensions/session_search.h"

#include <QtTest>

using namespace corvane;

namespace {

// Turns the parser's strings into a `QStringList`, so they can be compared with the columns
// directly.
QStringList qt(const std::vector<std::string>& terms) {
    QStringList out;
    for (const std::string& term : terms) {
        out << QString::fromStdString(term);
    }
    return out;
}

// The search code takes UTF-8 bytes, while the test columns hold `QString`.
SearchQuery queryOf(const QString& text) {
    return parseSearchQuery(text.toStdString());
}

// The texts are taken by value so that the loops can move them into the entries. An empty id
// leaves the session without one.
std::shared_ptr<SessionLogInfo> session(std::optional<std::int64_t> id, const char* endpoint,
                                        const char* method, std::vector<std::string> logs,
                                        std::vector<std::string> queries = {}) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = id;
    info->sessionLogEntry->endpoint = endpoint;
    info->sessionLogEntry->method = method;
    for (std::string& text : logs) {
        auto log = std::make_shared<LogEntry>();
        log->message = std::move(text);
        info->logs.push_back(log);
    }
    for (std::string& text : queries) {
        auto query = std::make_shared<QueryLogEntry>();
        query->query = std::move(text);
        info->queries.push_back(query);
    }
    return info;
}

// Four sessions, each field a search reads appearing in one of them.
std::vector<std::shared_ptr<SessionLogInfo>> fixture() {
    auto failed = session(101, "order", "checkout", {"Handling checkout for customer 42"},
                          {"SELECT * FROM \"order\" WHERE id = 7"});
    // The phrase `order not found` occurs in this session only, which lets the phrase rows tell it
    // from the other order session.
    failed->sessionLogEntry->error = "StateError: order not found";
    failed->sessionLogEntry->stackTrace = "#0 OrderRepo.find (package:shop/order_repo.dart:303:3)";
    failed->sessionLogEntry->serverId = "eu-1";
    // This 2.5 and the 0.25 of the next session are the only durations set: `duration>1` finds one
    // session, `duration>0.2` finds both, and the other two never pass.
    failed->sessionLogEntry->duration = 2.5;
    failed->sessionLogEntry->numQueries = 12;
    failed->sessionLogEntry->authenticatedUserId = 7;
    // This message carries no error. It is there to be found by its endpoint and name joined with
    // a point.
    auto message = std::make_shared<MessageLogEntry>();
    message->endpoint = "orderUpdates";
    message->messageName = "StatusChanged";
    failed->messages.push_back(message);

    // The second log text mixes capitals and small letters outside ASCII, so finding it needs
    // folding on both sides.
    auto products = session(202, "product", "list", {"Cache miss for product:77", "GRÖßE geändert"},
                            {"SELECT * FROM product"});
    products->logs.front()->error = "Timeout talking to the cache";
    // This trace belongs to a log entry, not to the session, and is not searched: `cache.dart`
    // finds nothing.
    products->logs.front()->stackTrace = "#0 Cache.get (package:shop/cache.dart:101:1)";
    // The errors of this session sit on a log entry and a query. They can be found as text but do
    // not make `is:failed` match.
    products->queries.front()->error = "deadlock detected";
    products->sessionLogEntry->serverId = "us-2";
    products->sessionLogEntry->duration = 0.25;
    products->sessionLogEntry->numQueries = 1;
    products->sessionLogEntry->slow = true;
    // Failed only through a stream message: the mark is red all the same.
    auto cancelled = session(303, "order", "cancel", {"Order 9 cancelled"});
    cancelled->sessionLogEntry->isOpen = true;
    cancelled->sessionLogEntry->serverId = "eu-1";
    auto failedMessage = std::make_shared<MessageLogEntry>();
    failedMessage->endpoint = "orderUpdates";
    failedMessage->messageName = "Cancel";
    failedMessage->error = "Order 9 is not being tracked";
    cancelled->messages.push_back(failedMessage);
    // Five queries of one shape make `has:repeated` match. `numQueries` stays unset, so
    // `queries>1` does not find this session although it holds five entries.
    for (int i = 0; i < 5; ++i) {
        auto query = std::make_shared<QueryLogEntry>();
        query->query = "SELECT * FROM line WHERE id = " + std::to_string(i);
        cancelled->queries.push_back(query);
    }
    // A session record the server left out: its entries are still searched.
    auto bare = std::make_shared<SessionLogInfo>();
    // Only the list of logs is taken from the temporary session; the shared pointers keep the
    // entries alive. `sessionLogEntry` stays null.
    bare->logs = session({}, "", "", {"orphan entry"})->logs;
    // Positions 0 to 3 in the rows below refer to this order.
    return {failed, products, cancelled, bare};
}

// Converts the positions to `int`, so that the rows can be written as short lists.
QList<int> positions(const std::vector<std::size_t>& found) {
    QList<int> out;
    for (std::size_t i : found) {
        out << int(i);
    }
    return out;
}

} // namespace

class TestSessionSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<QStringList>("excluded");
        QTest::newRow("empty") << "" << QStringList{} << QStringList{};
        QTest::newRow("only whitespace") << " \t\n " << QStringList{} << QStringList{};
        QTest::newRow("words, folded")
            << "Order  NOT\tfound" << QStringList{"order", "not", "found"} << QStringList{};
        // The two spaces inside the quotes are kept, so the phrase matches only a text with the
        // same spacing.
        QTest::newRow("phrase keeps its spaces")
            << "\"Order  not found\"" << QStringList{"order  not found"} << QStringList{};
        // The space after `not` belongs to the phrase, since only a closing quote would end it.
        QTest::newRow("unclosed quote runs to the end")
            << "pay \"order not " << QStringList{"pay", "order not "} << QStringList{};
        QTest::newRow("excluded word") << "-Timeout ok" << QStringList{"ok"} << QStringList{"timeout"};
        QTest::newRow("excluded phrase")
            << "-\"not found\" x" << QStringList{"x"} << QStringList{"not found"};
        QTest::newRow("lone dashes ignored") << "- a -" << QStringList{"a"} << QStringList{};
        QTest::newRow("dash inside a word") << "sku-77812" << QStringList{"sku-77812"} << QStringList{};
        // Only the first dash means exclusion; the second is part of the word.
        QTest::newRow("double dash excludes a dashed word") << "--x" << QStringList{} << QStringList{"-x"};
        // An empty term is contained in any text, so keeping `-""` would rule out whole searches.
        // Both forms are dropped instead.
        QTest::newRow("empty phrases ignored") << "\"\" a -\"\"" << QStringList{"a"} << QStringList{};
        // A quote opens a phrase only at the start of a term.
        QTest::newRow("quote inside a word is a character") << "a\"b" << QStringList{"a\"b"} << QStringList{};
        QTest::newRow("phrase then word without a space")
            << "\"ab\"cd" << QStringList{"ab", "cd"} << QStringList{};
        QTest::newRow("non-ASCII folded")
            << "ÄÖÜ Straße ПРИВЕТ" << QStringList{"äöü", "straße", "привет"} << QStringList{};
    }
    void parseFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fields"); // field index, value, '-' when excluded; ';' between
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("words");
        // Writes the number of the enum value, so the rows do not depend on the actual numbering.
        const auto f = [](SearchField field) { return QString::number(int(field)); };
        QTest::newRow("endpoint, folded")
            << "endpoint:Order" << f(SearchField::endpoint) + " order" << QStringList{} << QStringList{};
        QTest::newRow("quoted value")
            << "method:\"a b\" x" << f(SearchField::method) + " a b" << QStringList{} << QStringList{"x"};
        QTest::newRow("prefix in any case")
            << "SERVER:eu" << f(SearchField::server) + " eu" << QStringList{} << QStringList{};
        // A whole number on its own becomes an id term and leaves no word behind.
        QTest::newRow("bare number") << "298" << f(SearchField::id) + " 298" << QStringList{}
                                     << QStringList{};
        QTest::newRow("excluded bare number")
            << "-298" << f(SearchField::id) + " 298 -" << QStringList{} << QStringList{};
        // Thirty digits do not fit into a 64-bit id. The text is then searched as a word and no
        // problem is reported.
        QTest::newRow("number too long for an id is a word")
            << "123456789012345678901234567890" << QString() << QStringList{}
            << QStringList{"123456789012345678901234567890"};
        QTest::newRow("number with a point is a word")
            << "4.5" << QString() << QStringList{} << QStringList{"4.5"};
        QTest::newRow("durations") << "duration>1.5 duration<3"
                                   << f(SearchField::durationAbove) + " 1.5;" +
                                          f(SearchField::durationBelow) + " 3"
                                   << QStringList{} << QStringList{};
        QTest::newRow("queries") << "queries>10" << f(SearchField::queriesAbove) + " 10" << QStringList{}
                                 << QStringList{};
        // Conditions have no value, so the part after the field number is empty. That is why the
        // excluded one shows two spaces before its dash.
        QTest::newRow("conditions") << "is:failed -is:slow is:open has:repeated"
                                    << f(SearchField::failed) + " ;" + f(SearchField::slow) + "  -;" +
                                           f(SearchField::open) + " ;" + f(SearchField::repeated) + " "
                                    << QStringList{} << QStringList{};
        // A value that cannot be read yields a problem naming the whole term, and neither a field
        // term nor a word.
        QTest::newRow("bad duration")
            << "duration>soon" << QString() << QStringList{"duration>soon: expected a number of seconds"}
            << QStringList{};
        QTest::newRow("bad user") << "user:bob" << QString()
                                  << QStringList{"user:bob: expected a whole number"} << QStringList{};
        QTest::newRow("bad queries") << "queries>1.5" << QString()
                                     << QStringList{"queries>1.5: expected a whole number"} << QStringList{};
        QTest::newRow("unknown condition")
            << "is:broken" << QString() << QStringList{"is:broken: expected is:failed, is:slow or is:open"}
            << QStringList{};
        QTest::newRow("unknown has") << "has:bugs" << QString()
                                     << QStringList{"has:bugs: expected has:repeated"} << QStringList{};
        // A prefix without a value is what the user has while still typing, so it gives no term
        // and no problem.
        QTest::newRow("empty value ignored")
            << "endpoint: is: duration>" << QString() << QStringList{} << QStringList{};
        // Only known prefixes make a field term; with others the colon is an ordinary character.
        QTest::newRow("other prefixes are words")
            << "package:shop" << QString() << QStringList{} << QStringList{"package:shop"};
    }
    void parseFields() {
        QFETCH(QString, text);
        QFETCH(QString, fields);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, words);
        const SearchQuery query = queryOf(text);
        QStringList got;
        for (const FieldTerm& term : query.fields) {
            // Terms between these two enum values are printed from `number`, the others from
            // `text`. A new field that carries a number has to lie inside this range, or the row
            // will show its text instead.
            const bool numeric =
                term.field >= SearchField::durationAbove && term.field <= SearchField::queriesBelow;
            got << QString::number(int(term.field)) + u' ' +
                       (numeric ? QString::number(term.number) : QString::fromStdString(term.text)) +
                       (term.excluded ? QStringLiteral(" -") : QString());
        }
        QCOMPARE(got.join(u';'), fields);
        QCOMPARE(qt(query.problems), problems);
        QCOMPARE(qt(query.required), words);
    }

    void parse() {
        QFETCH(QString, text);
        QFETCH(QStringList, required);
        QFETCH(QStringList, excluded);
        const SearchQuery query = queryOf(text);
        QCOMPARE(qt(query.required), required);
        QCOMPARE(qt(query.excluded), excluded);
        // The rows of this test contain no field terms, so the two word lists alone decide whether
        // the query is empty.
        QCOMPARE(query.empty(), required.isEmpty() && excluded.isEmpty());
    }

    // Capitals of ASCII, Latin-1, Greek and Cyrillic fold; the rest stays; the byte length never changes.
    void fold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // The signs `@`, `[`, `` ` `` and `{` are the direct neighbours of A to Z and a to z in
        // ASCII, so a range that is one too wide would change them.
        QTest::newRow("ASCII") << "Hello WORLD 123 [@`{]"
                               << "hello world 123 [@`{]";
        // The multiplication sign lies between Ö and Ø. Shifted like a letter it would become the
        // division sign.
        QTest::newRow("Latin-1 capitals, not the multiplication sign") << "ÀÉÎÕÜÞ × Ø"
                                                                       << "àéîõüþ × ø";
        QTest::newRow("Latin-1 small letters and sharp s stay") << "àÿß"
                                                                << "àÿß";
        // ẞ takes three bytes and ß two, so folding it would break the rule that the length stays
        // the same.
        QTest::newRow("outside Latin-1 stays") << "ŸĀ ẞ"
                                               << "ŸĀ ẞ";
        // Both small sigmas end up as σ, so a word is found whether the letter stands at its end
        // or inside it.
        QTest::newRow("Greek, final sigma as sigma") << "ΑΣΠΡΟΣ ΩΡΑ λόγος"
                                                     << "ασπροσ ωρα λόγοσ";
        // Ё and Ѐ lie 0x50 below their small letters, А to Я only 0x20, so the two groups need
        // different steps.
        QTest::newRow("Cyrillic") << "ПРИВЕТ ЁЖ Ѐ АЯ"
                                  << "привет ёж ѐ ая";
        QTest::newRow("other scripts stay") << "日本 😀 Ǆ"
                                            << "日本 😀 Ǆ";
        QTest::newRow("empty") << QString() << QString();
    }
    void fold() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        const std::string bytes = text.toStdString();
        const std::string out = foldCase(bytes);
        QCOMPARE(QString::fromStdString(out), folded);
        // Equal length is what allows an offset found in the folded text to be used on the
        // original.
        QCOMPARE(out.size(), bytes.size());
        // A lead byte at the very end (cut text) is left as it is.
        QCOMPARE(foldCase("A\xC3"), std::string("a\xC3"));
    }

    void matching_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("empty: all") << "" << QList<int>{0, 1, 2, 3};
        // A dash alone produces no term, so this search is as empty as the one before it.
        QTest::newRow("lone dash: all") << "-" << QList<int>{0, 1, 2, 3};
        QTest::newRow("endpoint, any case") << "ORDER" << QList<int>{0, 2};
        QTest::newRow("id") << "202" << QList<int>{1};
        QTest::newRow("method") << "cancel" << QList<int>{2};
        QTest::newRow("session error phrase") << "\"order NOT found\"" << QList<int>{0};
        QTest::newRow("stack trace") << "package:shop/order_repo" << QList<int>{0};
        QTest::newRow("query text") << "\"where id = 7\"" << QList<int>{0};
        // Endpoint and name are searched as one text with a point between them, so a term may run
        // across the point.
        QTest::newRow("message shown as endpoint.name") << "orderupdates.statuschanged" << QList<int>{0};
        QTest::newRow("log message of a session without record") << "orphan" << QList<int>{3};
        QTest::newRow("Latin-1 capitals") << "größe GEÄNDERT" << QList<int>{1};
        // `checkout` occurs in session 0 and `product` in session 1. No session has both, so
        // nothing is found.
        QTest::newRow("all words needed") << "checkout product" << QList<int>{};
        QTest::newRow("words anywhere, phrase in order") << "checkout customer" << QList<int>{0};
        // Quotes turn the number back into text; without them 42 would be an id that no session
        // has.
        QTest::newRow("quoted number is text") << "\"42\" customer" << QList<int>{0};
        QTest::newRow("phrase out of order") << "\"42 customer\"" << QList<int>{};
        // `list` is the method of session 1 and `Cache` starts its first log message. The parts
        // are kept separate, so a phrase cannot run from one into the next.
        QTest::newRow("phrase never spans two parts") << "\"list cache\"" << QList<int>{};
        QTest::newRow("exclude a word") << "order -cancel" << QList<int>{0};
        QTest::newRow("exclude a phrase") << "order -\"not found\"" << QList<int>{2};
        // With nothing required, the search starts from the whole list and takes away the sessions
        // that contain the word.
        QTest::newRow("exclude only") << "-order" << QList<int>{1, 3};
        QTest::newRow("unclosed phrase") << "\"order not" << QList<int>{0};
        QTest::newRow("stream message error") << "tracked" << QList<int>{2};
        QTest::newRow("log entry error") << "timeout" << QList<int>{1};
        QTest::newRow("query error") << "deadlock" << QList<int>{1};
        QTest::newRow("entry stack traces are not read") << "cache.dart" << QList<int>{};
        // 303 is also a line of session 101's trace: a bare number is an id only.
        QTest::newRow("bare number is the id") << "303" << QList<int>{2};
        QTest::newRow("bare number never a line") << "101" << QList<int>{0};
        // The session without a record has no id, so it cannot be the excluded one and stays in
        // the result.
        QTest::newRow("excluded id") << "-303" << QList<int>{0, 1, 3};
        QTest::newRow("id: field") << "id:202" << QList<int>{1};
        // The value may be any part of the endpoint: `ORD` is found in `order`, after folding.
        QTest::newRow("endpoint contains, any case") << "endpoint:ORD" << QList<int>{0, 2};
        QTest::newRow("endpoint quoted") << "endpoint:\"product\"" << QList<int>{1};
        QTest::newRow("method") << "method:cancel" << QList<int>{2};
        QTest::newRow("server") << "server:eu" << QList<int>{0, 2};
        // A session without a server fails `server:eu` and therefore passes when the term is
        // excluded.
        QTest::newRow("excluded server") << "-server:eu" << QList<int>{1, 3};
        QTest::newRow("user") << "user:7" << QList<int>{0};
        QTest::newRow("duration above") << "duration>1" << QList<int>{0};
        QTest::newRow("duration below, absent never passes") << "duration<1" << QList<int>{1};
        QTest::newRow("duration in fractions") << "duration>0.2" << QList<int>{0, 1};
        QTest::newRow("queries above") << "queries>1" << QList<int>{0};
        QTest::newRow("queries below") << "queries<2" << QList<int>{1};
        // Session 0 failed through its own error, session 2 through a stream message. Session 1
        // has only entry errors and is not listed.
        QTest::newRow("is:failed is the red mark") << "is:failed" << QList<int>{0, 2};
        QTest::newRow("is:slow") << "is:slow" << QList<int>{1};
        QTest::newRow("is:open") << "IS:OPEN" << QList<int>{2};
        QTest::newRow("not failed") << "-is:failed" << QList<int>{1, 3};
        QTest::newRow("has:repeated") << "has:repeated" << QList<int>{2};
        // `is:failed` and `endpoint:order` leave 0 and 2; the excluded word occurs in the message
        // error of 2 and removes it.
        QTest::newRow("fields and words together") << "is:failed endpoint:order -tracked" << QList<int>{0};
        // The term that cannot be read restricts nothing, so `order` alone decides.
        QTest::newRow("unreadable field term is left out") << "duration>soon order" << QList<int>{0, 2};
        QTest::newRow("field being typed is left out") << "endpoint: cancel" << QList<int>{2};
        QTest::newRow("other colon words are words") << "product:77" << QList<int>{1};
    }
    void matching() {
        QFETCH(QString, search);
        QFETCH(QList<int>, found);
        const auto sessions = fixture();
        const SessionSearchIndex index(sessions);
        QCOMPARE(index.size(), sessions.size());
        const SearchQuery query = queryOf(search);
        QCOMPARE(positions(matchingSessions(index, query)), found);
        // Asks about one session at a time as well, so that `matches` and `matchingSessions`
        // cannot drift apart.
        for (int i = 0; i < int(sessions.size()); ++i) {
            QCOMPARE(matches(index, std::size_t(i), query), found.contains(i));
        }
    }

    // Typing on narrows: the matches of the longer search are found among those of the shorter one.
    void narrowing_data() {
        QTest::addColumn<QString>("narrower");
        QTest::addColumn<QString>("wider");
        QTest::addColumn<bool>("narrows");
        // A text that contains `orde` also contains `ord`, so the shorter search already found
        // each match of the longer one.
        QTest::newRow("a letter more") << "orde"
                                       << "ord" << true;
        QTest::newRow("a letter less") << "ord"
                                       << "orde" << false;
        QTest::newRow("a word more") << "order 9"
                                     << "order" << true;
        QTest::newRow("a word less") << "order"
                                     << "order 9" << false;
        // The empty search matches each session, so any other search narrows it.
        QTest::newRow("first search") << "order"
                                      << "" << true;
        QTest::newRow("search cleared") << ""
                                        << "order" << false;
        QTest::newRow("an exclusion more") << "order -cancel"
                                           << "order" << true;
        // Excluding `cance` removes no more sessions than excluding `canc`, so a longer excluded
        // word can bring sessions back.
        QTest::newRow("an excluded word grows") << "-cance"
                                                << "-canc" << false;
        // Equal searches count as narrowing, since the matches are the same.
        QTest::newRow("same") << "order -x"
                              << "order -x" << true;
        QTest::newRow("other word") << "product"
                                    << "order" << false;
        QTest::newRow("a field term more") << "order is:failed"
                                           << "order" << true;
        // Ids are compared whole: 2020 is a different id, not a closer description of 202.
        QTest::newRow("a digit more of an id") << "2020"
                                               << "202" << false;
        QTest::newRow("a field term less") << "order"
                                           << "order is:failed" << false;
    }
    void narrowing() {
        QFETCH(QString, narrower);
        QFETCH(QString, wider);
        QFETCH(bool, narrows);
        const SearchQuery narrow = queryOf(narrower);
        const SearchQuery wide = queryOf(wider);
        // The function is called with its namespace because the fetched variable `narrows` hides
        // it.
        QCOMPARE(corvane::narrows(narrow, wide), narrows);
        // Whenever it says so, looking among the wider matches finds the same sessions.
        const SessionSearchIndex index(fixture());
        const std::vector<std::size_t> all = matchingSessions(index, narrow);
        // Only a positive answer promises anything. The search limited to the wider matches must
        // then equal the one over the whole index.
        if (narrows) {
            QCOMPARE(matchingSessions(index, narrow, matchingSessions(index, wide)), all);
        }
    }

    void highlights_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("ranges"); // start, length, start, length, ... in bytes
        QTest::newRow("every occurrence, any case") << "Order not found: order 7"
                                                    << "ORDER" << QList<int>{0, 5, 17, 5};
        // `abc` covers bytes 0 to 2 and `cde` 2 to 4, which gives one range of 5 instead of two
        // that overlap.
        QTest::newRow("overlapping terms merge") << "abcdef"
                                                 << "abc cde" << QList<int>{0, 5};
        // The ranges follow the text, not the order of the terms: 0 to 2 and 3 to 5 meet and
        // become one of length 6.
        QTest::newRow("touching terms merge") << "abcdef"
                                              << "def abc" << QList<int>{0, 6};
        // The search goes on behind each hit: hits at 0 and 2 cover four bytes, and the last
        // letter stays unmarked.
        QTest::newRow("repeated term") << "aaaaa"
                                       << "aa" << QList<int>{0, 4};
        QTest::newRow("excluded terms are not marked") << "order x"
                                                       << "-order x" << QList<int>{6, 1};
        // The `not` at the end is left unmarked, because a phrase is marked only where it occurs
        // whole.
        QTest::newRow("phrase") << "a not found b not"
                                << "\"not found\"" << QList<int>{2, 9};
        // "Größe" takes 7 bytes: the offsets are the original text's.
        QTest::newRow("offsets in UTF-8 bytes") << "Größe GRÖSSE"
                                                << "grö" << QList<int>{0, 4, 8, 4};
        QTest::newRow("no match") << "abc"
                                  << "x" << QList<int>{};
        // An empty search finds all sessions but marks nothing in their texts.
        QTest::newRow("empty search") << "abc"
                                      << "" << QList<int>{};
    }
    void highlights() {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QList<int>, ranges);
        QList<int> found;
        for (const TextRange& range : findMatches(text.toStdString(), queryOf(search))) {
            // Flattens each range into two numbers, start and then length, in the layout of the
            // `ranges` column.
            found << int(range.start) << int(range.length);
        }
        QCOMPARE(found, ranges);
    }
};

// These tests need no event loop, so this main runs them without creating an application object.
QTEST_APPLESS_MAIN(TestSessionSearch)
#include "tst_extensions_session_search.moc"
