/*
 * Wraps libsodium to make random secrets, hash them, and issue and check signed sign-in tokens.
 * Signing and verifying go through the same key, base64 and MAC helpers, so both cover the same
 * bytes. InitialiseSecrets must succeed before the rest is used. No state is kept here: callers
 * pass in the key and the current time, and a malformed key or token gives an empty optional.
 */
#include "services/backend/Secrets.h"

#include <array>
#include <vector>

#include <nlohmann/json.hpp>
#include <sodium.h>

namespace services::backend {

namespace {

std::string ToHex(const unsigned char* data, std::size_t size) {
    // libsodium also writes a terminating NUL, so 32 bytes need 65 characters here and leave 64
    // after the pop.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

std::optional<std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>> KeyFromHex(std::string_view keyHex) {
    std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES> key{};
    std::size_t length = 0;
    // Only exactly 64 digits pass, so an empty key setting ends here and no token can be signed or
    // verified with it.
    if (keyHex.size() != key.size() * 2) return std::nullopt;
    if (sodium_hex2bin(key.data(), key.size(), keyHex.data(), keyHex.size(), nullptr, &length, nullptr) != 0 ||
        length != key.size()) {
        return std::nullopt;
    }
    return key;
}

std::string ToBase64(const unsigned char* data, std::size_t size) {
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(size, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), data, size, variant);
    text.resize(text.size() - 1);
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    // Decoded data is never longer than its text, so this size suffices; 43 characters shrink to
    // 32 bytes below.
    std::vector<unsigned char> data(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(data.data(), data.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
        return std::nullopt;
    }
    data.resize(length);
    return data;
}

std::array<unsigned char, crypto_auth_hmacsha256_BYTES> Mac(const std::array<unsigned char, 32>& key,
                                                             std::string_view signedPart) {
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(),
                           key.data());
    return mac;
}

}  // namespace

// sodium_init answers 1 when it already ran, so repeated calls succeed too.
bool InitialiseSecrets() { return sodium_init() >= 0; }

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    randombytes_buf(data.data(), data.size());
    return ToHex(data.data(), data.size());
}

// Unkeyed and unsalted, so the same secret always gives the same hash and the hash can serve as a
// lookup key.
std::string HashSecret(std::string_view secret) {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return ToHex(hash.data(), hash.size());
}

bool HashesEqual(std::string_view a, std::string_view b) {
    // Two empty hashes do not match, so an identity stored without a secret hash cannot be proved
    // by an empty one.
    if (a.size() != b.size() || a.empty()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> SignSignInToken(std::string_view keyHex, const SignInClaims& claims) {
    auto key = KeyFromHex(keyHex);
    if (!key) return std::nullopt;
    // dump throws when the subject or nonce is not valid UTF-8.
    const std::string payload =
        nlohmann::json{{"sub", claims.subject}, {"nonce", claims.nonce}, {"exp", claims.expiresAt}}.dump();
    std::string signedPart =
        "v1." + ToBase64(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
    const auto mac = Mac(*key, signedPart);
    return signedPart + "." + ToBase64(mac.data(), mac.size());
}

std::optional<SignInClaims> VerifySignInToken(std::string_view keyHex, std::string_view token, std::int64_t now) {
    auto key = KeyFromHex(keyHex);
    if (!key || token.size() > 4096 || !token.starts_with("v1.")) return std::nullopt;
    const std::size_t dot = token.rfind('.');
    // The last dot must come after the "v1." prefix and a non-empty payload: "v1.abc.sig" splits
    // at 6, while "v1..sig" has it at 3 and is refused.
    if (dot <= 3) return std::nullopt;
    const std::string_view signedPart = token.substr(0, dot);
    auto mac = FromBase64(token.substr(dot + 1));
    // The verify call reads a full MAC from this buffer, so the length has to be settled first.
    if (!mac || mac->size() != crypto_auth_hmacsha256_BYTES) return std::nullopt;
    if (crypto_auth_hmacsha256_verify(mac->data(), reinterpret_cast<const unsigned char*>(signedPart.data()),
                                      signedPart.size(), key->data()) != 0) {
        return std::nullopt;
    }
    auto payload = FromBase64(signedPart.substr(3));
    if (!payload) return std::nullopt;
    // Parsed only after the signature holds. With exceptions off, bad JSON becomes a discarded
    // value, which fails the is_object test.
    const auto json = nlohmann::json::parse(payload->begin(), payload->end(), nullptr, false);
    if (!json.is_object() || !json.contains("sub") || !json["sub"].is_string() || !json.contains("nonce") ||
        !json["nonce"].is_string() || !json.contains("exp") || !json["exp"].is_number_integer()) {
        return std::nullopt;
    }
    SignInClaims claims{json["sub"].get<std::string>(), json["nonce"].get<std::string>(),
                        json["exp"].get<std::int64_t>()};
    // A token is already expired in its own expiry second: exp 1000 fails at now 1000. Single use
    // is not checked here; that is the store's ClaimNonce.
    if (claims.subject.empty() || claims.nonce.empty() || claims.expiresAt <= now) return std::nullopt;
    return claims;
}

}  // namespace services::backend
