/*
 * Checks the look-up, listing and naming of log settings overrides, and the parsing of a YAML
 * protocol description into endpoints and methods. The look-up and list tests work on the fixed
 * list from `sample` and translate returned pointers back into positions with `indexOf`, so
 * duplicates can be told apart. The parser tests flatten a `ProtocolInfo` into string lists, or
 * compare the text of the `FormatError` thrown for a description that is refused.
 */
#include "extensions/protocol_info.h"
#include "extensions/runtime_settings_extension.h"
#include "util/errors.h"

#include <QtTest>

using namespace corvane;

using Text = std::optional<std::string>;
// Lets an optional string be a test column. The macro has to stand at global scope and before the
// first `addColumn<Text>`.
Q_DECLARE_METATYPE(Text)

namespace {

// `override` is a keyword only in certain places of a class member's declaration, so it can name a
// free function. An empty `Text` leaves the field unset, which differs from an empty string.
std::shared_ptr<LogSettingsOverride> override(Text endpoint, Text method, Text module = {}) {
    auto o = std::make_shared<LogSettingsOverride>();
    o->module = std::move(module);
    o->endpoint = std::move(endpoint);
    o->method = std::move(method);
    o->logSettings = std::make_shared<LogSettings>();
    return o;
}

// Overrides, by position: 0 greeting.hello, 1 greeting, 2 none, 3 module only, 4 greeting again,
// 5 greeting.hello again, 6 chat.
std::shared_ptr<RuntimeSettings> sample() {
    auto settings = std::make_shared<RuntimeSettings>();
    settings->logSettings = std::make_shared<LogSettings>();
    // The expected indexes in the tests below depend on this order; a new override belongs at the
    // end.
    settings->logSettingsOverrides = {
        override("greeting", "hello"), override("greeting", {}), override({}, {}),
        override({}, {}, "auth"),      override("greeting", {}), override("greeting", "hello"),
        override("chat", {})};
    return settings;
}

// Compares pointers, not contents: positions 1 and 4 hold equal values, and only identity shows
// which one came back. A pointer outside the list, null included, gives -1.
int indexOf(const RuntimeSettings& settings, const std::shared_ptr<LogSettingsOverride>& o) {
    for (std::size_t i = 0; i < settings.logSettingsOverrides.size(); ++i) {
        if (settings.logSettingsOverrides[i] == o) {
            return int(i);
        }
    }
    return -1;
}

// Works only if the list under test shares its objects with the settings; copies would show up as
// -1.
QList<int> indexes(const RuntimeSettings& settings, const LogSettingsOverrides& list) {
    QList<int> out;
    for (const auto& o : list) {
        out << indexOf(settings, o);
    }
    return out;
}

} // namespace

class TestRuntimeSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsOverrides_data() {
        QTest::addColumn<Text>("endpoint");
        QTest::addColumn<Text>("method");
        QTest::addColumn<int>("index");
        // `Text()` means not given. Position 0 has the right endpoint but also names a method, so
        // the answer is 1.
        QTest::newRow("endpoint override, not the method one") << Text("greeting") << Text() << 1;
        QTest::newRow("the earlier of two method duplicates") << Text("greeting") << Text("hello") << 0;
        // Position 3 has neither endpoint nor method as well, but it comes later than 2.
        QTest::newRow("nothing given matches the first bare override") << Text() << Text() << 2;
        // An unknown method does not fall back to the override for the whole endpoint at position
        // 1.
        QTest::newRow("unknown method") << Text("greeting") << Text("bye") << -1;
        QTest::newRow("method without endpoint") << Text() << Text("hello") << -1;
    }
    void findsOverrides() {
        QFETCH(Text, endpoint);
        QFETCH(Text, method);
        QFETCH(int, index);
        // The shared pointer is kept in a variable because a reference into the temporary result
        // of `sample()` would dangle.
        const auto sampleSettings = sample();
        const RuntimeSettings& settings = *sampleSettings;
        QCOMPARE(indexOf(settings, getOverride(settings, endpoint, method)), index);
    }

    void derivesOverrideLists() {
        const auto sampleSettings = sample();
        const RuntimeSettings& settings = *sampleSettings;
        // Duplicates stay in both lists. Positions 2 and 3 have no endpoint and appear in neither.
        QCOMPARE(indexes(settings, logSettingsEndpointOverrides(settings)), (QList<int>{1, 4, 6}));
        QCOMPARE(indexes(settings, logSettingsMethodOverrides(settings)), (QList<int>{0, 5}));
        QVERIFY(logSettingsEndpointOverrides(RuntimeSettings{}).empty());
    }

    void namesOverrides_data() {
        QTest::addColumn<Text>("endpoint");
        QTest::addColumn<Text>("method");
        QTest::addColumn<QString>("name");
        QTest::newRow("endpoint") << Text("greeting") << Text() << "greeting";
        QTest::newRow("method") << Text("greeting") << Text("hello") << "greeting.hello";
        QTest::newRow("neither") << Text() << Text() << "";
    }
    void namesOverrides() {
        QFETCH(Text, endpoint);
        QFETCH(Text, method);
        QFETCH(QString, name);
        // The module is set in each row, and the row without endpoint and method shows that it
        // does not enter the name.
        QCOMPARE(QString::fromStdString(displayName(*override(endpoint, method, "module"))), name);
    }

    void parsesCatalogues_data() {
        QTest::addColumn<QString>("yaml");
        QTest::addColumn<QStringList>("endpoints");
        QTest::addColumn<QStringList>("methods"); // "endpoint: m1 m2"
        QTest::newRow("two methods with parameters")
            << "greeting:\n  - hello:\n      name: String\n      age: int\n  - goodbye:\n"
            << QStringList{"greeting"} << QStringList{"greeting: hello goodbye"};
        // A key without a value is null in YAML. The endpoint is still listed, with an empty list
        // of methods.
        QTest::newRow("empty value gives no methods")
            << "admin:\nchat:\n  - send: {}\n"
            << QStringList{"admin", "chat"} << QStringList{"admin:", "chat: send"};
        QTest::newRow("document order, not sorted")
            << "zeta: []\nalpha: []\n"
            << QStringList{"zeta", "alpha"} << QStringList{"zeta:", "alpha:"};
        QTest::newRow("only the first key names a method") << "e:\n  - {first: 1, second: 2}\n"
                                                           << QStringList{"e"} << QStringList{"e: first"};
    }
    void parsesCatalogues() {
        QFETCH(QString, yaml);
        QFETCH(QStringList, endpoints);
        QFETCH(QStringList, methods);
        const ProtocolInfo info = ProtocolInfo::parse(yaml.toStdString());
        QStringList gotEndpoints;
        QStringList gotMethods;
        for (const std::string& endpoint : info.endpoints) {
            gotEndpoints << QString::fromStdString(endpoint);
            // Builds one line per endpoint, such as `greeting: hello goodbye`; with no methods it
            // ends at the colon.
            QString line = QString::fromStdString(endpoint) + ':';
            for (const std::string& method : info.methodsOf(endpoint)) {
                line += ' ' + QString::fromStdString(method);
            }
            gotMethods << line;
        }
        QCOMPARE(gotEndpoints, endpoints);
        QCOMPARE(gotMethods, methods);
        // Endpoints without methods must have an entry in the map too, so the sizes agree.
        QCOMPARE(info.methods.size(), std::size_t(endpoints.size()));
        QVERIFY(info.methodsOf("unknown").empty());
    }

    void refusesBadCatalogues_data() {
        QTest::addColumn<QString>("yaml");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty text") << ""
                                    << "The protocol description is not a mapping of endpoints.";
        QTest::newRow("a list") << "- greeting\n"
                                << "The protocol description is not a mapping of endpoints.";
        // YAML reads the bare 12 as an integer, so it is refused rather than turned into a name.
        QTest::newRow("non-text key") << "12:\n  - hello:\n"
                                      << "Endpoint name 12 in the protocol description is not a text.";
        QTest::newRow("value not a list") << "greeting: hello\n"
                                          << "The methods of endpoint \"greeting\" are not a list.";
        QTest::newRow("element not a mapping")
            << "greeting:\n  - hello\n"
            << "A method of endpoint \"greeting\" is not a mapping with a name: hello";
        QTest::newRow("empty mapping element")
            << "greeting:\n  - {}\n"
            << "A method of endpoint \"greeting\" is not a mapping with a name: {}";
        // An empty expected message means that only the exception is required and its wording is
        // not compared.
        QTest::newRow("bad YAML") << "greeting: [\n"
                                  << "";
        // A method aliased 400 times: a 200 KB answer that would expand to 80 MB.
        QString bomb = "greeting:\n  - &m {hello: \"" + QString(200'000, 'h') + "\"}\n";
        // Each alias costs 7 bytes of text and stands for 200,000 characters, so 400 of them
        // expand to 80 MB.
        for (int i = 0; i < 400; ++i) {
            bomb += "  - *m\n";
        }
        QTest::newRow("alias bomb") << bomb
                                    << "Error in protocol.yaml at line 2, column 16: the document expands to "
                                       "more than 17 MB of text (an alias repeated too often?)";
    }
    void refusesBadCatalogues() {
        QFETCH(QString, yaml);
        QFETCH(QString, message);
        try {
            ProtocolInfo::parse(yaml.toStdString());
            QFAIL("parsed");
        } catch (const FormatError& e) {
            // Only `FormatError` is caught above; an exception of another type leaves the slot and
            // fails the test.
            if (!message.isEmpty()) {
                QCOMPARE(QString::fromStdString(e.what()), message);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRuntimeSettings)
#include "tst_extensions_runtime_settings.moc"
