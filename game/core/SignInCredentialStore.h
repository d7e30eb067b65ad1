#pragma once
// The platform sign-in record: identity token, platform user id, e-mail address and name. It lives in the
// secure storage only, as one JSON object under SecureKey. An older version kept it in the clear in the
// saved value AppleAuthCredentials (and so in the cloud save); a record found there is moved once and the
// saved value set back to its default "{}". No log line carries a token, an e-mail address or a name.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ISaveManager;

namespace engine {
class ISecureStorage;
}  // namespace engine

struct SignInCredentials {
    std::string token;
    std::string userId;
    std::string email;  // empty when the platform gave none
    std::string name;   // empty when the platform gave none

    bool operator==(const SignInCredentials&) const = default;
};

class SignInCredentialStore final {
public:
    static constexpr std::string_view SecureKey = "SignIn.AppleAuthCredentials";
    // Where a record from the save store that is not a JSON object goes, untouched, since it may hold a token.
    static constexpr std::string_view UnreadableSecureKey = "SignIn.AppleAuthCredentials.Unreadable";

    // Both outlive the store (the registry's save store lives for the process).
    SignInCredentialStore(std::shared_ptr<engine::ISecureStorage> secureStorage, ISaveManager& save);

    // Moves a record left in the save store into the secure storage, unless the secure storage already holds
    // one (which is the newer), then sets the saved value back to its default and saves the store at once.
    // True when nothing is left to move; false, with an error line, when the secure storage refused the
    // record, which then stays where it was for the next try.
    bool MigrateFromSaveStore();

    // The record, after the migration; nothing when none is stored or the stored one cannot be read.
    [[nodiscard]] std::optional<SignInCredentials> Load();
    bool Store(const SignInCredentials& credentials);
    bool Clear();

private:
    std::shared_ptr<engine::ISecureStorage> _secure;
    ISaveManager* _save;
};
