// The search of the sessions page: the table model's filtering under the model tester, the marks in
// the inspector, and the page against the sample server (typing, the count, Esc, Enter, the chosen
// session), with PNG grabs in light and dark.

#include "business/session_log_state.h"
#include "extensions/session_log_info_extension.h"
#include "views/common/elided_text.h"
#include "views/common/search_highlight.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"

#include "seeded_sessions_page.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUuid>

using namespace corvane;
using namespace views_test;

namespace {

std::shared_ptr<SessionLogInfo> session(std::int64_t id, const char* endpoint, std::vector<std::string> logs,
                                        std::optional<std::string> error = {}) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = id;
    info->sessionLogEntry->endpoint = endpoint;
    info->sessionLogEntry->method = "call";
    info->sessionLogEntry->error = std::move(error);
    for (std::string& text : logs) {
        auto log = std::make_shared<LogEntry>();
        log->sessionLogId = id;
        log->message = std::move(text);
        info->logs.push_back(log);
    }
    return info;
}

SessionLogList fixture() {
    return {session(1, "order", {"Order 7 not found"}, "StateError: order not found"),
            session(2, "product", {"Cache miss for product:77"}), session(3, "order", {"Order 9 cancelled"}),
            session(4, "cart", {"Cart emptied"})};
}

QList<qint64> shownIds(const SessionLogTableModel& model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids << model.session(row)->sessionLogEntry->id.value_or(-1);
    }
    return ids;
}

SearchQuery queryOf(const QString& text) {
    return parseSearchQuery(text.toStdString());
}

} // namespace

