#pragma once
// Secrets of the sign-in services (identity tokens, e-mail addresses), kept apart from the stored
// preferences. Values are never written to the log; implementations log keys at most.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ISecureStorage {
public:
    virtual ~ISecureStorage() = default;
    [[nodiscard]] virtual std::optional<std::string> Get(std::string_view key) const = 0;
    // Each change is written at once; false when it could not be stored (nothing changes then).
    virtual bool Set(std::string_view key, std::string_view secret) = 0;
    virtual bool Delete(std::string_view key) = 0;
    [[nodiscard]] bool Has(std::string_view key) const { return Get(key).has_value(); }
};

// For tests: secrets held in memory only.
class InMemorySecureStorage final : public ISecureStorage {
public:
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const override {
        auto it = _secrets.find(key);
        if (it == _secrets.end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view key, std::string_view secret) override {
        _secrets.insert_or_assign(std::string(key), std::string(secret));
        return true;
    }
    bool Delete(std::string_view key) override {
        auto it = _secrets.find(key);
        if (it != _secrets.end()) _secrets.erase(it);
        return true;
    }

private:
    std::map<std::string, std::string, std::less<>> _secrets;
};

}  // namespace engine
