#pragma once
// Thrown when the container cannot give a service: no binding, several bindings where one is wanted,
// a circular dependency, a binding without a provider, or a disposed container.

#include <stdexcept>
#include <string>

namespace engine::di {

class ResolveError final : public std::runtime_error {
public:
    ResolveError(const std::string& message, std::string typeName, std::string id)
        : std::runtime_error(message), _typeName(std::move(typeName)), _id(std::move(id)) {}

    // The service that could not be given, and the id it was asked with (empty for none).
    [[nodiscard]] const std::string& TypeName() const { return _typeName; }
    [[nodiscard]] const std::string& Id() const { return _id; }

private:
    std::string _typeName;
    std::string _id;
};

}  // namespace engine::di
