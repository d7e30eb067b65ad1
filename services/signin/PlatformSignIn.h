#pragma once
// The phone platform's own sign-in service as the game sees it, and a scriptable stand-in for a machine
// without it. Callbacks are delivered by Update, on the caller's thread.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services::signin {

enum class CredentialState : int { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

struct PlatformSignInError {
    int code = 0;
    bool cancelled = false;  // the user dismissed the prompt or the dialog
    std::string localizedDescription;
    std::string localizedFailureReason;
    std::string localizedRecoverySuggestion;
};

struct PersonName {
    std::string givenName;
    std::string familyName;
    [[nodiscard]] bool Empty() const { return givenName.empty() && familyName.empty(); }
};

// A credential from a login; `isIdentityCredential` false for any other kind (a stored password, say).
struct PlatformCredential {
    bool isIdentityCredential = true;
    std::string user;
    std::string email;
    std::optional<PersonName> fullName;
    std::vector<unsigned char> identityToken;
};

class IPlatformSignInClient {
public:
    virtual ~IPlatformSignInClient() = default;
    virtual void Update() = 0;
    virtual void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> done,
                                    std::function<void(const PlatformSignInError&)> failed) = 0;
    virtual void QuickLogin(std::function<void(const PlatformCredential&)> done,
                            std::function<void(const PlatformSignInError&)> failed) = 0;
    // Asks for the full name and the e-mail address; no nonce, no state.
    virtual void LoginWithNameAndEmail(std::function<void(const PlatformCredential&)> done,
                                       std::function<void(const PlatformSignInError&)> failed) = 0;
    // The name in the platform's default style.
    [[nodiscard]] virtual std::string FormatName(const PersonName& name) const = 0;
};

// Answers as scripted, at the next Update.
class PlatformSignInStandIn final : public IPlatformSignInClient {
public:
    struct Answer {
        std::optional<PlatformCredential> credential;
        std::optional<PlatformSignInError> error;
    };
    void Update() override;
    void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> done,
                            std::function<void(const PlatformSignInError&)> failed) override;
    void QuickLogin(std::function<void(const PlatformCredential&)> done,
                    std::function<void(const PlatformSignInError&)> failed) override;
    void LoginWithNameAndEmail(std::function<void(const PlatformCredential&)> done,
                               std::function<void(const PlatformSignInError&)> failed) override;
    [[nodiscard]] std::string FormatName(const PersonName& name) const override;

    // What the next calls answer; an unset quick or full login fails as not authorised (code 1000).
    std::optional<CredentialState> state;
    std::optional<PlatformSignInError> stateError;
    Answer quick;
    Answer full;
    std::vector<std::string> calls;

private:
    std::deque<std::function<void()>> _pending;
};

}  // namespace services::signin
