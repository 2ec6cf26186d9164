#pragma once
// Signed tokens for the local identity service: "v1.<claims>.<signature>", the claims a base64url JSON
// object {"sub": account, "name": display name, "exp": seconds since 1970}, the signature Ed25519 over
// "v1.<claims>" (libsodium). Only the public key is configuration; whoever issues tokens keeps the secret.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

using TokenPublicKey = std::array<unsigned char, 32>;
using TokenSecretKey = std::array<unsigned char, 64>;

struct TokenClaims {
    std::string subject;
    std::string name;
    int64_t expires = 0;
};

// A key given as 64 hex digits (surrounding white space allowed), or none.
std::optional<TokenPublicKey> parsePublicKey(std::string_view hex);
// The claims of a token that is well formed, signed by key and not expired at `now`; none otherwise.
std::optional<TokenClaims> verifyToken(std::string_view token, const TokenPublicKey& key, int64_t now);
// Issues a token (for tools and tests).
std::string signToken(const TokenClaims& claims, const TokenSecretKey& key);
void makeTokenKeyPair(TokenPublicKey& pub, TokenSecretKey& secret);

}  // namespace vt
