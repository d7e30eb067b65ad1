#pragma once
// Random secrets, their hashes and signed sign-in tokens (libsodium). Secrets are compared and stored
// only as hashes; nothing here logs a secret.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services::backend {

// Starts libsodium once; false when it could not be started (then nothing here can be used).
bool InitialiseSecrets();

// `bytes` random bytes as lower-case hexadecimal text.
[[nodiscard]] std::string RandomHex(std::size_t bytes);

// The hexadecimal BLAKE2b-256 hash of a high-entropy secret (a device secret or a session token), so a copy
// of the store gives no usable credential.
[[nodiscard]] std::string HashSecret(std::string_view secret);
// Constant-time comparison of two hashes of equal length.
[[nodiscard]] bool HashesEqual(std::string_view a, std::string_view b);

// A sign-in token as the sign-in service's stand-in issues it: "v1." + payload + "." + signature, both
// URL-safe base64, the payload the JSON {"sub", "nonce", "exp"} and the signature its HMAC-SHA-256 under
// the key both sides share (a deployment setting, 32 bytes as 64 hexadecimal digits).
struct SignInClaims {
    std::string subject;
    std::string nonce;
    std::int64_t expiresAt = 0;  // Unix seconds
};

[[nodiscard]] std::optional<std::string> SignSignInToken(std::string_view keyHex, const SignInClaims& claims);
// The claims of a token signed with the key and not expired at `now`; nothing for anything else.
[[nodiscard]] std::optional<SignInClaims> VerifySignInToken(std::string_view keyHex, std::string_view token,
                                                            std::int64_t now);

}  // namespace services::backend
