/*
 * Drives the stack trace panel with trace text and checks its rows, links, source excerpts,
 * drawing plan, keyboard use and editor requests. Most tests build an AppState through Fixture,
 * hand it with a trace to a StackTracePanel, then read the panel's model and list or send them
 * clicks and keys. Where opening matters, a fake platform helper records the request and decides
 * whether the launch succeeds. The geometry tests skip the panel and call the planning functions
 * with fixed metrics. Tests that click or measure wait for the window to be exposed first, because
 * row rectangles depend on a finished layout.
 */
#include "platforms/platform_helpers.h"
#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "views/exceptions/exception_property.h"
#include "views/exceptions/stack_trace_delegate.h"
#include "views/exceptions/stack_trace_model.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/exceptions/stack_trace_row_layout.h"

#include "support/output_capture.h"
#include "view_test_support.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDialog>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <iostream>
#include <sstream>

using namespace corvane;
using namespace views_test;

namespace {

// One recorded request to open a file. Line and column stay optional, so a frame without a column
// differs from one that names column 0.
struct EditorCall {
    EditorChoice editor;
    QString filePath;
    std::optional<int> line;
    std::optional<int> column;
    QString projectPath;
};

// Stands in for the desktop: records what the views ask to open.
class FakePlatformHelpers : public PlatformHelpers {
public:
    // Records the request before giving the result, so a launch that is told to fail is still
    // counted. Nothing is awaited, so the body runs through without suspending.
    QCoro::Task<bool> openEditor(EditorChoice editor, QString filePath, std::optional<int> line,
                                 std::optional<int> column, QString projectPath) override {
        calls.push_back({editor, filePath, line, column, projectPath});
        co_return launcherStarts;
    }

