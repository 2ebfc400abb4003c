#pragma once

// Captures what the code under test writes to a standard stream (std::cout by default), so that its
// diagnostic lines can be checked. The stream is restored on destruction, also when a check bails out.

#include <QString>

#include <iostream>
#include <sstream>
#include <string>

namespace test_support {

class OutputCapture {
public:
    explicit OutputCapture(std::ostream& stream = std::cout)
        : stream_(stream)
        , previous_(stream.rdbuf(buffer_.rdbuf())) {}
    ~OutputCapture() { stream_.rdbuf(previous_); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    std::string str() const { return buffer_.str(); }
    QString text() const { return QString::fromStdString(buffer_.str()); }

private:
    std::ostream& stream_;
    std::stringstream buffer_;
    std::streambuf* previous_;
};

} // namespace test_support
