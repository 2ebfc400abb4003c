/*
 * Checks how an editor choice and a source position become a program with its arguments, what the
 * user is told when the launch fails, and how a stack frame becomes a path inside the project. An
 * id is turned into an EditorKind, the kind and an optional custom template form an EditorChoice,
 * and editorCommand builds the command from that and the position. Arguments are compared as
 * separate words, since no shell is meant to split them again. No process is started here.
 */
#include "extensions/editor_command.h"
#include "extensions/source_link.h"
#include "extensions/stack_frame.h"

#include <QtTest>

using namespace corvane;

namespace {

// QCOMPARE can name the first differing entry of a QStringList, which makes a failed row readable.
QStringList texts(const std::vector<std::string>& words) {
    QStringList out;
    for (const std::string& word : words) {
        out << QString::fromStdString(word);
    }
    return out;
}

// The tables write an absent line or column as 0, so a real position of 0 cannot be expressed in
// them.
std::optional<int> given(int n) {
    return n ? std::optional<int>(n) : std::nullopt;
}

} // namespace

class TestEditorCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every preset, with and without a position: program and arguments exactly.
    void presetCommands_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("line"); // 0: absent
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("command"); // program first
        // The space in the folder name shows that the path travels as one argument and needs no
        // quotes.
        const QString file = "/work/my shop/lib/src/a.dart";
        // The two presets that take -g get the path relative to the project, while the other
        // presets get the project folder joined in front of it.
        QTest::newRow("code, line and column")
            << "vscode" << 12 << 5 << QStringList{"code", "-g", "lib/src/a.dart:12:5"};
        QTest::newRow("code, line only")
            << "vscode" << 12 << 0 << QStringList{"code", "-g", "lib/src/a.dart:12"};
        QTest::newRow("code, column without line")
            << "vscode" << 0 << 5 << QStringList{"code", "-g", "lib/src/a.dart"};
        QTest::newRow("codium") << "vscodium" << 12 << 5
                                << QStringList{"codium", "-g", "lib/src/a.dart:12:5"};
        // Each flag and its number are separate words; when the column is absent, its flag
        // disappears with it.
        QTest::newRow("idea") << "intellij-idea" << 12 << 5
                              << QStringList{"idea", "--line", "12", "--column", "5", file};
        QTest::newRow("idea, line only")
            << "intellij-idea" << 12 << 0 << QStringList{"idea", "--line", "12", file};
        QTest::newRow("webstorm, no position") << "webstorm" << 0 << 0 << QStringList{"webstorm", file};
        QTest::newRow("zed") << "zed" << 12 << 5 << QStringList{"zed", file + ":12:5"};
        QTest::newRow("zed, no position") << "zed" << 0 << 0 << QStringList{"zed", file};
        QTest::newRow("sublime") << "sublime-text" << 12 << 5 << QStringList{"subl", file + ":12:5"};
        QTest::newRow("sublime, line only") << "sublime-text" << 12 << 0 << QStringList{"subl", file + ":12"};
        // The position has to come before the file, because emacsclient applies it to the file
        // that follows; -n keeps it from waiting for the buffer to be closed.
        QTest::newRow("emacs") << "emacs" << 12 << 5 << QStringList{"emacsclient", "-n", "+12:5", file};
        QTest::newRow("emacs, line only")
            << "emacs" << 12 << 0 << QStringList{"emacsclient", "-n", "+12", file};
        QTest::newRow("emacs, no position") << "emacs" << 0 << 0 << QStringList{"emacsclient", "-n", file};
        // Vim needs a terminal, so the terminal is the program and vim one of its arguments. The
        // cursor call contains spaces and a comma but stays one word.
        QTest::newRow("vim") << "vim" << 12 << 5
                             << QStringList{"x-terminal-emulator", "-e", "vim", "+call cursor(12, 5)", file};
        QTest::newRow("vim, line only")
            << "vim" << 12 << 0 << QStringList{"x-terminal-emulator", "-e", "vim", "+12", file};
        QTest::newRow("vim, no position")
            << "vim" << 0 << 0 << QStringList{"x-terminal-emulator", "-e", "vim", file};
    }
    void presetCommands() {
        QFETCH(QString, id);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QStringList, command);
        const std::optional<EditorKind> kind = editorKindFromId(id.toStdString());
        // The optional is dereferenced below, so an unknown id must end the row here.
        QVERIFY(kind);
        const std::optional<EditorCommand> made =
            editorCommand({*kind, {}}, {"lib/src/a.dart", given(line), given(column), "/work/my shop"});
        QVERIFY(made);
        QCOMPARE(QString::fromStdString(made->program), command.front());
        QCOMPARE(texts(made->arguments), command.mid(1));
        // The built program must be the one in the preset table, which for vim is the terminal.
        QCOMPARE(QString::fromStdString(made->program), QString::fromUtf8(editorPreset(*kind).program));
    }

    // A custom command is split by the tool, then each word gets its placeholders: nothing in a file
    // or folder name can add an argument or a command.
    void customCommands_data() {
        // The column is named like the variable that QFETCH declares; the underscore is there
        // because template is a C++ keyword.
        QTest::addColumn<QString>("template_");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("command"); // empty: refused
        // The column is not in the table: the test passes 3 in every row, hence ":7:3". The file
        // is joined to the project folder "/p".
        QTest::newRow("all placeholders")
            << "my-editor --goto {file}:{line}:{column} --root {project}"
            << "lib/a.dart" << 7 << QStringList{"my-editor", "--goto", "/p/lib/a.dart:7:3", "--root", "/p"};
        // Column 3 is passed here too, but without a line it counts for nothing, and both numbers
        // fall back to 1.
        QTest::newRow("absent line stands as 1")
            << "ed +{line}:{column} {file}"
            << "lib/a.dart" << 0 << QStringList{"ed", "+1:1", "/p/lib/a.dart"};
        QTest::newRow("double quotes keep spaces")
            << "\"/opt/My Editor/bin/ed\" \"--title=a b\" {file}"
            << "lib/a.dart" << 7 << QStringList{"/opt/My Editor/bin/ed", "--title=a b", "/p/lib/a.dart"};
        // Inside single quotes the backslashes survive, yet {line} is still replaced: quoting
        // steers the splitting and does not shield placeholders.
        QTest::newRow("single quotes are literal")
            << "ed '--x=\\\"{line}\\\"' {file}"
            << "lib/a.dart" << 7 << QStringList{"ed", "--x=\\\"7\\\"", "/p/lib/a.dart"};
        // Outside quotes a backslash keeps the space in the word, giving "a b"; inside double
        // quotes it keeps the quote, giving c"d.
        QTest::newRow("escapes") << "ed a\\ b \"c\\\"d\" {file}"
                                 << "lib/a.dart" << 7 << QStringList{"ed", "a b", "c\"d", "/p/lib/a.dart"};
        // The file name itself contains {line}, which must stay as it is. Inserted text is
        // therefore not scanned again, as it would be if the placeholders were replaced one after
        // the other over the whole word.
        QTest::newRow("shell text in a file name stays one argument")
            << "ed {file}"
            << "lib/a; rm -rf ~ $(reboot) `x` {line}.dart" << 7
            << QStringList{"ed", "/p/lib/a; rm -rf ~ $(reboot) `x` {line}.dart"};
        // The operators reach the program as ordinary words, since nothing interprets them.
        QTest::newRow("no shell operators")
            << "ed {file} | tee x && y"
            << "lib/a.dart" << 7 << QStringList{"ed", "/p/lib/a.dart", "|", "tee", "x", "&&", "y"};
        // An unfinished quote or escape makes the whole template invalid; no closing is guessed.
        QTest::newRow("unclosed double quote") << "ed \"{file}"
                                               << "lib/a.dart" << 7 << QStringList{};
        QTest::newRow("unclosed single quote") << "ed '{file}"
                                               << "lib/a.dart" << 7 << QStringList{};
        QTest::newRow("trailing backslash") << "ed {file} \\"
                                            << "lib/a.dart" << 7 << QStringList{};
        QTest::newRow("empty") << "   "
                               << "lib/a.dart" << 7 << QStringList{};
        // The quotes do produce a first word, but an empty one, so counting words is not enough to
        // accept a template.
        QTest::newRow("empty program") << "'' {file}"
                                       << "lib/a.dart" << 7 << QStringList{};
    }
    void customCommands() {
        QFETCH(QString, template_);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QStringList, command);
        const EditorChoice choice{EditorKind::custom, template_.toStdString()};
        const std::optional<EditorCommand> made =
            editorCommand(choice, {file.toStdString(), given(line), 3, "/p"});
        // Building and validating must agree: a row without an expected command yields no command
        // and does yield a problem text, and the other rows the reverse.
        QCOMPARE(made.has_value(), !command.isEmpty());
        QCOMPARE(customCommandProblem(template_.toStdString()).has_value(), command.isEmpty());
        if (made) {
            QCOMPARE(QString::fromStdString(made->program), command.front());
            QCOMPARE(texts(made->arguments), command.mid(1));
        }
    }

    // Goes from id to kind and back to the preset for the whole table, so two presets of different
    // kinds sharing an id would fail here.
    void presetIds() {
        for (const EditorPreset& preset : kEditorPresets) {
            QCOMPARE(editorKindFromId(preset.id), std::optional<EditorKind>(preset.kind));
            QCOMPARE(editorPreset(preset.kind).name, preset.name);
        }
        // The order of the table is fixed at its head: Visual Studio Code stays first. An unknown
        // id gives no kind and does not fall back to that entry.
        QCOMPARE(kEditorPresets.front().kind, EditorKind::visualStudioCode);
        QCOMPARE(editorKindFromId("notepad"), std::nullopt);
    }

    void failureTexts_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("code")
            << "vscode"
            << ""
            << "Failed to Open Visual Studio Code"
            << "Make sure that you have Visual Studio Code's command line utilites installed to use "
               "this feature.";
        QTest::newRow("zed")
            << "zed"
            << ""
            << "Failed to Open Zed"
            << "Make sure that Zed's command line launcher \"zed\" is installed and on the search "
               "path to use this feature.";
        // Just the program word of the template is named; the placeholder behind it would tell the
        // user nothing about what to install.
        QTest::newRow("custom")
            << "custom"
            << "my-ed {file}"
            << "Failed to Open Custom command"
            << "Make sure that \"my-ed\" is installed and on the search path, or correct the "
               "custom command in the Editor settings.";
        // With no program word to name, the text has to say that the command is empty.
        QTest::newRow("custom, empty")
            << "custom"
            << ""
            << "Failed to Open Custom command"
            << "The command is empty. Correct the custom command in the Editor settings.";
    }
    void failureTexts() {
        QFETCH(QString, id);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The id is dereferenced unchecked, so rows may use known ids only; "custom" is one of
        // them.
        const EditorChoice choice{*editorKindFromId(id.toStdString()), command.toStdString()};
        QCOMPARE(QString::fromStdString(editorFailureTitle(choice)), title);
        QCOMPARE(QString::fromStdString(editorFailureText(choice)), text);
    }

    // A path mapping turns the server's file: frames below the mapped path into project links.
    void pathMapping_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("filePath"); // empty: not a link
        QTest::newRow("mapped") << "/app/"
                                << "file:///app/lib/src/a.dart"
                                << "lib/src/a.dart";
        // The prefix is treated as a folder whether or not it ends in a slash; otherwise the
        // result would start with "/lib".
        QTest::newRow("prefix without slash") << "/app"
                                              << "file:///app/lib/a.dart"
                                              << "lib/a.dart";
        // The URI is decoded before the result is formed, so %20 comes out as a space.
        QTest::newRow("percent-encoded") << "/srv/shop/"
                                         << "file:///srv/shop/lib/my%20file.dart"
                                         << "lib/my file.dart";
        // "/application" begins with the letters "/app" but is another folder, so the match must
        // end at a slash.
        QTest::newRow("other folder") << "/app/"
                                      << "file:///application/lib/a.dart"
                                      << "";
        // The two steps up from /app/lib lead to /etc/passwd, so a matching prefix alone does not
        // make a link.
        QTest::newRow("climbs out") << "/app/"
                                    << "file:///app/lib/../../etc/passwd"
                                    << "";
        QTest::newRow("no mapping") << ""
                                    << "file:///app/lib/a.dart"
                                    << "";
        // A package URI of the project maps to its lib folder and needs no path mapping.
        QTest::newRow("package frames stay links") << "/app/"
                                                   << "package:shop_server/src/a.dart"
                                                   << "lib/src/a.dart";
        QTest::newRow("other package") << "/app/"
                                       << "package:shelf/src/a.dart"
                                       << "";
    }
    void pathMapping() {
        QFETCH(QString, prefix);
        QFETCH(QString, uri);
        QFETCH(QString, filePath);
        const SourceLink link("shop_server", prefix.toStdString());
        const StackFrame frame(uri.toStdString(), 3, 4, "f");
        QCOMPARE(link.isLink(frame, "/home/me/shop_server"), !filePath.isEmpty());
        // The path is asked for only when the frame is a link; what other frames would return is
        // left open here.
        if (!filePath.isEmpty()) {
            QCOMPARE(QString::fromStdString(link.filePath(frame)), filePath);
        }
    }
};

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestEditorCommand)
#include "tst_extensions_editor_command.moc"
