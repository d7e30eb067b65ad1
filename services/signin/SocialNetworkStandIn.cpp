#include "services/signin/SocialNetworkStandIn.h"

#include <ctime>
#include <utility>

#include "services/backend/Secrets.h"

namespace services::signin {

SocialNetworkStandIn::SocialNetworkStandIn(std::string userId, std::string keyHex, std::int64_t tokenLifetimeSeconds)
    : _userId(std::move(userId)), _keyHex(std::move(keyHex)), _lifetime(tokenLifetimeSeconds) {
    backend::InitialiseSecrets();
}

void SocialNetworkStandIn::LogInWithReadPermissions(std::function<void(const SocialLoginAnswer&)> done) {
    SocialLoginAnswer answer;
    if (nextAnswer) {
        answer = *nextAnswer;
        nextAnswer.reset();
    }
    if (!answer.cancelled && answer.error.empty()) {
        backend::SignInClaims claims{_userId, backend::RandomHex(16),
                                     static_cast<std::int64_t>(std::time(nullptr)) + _lifetime};
        _token = backend::SignSignInToken(_keyHex, claims).value_or("");
        if (_token.empty()) answer.error = "The sign-in stand-in has no valid signing key";
    }
    if (done) done(answer);
}

}  // namespace services::signin
