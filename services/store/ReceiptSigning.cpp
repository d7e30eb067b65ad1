/*
 * Makes Ed25519 key pairs, signs receipts and checks them, with libsodium doing the cryptography.
 * Keys and signatures cross the public functions as hex, while their raw bytes exist only inside a
 * call. Signing and checking build the signed text through one helper, so both sides cover the
 * same bytes. Each public function first makes sure the library has started and reports failure
 * through an empty optional, an empty string or false.
 */
#include "services/store/ReceiptSigning.h"

#include <array>
#include <string>
#include <vector>

#include <sodium.h>

namespace store {
namespace {

// sodium_init returns 0 the first time, 1 when already started and -1 on failure, so both
// non-negative results count. The static keeps the first outcome for the whole process.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string ToHex(const unsigned char* data, std::size_t size) {
    // sodium_bin2hex also writes a terminating NUL: 32 bytes need room for 65 characters, and
    // pop_back leaves 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

// Exactly `size` bytes from hex, or nothing.
std::optional<std::vector<unsigned char>> FromHex(std::string_view hex, std::size_t size) {
    if (hex.size() != size * 2) return std::nullopt;
    std::vector<unsigned char> bytes(size);
    std::size_t written = 0;
    if (sodium_hex2bin(bytes.data(), size, hex.data(), hex.size(), nullptr, &written, nullptr) != 0 ||
        written != size) {
        return std::nullopt;
    }
    return bytes;
}

std::string SignedText(std::string_view productId, std::string_view transactionId) {
    return std::string(productId) + "|" + std::string(transactionId);
}

}  // namespace

std::optional<KeyPair> GenerateKeyPair() {
    if (!Ready()) return std::nullopt;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
    crypto_sign_keypair(pk.data(), sk.data());
    KeyPair pair{ToHex(pk.data(), pk.size()), ToHex(sk.data(), sk.size())};
    sodium_memzero(sk.data(), sk.size());
    return pair;
}

std::optional<KeyPair> KeyPairFromSeed(std::string_view seedHex) {
    if (!Ready()) return std::nullopt;
    auto seed = FromHex(seedHex, crypto_sign_SEEDBYTES);
    if (!seed) return std::nullopt;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
    crypto_sign_seed_keypair(pk.data(), sk.data(), seed->data());
    KeyPair pair{ToHex(pk.data(), pk.size()), ToHex(sk.data(), sk.size())};
    sodium_memzero(sk.data(), sk.size());
    sodium_memzero(seed->data(), seed->size());
    return pair;
}

std::string SignReceipt(std::string_view productId, std::string_view transactionId, std::string_view secretKeyHex) {
    if (!Ready()) return {};
    auto sk = FromHex(secretKeyHex, crypto_sign_SECRETKEYBYTES);
    if (!sk) return {};
    const std::string text = SignedText(productId, transactionId);
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         sk->data());
    sodium_memzero(sk->data(), sk->size());
    return text + "|" + ToHex(signature.data(), signature.size());
}

bool VerifyReceipt(std::string_view receipt, std::string_view productId, std::string_view transactionId,
                   std::string_view publicKeyHex) {
    if (!Ready()) return false;
    const std::string expected = SignedText(productId, transactionId) + "|";
    // The trailing separator is part of the compared prefix, so a transaction id that merely
    // starts with the expected one fails. The <= also refuses a receipt with nothing after that
    // prefix.
    if (receipt.size() <= expected.size() || receipt.substr(0, expected.size()) != expected) return false;
    auto signature = FromHex(receipt.substr(expected.size()), crypto_sign_BYTES);
    auto pk = FromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
    if (!signature || !pk) return false;
    // The signature covers the text without the last separator, so it is dropped before verifying.
    const std::string text = expected.substr(0, expected.size() - 1);
    return crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       text.size(), pk->data()) == 0;
}

}  // namespace store
