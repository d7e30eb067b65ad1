#pragma once
// The few error types the game throws, with messages in the platform's usual form.

#include <stdexcept>
#include <string>

// An argument that must not be absent was absent: "<message> (Parameter '<name>')".
class ArgumentNullException final : public std::invalid_argument {
public:
    ArgumentNullException(const std::string& paramName, const std::string& message)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"), _paramName(paramName) {}
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentNullException(paramName, "Value cannot be null.") {}
    [[nodiscard]] const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

// An operation was refused or cancelled before it started.
class OperationCanceledError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
