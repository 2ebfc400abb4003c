// Every control of the filter bar, the navigation rail, the log settings editor and the sign-in form
// changed the way a screen reader changes it: through its accessible actions (Press, Toggle,
// SetFocus) and editable text, which emit no click. Each row checks what the change did to the
// state behind the control, not only to the control.

#include "business/runtime_settings_state.h"
#include "views/common/error_container.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/dialogs/log_settings_list_model.h"
#include "views/dialogs/log_settings_list_view.h"
#include "views/dialogs/log_settings_override_dialog.h"
#include "views/exceptions/exception_property.h"
#include "views/health/health_viewer.h"
#include "views/logs/failures_panel.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/sign_in/consent_checks.h"
#include "views/sign_in/consent_links.h"

#include "keyboard_test_support.h"
#include "seeded_window.h"
#include "sign_in_test_support.h"

#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>

using namespace corvane;
using namespace views_test;

namespace {

// The visible control of that type under root whose name is `name` (a label may share the name of
// the field it labels).
template <class W = QWidget> W* control(const QWidget* root, const QString& name) {
    for (W* w : root->findChildren<W*>()) {
        // Visibility counts only once the window is shown, so a control on a hidden page is passed
        // over. The first match in child order wins.
        if (w->isVisible() && named<W>(name)(w) && !qobject_cast<QLabel*>(w)) {
            return w;
        }
    }
    return nullptr;
}

// Runs an accessible action ("Press", "Toggle", "SetFocus") as a screen reader sends it.
bool act(QAccessibleInterface* accessible, const QString& action) {
    // A missing interface is reported as false and not as a crash, so the caller's QVERIFY fails
    // on the right row.
    if (!accessible || !accessible->actionInterface()) {
        return false;
    }
    // Maps the words used in the test table to Qt's own action names. An unknown word gives an
    // empty name, which the check below then refuses.
    static const QHash<QString, QString> names{{"press", QAccessibleActionInterface::pressAction()},
                                               {"toggle", QAccessibleActionInterface::toggleAction()},
                                               {"setFocus", QAccessibleActionInterface::setFocusAction()}};
    const QString name = names.value(action);
    // doAction() returns nothing, so an action the control does not offer would go unnoticed
    // without this check.
    if (!accessible->actionInterface()->actionNames().contains(name)) {
        qWarning("%s offers no %s action", qPrintable(accessible->text(QAccessible::Name)), qPrintable(name));
        return false;
    }
    accessible->actionInterface()->doAction(name);
    return true;
}

// Takes the result of control() directly: a null widget gives false, so callers need no check of
// their own.
bool act(QWidget* w, const QString& action) {
    return w && act(QAccessible::queryAccessibleInterface(w), action);
}

// Sets a text field's whole text through its editable-text interface.
bool setText(QWidget* w, const QString& text) {
    QAccessibleInterface* accessible = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    // Both interfaces are needed: one replaces the text, the other tells how long the present text
    // is.
    if (!accessible || !accessible->editableTextInterface() || !accessible->textInterface()) {
        return false;
    }
    // The range covers the whole text, so the old content goes in the same step. In an empty field
    // it is 0 to 0, a plain insertion.
    accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), text);
    return true;
}

// A drop-down's list opened by Press, then an entry picked in it with the keys a screen reader user
// presses there.
bool pickFromList(QComboBox* box, int steps) {
    // The keys below go to the open popup, so they must wait until it is there; sent too early
    // they would reach the control behind it.
    if (!act(box, "press") || !QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) {
        return false;
    }
    // Steps count from the entry that is current when the list opens, not from the top: with entry
    // 2 current, two steps pick entry 4.
    for (int i = 0; i < steps; ++i) {
        press(Qt::Key_Down);
    }
    press(Qt::Key_Return);
    // Waits for the list to close, so that the caller's next key goes to the dialog again.
    return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
}

// The log settings list's row cell for the row showing `text`.
QAccessibleInterface* listCell(LogSettingsListView* view, const QString& text) {
    // Asks for one exact match from the first row on, so a row whose text merely begins with the
    // wanted text is not taken.
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    // No such row gives null, which act() turns into false.
    if (found.isEmpty() || !list || !list->tableInterface()) {
        return nullptr;
    }
    return list->tableInterface()->cellAt(found.first().row(), 0);
}

} // namespace

