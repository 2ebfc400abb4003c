#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

// The failure kinds of the pure core. Every layer derives its own exceptions from these so that
// callers can tell "the text was malformed" from "the value had the wrong kind" without parsing
// messages. what() is always the exact user-facing message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Malformed text: JSON, base64, UUIDs, vector texts, YAML syntax.
class FormatError : public Error {
public:
    using Error::Error;
};

// A value of the wrong kind (a text where a whole number was expected, a missing required key).
class TypeError : public Error {
public:
    using Error::Error;
};

// An argument outside what an operation accepts.
class ArgumentError : public Error {
public:
    using Error::Error;
};

// An operation that is not valid in the current state.
class StateError : public Error {
public:
    using Error::Error;
};

} // namespace corvane
