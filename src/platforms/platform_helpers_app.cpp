#include "platforms/platform_helpers_app.h"

#include "extensions/source_link.h"
#include "platforms/child_environment.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QProcess>
#include <QPromise>

#include <iostream>
#include <memory>

namespace corvane {

namespace {

QString numberText(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

} // namespace

QCoro::Task<bool> PlatformHelpersApp::openEditor(EditorChoice editor, QString filePath,
                                                 std::optional<int> line, std::optional<int> column,
                                                 QString projectPath) {
    const bool vsCode = editor.kind == EditorKind::visualStudioCode;
    // Visual Studio Code keeps the lines it has always written; another editor is named by its name.
    const std::string editorName = vsCode ? "VS Code" : std::string(editorPreset(editor.kind).name);
    std::cout << "Opening " << editorName << " at " << filePath.toStdString() << ':'
              << numberText(line).toStdString() << ':' << numberText(column).toStdString()
              << " projectPath: " << projectPath.toStdString() << std::endl;
    if (vsCode) {
        const std::string target = SourceLink::editorTarget(filePath.toStdString(), line, column);
        std::cout << "Calculated filePath: " << target << std::endl;
    }
    const std::optional<EditorCommand> command =
        editorCommand(editor, {filePath.toStdString(), line, column, projectPath.toStdString()});
    if (!command) {
        std::cerr << "Failed to open " << editorName << ": "
                  << customCommandProblem(editor.customCommand).value_or("no command") << std::endl;
        co_return false;
    }
    QStringList arguments;
    for (const std::string& argument : command->arguments) {
        arguments.append(QString::fromStdString(argument));
    }

    // Owned by this frame: it lives until the launcher has exited, whatever happens to the caller.
    auto process = std::make_unique<QProcess>();
    process->setProgram(QString::fromStdString(command->program));
    process->setArguments(arguments);
    process->setWorkingDirectory(projectPath);
    process->setProcessEnvironment(childEnvironment());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // One outcome: false when the launcher cannot be started, true when it has exited. Both are
    // signalled from the event loop (or from start() itself), so none is missed.
    auto outcome = std::make_shared<QPromise<bool>>();
    QFuture<bool> finished = outcome->future();
    outcome->start();
    const auto settle = [outcome](bool started) {
        if (!outcome->future().isFinished()) {
            outcome->addResult(started);
            outcome->finish();
        }
    };
    QObject::connect(process.get(), &QProcess::finished, process.get(), [settle] { settle(true); });
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(),
                     [settle](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             settle(false);
                         }
                     });
    process->start();
    const bool started = co_await finished;
    if (!started) {
        std::cerr << "Failed to open " << editorName << ": " << process->errorString().toStdString()
                  << std::endl;
        co_return false;
    }
    co_return true;
}

} // namespace corvane
