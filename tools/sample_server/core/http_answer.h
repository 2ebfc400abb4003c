#pragma once

#include <string>

namespace corvane::sample {

// What a handler answers to one call, independent of the HTTP library.
struct HttpAnswer {
    static constexpr const char* json = "application/json; charset=utf-8";
    static constexpr const char* text = "text/plain; charset=utf-8";

    int status = 200;
    std::string body;
    std::string contentType = json;

    static HttpAnswer ok(std::string body) { return {200, std::move(body), json}; }
    // A plain-text refusal (400 for a malformed call, 401 for a missing or wrong key).
    static HttpAnswer refusal(int status, std::string message) { return {status, std::move(message), text}; }
};

} // namespace corvane::sample
