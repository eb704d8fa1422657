#pragma once
// Players without passwords: an Ed25519 key pair per player (libsodium), the
// player's id is the public key in base64url, and every request is signed over
//   "CF1\n" METHOD "\n" PATH_WITH_QUERY "\n" TIME "\n" NONCE "\n" hex(SHA-256(body))
// Keys and signatures are raw bytes in std::string here; only ids and signatures
// travel, as base64url without padding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cf::board {

inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSecretKeyBytes = 64;
inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kPlayerIdLength = 43;

struct KeyPair {
    std::string publicKey;  // 32 bytes
    std::string secretKey;  // 64 bytes (libsodium's seed + public key); never leaves its owner
};

// A fresh key pair from the system's random source.
KeyPair makeKeyPair();
// The key pair of a 32-byte seed (a key file keeps the secret key; tests fix a seed).
KeyPair keyPairFromSeed(std::string_view seed);

std::string playerIdOf(std::string_view publicKey);
// The public key an id names; nullopt for anything but 43 base64url characters of 32 bytes.
std::optional<std::string> publicKeyOf(std::string_view playerId);

std::string sha256Hex(std::string_view bytes);
std::string signingString(std::string_view method, std::string_view pathWithQuery, std::string_view time,
                          std::string_view nonce, std::string_view body);
// base64url of the detached signature of `message`.
std::string signMessage(const KeyPair& keys, std::string_view message);
bool signatureValid(std::string_view publicKey, std::string_view signatureBase64url, std::string_view message);

// The four headers of a signed request.
struct SignedHeaders {
    std::string key, time, nonce, signature;
};
SignedHeaders signRequest(const KeyPair& keys, std::string_view method, std::string_view pathWithQuery,
                          std::string_view body, std::int64_t unixSeconds, std::string_view nonce);

}  // namespace cf::board
