#pragma once

#include <simdjson.h>

#include <string>
#include <string_view>

namespace corvane {

// JSON text handed to decode. The parser reads a little past the end of the text, so text is
// copied into a padded buffer first, unless it lives in a std::string whose spare capacity already
// covers that (reserve(size() + simdjson::SIMDJSON_PADDING) when building it): a 20 MB answer
// then is not copied at all.
class JsonText {
public:
    JsonText(std::string_view text)
        : text_(text) {}
    JsonText(const char* text)
        : text_(text) {}
    JsonText(const std::string& text)
        : text_(text)
        , padded_(text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING) {}

    std::string_view text() const { return text_; }
    bool isPadded() const { return padded_; }

private:
    std::string_view text_;
    bool padded_ = false;
};

} // namespace corvane
