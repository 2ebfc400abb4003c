/*
 * Checks how a SQL text is reduced to its shape, and how the queries of a session are grouped by
 * that shape. Rows from a `_data` slot pass one by one through the slot of the same name, which
 * calls `queryShape` and compares. The grouping tests build their own `SessionLogInfo` from the
 * `query` helper and look at the order, counts, durations and positions of the groups. No state
 * passes from one test to the next.
 */
#include "extensions/query_shape.h"
#include "extensions/repeated_queries.h"

#include <QtTest>

using namespace corvane;

namespace {

// Sets only the text and duration, the two values the grouping tests vary. Each call makes a new
// entry, so equal texts still count as separate queries.
std::shared_ptr<QueryLogEntry> query(const std::string& sql, double duration) {
    auto entry = std::make_shared<QueryLogEntry>();
    entry->query = sql;
    entry->duration = duration;
    return entry;
}

} // namespace

class TestQueryShape : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shape_data();
    void shape();
    void sameShape_data();
    void sameShape();
    void repeatedGroups();
    void repeatedThreshold();
};

void TestQueryShape::shape_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("shape");
    const auto row = [](const char* name, const char* sql, const char* shape) {
        QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(shape);
    };
    row("empty", "", "");
    // The line comment ends at its newline and leaves nothing behind, so the result equals that of
    // an empty text.
    row("only whitespace and a comment", "  \n-- nothing\n", "");
    // A leading point and a signed exponent belong to the number: `.5` and `1e-3` each become a
    // single placeholder, not `.?` or `? - ?`.
    row("numbers", "SELECT * FROM item WHERE id = 42 AND price > 3.50 AND w < .5 AND e = 1e-3",
        "select * from item where id = ? and price > ? and w < ? and e = ?");
    row("digits inside names stay", "SELECT col1 FROM table2 t2", "select col1 from table2 t2");
    row("string", "SELECT * FROM u WHERE name = 'Ann'", "select * from u where name = ?");
    // Two quotes in a row stand for one quote inside the string. Ending the string at the first of
    // them would turn `s` into a name and misread what follows.
    row("doubled quote inside a string", "WHERE a = 'it''s' AND b = 'x'", "where a = ? and b = ?");
    // If the backslash escaped the quote here, the string would not close and ` AND q = 1` would
    // vanish into it.
    row("backslash in a plain string is a character", R"(WHERE p = 'C:\' AND q = 1)",
        "where p = ? and q = ?");
    // The E prefix makes `\'` part of the string, so the `--` after it starts no comment. The
    // prefix itself goes into the placeholder too.
    row("escape string", R"(WHERE a = E'it\'s -- not a comment' AND b = 2)", "where a = ? and b = ?");
    row("bit and hex strings", "VALUES (B'101', X'1F', N'x')", "values (?, ?, ?)");
    row("string hiding a comment and a quote-like", "WHERE a = '/* x */ \"y\"' AND b = 1",
        "where a = ? and b = ?");
    row("parameters", "UPDATE o SET s = $1 WHERE id = $12", "update o set s = ? where id = ?");
    // Only the same tag closes a dollar quote: `$1` is plain text within `$$`, and the inner `$$`
    // is plain text within `$tag$`.
    row("dollar-quoted", "SELECT $$a 'b' $1$$, $tag$x$$y$tag$ FROM t", "select ?, ? from t");
    row("dollar inside a name stays", "SELECT a$b FROM t", "select a$b from t");
    row("line comment", "SELECT a -- the id\nFROM t", "select a from t");
    row("nested block comment", "SELECT /* a /* b */ c */ x FROM t", "select x from t");
    // A list made up of constants becomes `(...)` whatever its length, so look-ups of one id and
    // of many ids fall into one group.
    row("in-list of numbers", "WHERE id IN (1, 2, 3)", "where id in (...)");
    row("in-list of one", "WHERE id IN(7)", "where id in (...)");
    row("in-list of strings and parameters", "WHERE k in ('a',$2,'c')", "where k in (...)");
    row("in with a subquery stays", "WHERE id IN (SELECT id FROM x WHERE y = 1)",
        "where id in (select id from x where y = ?)");
    // One column name is enough to keep the list written out; the constants around it are still
    // replaced.
    row("in-list naming a column stays", "WHERE 1 IN (a, 2)", "where ? in (a, ?)");
    row("empty in stays", "WHERE id IN ()", "where id in ()");
    row("quoted names keep their case", R"(SELECT "UserName", "a""b" FROM "Order")",
        R"(select "UserName", "a""b" from "Order")");
    row("qualified names", "SELECT t . id FROM public.t", "select t.id from public.t");
    row("operators", "WHERE a<>b AND c>=1 AND d::int = 2", "where a <> b and c >= ? and d :: int = ?");
    // The first minus is an operator, while the two after the number start a comment.
    row("minus before a comment", "SELECT a-1--x\n", "select a - ?");
    row("trailing semicolons dropped", "SELECT 1;;", "select ?");
    row("non-ASCII names", "SELECT größe FROM maße", "select größe from maße");
    // An unclosed literal runs to the end of the text as one placeholder. An unclosed quoted name
    // is kept as written, with no closing quote added.
    row("unterminated string", "SELECT 'abc", "select ?");
    row("unterminated block comment", "SELECT 1 /* abc", "select ?");
    row("unterminated quoted name", "SELECT \"ab", "select \"ab");
    row("unterminated dollar quote", "SELECT $q$ abc", "select ?");
    row("lone dollar", "SELECT $ FROM t", "select ? from t");
}

