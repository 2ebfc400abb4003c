/*
 * Drives the signed-in main window through clicks, key presses, accessibility calls and direct
 * state changes, then checks both the application state and what is visible. Each test starts an
 * AppState from a Fixture's folder, adds a signed-in account and lays a CorvaneGuiApp over the
 * two, so the window has to be destroyed before either. Checks run both ways: a provider is set
 * and the widgets are read, or a widget is worked and the provider is read. A plain QCOMPARE or
 * QVERIFY right after an action requires the effect to be immediate, while the QTRY forms allow
 * for work that needs the event loop, such as opening dialogs and replacing pages.
 */
#include "views/common/theme_cross_fade.h"
#include "views/dialogs/project_manager_dialog.h"
#include "views/health/health_viewer.h"
#include "views/logs/log_viewer.h"
#include "views/navigation/appearance_menu.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/home.h"
#include "views/navigation/project_removal_notice.h"
#include "views/navigation/project_selector.h"

#include "account_test_support.h"
#include "view_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace corvane;
using namespace views_test;

namespace {

// Searches the application's top-level widgets, so it needs no window to start from. A closed
// dialog that still exists is hidden and therefore not counted. The pointers are borrowed and the
// order is not defined, so callers check that the size is 1 before using first().
QList<ProjectManagerDialog*> openDialogs() {
    QList<ProjectManagerDialog*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ProjectManagerDialog*>(w); d && d->isVisible()) {
            out << d;
        }
    }
    return out;
}

// The text must match exactly, and the button must be visible, which in Qt also needs every
// ancestor to be shown. A button on a hidden page, or in a window not yet shown, therefore gives
// nullptr. Tests rely on that null to prove that a destination is absent.
QAbstractButton* button(const QWidget* root, const QString& text) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->text() == text && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

// The page of that kind, when one is shown in the window.
template <class Page> bool shown(const QWidget& window) {
    // Looks past hidden pages instead of stopping at the first one found, because a page that is
    // being replaced can exist beside its successor for a while.
    for (Page* page : window.findChildren<Page*>()) {
        if (page->isVisible()) {
            return true;
        }
    }
    return false;
}

// A signed-in window over one project, "shop", that is current; shown at the given size.
struct ShopWindow {
    // Declared first so that it is destroyed last, after the account and the window that use its
    // folder and state.
    Fixture f;
    // Borrowed from the reference that f.start returns; nothing here deletes it.
    AppState* state = nullptr;
    std::unique_ptr<SignedInAccount> account;
    std::unique_ptr<CorvaneGuiApp> window;

