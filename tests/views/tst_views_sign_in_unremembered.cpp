// The sign-in without a reachable credential store: this program runs with a session bus address
// where nothing listens, so every credential store job fails as on a machine without one.

#include "views/navigation/project_selector.h"

#include "sign_in_test_support.h"

#include <QApplication>
#include <QToolButton>

using namespace corvane;
using namespace views_test;

class TestSignInUnremembered : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Signing in still works for the run; the sign-in page, then the status bar, say plainly that it
    // will not be remembered, and nothing of the key reaches the preferences.
    void signInWorksAndSaysItIsNotRemembered() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString password = randomPassword();
        environment.insert("CORVANE_SAMPLE_DEMO_PASSWORD", password);
        Flow flow(environment);
        flow.startUp();
        QVERIFY(flow.signInPage());
        QTRY_VERIFY(flow.signInPage()->notRememberedNotice()->isVisible());
        for (const QString theme : {"light", "dark"}) {
            Theme::apply(theme == "light" ? Appearance::light : Appearance::dark);
            QVERIFY(saveScreenshot(*flow.window, "sign-in-not-remembered-" + theme));
        }
        Theme::apply(Appearance::light);

        SignInWithEmail* form = flow.form();
        button(form, "I Have An Account Already")->click();
        type(field(form, "Email"), "demo@shop.example");
        type(field(form, "Password"), password);
        QTest::keyClick(field(form, "Password"), Qt::Key_Return);
        QTRY_VERIFY(flow.home());
        auto* bar = flow.window->findChild<ProjectSelector*>();
        QVERIFY(bar && bar->notRememberedNotice());
        QTRY_VERIFY(bar->notRememberedNotice()->isVisible());
        QCOMPARE(bar->notRememberedNotice()->text(), "Sign-in not remembered");

        // The user entry may be stored; the key may not, under any name.
        QFile prefs(flow.prefsPath());
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        QVERIFY(!prefs.readAll().contains("corvane_authentication_key"));
    }
};

int main(int argc, char** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus");
    QApplication app(argc, argv);
    TestSignInUnremembered test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_views_sign_in_unremembered.moc"
