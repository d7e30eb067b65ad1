#pragma once
// Purchase receipts signed with Ed25519. The store signs what it delivers; the game holds only the
// public key and grants nothing whose receipt does not verify.
//
// A receipt is the text "<product id>|<transaction id>|<signature in hex>", the signature covering
// "<product id>|<transaction id>".

#include <optional>
#include <string>
#include <string_view>

namespace store {

struct KeyPair {
    std::string publicKeyHex;  // 32 bytes
    std::string secretKeyHex;  // 64 bytes
};

// A new random key pair; nothing when the crypto library could not start.
[[nodiscard]] std::optional<KeyPair> GenerateKeyPair();
// The key pair of a 32-byte seed given in hex; nothing for a malformed seed.
[[nodiscard]] std::optional<KeyPair> KeyPairFromSeed(std::string_view seedHex);

// The receipt for the product and transaction; empty for a malformed secret key.
[[nodiscard]] std::string SignReceipt(std::string_view productId, std::string_view transactionId,
                                      std::string_view secretKeyHex);

// True only when the receipt names this product and transaction and its signature verifies.
[[nodiscard]] bool VerifyReceipt(std::string_view receipt, std::string_view productId, std::string_view transactionId,
                                 std::string_view publicKeyHex);

}  // namespace store