    std::vector<EditorCall> calls;
    // The answer openEditor gives. Set it to false before the click to make the view take its
    // failure path.
    bool launcherStarts = true;
};

// Frames 0-3 in the project, 4-9 in the framework, then the runtime.
QString nestedTrace() {
    // Builds 12 frames, 4 + 6 + 2. Frame 0 reads "Shop.step0
    // (package:shop_server/src/step0.dart:10:3)" and frame 4 "Framework.run4
    // (package:corvane/src/run4.dart:24:7)". The first arg() fills both places of %1 and the
    // second fills %2.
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

// A Dart-like file of `count` numbered lines ("final line7 = 7;").
bool writeSource(const QString& path, int count) {
    // Opening a file for writing does not create its folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        file.write(QString("  final line%1 = %1;\n").arg(i).toUtf8());
    }
    return true;
}

int rows(const StackTracePanel& panel) {
    return panel.model()->rowCount();
}

// The row whose member is this text, or -1.
int rowOf(const StackTracePanel& panel, const QString& member) {
    // The whole member text must match, and the first match from the top wins. Rows hidden by
    // simplifying are not in the model, so they give -1 too.
    for (int row = 0; row < rows(panel); ++row) {
        if (panel.model()->index(row).data().toString() == member) {
            return row;
        }
    }
    return -1;
}

QStringList locations(const StackTracePanel& panel) {
    // One entry per row in display order, as the model words it: the path, a space, then
    // line:column.
    QStringList out;
    for (int row = 0; row < rows(panel); ++row) {
        out << panel.model()->index(row).data(StackTraceModel::LocationRole).toString();
    }
    return out;
}

void clickRow(StackTracePanel& panel, int row) {
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself. The row must be laid out and in view. A failed QVERIFY here leaves only this helper,
    // so the calling test runs on, although it is already marked as failed.
    QListView* list = panel.list();
    const QRect area = list->visualRect(panel.model()->index(row));
    QVERIFY(!area.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, area.center());
}

// The editor failure shown over the panel's window, if any: it is not modal (a click outside
// closes it), so it is looked for among that window's dialogs.
QDialog* shownFailure(QWidget& panel) {
    // The search goes through all descendants of the window. The visibility check skips dialogs
    // that still exist as objects but are closed.
    for (QDialog* dialog : panel.window()->findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

// Each slot sets up its own state, so the tests do not lean on each other's projects or panels. A
// slot ending in _data feeds the slot of the same name, which runs once for each of its rows.
class TestStackTrace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void simplifyBox() {
        Fixture f;
        AppState& state = f.start();
        StackTracePanel panel(state, nestedTrace());
        panel.resize(600, 400);
        panel.show();
        // Row heights and click positions are read below, so the window has to be on screen and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* box = panel.findChild<QCheckBox*>();
        QCOMPARE(box->text(), QStringLiteral("Simplify stack trace"));
        QVERIFY(box->isChecked());
        QAbstractItemModelTester tester(panel.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Four project frames and the outermost framework frame; the runtime frames are gone.
        QCOMPARE(rows(panel), 5);
        // Row numbers count what is shown, not what the trace says: Framework.run9 is frame 9 but
        // sits in row 4, right after the four project frames.
        QCOMPARE(rowOf(panel, "Shop.step0"), 0); // innermost first
        QCOMPARE(rowOf(panel, "Framework.run9"), 4);
        QCOMPARE(rowOf(panel, "Framework.run4"), -1);
        // As tall as its rows up to 200, then it scrolls.
        const int rowHeight = panel.list()->visualRect(panel.model()->index(0)).height();
        // The expected height follows the real font. With rows of 39 pixels it would be 195, with
        // rows of 41 the sum is 205 and the limit of 200 applies.
        QCOMPARE(panel.list()->height(), std::min(5 * rowHeight, 200));

        // Aims at the indicator at the left end of the box. The centre of the widget could lie
        // beyond the label if the layout stretches it, and a click there might not toggle.
        const QPoint indicator(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
        QVERIFY(!panel.simplify());
        // The full trace is back, 4 + 6 + 2 frames. Framework.run4 now sits at its own frame
        // number, because nothing before it is left out.
        QCOMPARE(rows(panel), 12);
        QCOMPARE(rowOf(panel, "Framework.run4"), 4);
        QCOMPARE(panel.list()->height(), 200); // beyond that it scrolls

        // A second click must restore the short list, which shows that simplifying does not
        // discard the frames it hides.
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
        QCOMPARE(rows(panel), 5);
    }

    void emptyTrace() {
        Fixture f;
        AppState& state = f.start();
        StackTracePanel panel(state, QString());
        panel.show();
        QCOMPARE(rows(panel), 0);
        // An empty box as high as one frame's row, not a box without height.
        StackTracePanel oneFrame(state, "#0      main (dart:core/main.dart:1:1)");
        // This panel keeps the default simplified view and its only frame belongs to the runtime,
        // yet one row remains. A trace must not be simplified down to nothing.
        QCOMPARE(rows(oneFrame), 1);
        QVERIFY(panel.list()->height() > 0);
        // The second panel is never shown, so the list has to get its height when the panel is
        // built and not when it first appears.
        QCOMPARE(panel.list()->height(), oneFrame.list()->height());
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
        // The column is missing from the frame, so the request must carry no column instead of a
        // made-up one.
        QTest::newRow("line without column")
            << "#0      f (package:shop_server/a.dart:7)" << true << true << "lib/a.dart" << 7 << -1;
        // The request is the same as for a launcher that works. Only the failure dialog afterwards
        // differs.
        QTest::newRow("launcher missing")
            << order << true << false << "lib/src/endpoints/order.dart" << 12 << 5;
        QTest::newRow("other package")
            << "#0      handler (package:shelf/src/server.dart:4:2)" << true << true << "" << -1 << -1;
        // The same frame as in the first row, but with no project open there is nothing to resolve
        // it against, so it is no link.
        QTest::newRow("no project") << order << false << true << "" << -1 << -1;
        QTest::newRow("browser frame of a URL")
            << "    at Cart.total (https://shop.example/app.js:31:9)" << true << true << "" << -1 << -1;
        // The format is a browser's, but the location names the server package. What makes a link
        // is the location, not the style of the frame.
        QTest::newRow("browser frame of the server package")
            << "total@package:shop_server/src/cart.dart:31:9" << true << true << "lib/src/cart.dart" << 31
            << 9;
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
        // The fake goes in at start, so the click reaches it and no real editor. Without a project
        // both the list and the selection are empty.
        AppState& state = withProject ? f.start({path}, path, &helpers) : f.start({}, {}, &helpers);

        // The added second frame gives the list two rows for the height check below. Simplifying
        // is turned off so that this runtime frame stays.
        StackTracePanel panel(state, frame + "\n#1      main (dart:core/main.dart:1:1)");
        panel.setSimplify(false);
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // An empty expected file means the row must not be a link, so the role and the click
        // further down are checked against the same column.
        QCOMPARE(panel.model()->index(0).data(StackTraceModel::IsLinkRole).toBool(), !expectedFile.isEmpty());
        QCOMPARE(panel.list()->height(), 2 * panel.list()->visualRect(panel.model()->index(0)).height());
        clickRow(panel, 0);

        // A row that is no link must do nothing at all: no request, and no failure dialog either.
        if (expectedFile.isEmpty()) {
            QVERIFY(helpers.calls.empty());
            QVERIFY(!shownFailure(panel));
            return;
        }
        QCOMPARE(helpers.calls.size(), size_t(1));
        const EditorCall& call = helpers.calls.front();
        QCOMPARE(call.filePath, expectedFile);
        QCOMPARE(call.line, expectedLine < 0 ? std::nullopt : std::optional<int>(expectedLine));
        QCOMPARE(call.column, expectedColumn < 0 ? std::nullopt : std::optional<int>(expectedColumn));
        QCOMPARE(call.projectPath, path);

        // The row flashes: highlight 1 falling to 0 over 500 ms.
        const qreal flash = panel.model()->index(0).data(StackTraceModel::HighlightRole).toReal();
        // The level is read straight after the click, while the fade is still running. Zero at
        // this point would mean that the flash never started.
        QVERIFY2(flash > 0.0 && flash <= 1.0, qPrintable(QString::number(flash)));
        // The fade runs on the event loop, so the value is polled until it reaches 0. The polling
        // also gives the failure dialog time to appear before it is looked for.
        QTRY_COMPARE(panel.model()->index(0).data(StackTraceModel::HighlightRole).toReal(), 0.0);

        QDialog* failure = shownFailure(panel);
        QCOMPARE(failure != nullptr, !launcherStarts);
        if (failure) {
            QCOMPARE(failure->windowTitle(), QStringLiteral("Failed to Open Visual Studio Code"));
            QVERIFY(visibleLabel(failure,
                                 "Make sure that you have Visual Studio Code's command line utilites "
                                 "installed to use this feature."));
            failure->close();
        }
    }

    // A server in a container: with its path mapped to the project folder, its file: frames are links
    // that open in the chosen editor, and a failure names that editor.
    void mappedFrameOpensChosenEditor() {
        Fixture f;
        FakePlatformHelpers helpers;
        helpers.launcherStarts = false;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        AppState& state = f.start({path}, path, &helpers);
        // The editor is chosen before the click. The request and the wording of the failure must
        // both follow this choice.
        state.editorProvider.set({EditorKind::zed, {}});
        StackTracePanel panel(state, "#0      Order.create (file:///app/lib/src/order.dart:4:2)");
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Before the mapping is set, /app/lib/src/order.dart lies outside the project folder on
        // this machine, so the frame is not a link.
        QVERIFY(!panel.model()->isLink(0));

        // With /app/ taken off, /app/lib/src/order.dart becomes lib/src/order.dart. The panel
        // already exists, so its model has to react to the provider without being built again.
        state.serverPathPrefixProvider.set("/app/");
        QVERIFY(panel.model()->isLink(0));
        clickRow(panel, 0);
        QCOMPARE(helpers.calls.size(), size_t(1));
        QCOMPARE(helpers.calls.front().editor.kind, EditorKind::zed);
        QCOMPARE(helpers.calls.front().filePath, QStringLiteral("lib/src/order.dart"));
        QCOMPARE(helpers.calls.front().line, std::optional<int>(4));
        QCOMPARE(helpers.calls.front().projectPath, path);
        // The dialog is waited for because it depends on the result of the launch, which comes
        // after the request has been recorded.
        QTRY_VERIFY(shownFailure(panel));
        QDialog* failure = shownFailure(panel);
        QCOMPARE(failure->windowTitle(), QStringLiteral("Failed to Open Zed"));
        QVERIFY(visibleLabel(failure,
                             "Make sure that Zed's command line launcher \"zed\" is installed and on "
                             "the search path to use this feature."));
        failure->close();
    }

    void linksFollowProject() {
        Fixture f;
        const QString shop = writeProject(f.dir.path(), "shop_server", "shop_server");
        const QString other = writeProject(f.dir.path(), "other_server", "other_server");
        FakePlatformHelpers helpers;
        // The other project is the open one at first, so a shop_server frame has no link and the
        // first click must ask for nothing.
        AppState& state = f.start({shop, other}, other, &helpers);
        StackTracePanel panel(state, "#0      f (package:shop_server/a.dart:1:2)");
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        clickRow(panel, 0);
        QVERIFY(helpers.calls.empty());

        // The project to switch to is taken from the provider's own list, so the state gets the
        // ProjectPtr it already holds and not a second object for the same folder.
        for (const ProjectPtr& p : state.projectListProvider.get()) {
            if (p->name == "shop_server") {
                state.projectProvider.set(p);
            }
        }
        // Checked on the same panel without a wait, so the link must be up to date as soon as the
        // project is set.
        QVERIFY(panel.model()->index(0).data(StackTraceModel::IsLinkRole).toBool());
        clickRow(panel, 0);
        QCOMPARE(helpers.calls.size(), size_t(1));
    }

    // Paths are relative to the connected project's root, not to whatever the working directory is.
    void pathsRelativeToProjectRoot() {
        Fixture f;
        const QString shop = writeProject(f.dir.path(), "shop_server", "shop_server");
        const QString other = writeProject(f.dir.path(), "other_server", "other_server");
        AppState& state = f.start({shop, other}, shop);
        QTemporaryDir elsewhere;
        // Moves the working directory away from both projects. A path worked out from it would not
        // match the expected texts.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QString trace = "#0      f (file://" + shop + "/bin/main.dart:3:1)\n#1      g (file://" +
                              other + "/lib/o.dart:4:2)";
        StackTracePanel panel(state, trace);
        panel.setSimplify(false);
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Both projects lie side by side in the fixture's folder. From the root of shop_server the
        // other file is therefore one level up: ../other_server/lib/o.dart.
        QCOMPARE(locations(panel), (QStringList{"bin/main.dart 3:1", "../other_server/lib/o.dart 4:2"}));

        // The directory is set again before and after the switch, so neither the change of project
        // nor the later reading of the locations can rely on it.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        for (const ProjectPtr& p : state.projectListProvider.get()) {
            if (p->name == "other_server") {
                state.projectProvider.set(p);
            }
        }
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        // With other_server open the two paths change roles: its own file gets short and the shop
        // file gains the ../ part.
        QCOMPARE(locations(panel), (QStringList{"../shop_server/bin/main.dart 3:1", "lib/o.dart 4:2"}));
    }

    // Only rows that are drawn are built, each writing its diagnostic line once.
    void diagnosticLinePerBuiltRow() {
        Fixture f;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        AppState& state = f.start({path}, path);
        QString trace;
        // So many frames make the difference plain: building each row would write 10000 lines
        // instead of a handful. They all belong to the project, so simplifying drops none.
        for (int i = 0; i < 10000; ++i) {
            trace +=
                QString("#%1      Shop.step%1 (package:shop_server/src/s.dart:%2:1)\n").arg(i).arg(i + 1);
        }
        // Capturing starts before the panel exists, so lines written while it is built or first
        // painted are counted as well.
        test_support::OutputCapture out;
        StackTracePanel panel(state, trace);
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(rows(panel), 10000);
        const int rowHeight = panel.list()->visualRect(panel.model()->index(0)).height();
        // The number of rows that a 200 pixel list can show, counting a partly visible one. With
        // 41 pixel rows it is 200 / 41 = 4, plus 1, so 5.
        const int onScreen = 200 / rowHeight + 1;
        QTRY_VERIFY(out.text().count("serverPackagePrefix: package:shop_server/\n") > 0);
        // Lets late repaints happen before the count is taken. A row that wrote its line again on
        // each paint would go over the limit below.
        QTest::qWait(20);
        const int built = int(out.text().count("serverPackagePrefix: package:shop_server/\n"));
        QVERIFY2(built <= onScreen + 1, qPrintable(QString::number(built)));
        // The total number of lines equals the number of diagnostic lines, so nothing else is
        // written meanwhile.
        QCOMPARE(out.text().count('\n'), built);

        // Scrolling to the end builds the rows that come into view, and only those.
        panel.list()->scrollToBottom();
        QTRY_VERIFY(out.text().count('\n') > built);
        QTest::qWait(20);
        // The limit covers two screens, the first and the last, each with one row to spare. With 5
        // rows on screen that is 2 * 6 = 12 lines in all.
        QVERIFY2(out.text().count('\n') <= 2 * (onScreen + 1),
                 qPrintable(QString::number(out.text().count('\n'))));
    }

    void rowPlan_data() {
        QTest::addColumn<QRect>("row");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("last");
        QTest::addColumn<QRect>("member");
        QTest::addColumn<QRect>("location");
        QTest::addColumn<QRect>("highlight"); // null: none
        QTest::addColumn<double>("alpha");    // of the highlight
        // In the 300 pixel rows the text is 300 - 2 * 8 = 284 wide. The location starts at 6 + 14
        // + 2 = 22, and the divider takes the last pixel line, 40.
        QTest::addColumn<int>("dividerY");    // -1: none
        // Metrics: member 14, location 12 => row 6 + 14 + 2 + 12 + 6 + 1 = 41.
        QTest::newRow("plain row") << QRect(0, 0, 300, 41) << 120 << 0.0 << false << QRect(8, 6, 284, 14)
                                   << QRect(8, 22, 284, 12) << QRect() << 0.0 << 40;
        // Positions follow the top of the row: 41 + 6 = 47 and 41 + 22 = 63. The last row has no
        // divider.
        QTest::newRow("second row, last")
            << QRect(0, 41, 300, 41) << 120 << 0.0 << true << QRect(8, 47, 284, 14) << QRect(8, 63, 284, 12)
            << QRect() << 0.0 << -1;
        // The highlight is as wide as the text, 120, and not as the column. At level 1 its alpha
        // is 0.2.
        QTest::newRow("flash at full") << QRect(0, 0, 300, 41) << 120 << 1.0 << false << QRect(8, 6, 284, 14)
                                       << QRect(8, 22, 284, 12) << QRect(8, 22, 120, 12) << 0.2 << 40;
        // Text of 500 pixels is cut to the column's 284. Half the level gives half the alpha, 0.5
        // * 0.2 = 0.1.
        QTest::newRow("flash half way, text wider than the row")
            << QRect(0, 0, 300, 41) << 500 << 0.5 << false << QRect(8, 6, 284, 14) << QRect(8, 22, 284, 12)
            << QRect(8, 22, 284, 12) << 0.1 << 40;
        // 10 - 2 * 8 would be -6, so the width stops at 0. The highlight is still expected: a
        // QRect is null only when width and height are both 0, and here the height is 12.
        QTest::newRow("narrower than the padding")
            << QRect(0, 0, 10, 41) << 50 << 1.0 << true << QRect(8, 6, 0, 14) << QRect(8, 22, 0, 12)
            << QRect(8, 22, 0, 12) << 0.2 << -1;
    }
    void rowPlan() {
        QFETCH(QRect, row);
        QFETCH(int, textWidth);
        QFETCH(double, level);
        QFETCH(bool, last);
        QFETCH(QRect, member);
        QFETCH(QRect, location);
        QFETCH(QRect, highlight);
        QFETCH(double, alpha);
        QFETCH(int, dividerY);
        StackTraceRowMetrics metrics;
        // Fixed heights keep the expected numbers independent of the fonts on the machine.
        metrics.memberHeight = 14;
        metrics.locationHeight = 12;
        QCOMPARE(metrics.rowHeight(), 41);
        const StackTraceRowPlan plan =
            planStackTraceRow(row, metrics, textWidth, level, last, QColor(0xFF3578F6));
        QCOMPARE(plan.member, member);
        QCOMPARE(plan.location, location);
        QCOMPARE(plan.highlight.has_value(), !highlight.isNull());
        if (plan.highlight) {
            QCOMPARE(*plan.highlight, highlight);
            // rgb() leaves the alpha out, so the colour is compared exactly here and the alpha on
            // its own, with a small tolerance because QColor stores it rounded.
            QCOMPARE(plan.highlightColor.rgb(), QColor(0xFF3578F6).rgb());
            QVERIFY2(qAbs(plan.highlightColor.alphaF() - alpha) < 0.005,
                     qPrintable(QString::number(plan.highlightColor.alphaF())));
        }
        QCOMPARE(plan.divider.has_value(), dividerY >= 0);
        if (plan.divider) {
            // QRect::right() is left + width - 1, so the line ends on pixel 299 of a 300 pixel row
            // and stays inside it.
            QCOMPARE(*plan.divider, QLine(row.left(), dividerY, row.right(), dividerY));
        }
    }

    void expandableRowPlan_data() {
        QTest::addColumn<int>("excerptLines"); // -1: collapsed
        QTest::addColumn<bool>("last");
        QTest::addColumn<QRect>("member");
        QTest::addColumn<QRect>("disclosure");
        QTest::addColumn<QRect>("excerpt"); // null: none
        QTest::addColumn<int>("dividerY");  // -1: none
        // Metrics: member 14, location 12, code line 14 => collapsed 41; the mark 16 + 8 off the text.
        QTest::newRow("collapsed") << -1 << false << QRect(8, 6, 260, 14) << QRect(276, 12, 16, 16) << QRect()
                                   << 40;
        // The excerpt begins at 40, where the divider of a collapsed row would be, and is 4 + 5 *
        // 14 + 4 = 78 high. The divider moves down to 40 + 78 = 118, while the mark keeps its
        // place.
        QTest::newRow("five lines") << 5 << false << QRect(8, 6, 260, 14) << QRect(276, 12, 16, 16)
                                    << QRect(8, 40, 284, 78) << 118;
        // No source lines still leaves room for one line of text, the message: 4 + 14 + 4 = 22.
        QTest::newRow("a message, last row")
            << 0 << true << QRect(8, 6, 260, 14) << QRect(276, 12, 16, 16) << QRect(8, 40, 284, 22) << -1;
    }
    void expandableRowPlan() {
        QFETCH(int, excerptLines);
        QFETCH(bool, last);
        QFETCH(QRect, member);
        QFETCH(QRect, disclosure);
        QFETCH(QRect, excerpt);
        QFETCH(int, dividerY);
        StackTraceRowMetrics metrics;
        metrics.memberHeight = 14;
        metrics.locationHeight = 12;
        metrics.codeLineHeight = 14;
        // Collapsed and expanded with 0 lines are different cases: the first has no excerpt, the
        // second shows a message. Hence an optional and not a plain number.
        const std::optional<int> lines = excerptLines < 0 ? std::nullopt : std::optional<int>(excerptLines);
        const int height = lines ? metrics.expandedHeight(*lines) : metrics.rowHeight();
        const StackTraceRowPlan plan =
            planStackTraceRow(QRect(0, 0, 300, height), metrics, 0, 0.0, last, QColor(), true, lines);
        QCOMPARE(plan.member, member);
        // The location gives up the same 24 pixels for the mark as the member does, so neither
        // text runs under it.
        QCOMPARE(plan.location.width(), member.width());
        QCOMPARE(plan.disclosure, std::optional<QRect>(disclosure));
        QCOMPARE(plan.excerpt.has_value(), !excerpt.isNull());
        if (plan.excerpt) {
            QCOMPARE(*plan.excerpt, excerpt);
            QCOMPARE(plan.excerpt->bottom() + 1, height - 1); // the divider's line under it
        }
        QCOMPARE(plan.divider.has_value(), dividerY >= 0);
        if (plan.divider) {
            QCOMPARE(plan.divider->y1(), dividerY);
        }

        // The source lines: number right of the gutter, text beside it, the frame's line marked.
        const std::vector<ExcerptLinePlan> planned =
            planExcerptLines(QRect(8, 40, 284, 78), metrics, 20, 10, 5, 12);
        QCOMPARE(planned.size(), size_t(5));
        // The first line starts 4 pixels inside the excerpt, at x 8 + 4 = 12 and y 40 + 4 = 44.
        // The text follows 12 pixels after the 20 wide number, at 44, and stops 4 before the right
        // edge at 292.
        QCOMPARE(planned[0].number, QRect(12, 44, 20, 14));
        QCOMPARE(planned[0].text, QRect(44, 44, 244, 14));
        // The fifth line lies four code lines down, 44 + 4 * 14 = 100. Its band spans the full
        // excerpt, not just the text.
        QCOMPARE(planned[4].band, QRect(8, 100, 284, 14));
        for (std::size_t i = 0; i < planned.size(); ++i) {
            // The lines run from 10 to 14 and the frame is at 12, so only index 2 is marked.
            QCOMPARE(planned[i].marked, i == 2);
        }
    }

    // The frames by keyboard alone, inside a dialog whose default button must not take the Enter.
    void keyboardOpensAndExpands() {
        Fixture f;
        FakePlatformHelpers helpers;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        QVERIFY(writeSource(path + "/lib/src/order.dart", 20));
        AppState& state = f.start({path}, path, &helpers);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* before = new QPushButton("Before");
        auto* done = new QPushButton("Done");
        // An Enter that the list did not accept would go on to the dialog and press this button.
        // The spy below would count it.
        done->setDefault(true);
        QSignalSpy pressed(done, &QPushButton::clicked);
        auto* panel =
            new StackTracePanel(state, "#0      Order.create (package:shop_server/src/order.dart:12:9)\n"
                                       "#1      Shelf.handle (package:shelf/src/server.dart:4:2)\n"
                                       "#2      Order.missing (package:shop_server/src/gone.dart:3:1)");
        panel->setSimplify(false);
        // The layout gives the widgets to the dialog, which deletes them. The order of adding also
        // puts the list between the two buttons for the Tab key.
        layout->addWidget(before);
        layout->addWidget(panel);
        layout->addWidget(done);
        dialog.resize(600, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QListView* list = panel->list();
        QTRY_VERIFY(list->hasFocus());
        // Arriving by Tab must select a row without an arrow key, or Enter would have no frame to
        // open.
        QCOMPARE(list->currentIndex().row(), 0);

        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(helpers.calls.size(), size_t(1));
        QCOMPARE(helpers.calls.front().filePath, QStringLiteral("lib/src/order.dart"));
        QCOMPARE(pressed.count(), 0);
        QVERIFY(dialog.isVisible());

        // Right shows the five lines around line 12; the row and the list grow; Left hides them.
        const int collapsedHeight = list->visualRect(panel->model()->index(0)).height();
        const int listHeight = list->height();
        QTest::keyClick(list, Qt::Key_Right);
        QVERIFY(panel->model()->isExpanded(0));
        QVERIFY(panel->model()->index(0).data(StackTraceModel::ExpandedRole).toBool());
        QCOMPARE(panel->model()->excerpt(0)->lines.size(), size_t(5));
        // The excerpt starts two lines above the frame: 12 - 2 = 10.
        QCOMPARE(panel->model()->excerpt(0)->lines.front().number, 10);
        // The list lays its rows out again later, so the new height is polled for.
        QTRY_VERIFY(list->visualRect(panel->model()->index(0)).height() > collapsedHeight);
        QVERIFY(list->height() > listHeight);
        const QString spoken = panel->model()->index(0).data(Qt::AccessibleDescriptionRole).toString();
        // The excerpt reaches screen readers through the description, with the frame's line marked
        // in words. Of the three spaces after the colon, two are the source line's own
        // indentation.
        QVERIFY2(spoken.contains("\n12 (frame):   final line12 = 12;\n"), qPrintable(spoken));
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Theme::apply(Appearance::dark);
        QVERIFY(saveScreenshot(*panel, "stack_trace_source-dark"));
        // Light comes last so that the theme is back to light for the tests that follow.
        Theme::apply(Appearance::light);
        QVERIFY(saveScreenshot(*panel, "stack_trace_source-light"));
        QTest::keyClick(list, Qt::Key_Left);
        QVERIFY(!panel->model()->isExpanded(0));
        QTRY_COMPARE(list->visualRect(panel->model()->index(0)).height(), collapsedHeight);

        // Another package's frame: no link, no source, Enter does nothing (and presses nothing).
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Right);
        QVERIFY(!panel->model()->isExpanded(1));
        QTest::keyClick(list, Qt::Key_Return);
        // The count is still 1 from the first row, so this Enter asked for nothing. The button's
        // count shows that the key did not reach the dialog either.
        QCOMPARE(helpers.calls.size(), size_t(1));
        QCOMPARE(pressed.count(), 0);

        // A project frame whose file is missing: one quiet line instead of the source.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Right);
        QCOMPARE(panel->model()->index(2).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Source file not found: lib/src/gone.dart"));

        // Tab leaves the list.
        QTest::keyClick(list, Qt::Key_Tab);
        // The list must not keep Tab for moving between its rows, or a keyboard user could not get
        // past it.
        QVERIFY(!list->hasFocus());
    }

    // The disclosure mark shows and hides the source and opens nothing; the rest of the row opens.
    void disclosureClick() {
        Fixture f;
        FakePlatformHelpers helpers;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        QVERIFY(writeSource(path + "/lib/a.dart", 3));
        AppState& state = f.start({path}, path, &helpers);
        StackTracePanel panel(state, "#0      f (package:shop_server/a.dart:2:1)");
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* delegate = qobject_cast<StackTraceDelegate*>(panel.list()->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex row = panel.model()->index(0);
        // Asks the list's own delegate for the plan, so the click position follows the real fonts
        // and width instead of fixed numbers.
        const StackTraceRowPlan plan = delegate->plan(panel.list()->visualRect(row), row);
        QVERIFY(plan.disclosure);
        QTest::mouseClick(panel.list()->viewport(), Qt::LeftButton, {}, plan.disclosure->center());
        QVERIFY(panel.model()->isExpanded(0));
        QCOMPARE(panel.model()->excerpt(0)->lines.size(), size_t(3));
        QVERIFY(helpers.calls.empty());
        // The position from the collapsed row is used again on purpose: the mark must stay where
        // it is when the row grows, so that a second click in place closes it.
        QTest::mouseClick(panel.list()->viewport(), Qt::LeftButton, {}, plan.disclosure->center());
        QVERIFY(!panel.model()->isExpanded(0));
        // The middle of the row is well to the left of the mark, so this click counts as one on
        // the frame.
        clickRow(panel, 0);
        QCOMPARE(helpers.calls.size(), size_t(1));
    }

    // The focused frame is outlined in the accent colour; an unfocused list draws no outline.
    void focusIsVisible() {
        Fixture f;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        AppState& state = f.start({path}, path);
        StackTracePanel panel(state,
                              "#0      f (package:shop_server/a.dart:2:1)\n#1      g (package:a/b.dart:1:1)");
        panel.setSimplify(false);
        panel.resize(600, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QListView* list = panel.list();
        const QRect area = list->visualRect(panel.model()->index(0));
        // One pixel inside the left edge, at half height. The text starts further in, so the
        // colour found here comes from the outline or the background.
        const QPoint edge(area.left() + 1, area.center().y());
        // The list may have taken the focus when the window opened. It is moved to the check box
        // first so that the unfocused picture is a real one.
        panel.findChild<QCheckBox*>()->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        QVERIFY(QColor(list->viewport()->grab().toImage().pixel(edge)) !=
                DesktopColors::of(*list).accent.text);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // The outline belongs to the current row, so row 0 is made current to match the pixel that
        // is read.
        list->setCurrentIndex(panel.model()->index(0));
        QCOMPARE(QColor(list->viewport()->grab().toImage().pixel(edge)),
                 DesktopColors::of(*list).accent.text);
    }

    // At the inspector's 400 pixels a long location keeps its start, its file name and its line:column.
    void locationElidedInTheMiddle_data() {
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Member names and folders may go, but the end of the location tells where to look, so the
        // expected end always keeps line:column.
        const QString longest = "package:shop_server/src/endpoints/administration/reporting/quarterly/"
                                "order_summary_endpoint.dart 123:45";
        QTest::newRow("400 px, long path") << 400 << longest << "package:sho"
                                           << "…order_summary_endpoint.dart 123:45";
        QTest::newRow("400 px, fits") << 400 << "package:shop_server/src/a.dart 1:2"
                                      << "package:shop_server/src/a.dart 1:2"
                                      << "package:shop_server/src/a.dart 1:2";
        // The column is 120 - 16 - 24 = 80 pixels wide here. Even the file name gives way, and the
        // text starts with the ellipsis.
        QTest::newRow("120 px, not even the file name") << 120 << longest << "…"
                                                        << "123:45";
    }
    void locationElidedInTheMiddle() {
        QFETCH(int, panelWidth);
        QFETCH(QString, location);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QWidget host;
        host.resize(panelWidth, 200);
        const Fonts fonts = Fonts::of(host);
        StackTraceRowMetrics metrics;
        // The row is planned as expandable, which takes 24 pixels for the mark on top of the
        // padding. At 400 pixels the location gets 400 - 16 - 24 = 360.
        const StackTraceRowPlan plan =
            planStackTraceRow(QRect(0, 0, panelWidth, 41), metrics, 0, 0.0, false, QColor(), true);
        QFont font = fonts.codeSmall.font;
        font.setUnderline(true);
        // The same metrics go into the shortening and into the width check at the end, so both
        // measure one font.
        const QFontMetrics measure(font);
        const QString shown = elideLocation(location, measure, plan.location.width());
        QVERIFY2(shown.startsWith(start), qPrintable(shown));
        QVERIFY2(shown.endsWith(end), qPrintable(shown));
        // A correct start and end are not enough: the shortened text also has to fit the column it
        // was cut for.
        QVERIFY2(measure.horizontalAdvance(shown) <= plan.location.width(), qPrintable(shown));
    }

    void exceptionProperty() {
        Fixture f;
        AppState& state = f.start();
        ExceptionProperty withTrace(state, "Bad state", QString("#0      f (package:a/a.dart:1:2)"));
        QVERIFY(withTrace.findChild<StackTracePanel*>());
        // nullopt means that the exception came without a trace. No panel is made then, whereas an
        // empty trace text given to a panel shows an empty box.
        ExceptionProperty withoutTrace(state, "Bad state", std::nullopt);
        QVERIFY(!withoutTrace.findChild<StackTracePanel*>());
    }
};

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestStackTrace)
#include "tst_views_stack_trace.moc"
