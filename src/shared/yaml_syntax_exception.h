#pragma once

#include "util/errors.h"

#include <string>

namespace corvane {

// A YAML text that the reader rejects. Carries the reader's own message and, where the reader knows
// it, the position (1-based line and column; 0 when unknown).
class YamlSyntaxException : public FormatError {
public:
    YamlSyntaxException(std::string fileName, int line, int column, std::string readerMessage);

    const std::string& fileName() const { return fileName_; }
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& readerMessage() const { return readerMessage_; }

private:
    std::string fileName_;
    int line_;
    int column_;
    std::string readerMessage_;
};

} // namespace corvane