void TestQueryShape::shape() {
    QFETCH(QString, sql);
    QFETCH(QString, shape);
    QCOMPARE(QString::fromStdString(queryShape(sql.toStdString())), shape);
}

// Compares two texts with each other instead of with a written shape, which is the property the
// grouping depends on.
void TestQueryShape::sameShape_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("case and layout") << "SELECT id\n  FROM  item\tWHERE order_id=1"
                                     << "select id from item where order_id = 99" << true;
    QTest::newRow("comments and semicolon") << "/* per item */ SELECT a FROM t WHERE b = 'x';"
                                            << "SELECT a FROM t -- again\n WHERE b = 'y'" << true;
    QTest::newRow("in-lists of other lengths") << "DELETE FROM t WHERE id IN (1,2,3)"
                                               << "delete from t where id in ($1)" << true;
    QTest::newRow("parentheses spacing") << "SELECT count(*) FROM t"
                                         << "SELECT count ( * ) FROM t" << true;
    QTest::newRow("other table") << "SELECT a FROM t WHERE b = 1"
                                 << "SELECT a FROM u WHERE b = 1" << false;
    QTest::newRow("other column") << "SELECT a FROM t WHERE b = 1"
                                  << "SELECT a FROM t WHERE c = 1" << false;
    // Quoted names are case-sensitive in SQL, so folding them would merge two different columns.
    QTest::newRow("quoted name case matters") << R"(SELECT "A" FROM t)"
                                              << R"(SELECT "a" FROM t)" << false;
}

void TestQueryShape::sameShape() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(queryShape(a.toStdString()) == queryShape(b.toStdString()), same);
}

// Six, five and four queries of three shapes: the default minimum admits the first two groups, and
// a minimum of 4 admits the third.
void TestQueryShape::repeatedGroups() {
    SessionLogInfo session;
    for (int i = 0; i < 6; ++i) {
        // Six different texts with one shape; 6 × 0.25 gives the expected total of 1.5.
        session.queries.push_back(query("SELECT * FROM product WHERE id = " + std::to_string(i + 1), 0.25));
    }
    for (int i = 0; i < 5; ++i) {
        session.queries.push_back(
            query("UPDATE stock SET n = n - 1 WHERE product_id = $1", i == 0 ? -3.0 : 0.5));
    }
    for (int i = 0; i < 4; ++i) {
        session.queries.push_back(query("SELECT * FROM customer WHERE id = " + std::to_string(i), 1.0));
    }
    // A null entry has to be skipped. Standing last, it shifts no position.
    session.queries.push_back(nullptr);

    const std::vector<RepeatedQuery> found = repeatedQueries(session);
    QCOMPARE(found.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(found[0].shape), QStringLiteral("select * from product where id = ?"));
    QCOMPARE(found[0].count, 6);
    QCOMPARE(found[0].totalDuration, 1.5);
    QCOMPARE(found[1].count, 5);
    QCOMPARE(found[1].totalDuration, 2.0); // the negative duration adds nothing
    // Each group knows its queries by their place in the session.
    QCOMPARE(found[0].queries, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    // Positions count through the whole session, so the second group starts at 6, after the six
    // product queries.
    QCOMPARE(found[1].queries, (std::vector<std::size_t>{6, 7, 8, 9, 10}));
    QVERIFY(hasRepeatedQuery(session));

    // A lower bar lets the four customer look-ups in too, after the more frequent shapes.
    const std::vector<RepeatedQuery> all = repeatedQueries(session, 4);
    QCOMPARE(all.size(), std::size_t(3));
    QCOMPARE(all[2].count, 4);
}

void TestQueryShape::repeatedThreshold() {
    SessionLogInfo session;
    QVERIFY(!hasRepeatedQuery(session));
    for (int i = 0; i < 4; ++i) {
        session.queries.push_back(query("SELECT 1 FROM t WHERE id = " + std::to_string(i), 0.1));
    }
    // A different table gives a different shape, so the session holds 4 + 1 queries and neither
    // shape reaches five.
    session.queries.push_back(query("SELECT 1 FROM other WHERE id = 1", 0.1));
    QVERIFY(!hasRepeatedQuery(session)); // five queries, but no shape five times
    // Keyword case and the id differ from the earlier four, yet this one joins their group and
    // brings it to five.
    session.queries.push_back(query("select 1 from t where id = 77", 0.1));
    QVERIFY(hasRepeatedQuery(session));
    QCOMPARE(repeatedQueries(session).front().count, 5);
}

QTEST_GUILESS_MAIN(TestQueryShape)
#include "tst_extensions_query_shape.moc"
