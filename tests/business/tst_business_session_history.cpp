// How the pages of paging back make up the loaded sessions: an older page joins below without
// doubles, a new latest page takes the top while the older sessions stay.

#include "business/session_history.h"

#include <QTest>

using namespace corvane;

namespace {

// A list of sessions by id, newest first; 0 stands for a session without an id. Each session is a
// new record, so a kept record can be told from the page's one by its tag.
SessionLogList sessions(const QList<qint64>& ids, const std::string& tag) {
    SessionLogList out;
    for (const qint64 id : ids) {
        auto info = std::make_shared<SessionLogInfo>();
        info->sessionLogEntry = std::make_shared<SessionLogEntry>();
        if (id != 0) {
            info->sessionLogEntry->id = id;
        }
        info->sessionLogEntry->serverId = tag;
        out.push_back(info);
    }
    return out;
}

// "12" for a session 12 of the loaded list, "12*" for one of the page.
QStringList described(const SessionLogList& list) {
    QStringList out;
    for (const std::shared_ptr<SessionLogInfo>& info : list) {
        const SessionLogEntry& entry = *info->sessionLogEntry;
        out << QString::number(entry.id.value_or(0)) + (entry.serverId == "page" ? "*" : "");
    }
    return out;
}

} // namespace

class TestSessionHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldest() {
        QCOMPARE(oldestSessionId(sessions({}, "loaded")), std::nullopt);
        QCOMPARE(oldestSessionId(sessions({0}, "loaded")), std::nullopt);
        QCOMPARE(oldestSessionId(sessions({9, 0, 3, 7}, "loaded")), std::optional<std::int64_t>(3));
    }

    void olderPage_data() {
        QTest::addColumn<QList<qint64>>("loaded");
        QTest::addColumn<QList<qint64>>("page");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("added");
        QTest::newRow("bound left out")
            << QList<qint64>{9, 8, 7} << QList<qint64>{6, 5} << QStringList{"9", "8", "7", "6*", "5*"} << 2;
        // The loaded record of the asked-for id stays; the page's copy of it is not added.
        QTest::newRow("bound included") << QList<qint64>{9, 8, 7} << QList<qint64>{7, 6, 5}
                                        << QStringList{"9", "8", "7", "6*", "5*"} << 2;
        QTest::newRow("only the bound again")
            << QList<qint64>{9, 8, 7} << QList<qint64>{7} << QStringList{"9", "8", "7"} << 0;
        QTest::newRow("empty page") << QList<qint64>{9, 8} << QList<qint64>{} << QStringList{"9", "8"} << 0;
        // A session that moved down between two pages, and a page repeating one.
        QTest::newRow("doubles anywhere") << QList<qint64>{9, 8, 7} << QList<qint64>{8, 6, 6, 5}
                                          << QStringList{"9", "8", "7", "6*", "5*"} << 2;
        QTest::newRow("without ids, kept as sent")
            << QList<qint64>{9, 0, 7} << QList<qint64>{0, 6} << QStringList{"9", "0", "7", "0*", "6*"} << 2;
        QTest::newRow("nothing loaded")
            << QList<qint64>{} << QList<qint64>{4, 3} << QStringList{"4*", "3*"} << 2;
    }
    void olderPage() {
        QFETCH(QList<qint64>, loaded);
        QFETCH(QList<qint64>, page);
        QFETCH(QStringList, expected);
        QFETCH(int, added);
        const OlderPageMerge merge = appendOlderPage(sessions(loaded, "loaded"), sessions(page, "page"));
        QCOMPARE(described(merge.sessions), expected);
        QCOMPARE(int(merge.added), added);
    }

    void latestPage_data() {
        QTest::addColumn<QList<qint64>>("loaded");
        QTest::addColumn<QList<qint64>>("latest");
        QTest::addColumn<bool>("paging");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("not paging: the page alone") << QList<qint64>{5, 4, 3} << QList<qint64>{7, 6, 5}
                                                    << false << 3 << QStringList{"7*", "6*", "5*"} << false;
        // Newcomers on top; 4 and 3, pushed off the page, stay below it.
        QTest::newRow("paging: older ones stay")
            << QList<qint64>{5, 4, 3, 2, 1} << QList<qint64>{7, 6, 5} << true << 3
            << QStringList{"7*", "6*", "5*", "4", "3", "2", "1"} << false;
        QTest::newRow("nothing new") << QList<qint64>{5, 4, 3, 2} << QList<qint64>{5, 4, 3} << true << 3
                                     << QStringList{"5*", "4*", "3*", "2"} << false;
        // 4 no longer passes the filter (an open session that ended): the page's range says so.
        QTest::newRow("left the filter") << QList<qint64>{5, 4, 3, 2} << QList<qint64>{6, 5, 3} << true << 3
                                         << QStringList{"6*", "5*", "3*", "2"} << false;
        // A full page above everything loaded: what lies between is unknown.
        QTest::newRow("gap") << QList<qint64>{5, 4, 3, 2} << QList<qint64>{9, 8, 7} << true << 3
                             << QStringList{"9*", "8*", "7*"} << true;
        QTest::newRow("short page above: no gap")
            << QList<qint64>{5, 4, 3, 2} << QList<qint64>{9, 8} << true << 3
            << QStringList{"9*", "8*", "5", "4", "3", "2"} << false;
        QTest::newRow("touching: no gap") << QList<qint64>{5, 4, 3, 2} << QList<qint64>{7, 6, 5} << true << 3
                                          << QStringList{"7*", "6*", "5*", "4", "3", "2"} << false;
        QTest::newRow("nothing passes any more")
            << QList<qint64>{5, 4, 3} << QList<qint64>{} << true << 3 << QStringList{} << true;
        QTest::newRow("older one without an id goes")
            << QList<qint64>{5, 4, 0, 2} << QList<qint64>{6, 5} << true << 3
            << QStringList{"6*", "5*", "4", "2"} << false;
    }
    void latestPage() {
        QFETCH(QList<qint64>, loaded);
        QFETCH(QList<qint64>, latest);
        QFETCH(bool, paging);
        QFETCH(int, pageSize);
        QFETCH(QStringList, expected);
        QFETCH(bool, dropped);
        const LatestPageMerge merge = withLatestPage(sessions(loaded, "loaded"), sessions(latest, "page"),
                                                     paging, std::size_t(pageSize));
        QCOMPARE(described(merge.sessions), expected);
        QCOMPARE(merge.droppedOlder, dropped);
    }
};

QTEST_MAIN(TestSessionHistory)
#include "tst_business_session_history.moc"
