#include "platforms/platform_helpers.h"
#include "views/exceptions/exception_property.h"
#include "views/exceptions/stack_trace_panel.h"

#include "view_test_support.h"

#include <QCheckBox>
#include <QDialog>

using namespace corvane;
using namespace views_test;

namespace {

struct EditorCall {
    QString filePath;
    std::optional<int> line;
    std::optional<int> column;
    QString projectPath;
};

// Stands in for the desktop: records what the views ask to open.
class FakePlatformHelpers : public PlatformHelpers {
public:
    bool openVSCode(const QString& filePath, std::optional<int> line, std::optional<int> column,
                    const QString& projectPath) override {
        calls.push_back({filePath, line, column, projectPath});
        return launcherStarts;
    }

    std::vector<EditorCall> calls;
    bool launcherStarts = true;
};

// Frames 0-3 in the project, 4-9 in the framework, then the runtime.
QString nestedTrace() {
    QString trace;
    for (int i = 0; i < 4; ++i) {
        trace +=
            QString("#%1      Shop.step%1 (package:shop_server/src/step%1.dart:%2:3)\n").arg(i).arg(10 + i);
    }
    for (int i = 4; i < 10; ++i) {
        trace +=
            QString("#%1      Framework.run%1 (package:corvane/src/run%1.dart:%2:7)\n").arg(i).arg(20 + i);
    }
    trace += "#10     _delayEntrypointInvocation.<anonymous closure> "
             "(dart:isolate-patch/isolate_patch.dart:297:19)\n"
             "#11     _RawReceivePort._handleMessage (dart:isolate-patch/isolate_patch.dart:184:12)\n";
    return trace;
}

QList<QWidget*> entries(const QWidget* panel) {
    return panel->findChildren<QWidget*>("stackTraceEntry");
}

QWidget* entryWithText(const QWidget* panel, const QString& text) {
    for (QWidget* entry : entries(panel)) {
        if (visibleLabel(entry, text)) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace

class TestStackTrace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void simplifyBox() {
        Fixture f;
        AppState& state = f.start();
        StackTracePanel panel(state, nestedTrace());
        panel.resize(600, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* box = panel.findChild<QCheckBox*>();
        QCOMPARE(box->text(), QStringLiteral("Simplify stack trace"));
        QVERIFY(box->isChecked());
        // Four project frames and the outermost framework frame; the runtime frames are gone.
        QCOMPARE(entries(&panel).size(), 5);
        QVERIFY(entryWithText(&panel, "Framework.run9"));
        QVERIFY(!entryWithText(&panel, "Framework.run4"));

        const QPoint indicator(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
        QVERIFY(!panel.simplify());
        QCOMPARE(entries(&panel).size(), 12);
        QVERIFY(entryWithText(&panel, "Framework.run4"));

        QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
        QCOMPARE(entries(&panel).size(), 5);
    }

    void emptyTrace() {
        Fixture f;
        AppState& state = f.start();
        StackTracePanel panel(state, QString());
        panel.show();
        QVERIFY(entries(&panel).isEmpty());
        QVERIFY(panel.findChild<QCheckBox*>()->isVisible());
    }

    void clickOpensEditor_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("launcherStarts");
        QTest::addColumn<QString>("expectedFile"); // empty: the editor is not asked
        QTest::addColumn<int>("expectedLine");     // -1: absent
        QTest::addColumn<int>("expectedColumn");
        const QString order =
            "#3      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)";
        QTest::newRow("project frame") << order << true << true << "lib/src/endpoints/order.dart" << 12 << 5;
        QTest::newRow("line without column")
            << "#0      f (package:shop_server/a.dart:7)" << true << true << "lib/a.dart" << 7 << -1;
        QTest::newRow("launcher missing")
            << order << true << false << "lib/src/endpoints/order.dart" << 12 << 5;
        QTest::newRow("other package")
            << "#0      handler (package:shelf/src/server.dart:4:2)" << true << true << "" << -1 << -1;
        QTest::newRow("no project") << order << false << true << "" << -1 << -1;
    }

    void clickOpensEditor() {
        QFETCH(QString, frame);
        QFETCH(bool, withProject);
        QFETCH(bool, launcherStarts);
        QFETCH(QString, expectedFile);
        QFETCH(int, expectedLine);
        QFETCH(int, expectedColumn);
        Fixture f;
        FakePlatformHelpers helpers;
        helpers.launcherStarts = launcherStarts;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        AppState& state = withProject ? f.start({path}, path, &helpers) : f.start({}, {}, &helpers);

        StackTracePanel panel(state, frame + "\n#1      main (dart:core/main.dart:1:1)");
        panel.setSimplify(false);
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QWidget* row = entries(&panel).first();
        QTest::mouseClick(row, Qt::LeftButton);

        if (expectedFile.isEmpty()) {
            QVERIFY(helpers.calls.empty());
            QVERIFY(!QApplication::activeModalWidget());
            return;
        }
        QCOMPARE(helpers.calls.size(), size_t(1));
        const EditorCall& call = helpers.calls.front();
        QCOMPARE(call.filePath, expectedFile);
        QCOMPARE(call.line, expectedLine < 0 ? std::nullopt : std::optional<int>(expectedLine));
        QCOMPARE(call.column, expectedColumn < 0 ? std::nullopt : std::optional<int>(expectedColumn));
        QCOMPARE(call.projectPath, path);

        auto* failure = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QCOMPARE(failure != nullptr, !launcherStarts);
        if (failure) {
            QCOMPARE(failure->windowTitle(), QStringLiteral("Failed to Open Visual Studio Code"));
            QVERIFY(visibleLabel(failure,
                                 "Make sure that you have Visual Studio Code's command line utilites "
                                 "installed to use this feature."));
            failure->close();
        }
    }

    void linksFollowProject() {
        Fixture f;
        const QString shop = writeProject(f.dir.path(), "shop_server", "shop_server");
        const QString other = writeProject(f.dir.path(), "other_server", "other_server");
        FakePlatformHelpers helpers;
        AppState& state = f.start({shop, other}, other, &helpers);
        StackTracePanel panel(state, "#0      f (package:shop_server/a.dart:1:2)");
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mouseClick(entries(&panel).first(), Qt::LeftButton);
        QVERIFY(helpers.calls.empty());

        for (const ProjectPtr& p : state.projectListProvider.get()) {
            if (p->name == "shop_server") {
                state.projectProvider.set(p);
            }
        }
        QTRY_VERIFY(entries(&panel).first()->isVisible());
        QTest::mouseClick(entries(&panel).first(), Qt::LeftButton);
        QCOMPARE(helpers.calls.size(), size_t(1));
    }

    void exceptionProperty() {
        Fixture f;
        AppState& state = f.start();
        ExceptionProperty withTrace(state, "Bad state", QString("#0      f (package:a/a.dart:1:2)"));
        QVERIFY(withTrace.findChild<StackTracePanel*>());
        ExceptionProperty withoutTrace(state, "Bad state", std::nullopt);
        QVERIFY(!withoutTrace.findChild<StackTracePanel*>());
    }
};

QTEST_MAIN(TestStackTrace)
#include "tst_views_stack_trace.moc"
