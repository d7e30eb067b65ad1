/*
 * Keeps one sign-in record as JSON text in the secure storage and brings over a record left in the
 * save store. Load runs the migration first and reads only after it succeeds, so a refused move
 * gives no record at all. Records pass through ToJson and FromJson on the way in and out, and
 * these two fix which members survive.
 */
#include "game/core/SignInCredentialStore.h"

#include <utility>

#include "engine/core/Json.h"
#include "engine/core/SecureStorage.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "SignInCredentialStore";

// Parsed without exceptions: the library's messages quote the text, and the text holds secrets.
std::optional<engine::Json> ParseObject(std::string_view text) {
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    // Valid JSON that is not an object, such as null or [1], is refused too, so callers can look
    // up members without checking the type.
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

// A missing member and one that is not a string both read as empty, so a partial record still
// loads.
std::string TextMember(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

SignInCredentials FromJson(const engine::Json& json) {
    return {TextMember(json, "token"), TextMember(json, "userId"), TextMember(json, "email"), TextMember(json, "name")};
}

engine::Json ToJson(const SignInCredentials& credentials) {
    engine::Json json = engine::Json::object();
    json["token"] = credentials.token;
    json["userId"] = credentials.userId;
    // Leaving out an empty value loses nothing, since TextMember reads an absent member as empty.
    if (!credentials.email.empty()) json["email"] = credentials.email;
    if (!credentials.name.empty()) json["name"] = credentials.name;
    return json;
}

}  // namespace

SignInCredentialStore::SignInCredentialStore(std::shared_ptr<engine::ISecureStorage> secureStorage, ISaveManager& save)
    : _secure(std::move(secureStorage)), _save(&save) {}

bool SignInCredentialStore::MigrateFromSaveStore() {
    // The text, never GetJson: an unreadable value would be kept aside in the clear.
    const std::string text = _save->GetSerializedObject(SavedValueName::AppleAuthCredentials);
    const std::optional<engine::Json> plain = ParseObject(text);
    if (text.empty() || text == "null" || (plain && plain->empty())) return true;

    // Text that is no object is moved whole under its own key. A readable record is rebuilt from
    // its four known members, and Set is not reached when SecureKey is already filled.
    if (!plain) {
        if (!_secure->Set(UnreadableSecureKey, text)) {
            Logger::DebugLogError(kTag, "Could not move an unreadable sign-in record out of the save store.", true);
            return false;
        }
    } else if (!_secure->Has(SecureKey) && !_secure->Set(SecureKey, engine::ToJsonText(ToJson(FromJson(*plain))))) {
        Logger::DebugLogError(kTag, "Could not move the sign-in record out of the save store; it stays there until "
                                    "the next try.", true);
        return false;
    }
    // Clearing comes last: a stop before this point leaves the old copy in place, and the next
    // call finds SecureKey filled and only clears.
    _save->SetDefault(SavedValueName::AppleAuthCredentials);
    _save->Save();
    Logger::DebugLog(kTag, plain ? "Moved the sign-in record from the save store to the secure storage."
                                 : "Moved an unreadable sign-in record from the save store to the secure storage.");
    return true;
}

std::optional<SignInCredentials> SignInCredentialStore::Load() {
    if (!MigrateFromSaveStore()) return std::nullopt;
    const std::optional<std::string> text = _secure->Get(SecureKey);
    if (!text) return std::nullopt;
    const std::optional<engine::Json> json = ParseObject(*text);
    if (!json) {
        Logger::DebugLogError(kTag, "The stored sign-in record cannot be read; signing in starts afresh.", true);
        return std::nullopt;
    }
    return FromJson(*json);
}

bool SignInCredentialStore::Store(const SignInCredentials& credentials) {
    return _secure->Set(SecureKey, engine::ToJsonText(ToJson(credentials)));
}

bool SignInCredentialStore::Clear() { return _secure->Delete(SecureKey); }
