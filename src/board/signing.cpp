// Ed25519 and SHA-256 through libsodium.
#include "board/signing.h"

#include <sodium.h>

#include <stdexcept>

#include "board/base64url.h"
#include "board/display_name.h"
#include "board/hex.h"

namespace cf::board {

namespace {

// Each function here that calls libsodium directly calls this first, so callers need no start-up
// step of their own. A repeated sodium_init returns 1, which is why only a negative result counts
// as failure.
void ensureSodium() {
    // Idempotent and thread-safe; fails only when the system has no random source.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

// A view, not a copy: the pointer lasts as long as the caller's bytes and has no terminator, so
// lengths are passed beside it or checked beforehand.
const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

KeyPair makeKeyPair() {
    ensureSodium();
    std::string seed(crypto_sign_SEEDBYTES, '\0');
    randombytes_buf(seed.data(), seed.size());
    // Random and fixed seeds share one derivation, so a given seed yields the same pair by either
    // route.
    KeyPair keys = keyPairFromSeed(seed);
    // The seed alone is enough to rebuild the secret key. sodium_memzero is used because a plain
    // memset on a buffer about to be freed may be optimised away.
    sodium_memzero(seed.data(), seed.size());
    return keys;
}

KeyPair keyPairFromSeed(std::string_view seed) {
    ensureSodium();
    // libsodium takes the seed as a bare pointer and reads 32 bytes from it, so the length has to
    // be settled before the call.
    if (seed.size() != crypto_sign_SEEDBYTES) throw std::invalid_argument("a key seed has 32 bytes");
    KeyPair keys;
    // The library writes through raw pointers, so both strings must already have their full size.
    keys.publicKey.assign(crypto_sign_PUBLICKEYBYTES, '\0');
    keys.secretKey.assign(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                             reinterpret_cast<unsigned char*>(keys.secretKey.data()), bytesOf(seed));
    return keys;
}

std::string playerIdOf(std::string_view publicKey) { return base64url(publicKey); }

std::optional<std::string> publicKeyOf(std::string_view playerId) {
    // 32 bytes make ten groups of three (40 characters) and two bytes over (3 characters), hence
    // 43 without padding.
    if (playerId.size() != kPlayerIdLength) return std::nullopt;
    std::optional<std::string> key = decodeBase64url(playerId);
    if (!key || key->size() != kPublicKeyBytes) return std::nullopt;
    return key;
}

std::string sha256Hex(std::string_view bytes) {
    ensureSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytesOf(bytes), bytes.size());
    return lowerHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string signingString(std::string_view method, std::string_view pathWithQuery, std::string_view time,
                          std::string_view nonce, std::string_view body) {
    // Signer and verifier must build these bytes identically. The body enters only as its 64 hex
    // digits, and no newline follows them.
    std::string s = "CF1\n";
    s.append(method).append("\n").append(pathWithQuery).append("\n").append(time).append("\n");
    s.append(nonce).append("\n").append(sha256Hex(body));
    return s;
}

std::string signMessage(const KeyPair& keys, std::string_view message) {
    ensureSodium();
    unsigned char signature[crypto_sign_BYTES];
    // The length output is nullptr because an Ed25519 signature has a fixed 64 bytes. The secret
    // key must hold its full 64 bytes, since only its pointer is passed.
    crypto_sign_detached(signature, nullptr, bytesOf(message), message.size(), bytesOf(keys.secretKey));
    return base64url(signature, sizeof signature);
}

bool signatureValid(std::string_view publicKey, std::string_view signatureBase64url, std::string_view message) {
    ensureSodium();
    // Both sizes are checked before the raw pointers reach libsodium; a malformed key or signature
    // is an ordinary false, not an exception.
    if (publicKey.size() != kPublicKeyBytes) return false;
    const std::optional<std::string> signature = decodeBase64url(signatureBase64url);
    if (!signature || signature->size() != kSignatureBytes) return false;
    return crypto_sign_verify_detached(bytesOf(*signature), bytesOf(message), message.size(), bytesOf(publicKey)) == 0;
}

SignedHeaders signRequest(const KeyPair& keys, std::string_view method, std::string_view pathWithQuery,
                          std::string_view body, std::int64_t unixSeconds, std::string_view nonce) {
    SignedHeaders headers;
    headers.key = playerIdOf(keys.publicKey);
    headers.time = std::to_string(unixSeconds);
    headers.nonce = std::string(nonce);
    // The signature covers the very time text placed in the header; formatting it a second time
    // could make the two differ.
    headers.signature = signMessage(keys, signingString(method, pathWithQuery, headers.time, nonce, body));
    return headers;
}

std::string defaultName(std::string_view publicKey) {
    // Four hex digits give 65,536 names, so two players can share one. A hash beginning "a3f0"
    // becomes "Pilot-A3F0".
    std::string hex = sha256Hex(publicKey).substr(0, 4);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return "Pilot-" + hex;
}

}  // namespace cf::board