class TestSessionSearchView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The model shows the matching sessions in the server's order; a chosen row that still matches
    // stays chosen while rows around it come and go; a new fetch is searched at once.
    void modelFilters() {
        SessionLogTable table(fixture(), {});
        SessionLogTableModel& model = *table.sessionModel();
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(shownIds(model), (QList<qint64>{1, 2, 3, 4}));

        table.selectRow(2); // session 3
        model.setSearch(queryOf("order"));
        QCOMPARE(shownIds(model), (QList<qint64>{1, 3}));
        QCOMPARE(model.totalCount(), 4);
        QCOMPARE(table.currentIndex().row(), 1);
        QCOMPARE(table.selectionModel()->selectedRows(), (QModelIndexList{model.index(1, 0)}));
        QCOMPARE(model.rowOfId(3), 1);
        QCOMPARE(model.rowOfId(2), -1);

        // Typing on narrows from the rows shown; another word searches them all again.
        model.setSearch(queryOf("order canc"));
        QCOMPARE(shownIds(model), (QList<qint64>{3}));
        QCOMPARE(table.currentIndex().row(), 0);
        model.setSearch(queryOf("product"));
        QCOMPARE(shownIds(model), (QList<qint64>{2}));
        QVERIFY(!table.currentIndex().isValid());
        QVERIFY(table.selectionModel()->selectedRows().isEmpty());
        model.setSearch(queryOf("-order"));
        QCOMPARE(shownIds(model), (QList<qint64>{2, 4}));

        // A new list is searched as it comes; an empty search shows all of it.
        SessionLogList next = fixture();
        next.push_back(session(5, "order", {"Order 11 shipped"}));
        table.setSessions(next, false);
        QCOMPARE(shownIds(model), (QList<qint64>{2, 4}));
        model.setSearch(queryOf("ORDER"));
        QCOMPARE(shownIds(model), (QList<qint64>{1, 3, 5}));
        QCOMPARE(model.session(2), next[4]);
        model.setSearch({});
        QCOMPARE(shownIds(model), (QList<qint64>{1, 2, 3, 4, 5}));
    }

    // The marks of a line: UTF-16 positions in the line as shown, any case, never excluded words.
    void highlightSpans_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("spans"); // line, start, length, ...
        QTest::newRow("two lines") << QStringList{"Order 7 not", "found; order"} << "order"
                                   << QList<int>{0, 0, 5, 1, 7, 5};
        QTest::newRow("after characters of two and four bytes")
            << QStringList{QStringLiteral("ä😀 Größe")} << "GRÖ" << QList<int>{0, 4, 3};
        QTest::newRow("phrase cut by the line break is not marked")
            << QStringList{"not", "found"} << "\"not found\"" << QList<int>{};
        QTest::newRow("excluded word not marked")
            << QStringList{"order x"} << "-order x" << QList<int>{0, 6, 1};
        QTest::newRow("empty search") << QStringList{"order"} << "" << QList<int>{};
    }
    void highlightSpans() {
        QFETCH(QStringList, lines);
        QFETCH(QString, search);
        QFETCH(QList<int>, spans);
        QList<int> found;
        for (const SearchHighlight::Span& span : SearchHighlight::of(lines, queryOf(search)).spans) {
            found << span.line << span.start << span.length;
        }
        QCOMPARE(found, spans);
    }

    // A box covers exactly the marked characters of its line.
    void highlightRects() {
        QFont font(QStringLiteral("JetBrains Mono"));
        font.setPointSizeF(10.5);
        const QFontMetricsF metrics(font);
        const QStringList lines{"abc order", "order"};
        const QList<QRectF> boxes =
            SearchHighlight::of(lines, queryOf("ORDER")).rects(lines, font, {10, 20}, 16);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0],
                 QRectF(10 + metrics.horizontalAdvance("abc "), 20, metrics.horizontalAdvance("order"), 16));
        QCOMPARE(boxes[1], QRectF(10, 36, metrics.horizontalAdvance("order"), 16));
        QVERIFY(SearchHighlight::color(Appearance::light) != SearchHighlight::color(Appearance::dark));
    }

    // The inspector hands the search to its lists and its error text.
    void inspectorMarks() {
        Fixture fixture;
        AppState& state = fixture.start();
        SessionLogProperties inspector(state, fixture_session());
        inspector.resize(400, 700);
        inspector.show();
        inspector.setSearch(queryOf("order"));
        EntryListView* list = inspector.logEntries()->list();
        QVERIFY(list);
        QCOMPARE(list->highlightOf(0).spans, (QList<SearchHighlight::Span>{{0, 0, 5}}));
        QVERIFY(inspector.errorText());
        QCOMPARE(inspector.errorText()->search(), queryOf("order"));
        inspector.setSearch({});
        QVERIFY(list->highlightOf(0).isEmpty());
    }

    // The page: typing filters the loaded sessions and counts them, Esc clears, Enter moves on to the
    // sessions; the chosen session stays while it matches and is let go when it does not.
    void pageAgainstSampleServer() {
        SeededProject served;
        QVERIFY(served.server->port() > 0);
        LogViewer page(served.state());
        page.resize(1400, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        SessionLogTableModel* model = page.table()->sessionModel();
        QCOMPARE(model->rowCount(), 100);
        QLineEdit* field = page.filterPanel()->searchField();
        QLabel* count = page.filterPanel()->searchCount();
        QCOMPARE(field->accessibleName(), QStringLiteral("Search sessions"));
        QVERIFY(count->isHidden());

        page.focusSearch();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, "cache");
        const int cached = model->rowCount();
        QVERIFY(cached > 0 && cached < 100);
        QVERIFY(count->isVisible());
        QCOMPARE(count->text(), QStringLiteral("%1 of 100").arg(cached));
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(count);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("%1 of 100").arg(cached));
        for (int row = 0; row < cached; ++row) {
            bool found = false;
            for (const auto& log : model->session(row)->logs) {
                found = found || QString::fromStdString(log->message).contains("cache", Qt::CaseInsensitive);
            }
            QVERIFY(found);
        }

        // Enter: on to the first match, chosen; typing on keeps it while it matches.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(page.table()->hasFocus());
        const std::shared_ptr<SessionLogInfo> chosen = model->session(0);
        QTRY_COMPARE(page.sessionLogState().selectedLogEntryProvider.get(), chosen);
        QTRY_COMPARE(page.inspector()->session(), chosen);
        QTest::keyClicks(field, " miss");
        QCOMPARE(model->session(page.table()->currentIndex().row()), chosen);
        QCOMPARE(page.sessionLogState().selectedLogEntryProvider.get(), chosen);
        QVERIFY(page.inspector()->logEntries()->list());
        bool marked = false;
        for (int row = 0; row < page.inspector()->logEntries()->list()->model()->rowCount(); ++row) {
            marked = marked || !page.inspector()->logEntries()->list()->highlightOf(row).isEmpty();
        }
        QVERIFY(marked);
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(page, appearance == Appearance::light ? "sessions-search-light"
                                                                         : "sessions-search-dark"));
        }
        Theme::apply(Appearance::light);

        // Excluding what the chosen session holds lets it go.
        QTest::keyClicks(field, " -cache");
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(count->text(), QStringLiteral("0 of 100"));
        QTRY_VERIFY(!page.sessionLogState().selectedLogEntryProvider.get());
        QVERIFY(visibleLabel(page.inspector(), "Nothing selected"));

        // Esc empties the field: every session again, no count.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), QString());
        QCOMPARE(model->rowCount(), 100);
        QVERIFY(count->isHidden());
        QTest::keyClicks(field, "-");
        QCOMPARE(model->rowCount(), 100);
        QVERIFY(count->isHidden());

        // The clear button after the text: shown while there is text, and it empties the field.
        QToolButton* clear = nullptr;
        for (QToolButton* button : field->findChildren<QToolButton*>()) {
            if (button->defaultAction() &&
                button->defaultAction()->text() == QStringLiteral("Clear Search")) {
                clear = button;
            }
        }
        QVERIFY(clear);
        QTRY_VERIFY(clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(field->text(), QString());
        QCOMPARE(model->rowCount(), 100);
        QTRY_VERIFY(!clear->isVisible());

        // A refresh keeps the search and applies it to the new list.
        QTest::keyClicks(field, "\"cache miss\"");
        const int phrased = model->rowCount();
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        QCOMPARE(page.table()->sessionModel()->rowCount(), phrased);
        QCOMPARE(count->text(), QStringLiteral("%1 of 100").arg(phrased));

        // Field terms: the tooltip names them; each row shown passes; an unreadable one is said
        // after the count and the rest still applies.
        QVERIFY(field->toolTip().contains(QStringLiteral("is:failed")));
        QVERIFY(field->toolTip().contains(QStringLiteral("duration>N")));
        field->clear();
        QTest::keyClicks(field, "is:failed");
        model = page.table()->sessionModel();
        const int failed = model->rowCount();
        QVERIFY(failed > 0 && failed < 100);
        for (int row = 0; row < failed; ++row) {
            QVERIFY(hasError(*model->session(row)));
        }
        QTest::keyClicks(field, " duration>soon");
        QCOMPARE(model->rowCount(), failed);
        QCOMPARE(count->text(),
                 QStringLiteral("%1 of 100 \u00b7 duration>soon: expected a number of seconds").arg(failed));
    }

private:
    static std::shared_ptr<SessionLogInfo> fixture_session() { return fixture().front(); }
};

QTEST_MAIN(TestSessionSearchView)
#include "tst_views_session_search.moc"
