/*
 * Builds the text shown for a rejected YAML document and keeps its parts for callers.
 */
#include "shared/yaml_syntax_exception.h"

#include <utility>

namespace corvane {

namespace {

std::string describe(const std::string& fileName, int line, int column, const std::string& readerMessage) {
    std::string text = "Error";
    if (!fileName.empty()) {
        text += " in " + fileName;
    }
    if (line > 0) {
        text += " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    return text + ": " + readerMessage;
}

} // namespace

// The base is initialised before the members, so describe() reads both strings before they are
// moved.
YamlSyntaxException::YamlSyntaxException(std::string fileName, int line, int column,
                                         std::string readerMessage)
    : FormatError(describe(fileName, line, column, readerMessage))
    , fileName_(std::move(fileName))
    , line_(line)
    , column_(column)
    , readerMessage_(std::move(readerMessage)) {}

} // namespace corvane