// Runs one table of changes through a single slot, actions(), which builds a window of its own for
// each row, so no row depends on what an earlier one changed. Rows for the sign-in form start with
// nobody signed in; the others get a signed-in window on the seeded sample server, and those for
// the log settings go on into the dialog. The helpers check with QVERIFY, which leaves only the
// function it stands in, so each helper finishes its own checks and its caller does nothing after
// it.
class TestAccessibleActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row, also after one that stopped at a failed check. A dialog left open would
    // be the active modal widget of the next row, which looks for its own dialog there.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w) && w->isVisible()) {
                w->close();
            }
        }
        // Gives the event loop a turn, so that closing takes effect before the next row starts.
        QTest::qWait(0);
    }

    // The effect texts are matched word for word in the helpers below. A new effect needs a branch
    // there: signIn() and logSettings() fail on an unknown one, while signedIn() falls through to
    // the check that the sessions were fetched again.
    void actions_data() {
        QTest::addColumn<QString>("area");    // "filter bar", "rail", "log settings", "sign-in"
        QTest::addColumn<QString>("control"); // its name
        QTest::addColumn<QString>("action");  // press, toggle, setFocus, "text:TEXT", "pick:STEPS"
        QTest::addColumn<QString>("effect");  // what the state shows afterwards

        QTest::newRow("Open, toggled") << "filter bar"
                                       << "Open"
                                       << "toggle"
                                       << "open filter";
        QTest::newRow("Slow") << "filter bar"
                              << "Slow"
                              << "toggle"
                              << "slow filter";
        QTest::newRow("Error") << "filter bar"
                               << "Error"
                               << "toggle"
                               << "error filter";
        QTest::newRow("Follow, toggled") << "filter bar"
                                         << "Follow"
                                         << "toggle"
                                         << "following";
        // This effect has no branch of its own; the check at the end of signedIn() covers it.
        QTest::newRow("Refresh") << "filter bar"
                                 << "Refresh"
                                 << "press"
                                 << "fetched again";
        QTest::newRow("Log Settings") << "filter bar"
                                      << "Log Settings"
                                      << "press"
                                      << "log settings open";
        QTest::newRow("search field, focused") << "filter bar"
                                               << "Search sessions"
                                               << "setFocus"
                                               << "focused";
        // Only the leading "text:" is cut off, so the field receives "is:failed" with its own
        // colon.
        QTest::newRow("search field, text set") << "filter bar"
                                                << "Search sessions"
                                                << "text:is:failed"
                                                << "only failed sessions";
        QTest::newRow("Failures") << "filter bar"
                                  << "Failures"
                                  << "toggle"
                                  << "failure groups";

        QTest::newRow("rail Health, toggled") << "rail"
                                              << "Health"
                                              << "toggle"
                                              << "health page";
        QTest::newRow("rail Health, focused") << "rail"
                                              << "Health"
                                              << "setFocus"
                                              << "focused";

        // One Down in the opened list, so the level must end up one above the level the server
        // delivered.
        QTest::newRow("level from its list") << "log settings"
                                             << "Log level"
                                             << "pick:1"
                                             << "level changed";
        QTest::newRow("Log all sessions") << "log settings"
                                          << "Log all sessions"
                                          << "toggle"
                                          << "all sessions logged";
        QTest::newRow("Log slow queries") << "log settings"
                                          << "Log slow queries"
                                          << "toggle"
                                          << "slow queries flipped";
        // The row names only the first press; picking an endpoint and pressing Add in the second
        // dialog happen in the branch for this effect.
        QTest::newRow("Add Override, endpoint picked, Add") << "log settings"
                                                            << "Add Override"
                                                            << "press"
                                                            << "override added";
        // "order" is the text of a list row, not the name of a control, so the cell is looked up
        // through listCell().
        QTest::newRow("override row selected, then Delete") << "log settings"
                                                            << "order"
                                                            << "toggle"
                                                            << "override removed";
        // Save and Cancel get a change to work on first; see the toggle at the start of
        // logSettings().
        QTest::newRow("Save") << "log settings"
                              << "Save"
                              << "press"
                              << "saved on the server";
        QTest::newRow("Cancel") << "log settings"
                                << "Cancel"
                                << "press"
                                << "nothing saved";

        QTest::newRow("I Have An Account Already") << "sign-in"
                                                   << "I Have An Account Already"
                                                   << "press"
                                                   << "state signIn";
        QTest::newRow("terms box") << "sign-in"
                                   << "Accept Corvane's Terms & Conditions"
                                   << "toggle"
                                   << "terms accepted";
        // Counts on the box being ticked at the start: one toggle has to leave the value false.
        QTest::newRow("mailing list box") << "sign-in"
                                          << "Join the Corvane mailing list"
                                          << "toggle"
                                          << "no mailing list";
        QTest::newRow("Email, focused") << "sign-in"
                                        << "Email"
                                        << "setFocus"
                                        << "focused";
        // The error this row clears is first provoked in signIn().
        QTest::newRow("Email set after an error") << "sign-in"
                                                  << "Email"
                                                  << "text:ada@example.com"
                                                  << "email error cleared";
        QTest::newRow("Create Account with empty fields") << "sign-in"
                                                          << "Create Account"
                                                          << "press"
                                                          << "user name asked for";
        // "terms links" is a marker for signIn(), which finds the text through ConsentChecks and
        // not by name.
        QTest::newRow("terms links, focused, Enter") << "sign-in"
                                                     << "terms links"
                                                     << "setFocus"
                                                     << "terms page opened";
    }

    void actions() {
        QFETCH(QString, area);
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(QString, effect);
        // The sign-in form shows while nobody is signed in, so its rows need another start-up than
        // the rest.
        if (area == "sign-in") {
            signIn(control, action, effect);
        } else {
            signedIn(area, control, action, effect);
        }
    }

    // The exception block is read with its error, as one, above its parts.
    void exceptionBlockIsRead() {
        // Declared before the block, so that the state the block works on is destroyed after it.
        Fixture f;
        AppState& state = f.start();
        ExceptionProperty block(state, QStringLiteral("StateError: the cart is empty"),
                                QStringLiteral("#0 Cart.checkout (package:shop/cart.dart:12:3)"), 12);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&block);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Exception"));
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("StateError: the cart is empty"));
        // The inner box carries the error too, so a reader that lands on the box and not on the
        // block still hears it.
        QCOMPARE(QAccessible::queryAccessibleInterface(block.errorBox())->text(QAccessible::Description),
                 QStringLiteral("StateError: the cart is empty"));
    }

