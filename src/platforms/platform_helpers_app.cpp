#include "platforms/platform_helpers_app.h"

#include "extensions/source_link.h"

#include <QProcess>

#include <iostream>

namespace corvane {

namespace {

QString numberText(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

} // namespace

bool PlatformHelpersApp::openVSCode(const QString& filePath, std::optional<int> line,
                                    std::optional<int> column, const QString& projectPath) {
    std::cout << "Opening VS Code at " << filePath.toStdString() << ':' << numberText(line).toStdString()
              << ':' << numberText(column).toStdString() << " projectPath: " << projectPath.toStdString()
              << std::endl;

    const QString target =
        QString::fromStdString(SourceLink::editorTarget(filePath.toStdString(), line, column));
    std::cout << "Calculated filePath: " << target.toStdString() << std::endl;

    QProcess process;
    process.setProgram(QStringLiteral("code"));
    process.setArguments({QStringLiteral("-g"), target});
    process.setWorkingDirectory(projectPath);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        std::cerr << "Failed to open VS Code: " << process.errorString().toStdString() << std::endl;
        return false;
    }
    process.waitForFinished(-1);
    return true;
}

} // namespace corvane
