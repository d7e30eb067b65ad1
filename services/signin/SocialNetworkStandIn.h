#pragma once
// The social network's client as the game sees it, and its stand-in for a machine without the network:
// a read-permission login and the current access token. The stand-in's tokens are signed with the key
// the game backend checks (a deployment setting shared by both), so the backend can tell them from
// forgeries; each login issues a fresh one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace services::signin {

struct SocialLoginAnswer {
    bool cancelled = false;
    std::string error;  // non-empty on failure
};

class ISocialNetworkClient {
public:
    virtual ~ISocialNetworkClient() = default;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(std::function<void(const SocialLoginAnswer&)> done) = 0;
    [[nodiscard]] virtual std::string CurrentAccessToken() const = 0;
};

class SocialNetworkStandIn final : public ISocialNetworkClient {
public:
    // `userId` is the player's identity on the network; `keyHex` the shared signing key.
    SocialNetworkStandIn(std::string userId, std::string keyHex, std::int64_t tokenLifetimeSeconds = 3600);

    [[nodiscard]] bool IsLoggedIn() const override { return !_token.empty(); }
    // Answers at once: cancelled or failed as set for tests, else logged in with a new token.
    void LogInWithReadPermissions(std::function<void(const SocialLoginAnswer&)> done) override;
    [[nodiscard]] std::string CurrentAccessToken() const override { return _token; }

    void LogOut() { _token.clear(); }
    // For tests: the next login's answer.
    std::optional<SocialLoginAnswer> nextAnswer;

private:
    std::string _userId;
    std::string _keyHex;
    std::int64_t _lifetime;
    std::string _token;
};

}  // namespace services::signin