Q_SIGNALS:
    // Lets a QSignalSpy count the addresses passed to openUrl().
    void urlOpened(const QUrl& url);

public Q_SLOTS:
    // QDesktopServices calls this slot by its name, given as a string, so renaming it breaks the
    // link row at run time and not when compiling.
    void openUrl(const QUrl& url) { Q_EMIT urlOpened(url); }

private:
    void signedIn(const QString& area, const QString& name, const QString& action, const QString& effect) {
        SeededWindow seeded;
        // Focus checks and key presses need an active window, so this comes before the first
        // action.
        QVERIFY(reactivate(seeded.window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(seeded.loaded(), 15000);
        AppState& state = *seeded.state;
        LogViewer* page = seeded.page();
        // Taken after the first load and before the action, so that the first load does not count
        // as the fetch the action should cause.
        const std::uint64_t fetches = page->sessionLogState().sessionLogProvider.generation();

        if (area == "log settings") {
            logSettings(seeded, name, action, effect);
            return;
        }
        QWidget* root = area == "rail" ? static_cast<QWidget*>(seeded.window.get()) : page;
        QWidget* target = control(root, name);
        if (area == "rail") {
            target = nullptr;
            // The rail lies outside the page, and buttons inside the page could bear the same
            // text, so those are left out. Matching goes by the button's text here.
            for (QAbstractButton* b : seeded.window->findChildren<QAbstractButton*>()) {
                target = b->text() == name && b->isVisible() && !page->isAncestorOf(b) ? b : target;
            }
        }
        QVERIFY2(target, qPrintable(name));
        if (action.startsWith("text:")) {
            QVERIFY(setText(target, action.mid(5)));
        } else {
            QVERIFY(act(target, action));
        }

        // The three filter branches do not return: besides the changed filter they must pass the
        // check at the end, that the sessions were asked for again. The other branches return, as
        // a new fetch is no part of their effect.
        if (effect == "open filter") {
            QTRY_VERIFY(state.sessionLogFilter.open());
        } else if (effect == "slow filter") {
            QTRY_VERIFY(state.sessionLogFilter.slow());
        } else if (effect == "error filter") {
            QTRY_VERIFY(state.sessionLogFilter.error());
        } else if (effect == "following") {
            // The provider holds what the button stands for; the button's own checked state would
            // not prove that following began.
            QTRY_VERIFY(state.sessionFollowProvider.get());
            return;
        } else if (effect == "log settings open") {
            QTRY_VERIFY(qobject_cast<LogSettingsDialog*>(QApplication::activeModalWidget()));
            return;
        } else if (effect == "focused") {
            QTRY_COMPARE(QApplication::focusWidget(), target);
            return;
        } else if (effect == "only failed sessions") {
            SessionLogTableModel* rows = page->table()->sessionModel();
            // The filter is applied some time after the text is set, so this waits until rows are
            // hidden.
            QTRY_VERIFY(rows->rowCount() < rows->totalCount());
            // Without a row left, the loop below would check nothing and pass.
            QVERIFY(rows->rowCount() > 0);
            // The red mark: the session failed, or one of its stream messages did.
            for (int row = 0; row < rows->rowCount(); ++row) {
                const SessionLogInfo& session = *rows->session(row);
                const bool failed = (session.sessionLogEntry && session.sessionLogEntry->error) ||
                                    std::any_of(session.messages.begin(), session.messages.end(),
                                                [](const auto& m) { return m && m->error; });
                QVERIFY(failed);
            }
            return;
        } else if (effect == "failure groups") {
            // The panel may not exist yet, hence the null check before asking whether it is
            // visible.
            QTRY_VERIFY(page->failures() && page->failures()->isVisible());
            return;
        } else if (effect == "health page") {
            QTRY_COMPARE(state.mainNavigationProvider.get(), MainNavigation::health);
            // The navigation value alone does not show that the page was built, so the viewer
            // itself is looked for as well.
            QTRY_VERIFY(seeded.window->findChild<HealthViewer*>());
            return;
        }
        // The filters and Refresh: the sessions are asked for again.
        QTRY_VERIFY(page->sessionLogState().sessionLogProvider.generation() > fetches);
    }

    void logSettings(SeededWindow& seeded, const QString& name, const QString& action,
                     const QString& effect) {
        AppState& state = *seeded.state;
        QVERIFY(act(control(seeded.page()->filterPanel(), "Log Settings"), "press"));
        LogSettingsDialog* dialog = nullptr;
        // The assignment sits inside the macro so that each retry asks for the modal widget anew;
        // the extra parentheses mark it as intended.
        QTRY_VERIFY((dialog = qobject_cast<LogSettingsDialog*>(QApplication::activeModalWidget())));
        // The settings come from the server after the dialog opens, and until then there is
        // nothing to edit.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->loadedSettings(), 10000);
        QVERIFY(reactivate(dialog));
        // Holds the settings object the dialog edits in place, so the checks below see each change
        // without asking the dialog again.
        const std::shared_ptr<RuntimeSettings> edited = dialog->loadedSettings();
        // Plain copies, because the object behind edited changes with the dialog and could not
        // serve as its own starting value.
        struct Before {
            LogLevel logLevel;
            bool logSlowQueries;
        } const before{edited->logSettings->logLevel, edited->logSettings->logSlowQueries};
        const std::size_t overrides = edited->logSettingsOverrides.size();
        // Turns null once the dialog is destroyed, which the Save and Cancel checks wait for; the
        // raw pointer must not be used after that.
        const QPointer<LogSettingsDialog> watched(dialog);
        // Without a pending change, Save and Cancel would leave the same settings on the server
        // and the two rows could not be told apart.
        if (name == "Save" || name == "Cancel") {
            QVERIFY(act(control(dialog, "Log slow queries"), "toggle"));
            QCOMPARE(edited->logSettings->logSlowQueries, !before.logSlowQueries);
        }

        if (action.startsWith("pick:")) {
            auto* box = control<QComboBox>(dialog, name);
            QVERIFY(box);
            QVERIFY(pickFromList(box, action.mid(5).toInt()));
        } else if (effect == "override removed") {
            LogSettingsListView* list = dialog->list();
            // List rows are not widgets, so control() cannot find them; the action goes to the
            // row's cell.
            QVERIFY(act(listCell(list, name), action));
            // Checked before the pointer is used on the next line, and proves that the toggle
            // selected a row in the dialog and not just in the list.
            QVERIFY(dialog->selectedOverride());
            QCOMPARE(QString::fromStdString(displayName(*dialog->selectedOverride())), name);
            // The close mark is drawn, not a control, and a list offers no SetFocus: Tab to the list
            // and Delete there remove the pick.
            QVERIFY(tabTo([list](QWidget* w) { return w == list; }));
            QVERIFY(press(Qt::Key_Delete));
        } else {
            QVERIFY(act(control(dialog, name), action));
        }

        // Compared as numbers: with the level at 1 before, the single Down has to give 2.
        if (effect == "level changed") {
            QCOMPARE(int(edited->logSettings->logLevel), int(before.logLevel) + 1);
        } else if (effect == "all sessions logged") {
            // Logging all sessions has to switch on the failed and slow ones too, so one toggle is
            // checked against three flags.
            QVERIFY(edited->logSettings->logAllSessions && edited->logSettings->logFailedSessions &&
                    edited->logSettings->logSlowSessions);
        } else if (effect == "slow queries flipped") {
            QCOMPARE(edited->logSettings->logSlowQueries, !before.logSlowQueries);
        } else if (effect == "override added") {
            LogSettingsOverrideDialog* adding = nullptr;
            QTRY_VERIFY(
                (adding = qobject_cast<LogSettingsOverrideDialog*>(QApplication::activeModalWidget())));
            // Opening the second dialog may not move the activation to it, and pickFromList()
            // sends real keys.
            QVERIFY(reactivate(adding));
            auto* endpoint = control<QComboBox>(adding, "Endpoint");
            QVERIFY(endpoint);
            // Waits for the catalogue to fill the list. The pick below sends count() - 1 Downs:
            // with 6 entries and the first one current, 5 Downs end on index 5, the last.
            QTRY_VERIFY(endpoint->count() > 1);
            // The last endpoint of the catalogue, which the seeded settings have no override for.
            QVERIFY(pickFromList(endpoint, endpoint->count() - 1));
            // Read before Add is pressed, since that closes this dialog.
            const std::string picked = endpoint->currentText().toStdString();
            QVERIFY(act(control(adding, "Add"), "press"));
            // Once the settings dialog is the active modal widget again, the second dialog is done
            // and the new override can be counted.
            QTRY_COMPARE(QApplication::activeModalWidget(), dialog);
            QCOMPARE(edited->logSettingsOverrides.size(), overrides + 1);
            QVERIFY(dialog->selectedOverride());
            // The new override must also be the selected one, and carry the endpoint that was
            // picked.
            QCOMPARE(dialog->selectedOverride()->endpoint, picked);
        } else if (effect == "override removed") {
            QCOMPARE(edited->logSettingsOverrides.size(), overrides - 1);
            // The selection has to go with the removed override, or the dialog would still point
            // at an entry that left the list.
            QCOMPARE(dialog->selectedOverride(), nullptr);
        } else if (effect == "saved on the server" || effect == "nothing saved") {
            // What was sent (or not) is told by the server's settings read afresh after the dialog
            // closed: Save sends the box's change made before it, Cancel drops it.
            QTRY_VERIFY_WITH_TIMEOUT(!watched, 10000);
            // A state object of its own fetches the settings again, so the answer does not come
            // from the copy the dialog edited.
            RuntimeSettingsState onServer(state);
            QTRY_VERIFY_WITH_TIMEOUT(onServer.runtimeSettingsProvider.get().hasData(), 10000);
            // If slow queries were logged before, Save must leave false on the server and Cancel
            // must leave true.
            QCOMPARE(onServer.runtimeSettingsProvider.get().value()->logSettings->logSlowQueries,
                     effect == "saved on the server" ? !before.logSlowQueries : before.logSlowQueries);
        } else {
            // Catches an effect text in the table that has no branch here, which would otherwise
            // pass without a check.
            QFAIL(qPrintable("unknown effect " + effect));
        }
    }

    void signIn(const QString& name, const QString& action, const QString& effect) {
        Flow flow;
        flow.startUp();
        QVERIFY(reactivate(flow.window.get()));
        SignInWithEmail* form = flow.form();
        // form() is null when start-up ended on another page than the sign-in page.
        QVERIFY(form);
        AppState& state = *flow.fixture.state;
        // The error has to be on screen before the row's own action, or the later check that it is
        // gone would prove nothing. Signing in with an empty email brings it up.
        if (effect == "email error cleared") {
            QVERIFY(act(control(form, "I Have An Account Already"), "press"));
            QTRY_COMPARE(formState(form), "signIn");
            QVERIFY(act(control(form, "Sign In"), "press"));
            QTRY_VERIFY(visibleErrors(form).contains("Invalid email"));
        }
        if (name == "terms links") {
            QSignalSpy opened(this, &TestAccessibleActions::urlOpened);
            // Set before Enter is pressed: https links then come to openUrl() and no browser
            // starts.
            QDesktopServices::setUrlHandler("https", this, "openUrl");
            auto* consent = form->findChild<ConsentChecks*>();
            QVERIFY(act(consent->termsText(), action));
            QTRY_VERIFY(consent->termsText()->hasFocus());
            // Tab inside the text reaches its first link; Enter follows it.
            QVERIFY(press(Qt::Key_Tab));
            // Focus must still be in the text: Tab moved to a link inside it and not on to the
            // next control.
            QVERIFY(consent->termsText()->hasFocus());
            QVERIFY(press(Qt::Key_Return));
            // Taken back before the comparisons, since a failing QCOMPARE returns at once and
            // would leave the handler set for later rows.
            QDesktopServices::unsetUrlHandler("https");
            // Exactly one address: the key press must not open the link twice.
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened[0][0].toUrl(), ConsentLinks::termsAndConditions());
            return;
        }
        QWidget* target = control(form, name);
        QVERIFY2(target, qPrintable(name));
        if (action.startsWith("text:")) {
            QVERIFY(setText(target, action.mid(5)));
        } else {
            QVERIFY(act(target, action));
        }
        if (effect == "state signIn") {
            QTRY_COMPARE(formState(form), "signIn");
        } else if (effect == "terms accepted") {
            QTRY_VERIFY(state.acceptTermsProvider.get());
        } else if (effect == "no mailing list") {
            QTRY_VERIFY(!state.joinMailingListProvider.get());
        } else if (effect == "focused") {
            QTRY_COMPARE(QApplication::focusWidget(), target);
        } else if (effect == "email error cleared") {
            // Shows that the field took the text, so the missing error below is due to the new
            // address.
            QCOMPARE(qobject_cast<QLineEdit*>(target)->text(), QStringLiteral("ada@example.com"));
            // Checked without waiting: the error has to be gone as soon as the text is set.
            QVERIFY(!visibleErrors(form).contains("Invalid email"));
        } else if (effect == "user name asked for") {
            QTRY_VERIFY(visibleErrors(form).contains("Please enter a user name"));
            // The refused form must stay where it is and not move on to the step for verifying the
            // email.
            QCOMPARE(formState(form), "createAccount");
        } else {
            QFAIL(qPrintable("unknown effect " + effect));
        }
    }
};

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestAccessibleActions)
#include "tst_views_accessible_actions.moc"