    explicit ShopWindow(QSize size = QSize(900, 600)) {
        const QString path = writeProject(f.dir.path(), "shop_server", "shop");
        // The path is given twice: once in the list of known projects and once as the current
        // project.
        state = &f.start({path}, path);
        // Uses prefs.ini in the fixture's own folder, so rows and tests do not share settings.
        account = std::make_unique<SignedInAccount>(f.dir.path() + "/prefs.ini");
        window =
            std::make_unique<CorvaneGuiApp>(*state, *account->session, *account->client, Appearance::light);
        window->resize(size);
        window->show();
    }
    // The reset order here is the one that reverse member destruction would give anyway. Writing
    // it out keeps the window going first even if the fields are reordered.
    ~ShopWindow() {
        window.reset(); // before the state it shows
        account.reset();
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test and every data row, including one that a failed QVERIFY
    // left early. Dialogs are top-level widgets, so one left open would be counted by the next
    // test's openDialogs(). The loop walks a copied list, so closing a dialog does not disturb it.
    void cleanup() {
        for (ProjectManagerDialog* d : openDialogs()) {
            d->close();
        }
        // Gives events posted by the closing a turn before the next test begins.
        QTest::qWait(0);
    }

    void firstStartOpensProjectManagerOnce() {
        Fixture f;
        // Started without a project, which is what makes shouldShowProjectManager() true.
        AppState& state = f.start();
        QVERIFY(state.shouldShowProjectManager());

        SignedInAccount account(f.dir.path() + "/prefs.ini");
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(900, 600);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Corvane"));
        QVERIFY(visibleLabel(&window, "No project configured"));
        QVERIFY(!button(&window, "Sessions"));
        // This has to stay ahead of anything that runs the event loop, because the waiting check
        // below is what lets the dialog open.
        QVERIFY2(openDialogs().isEmpty(), "the project manager waits for the first frame");

        QTRY_COMPARE(openDialogs().size(), 1);
        // Opening the dialog uses up the flag. That is why the second Home further down, built
        // over the same state, does not open it again.
        QVERIFY(!state.shouldShowProjectManager());
        openDialogs().first()->close();

        // Neither a later change nor a new home view opens it again.
        const QString path = writeProject(f.dir.path(), "a_server", "a");
        ProjectPtr project = state.projectListProvider.addProject(path.toStdString());
        state.projectProvider.set(project);
        // Back to having no current project, the same condition under which the dialog opened the
        // first time.
        state.projectProvider.set(nullptr);
        Home second(state);
        second.show();
        // Proving that nothing opens needs a real wait. A QTRY check would pass at once on the
        // empty list, before a delayed dialog had its chance.
        QTest::qWait(50);
        QVERIFY(openDialogs().isEmpty());
    }

    void runModeDropDown() {
        Fixture f;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop", {"development", "production"});
        AppState& state = f.start({path}, path);
        QVERIFY(!state.shouldShowProjectManager());

        SignedInAccount account(f.dir.path() + "/prefs.ini");
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* selector = window.findChild<ProjectSelector*>();
        QVERIFY(selector && selector->isVisible());
        QCOMPARE(selector->height(), 36);
        QVERIFY(visibleLabel(selector, "shop"));
        auto* modes = selector->findChild<QComboBox*>();
        QCOMPARE(modes->width(), 140);
        QCOMPARE(modes->count(), 2);
        // The entries are the run mode names with a capital: "development" in the project shows as
        // "Development", while the provider keeps the lower-case form.
        QCOMPARE(modes->itemText(0), QStringLiteral("Development"));
        QCOMPARE(modes->itemText(1), QStringLiteral("Production"));
        QCOMPARE(modes->currentText(), QStringLiteral("Development"));

        modes->setFocus();
        // Down on the closed drop-down moves from index 0 to index 1 without opening the list. The
        // provider has to follow within the key press, as the next line does not wait.
        QTest::keyClick(modes, Qt::Key_Down);
        QCOMPARE(state.runModeProvider.get(), std::string("production"));
        QCOMPARE(modes->currentText(), QStringLiteral("Production"));

        // A run mode changed elsewhere shows in the drop-down.
        state.runModeProvider.set("development");
        QCOMPARE(modes->currentIndex(), 0);
        QTest::qWait(20);
        QVERIFY(openDialogs().isEmpty());
    }

    // A run mode whose insights server is plain http on another machine: the status bar says the
    // secret goes there unencrypted, to a screen reader too, for as long as that connection lasts.
    void unencryptedSecretNotice() {
        Fixture f;
        const QString path = test_support::writeProjectFolder(
            f.dir.path(), "shop_server",
            test_support::ProjectFolder::named("shop", {"development", "production"})
                .with("production.yaml", test_support::insightsConfig(8081, "192.0.2.10"))
                .with("passwords.yaml", "shared:\n  serviceSecret: S\n"));
        AppState& state = f.start({path}, path);
        SignedInAccount account(f.dir.path() + "/prefs.ini");
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(1100, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* selector = window.findChild<ProjectSelector*>();
        // The notice is fetched while still hidden: the same label lives throughout and is only
        // shown or hidden, so this pointer and the accessible interface below stay usable across
        // the run mode changes.
        QLabel* notice = selector->unencryptedSecretNotice();
        QVERIFY2(!notice->isVisible(), "the development server is on this machine");

        state.runModeProvider.set("production");
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Secret sent unencrypted to 192.0.2.10"));
        // The text contains a host taken from the project's configuration. As plain text, any
        // markup in it is shown literally and not interpreted.
        QCOMPARE(notice->textFormat(), Qt::PlainText);
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(notice);
        QVERIFY(readable);
        // The accessible name is fuller than the visible text, since a screen reader user hears it
        // without the surroundings that mark it as a warning.
        QCOMPARE(
            readable->text(QAccessible::Name),
            QStringLiteral("Warning: the service secret is sent unencrypted (plain http) to 192.0.2.10"));
        // isVisible() would also hold for text painted in the background's own colour, so the two
        // colours are compared.
        QVERIFY(notice->palette().color(QPalette::WindowText) != notice->palette().color(QPalette::Window));
        QVERIFY(saveScreenshot(window, "status-bar-unencrypted-light"));
        Theme::apply(Appearance::dark);
        // Lets pending style and repaint events run before the picture is taken.
        QTest::qWait(0);
        QVERIFY(saveScreenshot(window, "status-bar-unencrypted-dark"));
        Theme::apply(Appearance::light);

        state.runModeProvider.set("development");
        QTRY_VERIFY(!notice->isVisible());
        // Hiding the label is not enough: its accessible name must be emptied too, or the old
        // warning could still be read from the interface.
        QCOMPARE(readable->text(QAccessible::Name), QString());
    }

    // Any way of choosing a destination switches the page: a click, Space on the focused button, and
    // a screen reader's accessible Toggle or Press (which emit no click).
    void railSelectsPage_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"click", "space", "accessible toggle", "accessible press"}) {
            // The same string is the row's tag in the test report and the value fetched as "how".
            QTest::newRow(how) << how;
        }
    }
    void railSelectsPage() {
        QFETCH(QString, how);
        ShopWindow shop;
        AppState& state = *shop.state;
        CorvaneGuiApp& window = *shop.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sessions is the destination at the start, and LogViewer is its page. Without this check,
        // the later one that LogViewer has gone would prove little.
        QVERIFY(shown<LogViewer>(window));

        QAbstractButton* health = button(&window, "Health");
        QVERIFY(health);
        if (how == "click") {
            QTest::mouseClick(health, Qt::LeftButton);
        } else if (how == "space") {
            // The destination with the keyboard shows it, in both themes.
            const QImage unfocused = health->grab().toImage();
            // The focus is given as if by Tab, and the picture taken beforehand must differ from
            // the new one. This proves that the focus is visibly marked without fixing how it is
            // drawn.
            health->setFocus(Qt::TabFocusReason);
            QVERIFY(health->hasFocus());
            QVERIFY(health->grab().toImage() != unfocused);
            // Dark comes first so that the loop ends in light, the appearance the window was
            // created with.
            for (Appearance appearance : {Appearance::dark, Appearance::light}) {
                Theme::apply(appearance);
                QVERIFY(saveScreenshot(*health->parentWidget(), appearance == Appearance::light
                                                                    ? "rail-focus-light"
                                                                    : "rail-focus-dark"));
            }
            QTest::keyClick(health, Qt::Key_Space);
        } else {
            // The action goes through the accessibility interface, not through a simulated click,
            // so a page switch wired only to the button's clicked signal would fail these two
            // rows.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(health);
            QVERIFY(accessible && accessible->actionInterface());
            QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Health"));
            const QString action = how == "accessible toggle" ? QAccessibleActionInterface::toggleAction()
                                                              : QAccessibleActionInterface::pressAction();
            accessible->actionInterface()->doAction(action);
        }
        // The state changes first and the pages follow. Both page checks are needed, because a new
        // page that is visible does not show that the old one has left.
        QTRY_COMPARE(state.mainNavigationProvider.get(), MainNavigation::health);
        QTRY_VERIFY(shown<HealthViewer>(window));
        QTRY_VERIFY(!shown<LogViewer>(window));

        // The opposite direction: the provider is set by code. The rail's checked button must
        // follow at once, while the page may take a turn of the event loop.
        state.mainNavigationProvider.set(MainNavigation::sessions);
        QVERIFY(button(&window, "Sessions")->isChecked());
        QTRY_VERIFY(shown<LogViewer>(window));
        QTRY_VERIFY(!shown<HealthViewer>(window));
    }

    // A page whose own code changes the cell that replaces it: it outlives that code and goes once
    // control is back in the event loop. (Deleted at once, the timer below would be destroyed inside
    // its own timeout; the sanitizer build reports that.)
    void pageReplacedFromWithinItself() {
        ShopWindow shop;
        AppState& state = *shop.state;
        CorvaneGuiApp& window = *shop.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A QPointer turns null when its widget is destroyed, which is how the test tells a
        // deleted page from one that is merely hidden.
        QPointer<QWidget> page = window.findChild<LogViewer*>();
        QVERIFY(page && page->isVisible());

        // Code running inside the page: a timer that belongs to it.
        const auto runInside = [&](std::function<void()> change) {
            // Stays empty until the timer's handler has got past change(), so finding "inside"
            // here shows that the timer, and with it the page, survived the change.
            QString seenAfterwards;
            // As a child of the page, the timer is destroyed together with it, so it stands in for
            // any code that the page is running.
            auto* inside = new QTimer(page);
            inside->setObjectName(QStringLiteral("inside"));
            inside->setSingleShot(true);
            // The handler refers to locals of runInside, so the wait below must see it finish
            // before the function returns.
            connect(inside, &QTimer::timeout, inside, [&, inside] {
                change();
                seenAfterwards = inside->objectName(); // still there
            });
            inside->start(0);
            QTRY_COMPARE(seenAfterwards, QStringLiteral("inside"));
        };

        runInside([&] { state.mainNavigationProvider.set(MainNavigation::health); });
        QTRY_VERIFY(shown<HealthViewer>(window));
        // Surviving the handler is only half the rule: once the event loop runs again, the old
        // page must really be deleted.
        QTRY_VERIFY(!page);

        // The same when the connection goes: the project is removed from within the page.
        page = window.findChild<HealthViewer*>();
        runInside([&] { state.projectListProvider.removeProject(state.projectProvider.get()); });
        QTRY_VERIFY(visibleLabel(&window, "No project configured"));
        QTRY_VERIFY(!page);
    }

    // However the window comes to have no project, the page without one offers the project manager
    // and signing out, and the keyboard starts there.
    void noProjectKeepsAWayBack_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc on an empty project manager") << "escape";
        QTest::newRow("deleting the current project") << "delete";
        QTest::newRow("dismissing the removal notice") << "dismiss";
    }

    void noProjectKeepsAWayBack() {
        QFETCH(QString, way);
        Fixture f;
        // Stays empty for the "escape" row, which needs the project manager to open by itself on a
        // first start.
        QStringList projects;
        if (way != "escape") {
            projects << writeProject(f.dir.path(), "shop_server", "shop", {"development", "staging"});
            // Staging names no insights server: choosing it removes the project, with a notice.
            QFile staging(projects.first() + "/config/staging.yaml");
            // Truncate drops the configuration that writeProject made, so only the apiServer part
            // written below remains. The file closes at the end of the block, which puts its
            // contents on disk before f.start is given the project.
            QVERIFY(staging.open(QIODevice::WriteOnly | QIODevice::Truncate));
            staging.write("apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: 8080\n"
                          "  publicScheme: http\n");
        }
        // value(0) gives an empty string for an empty list, where first() must not be called.
        AppState& state = f.start(projects, projects.value(0));
        SignedInAccount account(f.dir.path() + "/prefs.ini");
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(900, 600);
        window.show();
        // Active, not just exposed: the keyboard steps below depend on
        // QApplication::focusWidget(), which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        if (way == "escape") {
            QTRY_COMPARE(openDialogs().size(), 1);
            QVERIFY(QTest::qWaitForWindowActive(openDialogs().first()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (way == "delete") {
            QTest::mouseClick(button(&window, "Manage Projects"), Qt::LeftButton);
            QCOMPARE(openDialogs().size(), 1);
            QVERIFY(QTest::qWaitForWindowActive(openDialogs().first()));
            // The keys go to whichever widget has the focus. Without this wait, Delete could land
            // in the main window and remove nothing.
            QTRY_VERIFY(openDialogs().first()->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QVERIFY(state.projectListProvider.get().empty());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            state.runModeProvider.set("staging");
            auto* notice = window.findChild<ProjectRemovalNotice*>();
            QTRY_VERIFY(notice->isVisible());
            QAbstractButton* dismiss = nullptr;
            for (QAbstractButton* b : notice->findChildren<QAbstractButton*>()) {
                // The button is found by its accessible name, which the button() helper does not
                // look at.
                dismiss = b->accessibleName() == "Dismiss" ? b : dismiss;
            }
            QVERIFY(dismiss);
            dismiss->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dismiss, Qt::Key_Space);
            QVERIFY(!notice->isVisible());
        }
        QTRY_VERIFY(openDialogs().isEmpty());
        // From here on the three ways share one path, as each must end in the same state: no
        // dialog, no current project and the same page.
        QCOMPARE(state.projectProvider.get(), nullptr);
        QVERIFY(visibleLabel(&window, "No project configured"));

        QAbstractButton* manage = button(&window, "Manage Projects");
        QAbstractButton* signOut = button(&window, "Sign out");
        QVERIFY(manage && signOut);
        // The offscreen platform does not hand activation back when a dialog closes; a desktop does.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // No key has been pressed on this page yet, so the page itself must have put the focus on
        // "Manage Projects".
        QTRY_COMPARE(QApplication::focusWidget(), manage);
        // Tab goes to "Sign out" and Backtab returns, so the order is checked both ways before
        // Space opens the dialog.
        QTest::keyClick(manage, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), signOut);
        QTest::keyClick(signOut, Qt::Key_Backtab);
        QTest::keyClick(manage, Qt::Key_Space);
        QTRY_COMPARE(openDialogs().size(), 1);
        // The page is the same for all three ways, so one row is enough for the pictures. The
        // dialog is closed first; in the other rows it is left to the teardown.
        if (way == "escape") {
            openDialogs().first()->close();
            QTRY_VERIFY(openDialogs().isEmpty());
            for (Appearance appearance : {Appearance::light, Appearance::dark}) {
                Theme::apply(appearance);
                QVERIFY(saveScreenshot(window, appearance == Appearance::light ? "no-project-light"
                                                                               : "no-project-dark"));
            }
            Theme::apply(Appearance::light);
        }
    }

    void removingCurrentProjectShowsNoProject() {
        ShopWindow shop;
        AppState& state = *shop.state;
        CorvaneGuiApp& window = *shop.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(button(&window, "Manage Projects"), Qt::LeftButton);
        QCOMPARE(openDialogs().size(), 1);
        ProjectManagerDialog* dialog = openDialogs().first();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The dialog opens with the current project highlighted and its list focused, so Delete
        // acts on that project without any arrow key.
        QCOMPARE(dialog->highlightedProject(), state.projectProvider.get());
        QTRY_COMPARE(QApplication::focusWidget(), dialog->projectList());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        // The dialog is still open here. The state and the window behind it must change within the
        // key press, not when the dialog closes.
        QCOMPARE(state.projectProvider.get(), nullptr);
        QVERIFY(state.projectListProvider.get().empty());
        QVERIFY(visibleLabel(&window, "No project configured"));
        // The selector is hidden, not deleted, so findChild still returns it.
        QVERIFY(!window.findChild<ProjectSelector*>()->isVisible());
        QVERIFY(!button(&window, "Sessions"));
    }

    // The status bar's Appearance menu and the window's key both reach the choice; any way of
    // choosing applies it live with a cross-fade and keeps it for the next start.
    void appearanceChoice_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("status bar menu, accessible toggle") << QStringLiteral("menu");
        QTest::newRow("window key") << QStringLiteral("key");
    }

    void appearanceChoice() {
        QFETCH(QString, way);
        ShopWindow shop(QSize(1000, 640));
        AppState& state = *shop.state;
        CorvaneGuiApp& window = *shop.window;
        // The window key only works in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(Theme::appearanceOf(window), Appearance::light);

        QAction* dark = nullptr;
        if (way == QLatin1String("menu")) {
            QToolButton* appearance = nullptr;
            for (QToolButton* b : window.findChildren<QToolButton*>()) {
                if (b->text() == QLatin1String("Appearance") && b->isVisible()) {
                    appearance = b;
                }
            }
            QVERIFY(appearance && appearance->menu());
            const QList<QAction*> actions = appearance->menu()->actions();
            // The positions matter: entry 0 is System, checked at the start, and entry 2 is Dark.
            QCOMPARE(actions.size(), 3);
            QCOMPARE(actions[0]->text(), QStringLiteral("System"));
            QVERIFY(actions[0]->isChecked());
            dark = actions[2];
            QCOMPARE(dark->text(), QStringLiteral("Dark"));
            // What a screen reader's Toggle does: the action's state changes, no trigger.
            dark->setChecked(true);
        } else {
            QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
            QMenu* menu = window.appearanceMenu();
            QTRY_VERIFY(menu->isVisible());
            // Nothing is highlighted when the menu opens, so the first Down reaches System at
            // index 0 and the third reaches Dark at index 2, which Return then chooses.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            QTRY_VERIFY(!menu->isVisible());
        }
        // State and palette are already dark here without waiting; only the picture of the old
        // look takes time to go.
        QCOMPARE(state.themeModeProvider.get(), ThemeMode::dark);
        QCOMPARE(Theme::appearanceOf(window), Appearance::dark);
        // The old picture fades out over the new palette, then goes.
        auto* fade = window.findChild<ThemeCrossFade*>();
        QVERIFY(fade);
        // Mouse events pass through the overlay, so the window can be used while it fades.
        QVERIFY(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Searches again on every try and does not touch the fade pointer, which dangles once the
        // overlay is deleted.
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<ThemeCrossFade*>(), 2000);
        // Kept for the next start: another reader of the same file sees it.
        QSettings other(shop.f.dir.path() + "/prefs.ini", QSettings::IniFormat);
        QCOMPARE(other.value("appearance/theme").toString(), QStringLiteral("dark"));
        Fixture again;
        // QFile::copy does not overwrite, so the second fixture's folder must not have a prefs.ini
        // yet.
        QFile::copy(shop.f.dir.path() + "/prefs.ini", again.dir.path() + "/prefs.ini");
        // The fixture's settings object already exists when the file is copied in beneath it.
        // sync() makes it read the new contents, and it has to run before start() takes the theme
        // from them.
        again.prefs.settings().sync();
        AppState& restarted = again.start();
        QCOMPARE(restarted.themeModeProvider.get(), ThemeMode::dark);
        // Returns to System, the entry that was checked when the test began.
        state.themeModeProvider.set(ThemeMode::system);
    }

    void screenshots_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(ThemeMode::light);
        QTest::newRow("dark") << int(ThemeMode::dark);
    }

    void screenshots() {
        QFETCH(int, mode);
        Fixture f;
        const QString path =
            writeProject(f.dir.path(), "shop_server", "shop", {"development", "staging", "production"});
        AppState& state = f.start({path}, path);
        // Set before the window is built, although the constructor below is still given light. The
        // dark row thus proves that the mode in the state wins over that argument.
        state.themeModeProvider.set(static_cast<ThemeMode>(mode));
        SignedInAccount account(f.dir.path() + "/prefs.ini");
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(1000, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Appearance expected = mode == int(ThemeMode::dark) ? Appearance::dark : Appearance::light;
        QCOMPARE(Theme::appearanceOf(window), expected);
        // The row's tag completes the name, for example "main_window_dark".
        QVERIFY(saveScreenshot(window, QStringLiteral("main_window_") + QTest::currentDataTag()));

        // The theme follows a later change of the mode.
        state.themeModeProvider.set(ThemeMode::system);
        // With System, the window shows light, the appearance passed to its constructor. In the
        // dark row this is a visible change; in the light row the look must simply stay as it is.
        QCOMPARE(Theme::appearanceOf(window), Appearance::light);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TestMainWindow)
#include "tst_views_main_window.moc"
