/*
 * Checks a revert planned from three settings states: before a change, after it, and what the
 * server holds now. The helpers build those states from short "PATH=VALUE" texts, so each table
 * row reads as a small story of a save, edits by someone else, and an undo. The plan is judged by
 * its two lists of names, by the resulting settings, and by the current state staying as it was.
 * Further tests cover rejected setting texts, the one-line summary of a change, and reading
 * settings back from text.
 */
#include "extensions/log_settings_revert.h"
#include "extensions/log_settings_rules.h"
#include "util/errors.h"

#include <QtTest>

using namespace corvane;

namespace {

// Settings from "PATH=VALUE" lines applied to a base with global info and the override "order".
std::shared_ptr<RuntimeSettings> settingsFrom(const QStringList& sets, const QStringList& removed = {}) {
    auto s = std::make_shared<RuntimeSettings>();
    // The revert test later compares the planned settings' id with the current one, so the base
    // carries an explicit id.
    s->id = 1;
    s->logSettings = createDefaultLogSettings();
    // No method is given, so this override covers the whole endpoint; rows can then edit "order"
    // without adding it first.
    addOverride(*s, "order", std::nullopt);
    for (const QString& set : sets) {
        // Only the first '=' splits path from value, so "order.slowQueryDuration=2.5" gives
        // "order.slowQueryDuration" and "2.5". A path whose override is not there yet, such as
        // "cart.logLevel", adds that override.
        applyLogSetting(*s, set.section('=', 0, 0).toStdString(), set.section('=', 1).toStdString());
    }
    for (const QString& key : removed) {
        // Removal runs after all edits, so an override can be edited and then dropped in one call.
        // The whole key must match: removing "order" would leave an override for one of its
        // methods in place.
        std::erase_if(s->logSettingsOverrides,
                      [&](const auto& o) { return overrideKey(*o) == key.toStdString(); });
    }
    return s;
}

// Gives both sides of a QCOMPARE the same type. The order of entries is kept and therefore
// compared too.
QStringList texts(const std::vector<std::string>& list) {
    QStringList out;
    for (const std::string& s : list) {
        out << QString::fromStdString(s);
    }
    return out;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus "_data", and once if
// there is none. Every run builds its own settings, so rows do not affect each other.
class TestLogSettingsRevert : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void putsBackOnlyWhatTheChangeDid_data() {
        QTest::addColumn<QStringList>("change"); // applied on the base: the saved settings
        QTest::addColumn<QStringList>("removedByChange");
        QTest::addColumn<QStringList>("meanwhile"); // applied on the saved ones by someone else
        QTest::addColumn<QStringList>("removedMeanwhile");
        QTest::addColumn<QStringList>("reverted");
        QTest::addColumn<QStringList>("leftAlone");
        QTest::addColumn<QStringList>("expected"); // "PATH=VALUE" of the result; "-KEY" for absent
        QTest::newRow("global level back")
            << QStringList{"global.logLevel=debug"} << QStringList{} << QStringList{} << QStringList{}
            << QStringList{"global.logLevel"} << QStringList{} << QStringList{"global.logLevel=info"};
        // The level went info, debug, warning: the current value is no longer the one the change
        // set, so it stays. The flag went false, true and is still true, so it returns to false.
        QTest::newRow("a field someone else changed stays theirs")
            << QStringList{"global.logLevel=debug", "global.logAllQueries=true"} << QStringList{}
            << QStringList{"global.logLevel=warning"} << QStringList{} << QStringList{"global.logAllQueries"}
            << QStringList{"global.logLevel"}
            << QStringList{"global.logLevel=warning", "global.logAllQueries=false"};
        // The session flag is equal before and after the change, so it appears in neither list
        // although the current value differs from both.
        QTest::newRow("another field someone else changed is not touched")
            << QStringList{"order.logLevel=debug"} << QStringList{}
            << QStringList{"global.logAllSessions=true"} << QStringList{} << QStringList{"order.logLevel"}
            << QStringList{} << QStringList{"order.logLevel=info", "global.logAllSessions=true"};
        // The base has no "cart", so undoing the change drops the override as a whole. It is
        // reported by its key "cart", not by the field path "cart.logLevel".
        QTest::newRow("an added override goes")
            << QStringList{"cart.logLevel=debug"} << QStringList{} << QStringList{} << QStringList{}
            << QStringList{"cart"} << QStringList{} << QStringList{"-cart", "order.logLevel=info"};
        // One foreign edit inside an added override keeps all of it, including the debug level
        // that the change itself had set.
        QTest::newRow("an added override edited meanwhile stays")
            << QStringList{"cart.logLevel=debug"} << QStringList{} << QStringList{"cart.logAllSessions=true"}
            << QStringList{} << QStringList{} << QStringList{"cart"} << QStringList{"cart.logLevel=debug"};
        QTest::newRow("a removed override comes back with its settings")
            << QStringList{"order.slowQueryDuration=2.5"} << QStringList{"order"} << QStringList{}
            << QStringList{} << QStringList{"order"} << QStringList{}
            << QStringList{"order.slowQueryDuration=2.5"};
        // With the override gone there is nowhere to put the old level back. The field is reported
        // as left alone and the override is not created again.
        QTest::newRow("an override removed meanwhile: its fields are left")
            << QStringList{"order.logLevel=debug"} << QStringList{} << QStringList{} << QStringList{"order"}
            << QStringList{} << QStringList{"order.logLevel"} << QStringList{"-order"};
        QTest::newRow("method override back")
            << QStringList{"product.search.logAllQueries=true"} << QStringList{} << QStringList{}
            << QStringList{} << QStringList{"product.search"} << QStringList{}
            << QStringList{"-product.search"};
        QTest::newRow("nothing changed, nothing to do")
            << QStringList{} << QStringList{} << QStringList{"global.logLevel=error"} << QStringList{}
            << QStringList{} << QStringList{} << QStringList{"global.logLevel=error"};
    }
    void putsBackOnlyWhatTheChangeDid() {
        QFETCH(QStringList, change);
        QFETCH(QStringList, removedByChange);
        QFETCH(QStringList, meanwhile);
        QFETCH(QStringList, removedMeanwhile);
        QFETCH(QStringList, reverted);
        QFETCH(QStringList, leftAlone);
        QFETCH(QStringList, expected);
        const auto before = settingsFrom({});
        // The "order" override of the change gets its edit before it is removed, so that a return
        // brings back the settings it had before.
        const auto after = settingsFrom(change, removedByChange);
        if (!removedByChange.isEmpty()) {
            // Only the row with a removed override gets here, and its change makes this same edit.
            // Without it, the override would come back without the 2.5 that the row expects.
            applyLogSetting(*before, "order.slowQueryDuration", "2.5");
        }
        // Must be a separate object: if the edits below also reached the saved state, both would
        // agree and nothing would count as changed by someone else.
        const auto current = copyRuntimeSettings(*after);
        for (const QString& set : meanwhile) {
            applyLogSetting(*current, set.section('=', 0, 0).toStdString(),
                            set.section('=', 1).toStdString());
        }
        for (const QString& key : removedMeanwhile) {
            std::erase_if(current->logSettingsOverrides,
                          [&](const auto& o) { return overrideKey(*o) == key.toStdString(); });
        }
        // Taken before planning, to compare with afterwards.
        const std::string currentText = current->toString();
        const LogSettingsRevertPlan plan = planLogSettingsRevert(*before, *after, *current);
        QCOMPARE(texts(plan.reverted), reverted);
        QCOMPARE(texts(plan.leftAlone), leftAlone);
        QCOMPARE(current->toString(), currentText); // the server's copy is not changed in place
        QCOMPARE(plan.settings->id, current->id);
        // Only the listed paths are checked, so a row names just the settings that matter to it.
        for (const QString& e : expected) {
            if (e.startsWith('-')) {
                // The leading '-' is cut off and the rest split at the first dot:
                // "-product.search" looks for endpoint "product" with method "search", while
                // "-cart" looks for an endpoint override with no method.
                QVERIFY2(!getOverride(*plan.settings, e.mid(1).section('.', 0, 0).toStdString(),
                                      e.contains('.')
                                          ? std::optional<std::string>(e.section('.', 1).toStdString())
                                          : std::nullopt),
                         qPrintable(e));
                continue;
            }
            // The value is cut off first because it may hold a dot itself, as in
            // "order.slowQueryDuration=2.5".
            const QString path = e.section('=', 0, 0);
            // Everything but the last part says where the field lives: "order.logLevel" gives
            // "order", and a path with a method would keep both endpoint and method.
            const QString where = path.section('.', 0, -2);
            const LogSettings* s =
                where == "global"
                    ? plan.settings->logSettings.get()
                    : getOverride(*plan.settings, where.section('.', 0, 0).toStdString(),
                                  where.contains('.')
                                      ? std::optional<std::string>(where.section('.', 1).toStdString())
                                      : std::nullopt)
                          ->logSettings.get();
            QCOMPARE(QString::fromStdString(*logSettingsFieldValue(*s, path.section('.', -1).toStdString())),
                     e.section('=', 1));
        }
    }

    // A save whose answer never came may not have taken effect: the server still holds what was
    // there before. Putting it back then finds every field, flag and override back already, and
    // names nothing as changed by someone else.
    void aSaveThatNeverTookEffectIsBackAlready() {
        const auto before = settingsFrom({});
        const auto after = settingsFrom({"global.logLevel=debug", "cart.logLevel=debug"}, {"order"});
        // This flag sits on the runtime settings themselves, outside the log settings that paths
        // reach. Negating the old value makes the two states differ whatever the default is.
        after->logServiceCalls = !before->logServiceCalls;
        const auto current = copyRuntimeSettings(*before);
        const LogSettingsRevertPlan plan = planLogSettingsRevert(*before, *after, *current);
        QCOMPARE(texts(plan.reverted), QStringList());
        QCOMPARE(texts(plan.leftAlone), QStringList());
        QCOMPARE(plan.settings->toString(), before->toString());
    }

    void refusesBadSettings_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << "global.logEverything"
                                       << "true"
                                       << "Unknown log setting \"logEverything\"";
        QTest::newRow("no field")
            << "global"
            << "debug"
            << "A setting is WHERE.FIELD (global.logLevel, order.logAllSessions), not \"global\"";
        QTest::newRow("bad level") << "global.logLevel"
                                   << "loud"
                                   << "logLevel takes debug, info, warning, error or fatal, not \"loud\"";
        QTest::newRow("bad flag") << "order.logAllSessions"
                                  << "yes"
                                  << "logAllSessions takes true or false, not \"yes\"";
        QTest::newRow("negative seconds") << "global.slowQueryDuration"
                                          << "-1"
                                          << "slowQueryDuration takes a number of seconds, not \"-1\"";
        // The base has no "cart", so the comparison of texts at the end of the test would reveal
        // an override added before the value was checked.
        QTest::newRow("bad value adds no override")
            << "cart.logLevel"
            << "x"
            << "logLevel takes debug, info, warning, error or fatal, not \"x\"";
    }
    void refusesBadSettings() {
        QFETCH(QString, path);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const auto settings = settingsFrom({});
        const std::string before = settings->toString();
        try {
            applyLogSetting(*settings, path.toStdString(), value.toStdString());
            // Reached only if the bad setting was accepted; it records a failure and does not
            // throw an ArgumentError, so the handler below cannot mistake it for the expected
            // refusal.
            QFAIL("no error");
        } catch (const ArgumentError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        // A refused setting must leave no trace, not even a partial one.
        QCOMPARE(settings->toString(), before);
    }

    void summaries_data() {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("summary");
        QTest::newRow("override level") << QStringList{"order.logLevel=debug"} << "Debug logging on order";
        QTest::newRow("global level")
            << QStringList{"global.logLevel=debug"} << "Debug logging on all endpoints";
        // Only the level rows get the "Debug logging" wording; a changed flag falls back to the
        // general one.
        QTest::newRow("a flag") << QStringList{"global.logAllQueries=true"}
                                << "Logging changed on all endpoints";
        // Three places differ: global, order and cart. Global is named first although it comes
        // last in the change, and the other two become "2 more".
        QTest::newRow("several") << QStringList{"order.logLevel=debug", "cart.logLevel=debug",
                                                "global.logAllQueries=true"}
                                 << "Logging changed on all endpoints and 2 more";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void summaries() {
        QFETCH(QStringList, change);
        QFETCH(QString, summary);
        // Both sides start from the same base, so the row's change is the only difference to
        // summarize.
        QCOMPARE(QString::fromStdString(logSettingsChangeSummary(*settingsFrom({}), *settingsFrom(change))),
                 summary);
    }

    void storedTextRoundTrips() {
        const auto s = settingsFrom({"product.search.logLevel=fatal"});
        QCOMPARE(copyRuntimeSettings(*s)->toString(), s->toString());
        QVERIFY_THROWS_EXCEPTION(Error, runtimeSettingsFromText("{not json"));
        // This text is valid JSON, but its root is an array and not an object, so it must be
        // refused as well as the malformed text above.
        QVERIFY_THROWS_EXCEPTION(Error, runtimeSettingsFromText("[1]"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class.
QTEST_GUILESS_MAIN(TestLogSettingsRevert)
#include "tst_extensions_log_settings_revert.moc"
